/*
 * Tests when and how asynchronous texture loads complete. A request is decoded in the background,
 * and its callback runs from a later Pump, in request order, whether the load worked or not.
 * WaitIdle waits for the decoding but runs no callbacks, so the tests call it before Pump to make
 * the outcome independent of thread timing. The fixture drives its own loader by hand; the last
 * test uses the shared loader through engine ticks.
 */
#include <gtest/gtest.h>

#include "platform/assets/AssetBundle.h"
#include "platform/assets/TextureLoader.h"
#include "platform/engine/Engine.h"
#include "platform/system/Log.h"
#include "tests/platform/assets/AssetTestUtil.h"

using namespace runemarch::platform::assets;
using namespace assets_test;
namespace engine = runemarch::platform::engine;

namespace {

// Each test gets a new bundle and loader. The callbacks capture locals of the test by reference,
// so they have to run, or be dropped, before the test body ends.
struct TextureLoaderTest : ::testing::Test {
    void SetUp() override {
        BundleWriter w;
        w.Add("Footman", MakePng(4, 2, 0x10203040), {}, nullptr);
        w.Add("Archer", MakePng(2, 2, 0xFFFFFFFF), {}, nullptr);
        // Passes the bundle's checks (PNG signature, checksum) but cannot be decoded.
        std::vector<uint8_t> junk = MakePng(2, 2, 0);
        // The first 33 bytes of a PNG are the 8-byte signature and the 25-byte IHDR chunk. Keeping
        // them leaves the size readable, while all the picture data after them is overwritten.
        for (size_t i = 33; i < junk.size(); ++i) junk[i] = 0xAB;
        w.Add("Broken", junk, {}, nullptr);
        bundle = AssetBundle::LoadFromMemory(w.Build());
        ASSERT_TRUE(bundle);
    }

    std::shared_ptr<AssetBundle> bundle;
    TextureLoader loader;
    uint64_t frame = 0;
    runemarch::platform::system::LogCapture log;
};

}  // namespace

TEST_F(TextureLoaderTest, CompletesOnlyOnAPumpOfALaterFrame) {
    // The clock reads the fixture's frame field, so the test decides when a new frame begins.
    loader.SetFrameClock([this] { return frame; });
    frame = 5;
    std::shared_ptr<Texture> got;
    int calls = 0;
    bundle->LoadTextureAsync("Footman", [&](std::shared_ptr<Texture> t) { got = t; ++calls; }, loader);
    EXPECT_EQ(calls, 0);  // never inside the call
    loader.WaitIdle();    // decoded by now
    loader.Pump();        // same frame: still waiting
    EXPECT_EQ(calls, 0);
    // The picture is decoded, yet the request stays pending until its callback has run.
    EXPECT_EQ(loader.pending(), 1u);
    frame = 6;
    loader.Pump();
    ASSERT_EQ(calls, 1);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->width(), 4);
    EXPECT_EQ(got->PixelAt(3, 1), 0x10203040u);
    // A further pump must not deliver the same result twice.
    loader.Pump();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(loader.pending(), 0u);
}

TEST_F(TextureLoaderTest, WithoutAClockEachPumpIsANewFrame) {
    int calls = 0;
    bundle->LoadTextureAsync("Footman", [&](std::shared_ptr<Texture>) { ++calls; }, loader);
    loader.WaitIdle();
    loader.Pump();
    EXPECT_EQ(calls, 1);
}

