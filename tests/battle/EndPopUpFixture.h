#pragma once
// The end-of-battle popups on the headless harness with their real layouts: the menu fixture's
// small world (ranks, cards, episodes) and template registry, the battle's component types, the
// popups' clips, a "Revive" price of 25 gems and a tutorial whose stages the test sets.
#include <map>
#include <vector>

#include "battle/BattleComponents.h"
#include "battle/DefeatedPopUpController.h"
#include "battle/GameController.h"
#include "battle/RevivePopUpController.h"
#include "battle/VictoryPopUpController.h"
#include "data/CampaignData.h"
#include "tests/support/MenuFixture.h"

namespace runemarch::test {

class EndPopUpFixture : public MenuFixture {
protected:
    static constexpr int32_t kRevivePrice = 25;

    EndPopUpFixture() {
        RegisterBattleComponents();
        ResetBattleFlowStatics();
        MakeServices();
        std::vector<platform::audio::ClipPtr> clips;
        for (const char* c : {"Pop_down", "Button_2", "Screens_fade", "Level_complete", "Level_failed", "2_star",
                              "Hero_ressurection", "3_star"})
            clips.push_back(audio.AddClip(c, 0.3f));
        SoundManager::Instance()->SetClipsList(std::move(clips));
        RegisterMarkerScenes();
        prices.prices.push_back(PriceInfo("Revive", PriceInfo::PurchasedCurrency::Gem, std::to_string(kRevivePrice),
                                          PriceInfo::PurchasedProduct::Revive, "1", ""));
        GlobalSetting::SetPricesInfo(&prices);
        // Every stage done: the tutorial is over unless a test says otherwise.
        TutorialHooks::getStage = [this](int32_t id) {
            auto it = stages.find(id);
            return it == stages.end() ? 1 : it->second;
        };
        TutorialHooks::isFinished = [this] { return tutorialFinished; };
        for (int i = 0; i < 18; ++i) {
            dungeonStore.push_back(std::make_unique<DungeonData>());
            dungeons.push_back(dungeonStore.back().get());
        }
        GameSetting::SetDungeonsData(&dungeons);
    }
    ~EndPopUpFixture() override {
        uiPtr.reset();
        gamePtr.reset();
        ResetBattleFlowStatics();
        GlobalSetting::SetPricesInfo(nullptr);
        GameSetting::SetDungeonsData(nullptr);
    }

    void SetLoot(std::vector<std::pair<RT, int32_t>> resources, std::vector<std::string> cardIds) {
        GameSetting::ClearLoot();
        for (auto [type, count] : resources) {
            GameSetting::LootResourceType().push_back(type);
            GameSetting::LootResourceCount().push_back(count);
        }
        GameSetting::LootCardID() = std::move(cardIds);
    }

    // Steps frame by frame from now until `condition` holds; the game seconds that took, or -1.
    double SecondsUntil(const std::function<bool()>& condition, double limit = 12.0) {
        double t = 0;
        while (!condition()) {
            if (t > limit) return -1;
            game.Step(1);
            t += TestGame::kFrame;
        }
        return t;
    }

    // The scene that the last load brought in ("Scene1" for the menu), or -1.
    int LoadedScene() {
        for (int i = 0; i <= 5; ++i)
            if (engine().Find("Scene" + std::to_string(i))) return i;
        return -1;
    }

    // The shell's loading cover stays closed after a load into a marker scene (no screen opens
    // it): lifted here so the next popup takes taps.
    void LiftLoadingCover() {
        if (AppManager* shell = AppManager::Instance())
            if (GameObject* cover = shell->loadingPanel.get()) cover->SetActive(false);
    }

    PricesInfo prices;
    std::vector<std::unique_ptr<DungeonData>> dungeonStore;
    std::vector<DungeonData*> dungeons;
    std::map<int32_t, int32_t> stages;
    bool tutorialFinished = true;
};

}  // namespace runemarch::test
