/*
 * Fills the summoning menu with a panel for each configured gate and rolls cards from whichever
 * pools were last stored with SetSummonCard. The static pool and roll functions work on the one
 * open menu held in `instance`; without it they do nothing or return an empty list. A roll reads
 * the stored pools, replaces the previous result, adds the cards to the collection and saves, so
 * the pools must be stored first. Later popups read that same result through GetRandomCard.
 */
#include "campaign/summoning/SummoningPopUpController.h"

#include <chrono>
#include <random>

#include "app/AppManager.h"
#include "app/LocalizationManager.h"
#include "app/ShellLinks.h"
#include "campaign/summoning/SummonRoll.h"
#include "data/GlobalSetting.h"
#include "data/PlayerData.h"
#include "data/TimersController.h"
#include "platform/engine/Engine.h"
#include "platform/system/SharedRandom.h"

namespace runemarch {

namespace ui = platform::ui;
using platform::engine::GameObject;

platform::engine::Ref<SummoningPopUpController> SummoningPopUpController::instance;
std::function<double()> SummoningPopUpController::rollSource;

namespace {
// The getters return references, so the empty answer for a closed menu has to outlive the call; a
// function-local static does.
const std::vector<CardData*>& NoCards() {
    static const std::vector<CardData*> none;
    return none;
}
const std::vector<SummonCard*>& NoPools() {
    static const std::vector<SummonCard*> none;
    return none;
}
}  // namespace

void SummoningPopUpController::ResetStatics() {
    instance.reset();
    rollSource = nullptr;
}

void SummoningPopUpController::Awake() {
    instance = this;
    AppManager::SetOrder(gameObject());
    AppManager::UpdateInstances();
    AppManager::SetMainInstance(gameObject());
}

void SummoningPopUpController::Start() {
    if (GameObject* a = antiTapPanel.get()) a->SetActive(false);
    BuildPanels();
}

void SummoningPopUpController::OnDestroy() {
    AppManager::SetOrder();
    // A newer menu may already have put itself in `instance` during its Awake, so only the current
    // holder clears it.
    if (instance.get() == this) instance.reset();
}

void SummoningPopUpController::SetUp() {
    if (SummoningPopUpController* menu = Instance()) menu->BuildPanels();
}

void SummoningPopUpController::BuildPanels() {
    GameObject* parent = panels.get();
    if (!parent) return;
    // Runs backwards so the indices still to be visited stay valid if a child leaves the list.
    for (int i = parent->childCount() - 1; i >= 0; --i) {
        GameObject* old = parent->GetChild(i);
        // Destroy is deferred: the old panel leaves the list now so the new ones take its place.
        old->SetActive(false);
        platform::engine::Destroy(old);
    }
    const SummoningConfig* config = GlobalSetting::SummoningConfig();
    // The old panels have been removed by now, so a missing configuration or prefab leaves the
    // menu empty.
    if (!config || !summoningPanelPrefab) return;
    for (const SummoningPanels& gate : config->SummoningPanels()) {
        GameObject* object = platform::engine::Engine::Current().Instantiate(*summoningPanelPrefab, parent);
        if (!object) continue;
        // The gate name is the key for everything on the panel: "Daily" gives the object
        // SummoningPanel_Daily, the text key PopUps.Daily.Alert and the sprites Daily and
        // Daily_Shadow.
        object->name = "SummoningPanel_" + gate.NamePanel();
        auto* panel = object->GetComponent<SummoningPanel>();
        if (!panel) continue;
        panel->SetBackground(gate.BackgroundColor(), gate.ShadowColor());
        panel->SetText(gate.NamePanel());
        panel->SetAlert(LocalizationManager::Localize("PopUps." + gate.NamePanel() + ".Alert"));
        panel->SetTimer(gate.TimerType(), UpdateTimer(gate.NamePanel()));
        panel->SetImage(ShellTemplates::FindSprite("Summons", gate.NamePanel()),
                        ShellTemplates::FindSprite("Summons", gate.NamePanel() + "_Shadow"), gate.ImageShadowColor());
        panel->SetSummonCard(gate.SummonList());
    }
}

SummoningPopUpController::TimeSpanMessage SummoningPopUpController::UpdateTimer(const std::string& namePanel) {
    if (namePanel != "Daily") return nullptr;
    // The clock is looked up on each call of the source, not captured, so a panel may hold the
    // source while the clock comes or goes; without a clock it yields a default TimeSpan.
    static const TimeSpanMessage freeChip = [] {
        TimersController* clock = TimersController::Instance();
        return clock ? clock->GetResource(GameSetting::ResourceType::FreeSummonChip) : TimeSpan{};
    };
    return freeChip;
}

const std::vector<::runemarch::SummonCard*>& SummoningPopUpController::SummonCard() {
    SummoningPopUpController* menu = Instance();
    return menu ? menu->summonCard : NoPools();
}

void SummoningPopUpController::SetSummonCard(const std::vector<::runemarch::SummonCard*>& pools) {
    // Copies the list but not the pools, which stay owned elsewhere and must outlive their use
    // here.
    if (SummoningPopUpController* menu = Instance()) menu->summonCard = pools;
}

const std::vector<CardData*>& SummoningPopUpController::GetRandomCard() {
    SummoningPopUpController* menu = Instance();
    return menu ? menu->cardData : NoCards();
}

// The returned reference is the menu's own result list, the one GetRandomCard gives out, so the
// next roll overwrites it.
const std::vector<CardData*>& SummoningPopUpController::GenerateRandomCard(int32_t count) {
    SummoningPopUpController* menu = Instance();
    if (!menu) return NoCards();
    menu->cardData.clear();
    // Works on a local copy, so the fallback below is not stored in rollSource and an installed
    // source stays in charge.
    std::function<double()> uniform = rollSource;
    if (!uniform) {
        const auto seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        // Held by shared pointer because std::function copies its target: copies of `uniform` then
        // advance one generator instead of repeating the same draws.
        auto generator = std::make_shared<std::mt19937_64>(seed);
        uniform = [generator] { return std::uniform_real_distribution<double>(0.0, 1.0)(*generator); };
    }
    menu->cardData = SummonRoll::Roll(menu->summonCard, count, uniform,
                                      [](int n) { return platform::system::SharedRandom::Range(n); });
    // Summoned cards always join the collection, full roster or not.
    for (const CardData* card : menu->cardData) PlayerData::AddNewCard(card->CardName(), true, true);
    // One save after the loop covers the whole roll.
    PlayerData::SaveAll();
    return menu->cardData;
}

void SummoningPopUpController::OnCloseButtonClick() {
    if (GameObject* a = antiTapPanel.get()) a->SetActive(true);
    AppManager::BackInstances();
    platform::engine::Destroy(gameObject());
}

void SummoningPopUpController::DeclareFields(ui::Fields<SummoningPopUpController>& f) {
    using C = SummoningPopUpController;
    // summonCard and cardData are not bound here, since SetSummonCard and the roll fill them at
    // run time.
    f.Add("summoningPanelPrefab", &C::summoningPanelPrefab)
        .Add("antiTapPanel", &C::antiTapPanel)
        .Add("panels", &C::panels)
        .Method("OnCloseButtonClick", &C::OnCloseButtonClick);
}

}  // namespace runemarch
