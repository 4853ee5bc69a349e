#pragma once
// The menu's screens on the headless harness: the shell fixture plus the menu's component types,
// the real layout templates (with stand-ins that tests add for screens built elsewhere), a
// sprite lookup that knows every name, a template registry in the scene, recorded analytics and
// web addresses, and a small world (ranks, cards, six episodes of three levels).
#include <memory>
#include <string>
#include <vector>

#include "app/MenuComponents.h"
#include "app/MenuLinks.h"
#include "app/SoundManager.h"
#include "data/CampaignData.h"
#include "data/CardData.h"
#include "data/EconomyConfig.h"
#include "data/GlobalSetting.h"
#include "platform/analytics/RecordingAppEvents.h"
#include "platform/assets/Sprite.h"
#include "platform/system/Log.h"
#include "platform/ui/LayoutFile.h"
#include "tests/support/ShellFixture.h"

namespace runemarch::test {

class MenuFixture : public ShellFixture {
protected:
    using GameObject = platform::engine::GameObject;
    using RT = GameSetting::ResourceType;
    using CT = GameSetting::CardTypes;

    MenuFixture() : library(std::string(RUNEMARCH_SOURCE_DIR) + "/assets/layouts") {
        ResetMenuStatics();
        GlobalSetting::Reset();
        RegisterMenuComponents();
        platform::ui::AssetLinks::templates = &library;
        platform::ui::AssetLinks::sprites = &sprites;
        platform::analytics::AppEventsService::SetCurrent(&events);
        platform::system::SetOpenUrlHook([this](const std::string& url) {
            openedUrls.push_back(url);
            return true;
        });
        BuildWorld();
    }
    ~MenuFixture() override {
        uiPtr.reset();
        gamePtr.reset();
        ResetMenuStatics();
        GlobalSetting::Reset();
        platform::system::SetOpenUrlHook(nullptr);
    }

    // The shell, a sound service that knows the menu's clips, and the template registry.
    void MakeServices() {
        MakeShell();
        std::vector<platform::audio::ClipPtr> clips;
        for (const char* c : {"Pop_down", "Button_2", "Screens_fade", "RM_Menu", "Logo_reveal", "Logo_Dissapear", "Coin",
                              "Gem", "3_star"})
            clips.push_back(audio.AddClip(c, 0.3f));
        SoundManager::Instance()->SetClipsList(std::move(clips));
        engine().CreateObject("AssetsManager")->AddComponent<AssetsManager>();
    }

    // A stand-in template for a screen built elsewhere: one object with a canvas (and the
    // screen's controller without its parts, when one is named).
    void AddStandIn(const std::string& name, const std::string& controller = {}) {
        std::vector<std::string> errors;
        const std::string extra = controller.empty() ? "" : ", {\"type\": \"" + controller + "\"}";
        const std::string text = "{\"name\": \"" + name + "\", \"components\": [{\"type\": \"Canvas\"}" + extra + "]}";
        library.Add(platform::ui::ParseLayout(text, name + ".json", name, errors));
    }

    // A template straight from the layout folder (or a stand-in).
    GameObject* Open(const std::string& templateName) {
        const platform::engine::Template* t = library.FindTemplate(templateName);
        return t ? engine().Instantiate(*t) : nullptr;
    }

    // The scene's canvas, for objects built in code.
    GameObject* SceneCanvas() {
        if (!canvas_) {
            canvas_ = engine().CreateObject("Canvas");
            auto* r = platform::ui::EnsureRect(canvas_);
            r->SetAnchors({0, 0}, {1, 1});
            canvas_->AddComponent<platform::ui::Canvas>();
            canvas_->AddComponent<platform::ui::CanvasScaler>();
        }
        return canvas_;
    }

    std::vector<std::string> Taps() const {
        std::vector<std::string> out;
        for (const auto& e : events.Events())
            if (e.name.size() > 4 && e.name.ends_with("_tap")) out.push_back(e.name);
        return out;
    }

    void SetResource(RT type, int32_t value) { PlayerData::playerResources()[static_cast<size_t>(type)] = value; }

    CardData* AddCard(std::vector<CardData*>& list, const std::string& name, CT type) {
        auto card = std::make_unique<CardData>();
        card->cardName = name;
        card->cardImage = name + "_Image";
        card->cardType = type;
        card->rarityType = GameSetting::RarityType::R2;
        list.push_back(card.get());
        cards.push_back(std::move(card));
        return list.back();
    }

    void BuildWorld() {
        AddCard(units, "Wolf", CT::Unit);
        AddCard(units, "Archer", CT::Unit);
        AddCard(units, "Knight", CT::Unit);
        AddCard(heroes, "Arthur", CT::Hero);
        GameSetting::SetUnitsData(&units);
        GameSetting::SetHeroesData(&heroes);
        int dungeon = 0;
        for (int e = 0; e < 6; ++e) {
            auto ep = std::make_unique<CampaignEpisode>();
            for (int l = 0; l < 3; ++l) ep->levelsIDs.push_back(dungeon++);
            episodes.push_back(ep.get());
            episodeStore.push_back(std::move(ep));
        }
        GameSetting::SetEpisodes(&episodes);
        PlayerData::levelsProgress().assign(static_cast<size_t>(dungeon), PlayerData::LevelProgress());
        // Rank r needs 100 more experience than rank r - 1; stamina maximum 10 + 2r up to rank 3,
        // then 16; 2 + r hero slots, 10 + 2r unit slots; rewards 5r gems from rank 2 on, 1 summon chip.
        global.rankBaseExpValue = 100;
        global.rankExpMultCoefficient = 1;
        global.maxRank = 10;
        global.staminaRegenBaseValue = 300;
        GlobalSetting::Set(&global);
        for (int r = 1; r <= 10; ++r)
            ranks.ranks.push_back({{r >= 2 ? 5 * r : 0, 1, 0, r == 4 ? 2 : 0, r <= 3 ? 10 + 2 * r : 16, 2 + r, 10 + 2 * r}});
        GlobalSetting::SetRanks(&ranks);
    }

    platform::ui::LayoutLibrary library;
    ShellSprites sprites;
    platform::analytics::RecordingAppEvents events;
    std::vector<std::string> openedUrls;
    GlobalConfig global;
    RanksConfig ranks;
    std::vector<std::unique_ptr<CardData>> cards;
    std::vector<CardData*> units, heroes;
    std::vector<std::unique_ptr<CampaignEpisode>> episodeStore;
    std::vector<CampaignEpisode*> episodes;

private:
    GameObject* canvas_ = nullptr;
};

}  // namespace runemarch::test
