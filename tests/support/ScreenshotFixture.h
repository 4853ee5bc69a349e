#pragma once
// The shell fixture on the player's default window (540 x 960) with the game's fonts and the
// sprite bundle the build packed, installed as the executable installs them, and an off-screen
// renderer for the current frame. RUNEMARCH_SHOTS=folder keeps the pictures for a look.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/DataHooks.h"
#include "data/SpriteStorage.h"
#include "platform/assets/BundleSpriteLookup.h"
#include "platform/assets/TextureLoader.h"
#include "platform/render/DrawListBuilder.h"
#include "platform/render/Fonts.h"
#include "platform/render/OffscreenBackend.h"
#include "tests/support/ShellFixture.h"

namespace runemarch::test {

class ScreenshotFixture : public ShellFixture {
protected:
    ScreenshotFixture() : metrics(fonts), shot(540, 960, &fonts) {
        platform::ui::Screen::Set(540, 960);
        SoundManager::SetClipsFolder(RUNEMARCH_SOUNDS_DIR);
        platform::ui::FontMetrics::Install(&metrics);
        auto bundle = platform::assets::AssetBundle::LoadFromFile(SpriteStorage::BundlePath());
        sprites.SetBundle(bundle);
        platform::ui::AssetLinks::sprites = &sprites;
        DataHooks::openSpriteBundle = [bundle] { SpriteStorage::Setup(bundle); };
        // Card pictures load as in the game: decoded on the loader's worker, delivered in a frame.
        platform::assets::Install(engine());
    }
    ~ScreenshotFixture() override {
        platform::assets::TextureLoader::Shared().Reset();
        platform::assets::TextureLoader::Shared().SetFrameClock(nullptr);
        platform::ui::AssetLinks::sprites = nullptr;
        platform::ui::FontMetrics::Install(nullptr);
        SpriteStorage::ResetStatics();
    }

    void Shoot(const char* name) {
        shot.Present(platform::render::BuildDrawList());
        ASSERT_TRUE(shot.ok()) << shot.error();
        if (const char* folder = std::getenv("RUNEMARCH_SHOTS")) shot.SavePng(std::string(folder) + "/" + name + ".png");
    }
    // The pixel's colour as 0xRRGGBB within a small tolerance per channel.
    ::testing::AssertionResult Near(int x, int y, uint32_t rgb, int tolerance = 4) const {
        uint32_t got = shot.PixelAt(x, y);
        for (int shift : {24, 16, 8}) {
            int a = int((got >> shift) & 0xFF), b = int((rgb >> (shift - 8)) & 0xFF);
            if (std::abs(a - b) > tolerance) {
                char text[64];
                std::snprintf(text, sizeof text, "pixel (%d, %d) is #%06X, not #%06X", x, y, got >> 8, rgb);
                return ::testing::AssertionFailure() << text;
            }
        }
        return ::testing::AssertionSuccess();
    }
    // Lets every picture asked for so far arrive and show.
    void LoadPictures() {
        for (int i = 0; i < 3; ++i) {
            platform::assets::TextureLoader::Shared().WaitIdle();
            game.AdvanceSeconds(0.5);
        }
    }
    uint32_t Pixel(int x, int y) const { return shot.PixelAt(x, y) >> 8; }

    platform::render::FontLibrary fonts;
    platform::render::TtfFontMetrics metrics;
    platform::render::OffscreenBackend shot;
    platform::assets::BundleSpriteLookup sprites;
};

}  // namespace runemarch::test
