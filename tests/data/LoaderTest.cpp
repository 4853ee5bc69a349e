// The start scene's loader: one fixed step of waiting, then bundle, routing and profile load in that order.
#include "tests/data/DataTestSupport.h"

#include "platform/engine/Engine.h"

namespace runemarch::test {
namespace {

using platform::engine::Engine;
using platform::engine::GameObject;

// Runs the loader on a ticking engine and records when its two hooks are called. Each hook notes
// whether the configuration could already be looked up at that moment, so the recorded strings
// prove the order of the steps and not just that they happened. The tests take the configuration
// from a folder or from objects set on the loader, and cover a failed load and a repeated one. A
// last test checks that the data components can be found by name once registered.
class LoaderTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        DataHooks::openSpriteBundle = [this] {
            // Looks at the registry at the moment of the call: "empty" means that the bundle was
            // opened before the configuration was routed.
            calls.push_back(std::string("bundle:") + (GameSetting::HeroesData() ? "routed" : "empty"));
        };
        DataHooks::loadAll = [this] {
            // The profile load needs card definitions, so this one looks up a card by name.
            calls.push_back(std::string("loadAll:") + (GameSetting::FindCardData("Warden") ? "routed" : "empty"));
        };
    }
    ScriptableObjectsLoader* MakeLoader(const std::string& folder) {
        auto* loader = GameObject::Create("Loader")->AddComponent<ScriptableObjectsLoader>();
        loader->configFolder = folder;
        return loader;
    }
    Engine engine;
    std::vector<std::string> calls;
};

TEST_F(LoaderTest, LoadsAfterOneFixedStepInOrder) {
    auto* loader = MakeLoader(FixtureConfigFolder());
    EXPECT_EQ(ScriptableObjectsLoader::instance.get(), loader);
    EXPECT_FALSE(loader->IsLoaded());
    engine.Tick(0.01);  // starts, but no fixed step yet
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(GameSetting::HeroesData(), nullptr);
    engine.Tick(0.02);
    // The first hook saw no configuration and the second one did, so routing took place between
    // them.
    EXPECT_EQ(calls, (std::vector<std::string>{"bundle:empty", "loadAll:routed"}));
    EXPECT_TRUE(loader->IsLoaded());
    EXPECT_FALSE(loader->IsDownloaded());
    EXPECT_TRUE(loader->LoadError().empty());
    for (int i = 0; i < 5; ++i) engine.Tick(0.02);
    EXPECT_EQ(calls.size(), 2u);  // once per run

    // The registries outlive the loader and its scene.
    engine.Destroy(loader->gameObject());
    engine.Tick(0.02);
    EXPECT_EQ(ScriptableObjectsLoader::instance.get(), nullptr);
    // Asserted because the next line dereferences the result.
    ASSERT_NE(GameSetting::FindCardData("Warden"), nullptr);
    EXPECT_EQ(GameSetting::FindCardData("Warden")->CardImage(), "warden_art");
}

TEST_F(LoaderTest, AssetsSetInTheSceneAreRoutedWithoutReadingTheFolder) {
    Heroes heroes;
    heroes.name = "Heroes";
    // The registry returns the address of this very object, as the lookup below shows, so a
    // definition must outlive the lookups that may return it.
    CardData hero;
    hero.cardName = "Warden";
    heroes.heroes = {&hero};
    // Reading this folder would fail, as the next test shows, so a successful load proves that the
    // objects set on the loader were used instead.
    auto* loader = MakeLoader("/nonexistent");
    loader->objects = {&heroes};
    for (int i = 0; i < 3; ++i) engine.Tick(0.02);
    EXPECT_TRUE(loader->IsLoaded());
    EXPECT_EQ(GameSetting::FindCardData("Warden"), &hero);
    EXPECT_EQ(calls.back(), "loadAll:routed");
}

TEST_F(LoaderTest, BrokenConfigurationStopsTheStartWithItsMessage) {
    // Has to exist before the ticks, or the message would be logged with nothing capturing it.
    platform::system::LogCapture log;
    auto* loader = MakeLoader("/nonexistent/config");
    for (int i = 0; i < 3; ++i) engine.Tick(0.02);
    EXPECT_FALSE(loader->IsLoaded());
    EXPECT_TRUE(calls.empty());  // neither the bundle nor the profile
    // The error names the folder, so that a wrong path can be seen from the message alone.
    EXPECT_NE(loader->LoadError().find("/nonexistent/config"), std::string::npos);
    EXPECT_TRUE(log.Contains("configuration not loaded"));
}

TEST_F(LoaderTest, StartLoadLoadsAgain) {
    auto* loader = MakeLoader(FixtureConfigFolder());
    for (int i = 0; i < 3; ++i) engine.Tick(0.02);
    ASSERT_TRUE(loader->IsLoaded());
    loader->StartLoad();
    // StartLoad takes the loaded state back at once; it returns only after the wait and the steps
    // have run again.
    EXPECT_FALSE(loader->IsLoaded());
    for (int i = 0; i < 3; ++i) engine.Tick(0.02);
    EXPECT_TRUE(loader->IsLoaded());
    // Two hook calls from the first load and two from the second.
    EXPECT_EQ(calls.size(), 4u);
}

}  // namespace
}  // namespace runemarch::test

#include "data/DataComponents.h"

namespace runemarch::test {
namespace {

TEST(DataComponents, SceneLayoutsCanNameThem) {
    // Registration is an explicit call; the lookups by name below depend on it.
    RegisterDataComponents();
    for (const char* name : {"ScriptableObjectsLoader", "DeckCardSorter", "CopyState", "MapGeneration", "TestCompression",
                             "ConfigurationManager"})
        EXPECT_NE(platform::engine::ComponentRegistry::Find(name), nullptr) << name;
}

}  // namespace
}  // namespace runemarch::test
