// Stages 6 to 8 and the boss disclaimer.
//
// Stage 6 equips a second card into the fifth deck slot, stage 7 plays the second campaign level
// with fingers only, stage 8 levels the hero up by sacrificing a rat and finishes the guide. The
// boss disclaimer points at the Rat King at the start of the battle of flattened level 4.
//
// Every object a step looks up is checked: a miss ends the stage through AbortStage (the game
// unfrozen, the overlay cleared, the goal not saved, so the stage replays at the next launch).
// Objects held across a wait are weak handles and are checked again after it; a wait on an object
// also ends when the object is gone, and the step after it then ends the stage the same way.
#include <algorithm>
#include <string>
#include <string_view>

#include "app/AnalyticsManager.h"
#include "app/AttributionManager.h"
#include "battle/CardBase.h"
#include "battle/CardUIController.h"
#include "battle/FieldController.h"
#include "battle/GameController.h"
#include "battle/VictoryPopUpController.h"
#include "campaign/DungeonInfoPopUpController.h"
#include "campaign/MapController.h"
#include "collection/CardDeckInfoPopUp.h"
#include "collection/CardUI.h"
#include "collection/DeckManager.h"
#include "collection/LevelUpBlockUI.h"
#include "data/GameSetting.h"
#include "data/PlayerData.h"
#include "platform/tween/Tween.h"
#include "platform/ui/ScrollRect.h"
#include "tutorial/LessonSteps.h"
#include "tutorial/TutorialManager.h"

