#pragma once
// An off-screen picture of the current frame in the player's default window (540 x 960), drawn
// with the game's fonts, and probes of its pixels. RUNEMARCH_SHOTS=folder keeps the pictures for a
// look. Fixtures take it as a second base and install `metrics` when they set up their fonts.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/render/DrawListBuilder.h"
#include "platform/render/Fonts.h"
#include "platform/render/OffscreenBackend.h"

namespace runemarch::test {

class OffscreenShot {
protected:
    OffscreenShot() : metrics(fonts), shot(540, 960, &fonts) {}

    // Draws the current frame (and keeps it as name.png when RUNEMARCH_SHOTS is set).
    void Shoot(const std::string& name) {
        shot.Present(platform::render::BuildDrawList());
        ASSERT_TRUE(shot.ok()) << shot.error();
        if (const char* folder = std::getenv("RUNEMARCH_SHOTS")) shot.SavePng(std::string(folder) + "/" + name + ".png");
    }
    // The pixel's colour is 0xRRGGBB within `tolerance` per channel (the fixture's default when -1).
    ::testing::AssertionResult Near(int x, int y, uint32_t rgb, int tolerance = -1) const {
        if (tolerance < 0) tolerance = nearTolerance;
        const uint32_t got = shot.PixelAt(x, y);
        for (int shift : {24, 16, 8}) {
            const int a = int((got >> shift) & 0xFF), b = int((rgb >> (shift - 8)) & 0xFF);
            if (std::abs(a - b) > tolerance) {
                char text[64];
                std::snprintf(text, sizeof text, "pixel (%d, %d) is #%06X, not #%06X", x, y, got >> 8, rgb);
                return ::testing::AssertionFailure() << text;
            }
        }
        return ::testing::AssertionSuccess();
    }

    int nearTolerance = 4;
    platform::render::FontLibrary fonts;
    platform::render::TtfFontMetrics metrics;
    platform::render::OffscreenBackend shot;
};

}  // namespace runemarch::test
