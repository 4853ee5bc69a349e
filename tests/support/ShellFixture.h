#pragma once
// The application shell on the headless harness: the canvas toolkit with a scripted finger on a
// 1080 x 1920 screen, a recording audio device, and every static of the shell and its services
// reset before and after each test. MakeShell builds the persistent object with its panels in
// code; the real layouts come through ShellTemplates (popups) and RegisterGameScenes (scenes).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/AnalyticsManager.h"
#include "app/AppManager.h"
#include "app/AttributionManager.h"
#include "app/ConfirmPurchasePopUpController.h"
#include "app/GameBoot.h"
#include "app/IAPManager.h"
#include "app/InfoPopUpController.h"
#include "app/LocalizationManager.h"
#include "app/NotificationManager.h"
#include "app/ShellLinks.h"
#include "app/SoundManager.h"
#include "app/WarningPopUpController.h"
#include "collection/CardDeckInfoPopUp.h"
#include "campaign/CampaignComponents.h"
#include "campaign/ShopComponents.h"
#include "collection/InventoryComponents.h"
#include "collection/DeckManager.h"
#include "collection/LevelUpBlockUI.h"
#include "data/AssetsManager.h"
#include "data/SpriteStorage.h"
#include "data/DataHooks.h"
#include "data/GameSetting.h"
#include "data/PlayerData.h"
#include "data/ShellHooks.h"
#include "data/TimersController.h"
#include "platform/analytics/AppEvents.h"
#include "platform/analytics/Attribution.h"
#include "platform/assets/Sprite.h"
#include "platform/assets/SpriteAtlas.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/input/PointerSource.h"
#include "platform/notify/Notifications.h"
#include "platform/prefs/Preferences.h"
#include "platform/system/Application.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/TestGame.h"
#include "tests/support/UiDriver.h"

namespace runemarch::test {

// Every sprite name the layouts ask for is known: a 64 x 64 picture without pixels, named as
// asked, so the templates build and a test can read which sprite a look was given.
class ShellSprites final : public platform::ui::SpriteLookup {
public:
    platform::ui::SpriteRef FindSprite(std::string_view name) override {
        auto& s = sprites_[std::string(name)];
        if (!s) {
            s = std::make_shared<platform::assets::Sprite>(nullptr, platform::assets::SpriteRect{0, 0, 64, 64},
                                                           platform::engine::Vec2{0.5f, 0.5f}, 100.0f);
            s->SetName(std::string(name));
        }
        return s;
    }
    // Every atlas exists and is empty, so scenes that name one load; their renderers stay blank.
    platform::ui::AtlasRef FindAtlas(std::string_view name) override {
        auto& a = atlases_[std::string(name)];
        if (!a) a = std::make_shared<platform::assets::SpriteAtlas>(std::string(name));
        return a;
    }
    std::string SpriteName(const platform::assets::Sprite& s) override { return s.name(); }
    std::string AtlasName(const platform::assets::SpriteAtlas&) override { return {}; }
    platform::engine::Vec2 SpriteSize(const platform::assets::Sprite&) override { return {64, 64}; }

private:
    std::map<std::string, platform::ui::SpriteRef> sprites_;
    std::map<std::string, platform::ui::AtlasRef> atlases_;
};

inline void ResetShellStatics() {
    AppManager::ResetStatics();
    WarningPopUpController::ResetStatics();
    ConfirmPurchasePopUpController::ResetStatics();
    InfoPopUpController::ResetStatics();
    CardDeckInfoPopUp::ResetStatics();
    ResetCampaignStatics();
    ResetShopStatics();
    IAPManager::ResetStatics();
    ResetInventoryStatics();
    DeckManager::ResetStatics();
    CardUpgradeScreen::ResetStatics();
    TutorialHooks::Reset();
    ShellTemplates::Reset();
    SoundManager::ResetStatics();
    SoundManager::SetClipsFolder("");
    AnalyticsManager::ResetStatics();
    AnalyticsHooks::Reset();
    AnalyticsProfileHooks::Reset();
    NotificationManager::ResetStatics();
    AttributionManager::ResetStatics();
    platform::analytics::AttributionService::SetCurrent(nullptr);
    platform::notify::NotificationService::SetCurrent(nullptr);
    TimersController::ResetStatics();
    PlayerData::Reset();
    GameSetting::Reset();
    ShellHooks::Reset();
    DataHooks::Reset();
    AssetsManager::ResetStatics();
    SpriteStorage::ResetStatics();
    platform::system::Application::Reset();
    platform::analytics::AppEventsService::SetCurrent(nullptr);
}

class ShellFixture : public ::testing::Test {
protected:
    ShellFixture()
        : gamePtr(std::make_unique<TestGame>()),
          uiPtr(std::make_unique<platform::ui::UiSystem>(gamePtr->engine(), &finger)),
          game(*gamePtr),
          driver(game.engine(), finger) {
        platform::ui::Screen::Set(1080, 1920);
        platform::audio::AudioDevice::SetCurrent(&audio);
        ResetShellStatics();
        RegisterGameComponents();
        platform::ui::AssetLinks::sprites = &shellSprites;
    }
    ~ShellFixture() override {
        // Every OnDestroy runs while the services still stand, then the statics go.
        uiPtr.reset();
        gamePtr.reset();
        ResetShellStatics();
        platform::audio::AudioDevice::SetCurrent(nullptr);
        platform::ui::Screen::Reset();
        platform::ui::AssetLinks::Reset();
    }

