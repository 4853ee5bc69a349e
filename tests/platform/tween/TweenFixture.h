#pragma once
// A real engine with its tween manager, stepped by hand, and a float that tweens can drive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/tween/Tween.h"

namespace runemarch::platform::tween::tweentest {

class TweenFixture : public ::testing::Test {
protected:
    TweenFixture() : tweens(TweenManager::Install(engine)) {}
    ~TweenFixture() override { tweens.Reset(); }

    void Tick(double dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Tick(dt);
    }

    engine::Engine engine;
    TweenManager& tweens;
    std::vector<std::string> log;
};

// A value with a count of setter calls.
struct Box {
    float v = 0;
    int sets = 0;
    Tween To(float end, float duration) {
        return Tween::To<float>([this] { return v; },
                                [this](float x) {
                                    v = x;
                                    ++sets;
                                },
                                end, duration)
            .SetEase(Ease::Linear);
    }
};

}  // namespace runemarch::platform::tween::tweentest
