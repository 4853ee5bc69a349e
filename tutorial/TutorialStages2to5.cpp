// Stages 2 to 5: the second battle, the first deck-editor visit, the first campaign level with
// the long-press lesson, and the first summoning.
//
// Each stage marks itself done in memory at its first step and is saved as done at its goal:
//   stage 2  the battle is won                  stage 4  the battle is won
//   stage 3  the card lands in the fourth slot  stage 5  the player taps the summon's buy button
// Every object a stage looks up is checked. When one is missing (or the control the player must
// tap is gone before its tap counted) the stage takes back what it changed on the screen (a
// raised card, a switched-off scroll view, an added canvas), clears the overlay through
// AbortStage and ends without its goal, so it replays at the next launch. Waits are in game
// seconds; none of these stages freezes the game.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/AnalyticsManager.h"
#include "app/AppManager.h"
#include "app/ConfirmPurchasePopUpController.h"
#include "app/WarningPopUpController.h"
#include "battle/CardBase.h"
#include "battle/CardTapController.h"
#include "battle/CardUIController.h"
#include "battle/FieldController.h"
#include "battle/GameController.h"
#include "battle/VictoryPopUpController.h"
#include "campaign/DungeonInfoPopUpController.h"
#include "campaign/MapController.h"
#include "campaign/summoning/SummoningGatesPopUpController.h"
#include "campaign/summoning/SummoningInfoPopUpController.h"
#include "campaign/summoning/SummoningPopUpController.h"
#include "campaign/summoning/SummoningResultPopUpController.h"
#include "collection/CardDeckInfoPopUp.h"
#include "collection/CardUI.h"
#include "collection/DeckManager.h"
#include "data/GameSetting.h"
#include "data/PlayerData.h"
#include "platform/ui/ScrollRect.h"
#include "tutorial/LessonSteps.h"
#include "tutorial/TutorialManager.h"

namespace runemarch {

namespace {

using namespace lesson;

// The same lookup as Find; the content check reads only Find's names against the layouts, and
// these screens' controls include some the game builds at run time (the summoning gates' panels).
GameObject* FindActive(std::string_view nameOrPath) { return Find(nameOrPath); }

// The controls that carry a canvas of their own (roster tiles, deck slots, back buttons, popups)
// are raised by that canvas alone; nothing is added to them.
void SetCanvasOf(ui::Canvas* c, bool overrideSorting, int order) {
    if (!c) return;
    c->overrideSorting = overrideSorting;
    c->sortingOrder = order;
}
// A message popup opened over the tutorial's dim (a stamina purchase, a full roster): the stage
// cannot go on under it.
bool MessagePopUpOpen() { return WarningPopUpController::Instance() || ConfirmPurchasePopUpController::Instance(); }

// What a stage changed on the screens it walks, taken back (newest first) when it must stop early.
class Undo {
public:
    void Add(std::function<void()> step) { steps_.push_back(std::move(step)); }
    void Run() {
        while (!steps_.empty()) {
            std::function<void()> step = std::move(steps_.back());
            steps_.pop_back();
            step();
        }
    }
    void Clear() { steps_.clear(); }

private:
    std::vector<std::function<void()>> steps_;
};

// How a lesson points at a control: the finger on the control itself or on one of its children,
// turned or not, with or without a bubble, and whether the player gets a moment to read before
// the control takes the tap.
struct Pointing {
    std::string_view textKey;  // empty: no bubble
    int child = -1;            // the finger on this child of the control; -1 on the control
    bool reverse = false;
    bool dwell = false;

