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
#include "tests/support/OffscreenShot.h"

namespace runemarch::test {

class ScreenshotFixture : public ShellFixture, protected OffscreenShot {
protected:
    ScreenshotFixture() {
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

    // The pixel's colour as 0xRRGGBB within a small tolerance per channel.
    // Lets every picture asked for so far arrive and show.
    void LoadPictures() {
        for (int i = 0; i < 3; ++i) {
            platform::assets::TextureLoader::Shared().WaitIdle();
            game.AdvanceSeconds(0.5);
        }
    }
    uint32_t Pixel(int x, int y) const { return shot.PixelAt(x, y) >> 8; }

    platform::assets::BundleSpriteLookup sprites;
};

}  // namespace runemarch::test