namespace runemarch {

namespace {

using namespace lesson;

constexpr char kBossName[] = "Rat_king_Boss";
constexpr char kSacrificeName[] = "Rat_Default";

// The order of the control's own (or added) canvas; nothing when it has none.
void SetOrder(GameObject* o, int order) {
    if (ui::Canvas* c = CanvasOf(o)) c->sortingOrder = order;
}
// A roster tile or deck slot carries its own canvas: raised above the dim, or back in its place.
void OverrideOn(GameObject* o, int order) {
    if (ui::Canvas* c = CanvasOf(o)) {
        c->overrideSorting = true;
        c->sortingOrder = order;
    }
}
void OverrideOff(GameObject* o) {
    if (ui::Canvas* c = CanvasOf(o)) c->overrideSorting = false;
}

// The roster's tile container: "DeckUI" child 0, 1, 3, 1.
GameObject* RosterTiles(GameObject* deckUI) {
    GameObject* o = deckUI;
    for (int index : {0, 1, 3, 1}) o = o ? o->GetChild(index) : nullptr;
    return o;
}

bool InUse(const CardUI* tile) {
    const GameObject* mark = tile->inUseImage.get();
    return mark && mark->activeSelf();
}

// The first tile of the container holding a card that is not in use, optionally of one card
// name. Empty places never open the card popup, so they are passed over.
GameObject* FirstFreeTile(GameObject* container, std::string_view cardName = {}) {
    if (!container) return nullptr;
    for (int i = 0; i < container->childCount(); ++i) {
        GameObject* tile = container->GetChild(i);
        const CardUI* card = tile ? tile->GetComponent<CardUI>() : nullptr;
        if (!card || card->IsEmpty() || InUse(card)) continue;
        if (!cardName.empty() && tile->name != cardName) continue;
        return tile;
    }
    return nullptr;
}

// The roster view stops scrolling; with a position it glides there in game time.
bool FreezeRoster(GameObject* deckUI, float verticalPosition = -1) {
    ui::ScrollRect* scroll = deckUI ? deckUI->GetComponent<ui::ScrollRect>() : nullptr;
    if (!scroll) return false;
    scroll->StopMovement();
    scroll->SetEnabled(false);
    if (verticalPosition >= 0) {
        Ref<ui::ScrollRect> view = scroll;
        platform::tween::Tween::To<float>(
            [view] { return view ? view->verticalNormalizedPosition() : 0.0f; },
            [view](float v) {
                if (view) view->SetVerticalNormalizedPosition(v);
            },
            verticalPosition, kStep)
            .SetLink(deckUI);
    }
    return true;
}

// A control lifted above the dim, pointed at by a finger (with the bubble of `textKey` when one is
// given) and raised to take its tap; with `dwell` a pause comes between the finger and the raise.
// The control is checked again after the lift's pause (`what` names it); a miss stops the stage and
// clears `on` (the caller then co_returns).
Routine PointToTap(TutorialManager& g, int stage, Ref<GameObject> control, std::string what, std::string textKey,
                   bool dwell, bool& on) {
    on = false;
    g.Lift(control.get(), TutorialManager::kLiftOrder);
    co_await WaitForSeconds(kStep);

    if (!g.Need(control.get(), stage, what)) co_return;
    g.FingerOn(control.get());
    if (!textKey.empty()) g.TextAt(g.FirstPointer(), textKey);
    if (dwell) co_await WaitForSeconds(kStep);

    SetOrder(control.get(), TutorialManager::kTapOrder);
    on = true;
}

// A stage's opening in the menu: marked started, then (unless another stage hands its overlay
// over) the menu's cover waited out and the hide layer on, and the dim.
Routine OpenInMenu(TutorialManager& g, int stage, bool full) {
    AnalyticsManager::LogTutorialStepStart(g.GetID(stage));
    g.SetStage(stage, 1);
    co_await WaitUntil(InMenu);
    if (full) {
        co_await g.AntiTapWait();
        co_await WaitForSeconds(kStep);
        g.Hide(true, false);
    }
    co_await WaitForSeconds(kStep);
    g.Dim();
}

bool PopUpOpen() { return CardDeckInfoPopUp::Instance() != nullptr; }
bool Gone(const Ref<GameObject>& o) { return !o; }
bool GoneOrInactive(const Ref<GameObject>& o) { return !o || !o->activeSelf(); }

}  // namespace

// Stage 6: a second card into the fifth deck slot.
Routine TutorialManager::Stage6(bool full) {
    constexpr int kStage = 6;
    bool on = true;  // cleared by a lesson helper that stopped the stage
    co_await OpenInMenu(*this, kStage, full);
    Ref<GameObject> deckBTN = Need(Find("DeckBTN"), kStage, "the menu's \"DeckBTN\"");
    if (!deckBTN) co_return;
    co_await PointToTap(*this, kStage, deckBTN, "the deck button", "TutorialStages6to8.Stage_6.Text_1", true, on);
    if (!on) co_return;
    co_await WaitUntil([] { return !InMenu(); });

    Close();
    Blocker();
    co_await WaitForSeconds(kStep);

    GameObject* deckUI = Need(Find("DeckUI"), kStage, "the deck editor's \"DeckUI\"");
    if (!deckUI) co_return;
    if (!FreezeRoster(deckUI, 0.65f)) {
        AbortStage(kStage, "the scroll view of \"DeckUI\"");
        co_return;
    }
    Ref<GameObject> roster = deckUI;
    co_await WaitForSeconds(kStep);

    Dim();
    if (!Need(roster.get(), kStage, "the roster")) co_return;
    Ref<GameObject> card = Need(FirstFreeTile(RosterTiles(roster.get())), kStage, "a roster card that is not in use");
    if (!card) co_return;
    OverrideOn(card.get(), kLiftOrder);
    co_await WaitForSeconds(kStep);

    if (!Need(card.get(), kStage, "the roster tile")) co_return;
    FingerOn(card.get());
    SetOrder(card.get(), kTapOrder);
    co_await WaitUntil([card] { return PopUpOpen() || Gone(card); });
    if (!Need(card.get(), kStage, "the roster tile")) co_return;

    OverrideOff(card.get());
    CloseArrow(true);
    Fade(true, false, 0);
    co_await WaitForSeconds(0.5f);

    Dim();
    Ref<GameObject> equipBTN = Need(Find("EquipBTN"), kStage, "the card popup's \"EquipBTN\"");
    if (!equipBTN) co_return;
    co_await PointToTap(*this, kStage, equipBTN, "the equip button", "", true, on);
    if (!on) co_return;
    co_await WaitUntil([] { return !PopUpOpen(); });

    Unlift(equipBTN.get());
    Fade(true, false, 0);
    CloseArrow(false);
    co_await WaitForSeconds(kStep);

    GameObject* pages = Need(Find("PlayerDecksScroll"), kStage, "the deck editor's \"PlayerDecksScroll\"");
    if (!pages) co_return;
    auto* pager = Need(pages->GetComponent<PlayerDecksScroll>(), kStage, "the pager of \"PlayerDecksScroll\"");
    if (!pager) co_return;
    pager->SetEnabled(false);
    GameObject* slots = Need(Find("PlayerDecksScroll/Viewport/Content/DeckBlock/DeckCards"), kStage,
                             "the first deck page's \"DeckCards\"");
    if (!slots) co_return;
    Ref<GameObject> freePos = Need(slots->GetChild(4), kStage, "the deck's fifth slot");
    if (!freePos) co_return;
    ShowMask(freePos.get(), true);
    OverrideOn(freePos.get(), kLiftOrder);
    co_await WaitForSeconds(kStep);

    if (!Need(freePos.get(), kStage, "the fifth slot")) co_return;
    FingerOn(freePos.get());
    SetOrder(freePos.get(), kTapOrder);
    // Read by reference: the name lives in this sequence's frame, and the wait's lambda then holds
    // nothing that needs destroying.
    const std::string freePosName = freePos->name;
    co_await WaitUntil([freePos, &freePosName] { return Gone(freePos) || freePos->name != freePosName; });
    if (!Need(freePos.get(), kStage, "the fifth slot")) co_return;

    // The goal: the card sits in the slot.
    OverrideOff(freePos.get());
    CloseArrow(false);
    HideMask(kStep);
    stage7 = false;
    Save();
    UpdateStage();
    co_await WaitForSeconds(kStep);

    Dim();
    Ref<GameObject> backBTN = Need(Find("BackBTN"), kStage, "the deck editor's \"BackBTN\"");
    if (!backBTN) co_return;
    // It keeps its own canvas; that canvas sorts with the screen's unless it overrides, so
    // the lift switches the override on as well.
    co_await PointToTap(*this, kStage, backBTN, "the back button", "", false, on);
    if (!on) co_return;
    co_await WaitUntil(InMenu);

    // Stage 7, started by the scene hook without its intro, takes the overlay over from here.
    CloseArrow(false);
    Blocker();
    AnalyticsManager::LogTutorialStepFinished(GetID(kStage));
}

// Stage 7: the second campaign level, fingers only.
Routine TutorialManager::Stage7(bool full) {
    constexpr int kStage = 7;
    bool on = true;  // cleared by a lesson helper that stopped the stage
    co_await OpenInMenu(*this, kStage, full);
    Ref<GameObject> campaingBTN = Need(Find("CampaingBTN"), kStage, "the menu's \"CampaingBTN\"");
    if (!campaingBTN) co_return;
    Lift(campaingBTN.get(), kLiftOrder);
    co_await WaitForSeconds(kStep);

    if (!Need(campaingBTN.get(), kStage, "the campaign button")) co_return;
    GameObject* campaingLabel = Need(campaingBTN->GetChild(1), kStage, "the campaign button's child 1");
    if (!campaingLabel) co_return;
    FingerOn(campaingLabel);
    co_await WaitForSeconds(kStep);

    SetOrder(campaingBTN.get(), kTapOrder);
    co_await WaitUntil([] { return MapController::instance.get() != nullptr; });

    Unlift(campaingBTN.get());
    CloseArrow(true);
    Fade(true, false, 0);
    co_await WaitForSeconds(kStep);

    Dim();
    GameObject* levels = Need(Find("EpisodeController/Levels"), kStage, "the map's \"EpisodeController/Levels\"");
    if (!levels) co_return;
    Ref<GameObject> episodeController =
        Need(levels->GetChild(PlayerData::MaxReachedLevelZeroBased()), kStage, "the map's button for the current level");
    if (!episodeController) co_return;
    Lift(episodeController.get(), kLiftOrder);
    co_await WaitForSeconds(kStep);

    if (!Need(episodeController.get(), kStage, "the level button")) co_return;
    GameObject* levelMark = Need(episodeController->GetChild(1), kStage, "the level button's child 1");
    if (!levelMark) co_return;
    FingerOn(levelMark, AnimTypes::Default, true);
    SetOrder(episodeController.get(), kTapOrder);
    co_await WaitUntil([] { return DungeonInfoPopUpController::instance.get() != nullptr; });

    // The level button keeps its added canvas and ray-caster, only no longer above the dim.
    OverrideOff(episodeController.get());
    CloseArrow(true);
    Fade(true, false, 0);
    co_await WaitForSeconds(kStep);

    Dim();
    // The level must be affordable, or the play button opens the stamina shop under the dim and
    // the stage can never go on: a player short of the level's cost gets what is missing (one
    // point at zero when the level costs one).
    const DungeonInfoPopUpController* levelPopUp = DungeonInfoPopUpController::instance.get();
    const int32_t cost = std::max(1, levelPopUp ? levelPopUp->levelStaminaCost : 1);
    if (const int32_t stamina = PlayerData::GetStamina(); stamina < cost)
        PlayerData::AddResource(GameSetting::ResourceType::Stamina, cost - stamina);
    Ref<GameObject> playBTN = Need(Find("PlayBTN"), kStage, "the level popup's \"PlayBTN\"");
    if (!playBTN) co_return;
    co_await PointToTap(*this, kStage, playBTN, "the play button", "", false, on);
    if (!on) co_return;
    co_await WaitUntil([] { return IsBattleScene(ActiveScene()); });

    CloseArrow(true);
    Fade(true, false, 0);
    co_await WaitForSeconds(kStep);

    co_await WaitUntil([] { return Find("Buttons") != nullptr; });
    co_await WaitUntil([] { return GameController::instance() != nullptr; });

    Blocker();
    GameObject* buttons = Need(Find("Buttons"), kStage, "the battle's \"Buttons\"");
    if (!buttons) co_return;
    buttons->SetActive(false);
    co_await WaitUntil([] {
        GameController* game = GameController::instance();
        return !game || !game->IsWaiting();
    });

    // The player plays the battle alone.
    Undim();
    Hide(false, false);
    co_await WaitUntil([] { return GameController::instance() != nullptr; });
    co_await WaitUntil([] {
        GameController* game = GameController::instance();
        return game && game->CheckGameWin();
    });

    Save();
    co_await WaitUntil([] { return VictoryPopUpController::instance.get() != nullptr; });
    co_await WaitUntil([] {
        VictoryPopUpController* popUp = VictoryPopUpController::instance.get();
        return popUp && popUp->Complete();
    });

    UpdateStage();
    AnalyticsManager::LogTutorialStepFinished(GetID(kStage));
}

// Stage 8: the hero levelled up by sacrificing a rat; its goal finishes the guide.
Routine TutorialManager::Stage8() {
    constexpr int kStage = 8;
    bool on = true;  // cleared by a lesson helper that stopped the stage
    co_await OpenInMenu(*this, kStage, true);
    Ref<GameObject> deckBTN = Need(Find("DeckBTN"), kStage, "the menu's \"DeckBTN\"");
    if (!deckBTN) co_return;
    co_await PointToTap(*this, kStage, deckBTN, "the deck button", "TutorialStages6to8.Stage_8.Text_1", true, on);
    if (!on) co_return;
    co_await WaitUntil([] { return !InMenu(); });

    Close();
    Blocker();
    co_await WaitForSeconds(kStep);

    GameObject* deckUI = Need(Find("DeckUI"), kStage, "the deck editor's \"DeckUI\"");
    if (!deckUI) co_return;
    if (!FreezeRoster(deckUI)) {
        AbortStage(kStage, "the scroll view of \"DeckUI\"");
        co_return;
    }
    Ref<GameObject> roster = deckUI;
    GameObject* pages = Need(Find("PlayerDecksScroll"), kStage, "the deck editor's \"PlayerDecksScroll\"");
    if (!pages) co_return;
    auto* pager = Need(pages->GetComponent<PlayerDecksScroll>(), kStage, "the pager of \"PlayerDecksScroll\"");
    if (!pager) co_return;
    auto* snap = Need(pages->GetComponent<ui::HorizontalPageScroll>(), kStage, "the page snap of \"PlayerDecksScroll\"");
    if (!snap) co_return;
    pager->SetEnabled(false);
    snap->SetEnabled(false);
    GameObject* heroBlock = Need(Find("PlayerDecksScroll/Viewport/Content/DeckBlock/HeroCard"), kStage,
                                 "the first deck page's \"HeroCard\"");
    if (!heroBlock) co_return;
    Ref<GameObject> freePos = Need(heroBlock->GetChild(2), kStage, "the hero tile (child 2 of \"HeroCard\")");
    if (!freePos) co_return;
    Dim();
    Lift(freePos.get(), kLiftOrder);
    co_await WaitForSeconds(kStep);

    if (!Need(freePos.get(), kStage, "the hero tile")) co_return;
    FingerOn(freePos.get(), AnimTypes::Default, true);
    SetOrder(freePos.get(), kTapOrder);
    co_await WaitUntil([freePos] { return PopUpOpen() || Gone(freePos); });
    if (!Need(freePos.get(), kStage, "the hero tile")) co_return;

    OverrideOff(freePos.get());
    CloseArrow(true);
    Fade(true, false, 0);
    co_await WaitForSeconds(0.5f);

    Dim();
    Ref<GameObject> levelUpBTN = Need(Find("LevelUpBTN"), kStage, "the card popup's \"LevelUpBTN\"");
    if (!levelUpBTN) co_return;
    co_await PointToTap(*this, kStage, levelUpBTN, "the level-up button", "", true, on);
    if (!on) co_return;
    // The popup closes and the editor enters its level-up mode.
    co_await WaitUntil([] { return !PopUpOpen(); });

    Fade(true, false, 0);
    CloseArrow(true);
    if (!Need(roster.get(), kStage, "the roster")) co_return;
    FreezeRoster(roster.get(), 0.85f);
    co_await WaitForSeconds(kStep);

    Dim();
    if (!Need(roster.get(), kStage, "the roster")) co_return;
    Ref<GameObject> card = Need(FirstFreeTile(RosterTiles(roster.get()), kSacrificeName), kStage,
                                "a \"Rat_Default\" roster card that is not in use");
    if (!card) co_return;
    OverrideOn(card.get(), kLiftOrder);
    co_await WaitForSeconds(kStep);

    if (!Need(card.get(), kStage, "the sacrifice tile")) co_return;
    FingerOn(card.get());
    TextAt(FirstPointer(), "TutorialStages6to8.Stage_8.Text_2");
    SetOrder(card.get(), kTapOrder);
    const CardUI* tile = card->GetComponent<CardUI>();
    Ref<GameObject> cardSelected = Need(tile ? tile->isSelectedForLevelUpImg.get() : nullptr, kStage,
                                        "the sacrifice tile's selection mark");
    if (!cardSelected) co_return;
    co_await WaitUntil([cardSelected] { return !cardSelected || cardSelected->activeSelf(); });
    if (!Need(cardSelected.get(), kStage, "the sacrifice tile")) co_return;

    SetOrder(card.get(), kLiftOrder);
    co_await WaitForSeconds(kStep);

    // A frozen moment to read what the sacrifice gives.
    Close();
    Freeze();
    Dim();
    co_await WaitForSecondsRealtime(kStep);

    GameObject* dummy = Need(Find("TutorialDummy"), kStage, "the deck editor's \"TutorialDummy\"");
    if (!dummy) co_return;
    TextAt(dummy, "TutorialStages6to8.Stage_8.Text_3", true);
    co_await WaitForSecondsRealtime(kStep);

    co_await Next();

    Close();
    co_await WaitForSecondsRealtime(kStep);

    Undim();
    // The chosen sacrifice has been shown; put it back under the overlay, or its tile (empty once
    // the level-up has eaten the card) would stay lit above the dim for the rest of the lesson.
    if (card) OverrideOff(card.get());
    co_await WaitForSecondsRealtime(kStep);

    Unfreeze();
    Close();
    Blocker();
    co_await WaitForSeconds(kStep);

    GameObject* maskTarget = Need(Find("DeckManagerMask_2"), kStage, "the level-up panel's \"DeckManagerMask_2\"");
    if (!maskTarget) co_return;
    ShowMask(maskTarget, true);
    co_await WaitForSeconds(kStep);

    // Now the level-up panel's own button: the popup's is gone.
    levelUpBTN = Need(Find("LevelUpBTN"), kStage, "the level-up panel's \"LevelUpBTN\"");
    if (!levelUpBTN) co_return;
    Lift(levelUpBTN.get(), kLiftOrder);
    FingerOn(levelUpBTN.get());
    co_await WaitForSeconds(kStep);

    if (!Need(levelUpBTN.get(), kStage, "the level-up button")) co_return;
    SetOrder(levelUpBTN.get(), kTapOrder);
    const int32_t coin = PlayerData::GetCoins();
    co_await WaitUntil([coin] { return PlayerData::GetCoins() != coin; });

    // The goal: the level-up is paid. The guide is finished from here.
    Save();
    UpdateStage();
    OverrideOff(levelUpBTN.get());
    CloseArrow(true);
    HideMask(0);
    co_await WaitForSeconds(kStep);

    co_await WaitUntil([] { return CardUpgradeScreen::Instance() != nullptr; });
    co_await WaitUntil([] {
        const CardUpgradeScreen* screen = CardUpgradeScreen::Instance();
        return !screen || screen->Finish();
    });

    Ref<GameObject> btn = Need(Find("BuyUpgrade/Card/params/OkBtn"), kStage, "the result window's \"BuyUpgrade/Card/params/OkBtn\"");
    if (!btn) co_return;
    co_await PointToTap(*this, kStage, btn, "the result window's OK button", "", false, on);
    if (!on) co_return;
    Ref<GameObject> buyUpgrade = Need(Find("BuyUpgrade"), kStage, "the deck editor's \"BuyUpgrade\"");
    if (!buyUpgrade) co_return;
    co_await WaitUntil([buyUpgrade] { return GoneOrInactive(buyUpgrade); });

    CloseArrow(true);
    co_await WaitForSeconds(kStep);

    Dim();
    Ref<GameObject> backBTN = Need(Find("BackBTN"), kStage, "the deck editor's \"BackBTN\"");
    if (!backBTN) co_return;
    // It keeps its own canvas; that canvas sorts with the screen's unless it overrides, so
    // the lift switches the override on as well.
    co_await PointToTap(*this, kStage, backBTN, "the back button", "", false, on);
    if (!on) co_return;
    co_await WaitUntil(InMenu);

    CloseArrow(false);
    Undim();
    Hide(false, false);
    AnalyticsManager::LogTutorialStepFinished(GetID(kStage));
    AnalyticsManager::LogTutorialCompleted();
    if (AttributionManager* attribution = AttributionManager::Instance.get()) attribution->TutorialFinished();
}

// Small hint 1: the Rat King at the start of the battle of flattened level 4. Marked as shown only
// at its last step, so a battle left before then shows it again next time.
Routine TutorialManager::BossDisclaimer() {
    constexpr int kHint = 0;  // not a stage: AbortStage only logs and clears
    co_await WaitUntil([] { return GameController::instance() != nullptr; });

    Blocker();
    co_await WaitUntil([] {
        GameController* game = GameController::instance();
        return !game || !game->IsWaiting();
    });
    co_await WaitForSeconds(0.15f);

    Dim();
    Hide(true, false);
    co_await WaitForSeconds(kStep);

    FieldController* field = Need(FieldController::instance(), kHint, "the boss disclaimer's battle field");
    if (!field) co_return;
    CardBase* boss = nullptr;
    if (const CardList* enemies = field->GetCards(GameSetting::GroupTypes::Enemy))
        for (const Ref<CardBase>& c : *enemies)
            if (c && c->CardName() == kBossName) {
                boss = c.get();
                break;
            }
    if (!Need(boss, kHint, "the boss disclaimer's \"Rat_king_Boss\" among the enemies")) co_return;
    CardUIController* view = Need(boss->UI(), kHint, "the boss card's view");
    if (!view) co_return;
    view->SetOrderFront(kLiftOrder);
    Ref<CardBase> card = boss;
    co_await WaitForSeconds(kStep);

    if (!Need(card.get(), kHint, "the boss card")) co_return;
    ArrowOn(card->gameObject());
    TextAt(FirstPointer(), "TutorialStages6to8.Small_1.Text_1", true);
    co_await WaitForSeconds(kStep);

    co_await Next();

    if (CardBase* c = card.get())
        if (CardUIController* v = c->UI()) v->DisableOrder();
    Close();
    co_await WaitForSeconds(kStep);

    Undim();
    Hide(false, false);
    if (small.empty()) small.push_back(1);
    else small[0] = 1;
    Save();
}

}  // namespace runemarch