    platform::engine::Engine& engine() { return game.engine(); }

    // The persistent shell object: the shell, a sound service with the shell's clips, and the
    // fade, error and wait panels on a top canvas.
    AppManager* MakeShell() {
        using platform::engine::GameObject;
        namespace ui = platform::ui;
        GameObject* root = engine().CreateObject("AppManager");
        auto* sound = root->AddComponent<SoundManager>();
        std::vector<platform::audio::ClipPtr> clips;
        for (const char* c : {"Pop_down", "Button_2", "Screens_fade", "Mosslight_brand"})
            clips.push_back(audio.AddClip(c, 0.3f));
        sound->SetClipsList(std::move(clips));
        sound->delay = 0.0f;  // every play is recorded
        GameObject* canvas = engine().CreateObject("ShellCanvas", root);
        ui::EnsureRect(canvas);
        canvas->AddComponent<ui::Canvas>()->sortingOrder = 32000;
        canvas->AddComponent<ui::CanvasScaler>();
        auto full = [&](const char* name) {
            GameObject* o = engine().CreateObject(name, canvas);
            auto* r = ui::EnsureRect(o);
            r->SetAnchors({0, 0}, {1, 1});
            r->SetSizeDelta({0, 0});
            return o;
        };
        GameObject* loading = full("LoadingPanel");
        auto* loadingImg = loading->AddComponent<ui::Image>();
        loading->SetActive(false);
        GameObject* error = full("ErrorPanel");
        auto* errorGroup = error->AddComponent<ui::CanvasGroup>();
        errorGroup->alpha = 0;
        errorGroup->blocksRaycasts = false;
        errorGroup->interactable = false;
        GameObject* errorText = engine().CreateObject("Text", error);
        ui::EnsureRect(errorText);
        auto* errorLabel = errorText->AddComponent<ui::Label>();
        GameObject* wait = full("WaitPanel");
        auto* waitGroup = wait->AddComponent<ui::CanvasGroup>();
        waitGroup->alpha = 0;
        waitGroup->blocksRaycasts = false;
        GameObject* big = engine().CreateObject("Big", wait);
        GameObject* small = engine().CreateObject("Small", wait);
        auto* shell = root->AddComponent<AppManager>();
        shell->loadingPanel = loading;
        shell->loadingPanelImg = loadingImg;
        shell->errorPanel = errorGroup;
        shell->errorPanelText = errorLabel;
        shell->waitPanel = waitGroup;
        shell->clockRectBig = ui::EnsureRect(big);
        shell->clockRectSmall = ui::EnsureRect(small);
        return shell;
    }

    // Scenes 0..5 as empty scenes holding one marker object "SceneN".
    void RegisterMarkerScenes() {
        for (int i = 0; i <= 5; ++i) {
            platform::engine::SceneInfo s;
            s.buildIndex = i;
            s.name = "Scene" + std::to_string(i);
            s.build = [this, i] { engine().CreateObject("Scene" + std::to_string(i)); };
            engine().RegisterScene(std::move(s));
        }
    }

    // How often a clip was started.
    int Played(const std::string& clip) const {
        int n = 0;
        for (const auto& c : audio.PlayedClips())
            if (c == clip) ++n;
        return n;
    }

    ShellSprites shellSprites;
    platform::input::ScriptedPointerSource finger;
    platform::audio::RecordingAudioDevice audio;
    std::unique_ptr<TestGame> gamePtr;
    std::unique_ptr<platform::ui::UiSystem> uiPtr;
    TestGame& game;
    UiDriver driver;
};

}  // namespace runemarch::test
