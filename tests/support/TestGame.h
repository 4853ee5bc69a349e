#pragma once
// The headless harness: the real engine stepped by a virtual clock, with fakes for every service.
//
//   TestGame game;                 // fresh engine, in-memory preferences, fake clock, seeded random
//   game.Step(10);                 // ten frames of 1/60 s
//   game.AdvanceSeconds(2.5);      // scaled game time
//   game.Find("Canvas/Popup/OK");  // by path, like the game's own lookups
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/net/FakeHttpClient.h"
#include "platform/system/DeviceClock.h"

namespace runemarch::test {

class TestGame {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    explicit TestGame(uint64_t seed = 12345);
    ~TestGame();
    TestGame(const TestGame&) = delete;
    TestGame& operator=(const TestGame&) = delete;

    platform::engine::Engine& engine() { return *engine_; }
    platform::system::FakeDeviceClock& clock() { return *clock_; }
    // No request leaves the machine: scripted answers (unscripted ones fail as unreachable).
    platform::net::FakeHttpClient& http() { return *http_; }

    // Frames at a fixed dt; the fake device clock follows real (unscaled) time.
    void Step(int frames = 1, double dt = kFrame);
    // Steps until this much scaled game time has passed (at most `maxFrames`).
    void AdvanceSeconds(double seconds, double dt = kFrame, int maxFrames = 1000000);
    // Steps until this much real time has passed, whatever the time scale.
    void AdvanceRealSeconds(double seconds, double dt = kFrame);
    // Steps until the condition holds; false if it never did within maxFrames.
    bool StepUntil(const std::function<bool()>& condition, int maxFrames = 10000, double dt = kFrame);

    platform::engine::GameObject* Find(std::string_view path) const { return engine_->Find(path); }

    // Game code keeps static registries and instances; each layer adds its reset here so every
    // test starts from a clean state (run in reverse order of adding, at construction and teardown).
    static void AddStaticReset(std::function<void()> reset);

private:
    static std::vector<std::function<void()>>& Resets();
    void RunResets();
    std::unique_ptr<platform::engine::Engine> engine_;
    platform::system::FakeDeviceClock* clock_ = nullptr;
    platform::net::FakeHttpClient* http_ = nullptr;
};

}  // namespace runemarch::test