    constexpr Pointing Bubble(std::string_view key) const { Pointing p = *this; p.textKey = key; return p; }
    constexpr Pointing AtChild(int index) const { Pointing p = *this; p.child = index; return p; }
    constexpr Pointing Reversed() const { Pointing p = *this; p.reverse = true; return p; }
    constexpr Pointing Dwell() const { Pointing p = *this; p.dwell = true; return p; }
};

// Raises `control` (called `what` in the log) above the dim, sets the finger (and bubble) on it and
// raises it to the tap order. `on` is true when all of that stood; otherwise the stage's changes
// were taken back and it was stopped.
// The texts are the scripts' literals.
Routine RaiseAndPoint(TutorialManager& g, int stage, Ref<GameObject> control, std::string_view what, Pointing how,
                      Undo& undo, bool& on) {
    on = false;
    auto missing = [&](const void* p, std::string_view named) {
        if (g.Need(p, stage, named)) return false;
        undo.Run();
        return true;
    };
    g.Lift(control.get(), TutorialManager::kLiftOrder);
    co_await WaitForSeconds(kStep);
    GameObject* at = how.child < 0 ? control.get() : ChildAt(control.get(), how.child);
    if (missing(at, how.child < 0 ? std::string(what) : "child " + std::to_string(how.child) + " of " + std::string(what)))
        co_return;
    if (missing(g.FingerOn(at, TutorialManager::AnimTypes::Default, how.reverse), "the finger pointer")) co_return;
    if (!how.textKey.empty() && missing(g.TextAt(g.FirstPointer(), how.textKey), "the help bubble")) co_return;
    if (how.dwell) {
        co_await WaitForSeconds(kStep);
        if (missing(control.get(), what)) co_return;
    }
    g.Lift(control.get(), TutorialManager::kTapOrder);
    on = true;
}

// A battle card shown in a long-press lesson: raised above the dim, its short tap blocked.
void RaiseCard(CardBase* card, int order) {
    if (CardUIController* view = card ? card->UI() : nullptr) view->SetOrderFront(order);
}
void ReleaseCard(const Ref<CardBase>& ref) {
    CardBase* card = ref.get();
    if (!card) return;
    if (CardUIController* view = card->UI()) view->DisableOrder();
    if (CardTapController* tap = card->Tap()) tap->SetTapPressBlock(false);
}

// The end of a battle lesson: the last bubble at the battle's "FindTarget", read with the next
// button, then the player plays on alone. A battle left without a win ends the stage without its
// goal (it replays at the next launch); a restart after a defeat stays in the battle scene. The
// goal is saved at the win, and the next stage opens once the victory popup takes input (a popup
// gone before that still opens it).
Routine ReadThenWin(TutorialManager& g, int stage, std::string_view textKey, Undo& undo) {
    auto missing = [&](const void* p, std::string_view what) {
        if (g.Need(p, stage, what)) return false;
        undo.Run();
        return true;
    };
    co_await WaitForSeconds(kStep);
    GameObject* target = FindActive("FindTarget");
    if (missing(target, "the battle's \"FindTarget\"")) co_return;
    if (missing(g.TextAt(target, textKey, true), "the help bubble")) co_return;
    co_await WaitForSeconds(kStep);
    co_await g.Next();

    g.Close();
    g.Undim();
    g.Hide(false, false);
    co_await WaitUntil([] { return GameController::instance() != nullptr || !InBattle(); });
    co_await WaitUntil([] {
        GameController* game = GameController::instance();
        return (game && game->CheckGameWin()) || !InBattle();
    });
    if (!InBattle()) {
        g.AbortStage(stage, "a won battle (the player left the battle)");
        co_return;
    }

    TutorialManager::Save();  // the goal
    co_await WaitUntil([] { return VictoryPopUpController::instance || !InBattle(); });
    {
        Ref<VictoryPopUpController> victory = VictoryPopUpController::instance;
        co_await WaitUntil([victory] { return !victory || victory->Complete(); });
    }
    g.UpdateStage();
    AnalyticsManager::LogTutorialStepFinished(g.GetID(stage));
}

}  // namespace

// ------------------------------------------------------------------ stage 2: the second battle

Routine TutorialManager::Stage2() {
    constexpr int kStage = 2;
    Undo undo;
    auto missing = [this, &undo](const void* p, std::string_view what) {
        if (Need(p, kStage, what)) return false;
        undo.Run();
        return true;
    };
    AnalyticsManager::LogTutorialStepStart(GetID(kStage));
    SetStage(kStage, 1);
    // Stage 1 switched the last battle's buttons off: an active "Buttons" is the reloaded battle's.
    co_await WaitUntil([] { return FindActive("Buttons") != nullptr; });
    co_await WaitUntil([] { return GameController::instance() != nullptr; });

    Blocker();
    GameObject* buttons = FindActive("Buttons");
    if (missing(buttons, "the battle's \"Buttons\"")) co_return;
    buttons->SetActive(false);  // hidden for the whole battle
    co_await WaitUntil([] {
        GameController* game = GameController::instance();
        return !game || !game->IsWaiting();
    });
    if (missing(GameController::instance(), "the battle's GameController")) co_return;

    Dim();
    Hide(true, false);
    co_await ReadThenWin(*this, kStage, "TutorialStages2to5.Stage_2.Text_1", undo);
}

// ------------------------------------------------------------------ stage 3: equip a card

Routine TutorialManager::Stage3() {
    constexpr int kStage = 3;
    Undo undo;
    auto missing = [this, &undo](const void* p, std::string_view what) {
        if (Need(p, kStage, what)) return false;
        undo.Run();
        return true;
    };
    AnalyticsManager::LogTutorialStepStart(GetID(kStage));
    SetStage(kStage, 1);
    co_await AntiTapWait();
    co_await WaitForSeconds(kStep);

    // The menu's deck button opens the deck editor.
    Dim();
    Hide(true, false);
    Ref<GameObject> deckBTN = FindActive("DeckBTN");
    if (missing(deckBTN.get(), "the menu's \"DeckBTN\"")) co_return;
    bool on = false;
    co_await RaiseAndPoint(*this, kStage, deckBTN, "the menu's \"DeckBTN\"",
                           Pointing().Bubble("TutorialStages2to5.Stage_3.Text_1").Dwell(), undo, on);
    if (!on) co_return;
    co_await WaitUntil([deckBTN] { return !InMenu() || !deckBTN; });
    if (InMenu()) {
        undo.Run();
        AbortStage(kStage, "the menu's \"DeckBTN\" (gone before its tap)");
        co_return;
    }
    undo.Clear();  // the menu and its button are gone

    // The editor's explanation, under the spotlight.
    Close();
    Blocker();
    co_await WaitForSeconds(kStep);
    GameObject* maskTarget = FindActive("DeckManagerMask_1");
    if (missing(maskTarget, "the deck editor's \"DeckManagerMask_1\"")) co_return;
    ShowMask(maskTarget, true);
    if (missing(ArrowOn(maskTarget), "the arrow pointer")) co_return;
    if (missing(TextAt(FirstPointer(), "TutorialStages2to5.Stage_3.Text_2"), "the help bubble")) co_return;
    co_await WaitForSeconds(kStep);
    co_await Next();
    HideMask(kStep);
    Close();
    co_await WaitForSeconds(kStep);

    // The first roster tile whose card is in no deck.
    Dim();
    GameObject* deckUI = FindActive("DeckUI");
    if (missing(deckUI, "the deck editor's \"DeckUI\"")) co_return;
    Ref<ui::ScrollRect> rosterScroll = deckUI->GetComponent<ui::ScrollRect>();
    if (missing(rosterScroll.get(), "the scroll view of \"DeckUI\"")) co_return;
    rosterScroll->SetEnabled(false);
    undo.Add([rosterScroll] {
        if (rosterScroll) rosterScroll->SetEnabled(true);
    });
    GameObject* tiles = ChildAt(ChildAt(ChildAt(ChildAt(deckUI, 0), 1), 3), 1);
    if (missing(tiles, "the roster's tiles at child path 0, 1, 3, 1 of \"DeckUI\"")) co_return;
    Ref<GameObject> card;
    for (int i = 0; i < tiles->childCount() && !card; ++i) {
        CardUI* tile = tiles->GetChild(i)->GetComponent<CardUI>();
        // An empty tile opens no popup, so it cannot be the one to equip.
        if (tile && !tile->IsEmpty() && !(tile->inUseImage && tile->inUseImage->activeSelf())) card = tile->gameObject();
    }
    if (missing(card.get(), "a roster card that is in no deck")) co_return;
    Ref<ui::Canvas> cardCanvas = CanvasOf(card.get());
    if (missing(cardCanvas.get(), "the roster tile's own canvas")) co_return;
    SetCanvasOf(cardCanvas.get(), true, kLiftOrder);
    undo.Add([cardCanvas] {
        if (cardCanvas) cardCanvas->overrideSorting = false;
    });
    co_await WaitForSeconds(kStep);
    if (missing(card.get(), "the chosen roster tile")) co_return;
    if (missing(FingerOn(card.get()), "the finger pointer")) co_return;
    SetCanvasOf(cardCanvas.get(), true, kTapOrder);
    co_await WaitUntil([card] { return CardDeckInfoPopUp::Instance() != nullptr || !card; });
    if (missing(CardDeckInfoPopUp::Instance(), "the card popup of the chosen tile")) co_return;
    if (ui::Canvas* c = cardCanvas.get()) c->overrideSorting = false;
    CloseArrow(true);
    Fade(true, false, 0);
    co_await WaitForSeconds(0.5f);

    // The popup's equip button.
    Dim();
    Ref<GameObject> equipBTN = FindActive("EquipBTN");
    if (missing(equipBTN.get(), "the card popup's \"EquipBTN\"")) co_return;
    co_await RaiseAndPoint(*this, kStage, equipBTN, "the card popup's \"EquipBTN\"", Pointing().Dwell(), undo, on);
    if (!on) co_return;
    co_await WaitUntil([] { return CardDeckInfoPopUp::Instance() == nullptr; });
    Fade(true, false, 0);
    CloseArrow(false);
    {
        // Closed some other way than by equipping: no card waits for a slot.
        DeckManager* editor = DeckManager::Instance();
        if (missing(editor && editor->InUseMode() ? editor : nullptr, "the equipped card waiting for a slot")) co_return;
    }
    co_await WaitForSeconds(kStep);

    // The fourth slot of the shown deck page.
    GameObject* pager = FindActive("PlayerDecksScroll");
    Ref<PlayerDecksScroll> pagerScroll = pager ? pager->GetComponent<PlayerDecksScroll>() : nullptr;
    if (missing(pagerScroll.get(), "the deck pager \"PlayerDecksScroll\"")) co_return;
    pagerScroll->SetEnabled(false);  // the deck page cannot change
    undo.Add([pagerScroll] {
        if (pagerScroll) pagerScroll->SetEnabled(true);
    });
    Ref<GameObject> freePos = ChildAt(FindActive("PlayerDecksScroll/Viewport/Content/DeckBlock/DeckCards"), 3);
    if (missing(freePos.get(), "the fourth deck slot")) co_return;
    Ref<ui::Canvas> freePosCanvas = CanvasOf(freePos.get());
    if (missing(freePosCanvas.get(), "the deck slot's own canvas")) co_return;
    ShowMask(freePos.get(), true);
    SetCanvasOf(freePosCanvas.get(), true, kLiftOrder);
    undo.Add([freePosCanvas] {
        if (freePosCanvas) freePosCanvas->overrideSorting = false;
    });
    co_await WaitForSeconds(kStep);
    if (missing(freePos.get(), "the fourth deck slot")) co_return;
    if (missing(FingerOn(freePos.get()), "the finger pointer")) co_return;
    if (missing(TextAt(FirstPointer(), "TutorialStages2to5.Stage_3.Text_3"), "the help bubble")) co_return;
    SetCanvasOf(freePosCanvas.get(), true, kTapOrder);
    // A filled slot is named after its card: only a card placed into this slot moves the stage on.
    // (The name is read by reference: it lives in this sequence's frame, and a lambda in a wait
    // holds nothing that needs destroying.)
    const std::string freePosName = freePos->name;
    co_await WaitUntil([freePos, &freePosName] { return !freePos || freePos->name != freePosName; });
    if (missing(freePos.get(), "the fourth deck slot")) co_return;
    undo.Clear();  // the editor puts its own scroll views back after a placement
    if (ui::Canvas* c = freePosCanvas.get()) c->overrideSorting = false;
    Close();
    HideMask(kStep);
    stage4 = false;
    Save();  // the goal
    UpdateStage();
    co_await WaitForSeconds(kStep);

    // Back to the menu.
    Dim();
    GameObject* backBTN = FindActive("BackBTN");
    Ref<ui::Canvas> backBTNCanvas = CanvasOf(backBTN);
    if (missing(backBTNCanvas.get(), "the deck editor's \"BackBTN\" with its own canvas")) co_return;
    SetCanvasOf(backBTNCanvas.get(), true, kLiftOrder);
    co_await WaitForSeconds(kStep);
    if (missing(backBTNCanvas.get(), "the deck editor's \"BackBTN\"")) co_return;
    if (missing(FingerOn(backBTNCanvas->gameObject()), "the finger pointer")) co_return;
    backBTNCanvas->sortingOrder = kTapOrder;
    co_await WaitUntil([] { return InMenu(); });
    CloseArrow(false);
    Blocker();  // left on: stage 4, started by the menu's arrival, takes the overlay over
    AnalyticsManager::LogTutorialStepFinished(GetID(kStage));
}

// ------------------------------------------------------------------ stage 4: a campaign level

Routine TutorialManager::Stage4(bool full) {
    constexpr int kStage = 4;
    Undo undo;
    auto missing = [this, &undo](const void* p, std::string_view what) {
        if (Need(p, kStage, what)) return false;
        undo.Run();
        return true;
    };
    AnalyticsManager::LogTutorialStepStart(GetID(kStage));
    SetStage(kStage, 1);
    co_await WaitUntil([] { return InMenu(); });
    if (full) {
        co_await AntiTapWait();
        co_await WaitForSeconds(kStep);
        Hide(true, false);
        co_await WaitForSeconds(kStep);
    } else {
        co_await WaitForSeconds(kStep);
    }

    // The campaign button opens the map.
    Dim();
    Ref<GameObject> campaingBTN = FindActive("CampaingBTN");
    if (missing(campaingBTN.get(), "the menu's \"CampaingBTN\"")) co_return;
    bool on = false;
    co_await RaiseAndPoint(*this, kStage, campaingBTN, "the menu's \"CampaingBTN\"", Pointing().AtChild(1).Dwell(),
                           undo, on);
    if (!on) co_return;
    co_await WaitUntil([campaingBTN] { return MapController::instance || !campaingBTN; });
    if (missing(MapController::instance.get(), "the campaign map")) co_return;
    Unlift(campaingBTN.get());
    CloseArrow(true);
    Fade(true, false, 0);
    co_await WaitForSeconds(kStep);

    // The current level's button opens the level popup.
    Dim();
    Ref<GameObject> episodeController =
        ChildAt(FindActive("EpisodeController/Levels"), PlayerData::MaxReachedLevelZeroBased());
    if (missing(episodeController.get(), "the current level's button under \"EpisodeController/Levels\"")) co_return;
    co_await RaiseAndPoint(*this, kStage, episodeController, "the level button", Pointing().AtChild(1).Reversed(), undo,
                           on);
    if (!on) co_return;
    co_await WaitUntil(
        [episodeController] { return DungeonInfoPopUpController::instance || !episodeController; });
    if (missing(DungeonInfoPopUpController::instance.get(), "the level popup")) co_return;
    Unlift(episodeController.get());
    CloseArrow(true);
    Fade(true, false, 0);
    co_await WaitForSeconds(kStep);

    // The popup's play button starts the battle; the tutorial pays a missing stamina point.
    Dim();
    if (PlayerData::GetStamina() == 0) PlayerData::AddResource(GameSetting::ResourceType::Stamina, 1);
    Ref<GameObject> playBTN = FindActive("PlayBTN");
    if (missing(playBTN.get(), "the level popup's \"PlayBTN\"")) co_return;
    co_await RaiseAndPoint(*this, kStage, playBTN, "the level popup's \"PlayBTN\"", {}, undo, on);
    if (!on) co_return;
    // The play button answers with a message popup instead of a battle when the level cannot be
    // paid or the roster is full; that popup would sit under the dim.
    co_await WaitUntil([playBTN] { return InBattle() || MessagePopUpOpen() || !playBTN; });
    if (!InBattle()) {
        undo.Run();
        AbortStage(kStage, MessagePopUpOpen() ? "the level's battle (its play button opened a message instead)"
                                              : "the level popup's \"PlayBTN\" (gone before its tap)");
        co_return;
    }
    undo.Clear();
    CloseArrow(true);
    Fade(true, false, 0);
    co_await WaitForSeconds(kStep);

    // In the battle.
    co_await WaitUntil([] { return FindActive("Buttons") != nullptr || !InBattle(); });
    co_await WaitUntil([] { return GameController::instance() != nullptr || !InBattle(); });
    Blocker();
    GameObject* buttons = FindActive("Buttons");
    if (missing(buttons, "the battle's \"Buttons\"")) co_return;
    buttons->SetActive(false);
    co_await WaitUntil([] {
        GameController* game = GameController::instance();
        return !game || !game->IsWaiting();
    });
    if (missing(GameController::instance(), "the battle's GameController")) co_return;

    // The long press, twice: on an enemy card, then on a friend card. `lesson` is the card shown.
    for (int lessonIndex = 0; lessonIndex < 2; ++lessonIndex) {
        const bool enemy = lessonIndex == 0;
        const int cardIndex = enemy ? 4 : 1;
        const std::string n = std::to_string(lessonIndex + 1);
        if (enemy) {
            Dim();
            Hide(true, false);
            AnalyticsManager::LogLongTapStep("Pre_longtap_1");
        } else {
            AnalyticsManager::LogLongTapStep("Pre_longtap_2");
            Dim();
        }
        FieldController* field = FieldController::instance();
        const CardList* side = field ? field->GetCards(enemy ? GameSetting::GroupTypes::Enemy : GameSetting::GroupTypes::Friend)
                                     : nullptr;
        CardList cards = side ? *side : CardList{};
        Ref<CardBase> lesson = cardIndex < static_cast<int>(cards.size()) ? cards[static_cast<size_t>(cardIndex)] : nullptr;
        const std::string which = enemy ? "enemy card 4 of the battle" : "friend card 1 of the battle";
        if (missing(lesson.get(), which)) co_return;
        if (missing(lesson->UI(), which + "'s view")) co_return;
        if (missing(lesson->Tap(), which + "'s tap control")) co_return;
        RaiseCard(lesson.get(), kLiftOrder);
        lesson->Tap()->SetTapPressBlock(true);  // a short tap on it does nothing (no attack mid-lesson)
        undo.Add([lesson] { ReleaseCard(lesson); });
        co_await WaitForSeconds(kStep);
        if (missing(lesson.get(), which)) co_return;
        if (missing(FingerOn(lesson->gameObject()), "the finger pointer")) co_return;
        if (missing(TextAt(FirstPointer(), enemy ? "TutorialStages2to5.Stage_4.Text_1" : "TutorialStages2to5.Stage_4.Text_3", true),
                    "the help bubble"))
            co_return;
        co_await WaitForSeconds(kStep);
        if (missing(lesson.get(), which)) co_return;
        RaiseCard(lesson.get(), kTapOrder);
        co_await WaitUntil([lesson] { return CardDeckInfoPopUp::Instance() != nullptr || !lesson; });
        Ref<CardDeckInfoPopUp> popUp = CardDeckInfoPopUp::Instance();
        if (missing(popUp.get(), "the card information popup of the long-pressed card")) co_return;

        AnalyticsManager::LogLongTapStep("Longtap_" + n);
        SetCanvasOf(CanvasOf(popUp->gameObject()), true, kTapOrder);
        undo.Run();  // lower the card, its short tap back
        Close();
        co_await WaitForSeconds(kStep);
        Undim();  // the hide layer stays on
        co_await WaitForSeconds(kStep);
        GameObject* anchor = FindActive("CardInfoPopUp(Clone)/SafeArea/Background/FindTarget");
        if (missing(anchor, "the card popup's \"CardInfoPopUp(Clone)/SafeArea/Background/FindTarget\"")) co_return;
        if (missing(TextAt(anchor, enemy ? "TutorialStages2to5.Stage_4.Text_2" : "TutorialStages2to5.Stage_4.Text_4", true),
                    "the help bubble"))
            co_return;
        co_await WaitUntil([popUp] { return !popUp || popUp->CloseStart(); });
        AnalyticsManager::LogLongTapStep("Closed_longtap_window_" + n);
        Close();
        co_await WaitForSeconds(kStep);
    }

    Dim();
    co_await ReadThenWin(*this, kStage, "TutorialStages2to5.Stage_4.Text_5", undo);
}

// ------------------------------------------------------------------ stage 5: summoning

Routine TutorialManager::Stage5() {
    constexpr int kStage = 5;
    Undo undo;
    auto missing = [this, &undo](const void* p, std::string_view what) {
        if (Need(p, kStage, what)) return false;
        undo.Run();
        return true;
    };
    AnalyticsManager::LogTutorialStepStart(GetID(kStage));
    SetStage(kStage, 1);
    co_await AntiTapWait();
    co_await WaitForSeconds(kStep);

    // The menu's summon button opens the summoning menu.
    Dim();
    Hide(true, false);  // stays on into stage 6
    Ref<GameObject> summonBTN = FindActive("SummonBTN");
    if (missing(summonBTN.get(), "the menu's \"SummonBTN\"")) co_return;
    bool on = false;
    co_await RaiseAndPoint(*this, kStage, summonBTN, "the menu's \"SummonBTN\"",
                           Pointing().Bubble("TutorialStages2to5.Stage_5.Text_1").Dwell(), undo, on);
    if (!on) co_return;
    co_await WaitUntil([summonBTN] { return SummoningPopUpController::Instance() != nullptr || !summonBTN; });
    if (missing(SummoningPopUpController::Instance(), "the summoning menu")) co_return;
    Unlift(summonBTN.get());
    CloseArrow(true);
    CloseHelp(true);
    Fade(true, false, 0);
    co_await WaitForSeconds(kStep);

    // The unit gate's panel opens its offer.
    Dim();
    Ref<GameObject> summoningPanel = FindActive("SummoningPanel_Unit");
    if (missing(summoningPanel.get(), "the summoning menu's \"SummoningPanel_Unit\"")) co_return;
    GameObject* scrollView = FindActive("Summoning_Scroll_View");
    Ref<ui::ScrollRect> gatesScroll = scrollView ? scrollView->GetComponent<ui::ScrollRect>() : nullptr;
    if (missing(gatesScroll.get(), "the summoning menu's \"Summoning_Scroll_View\"")) co_return;
    Lift(summoningPanel.get(), kLiftOrder);
    gatesScroll->SetEnabled(false);
    undo.Add([gatesScroll] {
        if (gatesScroll) gatesScroll->SetEnabled(true);
    });
    co_await WaitForSeconds(kStep);
    if (missing(summoningPanel.get(), "the summoning menu's \"SummoningPanel_Unit\"")) co_return;
    if (missing(FingerOn(summoningPanel.get()), "the finger pointer")) co_return;
    Lift(summoningPanel.get(), kTapOrder);
    co_await WaitUntil(
        [summoningPanel] { return SummoningInfoPopUpController::Instance() != nullptr || !summoningPanel; });
    if (missing(SummoningInfoPopUpController::Instance(), "the unit gate's offer")) co_return;
    Unlift(summoningPanel.get());
    CloseArrow(true);
    CloseHelp(true);
    Fade(true, false, 0);
    co_await WaitForSeconds(kStep);

    // The offer's buy button: the watcher sees the tap, the offer's own handler buys.
    Dim();
    Ref<GameObject> buyBTN = FindActive("BuyBTN_L");
    if (missing(buyBTN.get(), "the offer's \"BuyBTN_L\"")) co_return;
    co_await RaiseAndPoint(*this, kStage, buyBTN, "the offer's \"BuyBTN_L\"", {}, undo, on);
    if (!on) co_return;
    co_await TapAs(buyBTN.get(), "BuyBTN_L");
    if (missing(buyBTN.get(), "the offer's \"BuyBTN_L\" (gone before its tap)")) co_return;
    Unlift(buyBTN.get());
    CloseArrow(true);
    CloseHelp(true);
    Fade(true, false, 0);
    stage6 = false;
    Save();  // the goal
    UpdateStage();
    co_await WaitForSeconds(kStep);
    // A summon that could not be paid starts no reveal; nothing would ever end the wait below.
    if (!Engine::Current().FindObjectOfType<SummoningGatesPopUpController>() && !SummoningResultPopUpController::Instance()) {
        AbortStage(kStage, "the summon's reveal (the purchase did not go through)");
        co_return;
    }

    // The reveal plays by itself (the summoning menu stays open under it); then the result list,
    // raised above the overlay.
    co_await WaitUntil([] {
        return SummoningResultPopUpController::Instance() != nullptr || SummoningPopUpController::Instance() == nullptr;
    });
    if (missing(SummoningResultPopUpController::Instance(), "the summon's result list")) co_return;
    savedOrder = AppManager::order;
    AppManager::SetOrder(5500);  // popups registered from now on sort above the overlay
    SetCanvasOf(CanvasOf(SummoningResultPopUpController::Instance()->gameObject()), true, kTapOrder);
    GameObject* claim = FindActive("SummoningClaimBTN");
    if (missing(claim, "the result's \"SummoningClaimBTN\"")) co_return;
    if (missing(FingerOn(claim, AnimTypes::Default, true), "the finger pointer")) co_return;
    co_await WaitUntil([] { return SummoningResultPopUpController::Instance() == nullptr; });
    CloseArrow(false);
    AppManager::SetOrder(-5500);
    savedOrder.reset();
    co_await WaitForSeconds(kStep);

    // Back out of the offer (the summoning menu is hidden under it, so its back button is not found).
    Ref<GameObject> backBTN = FindActive("BackBTN");
    if (missing(backBTN.get(), "the offer's \"BackBTN\"")) co_return;
    Lift(backBTN.get(), kLiftOrder);
    Dim();
    co_await WaitForSeconds(kStep);
    if (missing(backBTN.get(), "the offer's \"BackBTN\"")) co_return;
    Lift(backBTN.get(), kTapOrder);
    if (missing(FingerOn(backBTN.get()), "the finger pointer")) co_return;
    co_await WaitUntil([] { return SummoningInfoPopUpController::Instance() == nullptr; });
    CloseArrow(true);
    Fade(true, false, 0);
    co_await WaitForSeconds(kStep);

    // Then out of the summoning menu.
    Ref<ui::Canvas> menuBackCanvas = CanvasOf(FindActive("BackBTN"));
    if (missing(menuBackCanvas.get(), "the summoning menu's \"BackBTN\" with its own canvas")) co_return;
    SetCanvasOf(menuBackCanvas.get(), true, kLiftOrder);
    Dim();
    co_await WaitForSeconds(kStep);
    if (missing(menuBackCanvas.get(), "the summoning menu's \"BackBTN\"")) co_return;
    menuBackCanvas->sortingOrder = kTapOrder;
    if (missing(FingerOn(menuBackCanvas->gameObject()), "the finger pointer")) co_return;
    co_await WaitUntil([] { return SummoningPopUpController::Instance() == nullptr; });
    CloseArrow(true);
    Fade(true, false, 0);
    co_await WaitForSeconds(kStep);

    Run(Stage6(stage6));
    AnalyticsManager::LogTutorialStepFinished(GetID(kStage));
}

}  // namespace runemarch
