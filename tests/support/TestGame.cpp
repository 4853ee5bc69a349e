/*
 * Builds one isolated engine per object: the constructor puts fakes into the process-wide
 * services, installs the pumps on the new engine and runs the registered resets, and the
 * destructor resets the services once the engine has gone. Two objects alive at once would replace
 * each other's fakes. The methods that advance time all go through Step, which moves the device
 * clock and the engine together.
 */
#include "tests/support/TestGame.h"

#include <memory>

#include "platform/net/NetPump.h"
#include "platform/store/Store.h"
#include "platform/prefs/Preferences.h"
#include "platform/tween/TweenManager.h"
#include "platform/system/SharedRandom.h"

namespace runemarch::test {

using platform::system::DeviceClock;
using platform::system::FakeDeviceClock;
using platform::system::SharedRandom;

// The list is built on first use, so a reset added during another file's static initialisation
// still finds it alive.
std::vector<std::function<void()>>& TestGame::Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}

void TestGame::AddStaticReset(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void TestGame::RunResets() {
    auto& r = Resets();
    for (auto it = r.rbegin(); it != r.rend(); ++it) (*it)();
}

TestGame::TestGame(uint64_t seed) {
    engine_ = std::make_unique<platform::engine::Engine>();
    auto clock = std::make_unique<FakeDeviceClock>();
    // The raw pointer is taken before the move empties the unique_ptr; DeviceClock owns the clock
    // from then on.
    clock_ = clock.get();
    DeviceClock::SetCurrent(std::move(clock));
    SharedRandom::Seed(seed);
    platform::prefs::Preferences::Reset();  // a fresh in-memory store
    auto http = std::make_unique<platform::net::FakeHttpClient>();
    http_ = http.get();
    platform::net::HttpClient::SetCurrent(std::move(http));
    platform::tween::TweenManager::Install(*engine_);
    platform::net::InstallNetPump(*engine_);
    platform::store::StoreService::SetCurrent(nullptr);  // no store unless a test installs one
    platform::store::InstallStorePump(*engine_);
    RunResets();
}

TestGame::~TestGame() {
    engine_.reset();  // every OnDestroy runs while the services still stand
    RunResets();
    DeviceClock::ResetCurrent();
    platform::net::HttpClient::ResetCurrent();
    platform::store::StoreService::SetCurrent(nullptr);
    platform::prefs::Preferences::Reset();
    SharedRandom::Reset();
}

void TestGame::Step(int frames, double dt) {
    for (int i = 0; i < frames; ++i) {
        clock_->Advance(dt);
        // As in the game's loop: a frame's writes land in one flush at its end.
        platform::prefs::Preferences::Transaction frameWrites;
        engine_->Tick(dt);
    }
}

void TestGame::AdvanceSeconds(double seconds, double dt, int maxFrames) {
    // The tolerance absorbs rounding: sixty frames of 1/60 s may sum to just under 1.0, which
    // would otherwise cost a 61st frame. At time scale 0 only maxFrames ends the loop.
    const double end = engine_->time() + seconds - platform::engine::Engine::kTimeEpsilon;
    for (int i = 0; i < maxFrames && engine_->time() < end; ++i) Step(1, dt);
}

void TestGame::AdvanceRealSeconds(double seconds, double dt) {
    const double end = engine_->unscaledTime() + seconds - platform::engine::Engine::kTimeEpsilon;
    while (engine_->unscaledTime() < end) Step(1, dt);
}

bool TestGame::StepUntil(const std::function<bool()>& condition, int maxFrames, double dt) {
    for (int i = 0; i < maxFrames; ++i) {
        // Tested before each step, so a condition that already holds costs no frame; the call
        // after the loop sees the last frame's effect.
        if (condition()) return true;
        Step(1, dt);
    }
    return condition();
}

}  // namespace runemarch::test
