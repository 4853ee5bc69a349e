#pragma once
// A headless game on the player's default window (540 x 960) with the game's fonts and the
// sprite bundle the build packed, card pictures arriving through the texture loader pumped each
// frame as in the game, the log captured, and an off-screen renderer for the current frame
// (RUNEMARCH_SHOTS=folder keeps the pictures for a look).
#include <gtest/gtest.h>

#include <memory>

#include "app/AppManager.h"
#include "data/DataHooks.h"
#include "data/SpriteStorage.h"
#include "platform/assets/BundleSpriteLookup.h"
#include "platform/assets/TextureLoader.h"
#include "platform/system/Log.h"
#include "tests/support/BattleDriver.h"
#include "tests/support/OffscreenShot.h"

namespace runemarch::test {

class HeadlessShotFixture : public ::testing::Test, protected OffscreenShot {
protected:
    HeadlessShotFixture() {
        platform::ui::Screen::Set(540, 960);
        platform::ui::FontMetrics::Install(&metrics);
        auto bundle = platform::assets::AssetBundle::LoadFromFile(SpriteStorage::BundlePath());
        sprites.SetBundle(bundle);
        platform::ui::AssetLinks::sprites = &sprites;
        DataHooks::openSpriteBundle = [bundle] { SpriteStorage::Setup(bundle); };
        platform::assets::Install(game().engine());
    }
    ~HeadlessShotFixture() override {
        headless.reset();
        platform::ui::FontMetrics::Install(nullptr);
        SpriteStorage::ResetStatics();
        DataHooks::openSpriteBundle = nullptr;
        AppManager::mode = 3;
    }

    TestGame& game() { return headless->game(); }

    platform::system::LogCapture log;
    platform::assets::BundleSpriteLookup sprites;
    std::unique_ptr<HeadlessGame> headless = std::make_unique<HeadlessGame>();
};

}  // namespace runemarch::test