// Unknown names, no bundle and undecodable pictures all complete later, with no texture.
TEST_F(TextureLoaderTest, FailedLoadsCompleteLaterWithNoTexture) {
    std::vector<std::string> order;
    std::vector<bool> hadTexture;
    auto record = [&](std::string tag) {
        // The tag is copied because it is a parameter of record and is gone once record returns.
        // The two vectors outlive the callbacks and are captured by reference.
        return [&, tag](std::shared_ptr<Texture> t) {
            order.push_back(tag);
            hadTexture.push_back(t != nullptr);
        };
    };
    bundle->LoadTextureAsync("Nobody", record("missing"), loader);
    // Goes to the loader directly, since without a bundle there is no LoadTextureAsync to call.
    loader.Load(nullptr, "Footman", record("no bundle"));
    bundle->LoadTextureAsync("Broken", record("broken"), loader);
    bundle->LoadTextureAsync("Archer", record("good"), loader);
    EXPECT_TRUE(order.empty());
    loader.WaitIdle();
    loader.Pump();
    // In request order, whatever finished first.
    EXPECT_EQ(order, (std::vector<std::string>{"missing", "no bundle", "broken", "good"}));
    EXPECT_EQ(hadTexture, (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(log.Count("Texture load failed"), 3u);
}

TEST_F(TextureLoaderTest, ALoadStartedByACompletionWaitsForTheNextFrame) {
    int second = 0;
    bundle->LoadTextureAsync("Footman", [&](std::shared_ptr<Texture>) {
        // This request is made while Pump is running callbacks. It needs no decoding, as the name
        // is unknown, and still must wait for the next Pump. Otherwise a chain of such loads could
        // keep one Pump going.
        bundle->LoadTextureAsync("Nobody", [&](std::shared_ptr<Texture>) { ++second; }, loader);
    }, loader);
    loader.WaitIdle();
    loader.Pump();
    EXPECT_EQ(second, 0);
    loader.Pump();
    EXPECT_EQ(second, 1);
}

TEST_F(TextureLoaderTest, ResetDropsEveryRequest) {
    int calls = 0;
    // Twenty requests make it likely that some are queued, running or finished when Reset comes;
    // none of them may call back.
    for (int i = 0; i < 20; ++i) bundle->LoadTextureAsync("Footman", [&](std::shared_ptr<Texture>) { ++calls; }, loader);
    loader.Reset();
    loader.WaitIdle();
    loader.Pump();
    loader.Pump();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(loader.pending(), 0u);
}

// The bundle may be dropped while its loads run: the loads keep it alive until they finish.
TEST_F(TextureLoaderTest, DroppingTheBundleDoesNotBreakRunningLoads) {
    std::shared_ptr<Texture> got;
    bundle->LoadTextureAsync("Archer", [&](std::shared_ptr<Texture> t) { got = t; }, loader);
    // Drops the test's own reference straight after the request, so the decode may still need the
    // bundle's data.
    bundle.reset();
    loader.WaitIdle();
    loader.Pump();
    EXPECT_TRUE(got);
}

// Through the engine: Install runs the shared loader in the input phase and counts engine frames.
TEST(TextureLoaderEngine, InstalledLoaderCompletesInTheNextEngineFrame) {
    BundleWriter w;
    w.Add("Footman", MakePng(2, 2, 0xFF0000FF), {}, nullptr);
    auto bundle = AssetBundle::LoadFromMemory(w.Build());
    ASSERT_TRUE(bundle);
    // The shared loader outlives single tests, so it is emptied before and after to keep requests
    // from crossing between them.
    TextureLoader::Shared().Reset();
    {
        engine::Engine eng;
        uint64_t token = Install(eng);
        // Moves the engine past its first frame, so the request below is made between two ticks.
        eng.Tick(0.016);
        std::shared_ptr<Texture> got;
        uint64_t completedIn = 0;
        bundle->LoadTextureAsync("Footman", [&](std::shared_ptr<Texture> t) {
            got = t;
            completedIn = eng.frameCount();
        });
        // frameCount() is read after the request and before the next tick. The callback must see
        // exactly one more than this.
        uint64_t askedIn = eng.frameCount();
        TextureLoader::Shared().WaitIdle();
        eng.Tick(0.016);
        EXPECT_TRUE(got);
        EXPECT_EQ(completedIn, askedIn + 1);
        // The handler is removed while the engine still exists, and the engine goes at the end of
        // this block.
        eng.RemovePhaseHandler(token);
    }
    TextureLoader::Shared().Reset();
}
