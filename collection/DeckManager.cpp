/*
 * Runs the deck editing scene: it builds a page of slot tiles per deck and two rosters of pool
 * tiles, and writes each change of a deck back to PlayerData. Equipping goes from CardUse, which
 * parks the chosen tile in the use area, through SwapCards, which puts its card in a slot, to
 * OpenCard, which ends the mode. Levelling is a second mode, entered and left through SetLevelUp;
 * a set saveCard and a set isLevelUpSet exclude each other. The tiles are the working copy of the
 * selected deck, so SaveDeck must follow a change to them and come before whatever reads the deck
 * from PlayerData. Buying roster slots and evolving a card spend resources first and touch the
 * tiles afterwards.
 */
#include "collection/DeckManager.h"

#include <algorithm>
#include <map>

#include "app/AppManager.h"
#include "app/ConfirmPurchasePopUpController.h"
#include "app/InfoPopUpController.h"
#include "app/LocalizationManager.h"
#include "app/MenuLinks.h"
#include "app/TopBarController.h"
#include "app/WarningPopUpController.h"
#include "collection/EvolvePopUpController.h"
#include "collection/LevelUpBlockUI.h"
#include "data/AssetsManager.h"
#include "data/GlobalSetting.h"
#include "data/PlayerData.h"
#include "platform/prefs/Preferences.h"
#include "platform/system/Log.h"
#include "platform/ui/FieldTable.h"
#include "platform/ui/LayoutGroups.h"
#include "platform/ui/UiTweens.h"

namespace runemarch {

namespace ui = platform::ui;
namespace tw = platform::tween;
using platform::engine::GameObject;
using platform::engine::Ref;
using GS = GameSetting;

namespace {

// A function-local static is built on first use, so it does not depend on the order in which other
// files' globals are initialised.
Ref<DeckManager>& Live() {
    static Ref<DeckManager> instance;
    return instance;
}

std::string L(std::string_view key) { return LocalizationManager::Localize(key); }

// Null in gives null out, so callers can pass an Instantiate result or an empty reference straight
// in and test once.
CardUI* TileOf(GameObject* o) { return o ? o->GetComponent<CardUI>() : nullptr; }

// Taps switch at once while the alpha still moves: a group fading out stops taking them on the
// first frame, and one fading in takes them from the start.
void Fade(ui::CanvasGroup* group, float alpha, float seconds, bool hits) {
    if (!group) return;
    ui::Fade(*group, alpha, seconds).SetLink(group->gameObject());
    group->blocksRaycasts = hits;
    group->interactable = hits;
}

// Glides to normalized position 1, the top, in 0.15 seconds. The callback holds a reference and
// looks the view up at each step, because the view may be gone before the glide ends.
void ScrollToTop(ui::ScrollRect* scroll) {
    if (!scroll) return;
    const Ref<ui::ScrollRect> s = scroll;
    tw::Tween::Float(scroll->verticalNormalizedPosition(), 1.0f, 0.15f, [s](float v) {
        if (ui::ScrollRect* r = s.get()) r->SetVerticalNormalizedPosition(v);
    }).SetLink(scroll->gameObject());
}

}  // namespace

// Null until Awake has run and again after OnDestroy, so callers have to test it.
DeckManager* DeckManager::Instance() { return Live().get(); }
void DeckManager::ResetStatics() { Live().reset(); }

// ------------------------------------------------------------------ deck pages

int32_t PlayerDeckController::SetupDeck(int32_t deck) {
    // Makes up to kDeckUnits slots however few cards the deck has: with two units, slots 0 and 1
    // get cards and the others are set up empty. The sum returned is built from GetCardPower,
    // while GetDeckPower below, which feeds the label, adds GetCardDeckPower; the two are not
    // interchangeable.
    const std::vector<CardRef> cards = PlayerData::GetDeckCardsData(deck);
    // A page with no DeckRoot holds its slots directly under its own object.
    GameObject* root = DeckRoot ? DeckRoot->gameObject() : gameObject();
    deckcardsUnits.clear();
    int32_t power = 0;
    for (int i = 0; i < PlayerData::kDeckUnits; ++i) {
        GameObject* slot = DeckCardPrefab ? platform::engine::Engine::Current().Instantiate(*DeckCardPrefab, root) : nullptr;
        CardUI* tile = TileOf(slot);
        // A missing prefab, or one without a CardUI, yields no slot here, so deckcardsUnits can be
        // shorter than kDeckUnits.
        if (!tile) continue;
        const size_t k = static_cast<size_t>(i);
        if (k < cards.size()) {
            tile->Init(true, cards[k]);
            tile->SetCardSprite(cards[k]->GetSpriteName());
            power += cards[k]->GetCardPower();
        } else {
            tile->Init(true, nullptr);
            slot->name = "Slot_" + std::to_string(i);
        }
        // Slots are stored in deck order, and SaveDeck later reads the units back in this same
        // order.
        deckcardsUnits.push_back(tile);
    }
    // The hero tile belongs to the page itself and is not part of deckcardsUnits, which is why
    // code that walks GetDeckCards has to handle the hero separately.
    if (HeroCardUI* hero = heroCard.get()) {
        CardRef card = PlayerData::GetDeckHeroData(deck);
        hero->Init(true, card);
        if (card) {
            hero->SetCardSprite(card->GetSpriteName());
            power += card->GetCardPower();
        } else {
            hero->SetCardSprite("");
        }
    }
    return power;
}

// Builds a fresh list of the slots that still exist, in order. The pointers are never null, so
// callers use them unchecked, but they should not be kept beyond the current call.
std::vector<CardUI*> PlayerDeckController::GetDeckCards() const {
    std::vector<CardUI*> out;
    for (const auto& t : deckcardsUnits)
        if (CardUI* tile = t.get()) out.push_back(tile);
    return out;
}

// Adds up what the tiles show now, saved or not. The sum runs in 64 bits and is clamped at the
// end: two cards of 2,000,000,000 add up to 4,000,000,000 and return 2,147,483,647 instead of
// wrapping to a negative number.
int32_t PlayerDeckController::GetDeckPower() const {
    int64_t power = 0;
    for (CardUI* tile : GetDeckCards())
        if (const CardRef& card = tile->GetCardData()) power += card->GetCardDeckPower();
    if (HeroCardUI* hero = heroCard.get())
        if (const CardRef& card = hero->GetCardData()) power += card->GetCardDeckPower();
    return static_cast<int32_t>(std::clamp<int64_t>(power, INT32_MIN, INT32_MAX));
}

void PlayerDeckController::DeclareFields(ui::Fields<PlayerDeckController>& f) {
    f.Add("DeckCardPrefab", &PlayerDeckController::DeckCardPrefab)
        .Add("DeckRoot", &PlayerDeckController::DeckRoot)
        .Add("heroCard", &PlayerDeckController::heroCard);
}

// The receiver of the drag is decided once, at its start, and the flag is already set while the
// base handler runs. It then holds until the drag ends, so a change of direction halfway does not
// hand the gesture over.
void PlayerDecksScroll::OnBeginDrag(platform::input::PointerEventData& e) {
    routeToParent = HandsToParent(e);
    ScrollRect::OnBeginDrag(e);
}

// The flag is cleared after the base handler, so the end of the drag is handled under the same
// choice as its beginning.
void PlayerDecksScroll::OnEndDrag(platform::input::PointerEventData& e) {
    ScrollRect::OnEndDrag(e);
    routeToParent = false;
}

void PlayerDecksScroll::DeclareFields(ui::Fields<PlayerDecksScroll>& f) {
    using S = ui::ScrollRect;
    // The strings are independent of the C++ names: ParentScroll stands for the member
    // parentScroll. Renaming a member therefore leaves its string as it is.
    f.Add("content", &S::content)
        .Add("viewport", &S::viewport)
        .Add("horizontal", &S::horizontal)
        .Add("vertical", &S::vertical)
        .Enum("movementType", &S::movementType,
              {{"Unrestricted", S::MovementType::Unrestricted}, {"Elastic", S::MovementType::Elastic}, {"Clamped", S::MovementType::Clamped}})
        .Add("elasticity", &S::elasticity)
        .Add("inertia", &S::inertia)
        .Add("decelerationRate", &S::decelerationRate)
        .Add("ParentScroll", &S::parentScroll)
        .Add("onValueChanged", &S::onValueChanged)
        .Add("onBeginDrag", &S::onBeginDrag)
        .Add("onEndDrag", &S::onEndDrag);
}

// ------------------------------------------------------------------ set-up

void DeckManager::Awake() {
    // Registered in Awake, before Start launches the set-up. With isSetUp false from here on,
    // DeckManagerScene keeps its fade until SetupRoutine has finished.
    Live() = this;
    isSetUp = false;
}

// Another manager may have registered itself before this one is destroyed; the comparison keeps
// this one from wiping the newer entry.
void DeckManager::OnDestroy() {
    if (Live().get() == this) Live().reset();
}

// The canvas groups sit on the parents of CardsUnit and UseCard, not on the objects themselves.
// Either may stay null, and the methods that fade them test for that.
void DeckManager::Start() {
    if (GameObject* pool = CardsUnit ? CardsUnit->parent() : nullptr) cardsUnitCanvas = pool->GetComponent<ui::CanvasGroup>();
    if (GameObject* use = UseCard ? UseCard->parent() : nullptr) useCardCanvas = use->GetComponent<ui::CanvasGroup>();
    StartCoroutine(SetupRoutine());
}

// The pages are built first and the routine waits for the end of the frame before it jumps to the
// selected page, so the slots exist by then. isSetUp turns true only after both pools are filled
// and marked.
platform::engine::Routine DeckManager::SetupRoutine() {
    if (PlayerDecksScroll* pages = scrolldeck.get()) pages->SetParentScroll(DeckUI.get());
    isSetUp = false;
    // A page's place in the array is its deck number. It comes from the distance between the
    // element's address and the start of the array, so the third entry sets up deck 2; the loop
    // variable must stay a reference for this to work.
    for (const auto& page : deckControllers)
        if (PlayerDeckController* c = page.get()) c->SetupDeck(static_cast<int32_t>(&page - deckControllers.data()));
    co_await platform::engine::WaitForEndOfFrame();

    const int selected = PlayerData::SelectedDeck();
    if (ui::HorizontalPageScroll* snap = scrollSnap.get()) snap->GoToPage(selected);
    // Called directly, so the power, the name and the page marker are set even if there is no
    // scrollSnap to report a page change.
    OnPageSwitched(selected);
    CreatePool(GS::CardTypes::Unit);
    CreatePool(GS::CardTypes::Hero);
    // Needs the pages and both pools in place, since it compares the ids of the pool tiles with
    // those in the deck slots.
    HideDeckCardsInPool();
    // SwitchPoolsTab is a toggle, so it may run here only when the heroes tab is the active one.
    if (!unitsTabActive) SwitchPoolsTab();
    isSetUp = true;
    PlayerData::ResetDeckNewCardCount();
    co_await platform::engine::NextFrame();
}

// Makes a tile per owned card, then blank ones up to the roster's capacity: 12 cards and a
// capacity of 20 give 8 blanks. The blanks are children of the root but do not enter cardsUnit or
// heroesUnits, so searches through those lists skip them while anything based on childCount
// includes them.
void DeckManager::CreatePool(GS::CardTypes type) {
    const bool units = type == GS::CardTypes::Unit;
    const std::vector<CardRef> owned = PlayerData::GetAllCardsOfType(type);
    const int32_t capacity = units ? PlayerData::UnitsPoolCount() : PlayerData::HeroPoolCount();
    ui::RectTransform* rootRect = units ? UnitsRoot.get() : HeroesRoot.get();
    GameObject* root = rootRect ? rootRect->gameObject() : nullptr;
    if (!root || !CardPrefab) return;
    auto& list = units ? cardsUnit : heroesUnits;
    auto& engine = platform::engine::Engine::Current();
    for (const CardRef& card : owned) {
        CardUI* tile = TileOf(engine.Instantiate(*CardPrefab, root));
        if (!tile) continue;
        tile->Init(false, card);
        tile->SetCardSprite(card->GetSpriteName());
        list.push_back(tile);
    }
    // Counting in signed 64 bits keeps the comparison with the signed capacity right. If more
    // cards are owned than the capacity allows, all of them keep their tiles and no blanks are
    // added.
    for (int64_t i = static_cast<int64_t>(owned.size()); i < capacity; ++i)
        if (CardUI* tile = TileOf(engine.Instantiate(*CardPrefab, root))) tile->Init(false, nullptr);
}

// Null when the stored selection has no page in the array or that page no longer exists; callers
// treat this as nothing to do, or as a power of 0.
PlayerDeckController* DeckManager::SelectedPage() const {
    const int d = PlayerData::SelectedDeck();
    if (d < 0 || static_cast<size_t>(d) >= deckControllers.size()) return nullptr;
    return deckControllers[static_cast<size_t>(d)].get();
}

// The power comes from the tiles of the selected page and the name from PlayerData, so this has to
// run after the tiles or the selected deck have changed.
void DeckManager::UpdateDeckPowerAndInfo() {
    if (ui::Label* power = deckPowerText.get()) power->SetText(std::to_string(SelectedPage() ? SelectedPage()->GetDeckPower() : 0));
    if (ui::Label* name = deckNameText.get()) name->SetText(PlayerData::GetDeckName(PlayerData::SelectedDeck()));
}

// ------------------------------------------------------------------ pools and tabs

void DeckManager::SwitchPoolsTab() {
    // The flag flips first because the calls at the end work on the tab that is now active. Only
    // that tab is sorted and measured, so a sort chosen on one tab reaches the other at the next
    // switch.
    unitsTabActive = !unitsTabActive;
    if (UnitsRoot) UnitsRoot->gameObject()->SetActive(unitsTabActive);
    if (HeroesRoot) HeroesRoot->gameObject()->SetActive(!unitsTabActive);
    auto look = [this](ui::Image* tab, bool active) {
        if (!tab) return;
        // Sprite 0 is the active look and sprite 1 the inactive one. With a shorter list the tab
        // keeps the sprite it has, but its height still changes.
        const size_t k = active ? 0 : 1;
        if (k < TabsSprites.size()) tab->sprite = TabsSprites[k];
        if (ui::RectTransform* r = tab->rectTransform()) r->SetSizeDelta({0, active ? 0.0f : kInactiveTabDrop});
    };
    look(UnitsTab.get(), unitsTabActive);
    look(HerosTab.get(), !unitsTabActive);
    SortPool();
    CalculateScrollHeight();
    UpdateCapacityText();
}

// The test matters because SwitchPoolsTab toggles: without it, a tap on the tab already open would
// switch to the heroes.
void DeckManager::OnUnitsTabClicked() {
    if (!unitsTabActive) SwitchPoolsTab();
}

void DeckManager::OnHeroesTabClicked() {
    if (unitsTabActive) SwitchPoolsTab();
}

void DeckManager::CalculateScrollHeight() {
    ui::RectTransform* root = ActiveRoot();
    if (!root) return;
    // Each child counts, blank tiles included, and the division rounds up. If kPoolColumns were 4,
    // 9 tiles would give (9 + 3) / 4 = 3 rows and 8 tiles 11 / 4 = 2.
    const int n = root->gameObject()->childCount();
    const int rows = (n + kPoolColumns - 1) / kPoolColumns;
    float cell = 0, spacing = 0;
    if (auto* grid = root->gameObject()->GetComponent<ui::GridLayoutGroup>()) {
        cell = grid->cellSize.y;
        spacing = grid->spacing.y;
    }
    // Spacing lies between rows only: 3 rows of 100 with a spacing of 10 make 320. The lower bound
    // of 0 keeps an empty pool from subtracting one spacing.
    const float h = cell * static_cast<float>(rows) + spacing * static_cast<float>(std::max(rows - 1, 0));
    // Only the content loses the hidden deck block; the pool block keeps room for its whole grid.
    if (ui::RectTransform* block = UnitsBlock.get()) block->SetSizeWithCurrentAnchors(ui::RectTransform::Axis::Vertical, h + kUnitsBlockExtra);
    // The height depends on isLevelUpSet, so it has to be worked out again whenever that flag
    // changes; SetLevelUp does so at its end.
    if (ui::RectTransform* scroll = ScrollRectTransform.get())
        scroll->SetSizeWithCurrentAnchors(ui::RectTransform::Axis::Vertical, h + kScrollExtra - (isLevelUpSet ? kLevelUpScrollCut + kTabBarHeight : 0.0f));
}

// Counts filled tiles, not list entries, because a tile whose card has been used up stays in the
// list as an empty one. With 12 tiles of which 2 were emptied and a capacity of 20, the text ends
// in 10/20.
void DeckManager::UpdateCapacityText() {
    const auto& list = unitsTabActive ? cardsUnit : heroesUnits;
    int count = 0;
    for (const auto& t : list)
        if (CardUI* tile = t.get(); tile && !tile->IsEmpty()) ++count;
    const int32_t capacity = unitsTabActive ? PlayerData::UnitsPoolCount() : PlayerData::HeroPoolCount();
    if (ui::Label* text = capacityText.get())
        text->SetText(L("Main.Deck.RosterCapacity") + " " + std::to_string(count) + "/" + std::to_string(capacity));
}

// Reorders the children of the active pool from the highest value to the lowest. cardsSort is only
// scratch space: it is emptied on entry and again on exit, so no tile pointers linger between
// sorts.
void DeckManager::SortCards(DeckCardsSortType key) {
    ui::RectTransform* root = ActiveRoot();
    if (!root) return;
    GameObject* parent = root->gameObject();
    cardsSort.clear();
    for (int i = 0; i < parent->childCount(); ++i)
        if (auto* s = parent->GetChild(i)->GetComponent<DeckCardSorter>()) cardsSort.push_back(s);
    // Stable, so equal values keep their order: the player sees no shuffle between sorts.
    std::stable_sort(cardsSort.begin(), cardsSort.end(),
                     [key](const DeckCardSorter* a, const DeckCardSorter* b) { return a->GetSortValue(key) > b->GetSortValue(key); });
    // Sending each tile to the end in sorted order leaves them in that order: values 5, 9, 7 go
    // last as 9, then 7, then 5. Children without a sorter are not moved and so end up in front.
    for (DeckCardSorter* s : cardsSort) s->gameObject()->SetAsLastSibling();
    cardsSort.clear();
}

// The key is remembered as well as applied, so the sort popup can open on the current choice.
void DeckManager::SetCardsSortType(DeckCardsSortType key) {
    cardsSortType = key;
    SortCards(key);
}

void DeckManager::OnSortClicked() {
    if (CardsSortPopUpController* popUp = cardsSortPopUp.get()) popUp->Show(cardsSortType);
}

// ------------------------------------------------------------------ use mode

void DeckManager::CardUse(GameObject* tile) {
    // One card at a time: a second Equip while a card waits for its slot is ignored.
    if (!tile || saveCard || !UseCard || isLevelUpSet) return;
    // The parent and the index must be read before SetParent below, after which they would
    // describe the use area. OpenCard uses them to put the tile back where it was.
    saveCardParent = tile->parent();
    saveCardIndex = tile->GetSiblingIndex();
    // Set before HideCard runs, which needs it to tell the chosen tile from the rest. While it is
    // set, the guard above turns further cards away and SetLevelUp refuses to start.
    saveCard = tile;
    // The use area shows before the tile moves in, so the tile stays live and keeps its shake; a
    // fade-out still running from the last use would hide it again.
    if (useFade_.IsActive()) useFade_.Kill();
    if (ui::CanvasGroup* use = useCardCanvas.get()) use->gameObject()->SetActive(true);
    tile->SetParent(UseCard.get(), false);
    // The pool's grid placed the tile; in the use area it fills the holder.
    if (ui::RectTransform* r = ui::RectOf(tile)) {
        r->SetAnchors({0, 0}, {1, 1});
        r->SetPivot({0.5f, 0.5f});
        r->SetAnchoredPosition({0, 0});
        r->SetSizeDelta({0, 0});
    }
    HideCard();
}

void DeckManager::SwitchAvailableForUseState(bool on) {
    // Only switching on happens here; the way back is ResetUseState, called on the tiles by
    // OpenCard.
    if (!on) return;
    CardUI* chosen = TileOf(saveCard.get());
    for (const auto* list : {&cardsUnit, &heroesUnits})
        for (const auto& t : *list)
            if (CardUI* tile = t.get(); tile && tile != chosen) tile->SetAvailableForUse(false);
    // The chosen tile takes part as well: a tap on it under "UseCards" puts it back.
    if (chosen) chosen->SetAvailableForUse(true);
    if (PlayerDeckController* page = SelectedPage()) {
        // The open tab tells the kind of the chosen card, so a unit opens the unit slots and
        // closes the hero slot, and a hero does the reverse. Only the selected deck's page takes
        // part.
        for (CardUI* slot : page->GetDeckCards()) slot->SetAvailableForUse(unitsTabActive);
        if (HeroCardUI* hero = page->GetHeroCard()) hero->SetAvailableForUse(!unitsTabActive);
    }
}

// Brings up the use area and the deck while the pool fades out and stops taking taps. Both scrolls
// stay disabled until OpenCard, so the page cannot be dragged away while a card waits for its
// slot.
void DeckManager::HideCard() {
    SwitchAvailableForUseState(true);
    ScrollToTop(DeckUI.get());
    if (ui::CanvasGroup* use = useCardCanvas.get()) {
        use->gameObject()->SetActive(true);
        Fade(use, 1.0f, 0.25f, true);
    }
    Fade(cardsUnitCanvas.get(), 0.0f, 0.25f, false);
    if (ui::ScrollRect* s = DeckUI.get()) s->SetEnabled(false);
    if (PlayerDecksScroll* s = scrolldeck.get()) s->SetEnabled(false);
}

// Ends use mode, whether a slot was filled or the choice was dropped: it resets the tiles and
// slots, swaps the two areas back and re-enables the scrolls.
void DeckManager::OpenCard() {
    for (const auto* list : {&cardsUnit, &heroesUnits})
        for (const auto& t : *list)
            if (CardUI* tile = t.get()) tile->ResetUseState();
    if (PlayerDeckController* page = SelectedPage()) {
        for (CardUI* slot : page->GetDeckCards()) slot->ResetUseState();
        if (HeroCardUI* hero = page->GetHeroCard()) hero->ResetUseState();
    }
    if (ui::CanvasGroup* use = useCardCanvas.get()) {
        // The area is switched off only once its fade completes, and by then it may no longer
        // exist, hence the captured reference. The tween is kept in useFade_ so that CardUse can
        // stop it if another card is chosen within those 0.15 seconds.
        const Ref<GameObject> area = use->gameObject();
        useFade_ = ui::Fade(*use, 0.0f, 0.15f).SetLink(area).OnComplete([area] {
            if (GameObject* a = area.get()) a->SetActive(false);
        });
        // Dropped at once rather than at the end of the fade, so the vanishing area takes no more
        // taps and BeginDrag, which tests this flag, no longer sees use mode as open.
        use->blocksRaycasts = false;
        use->interactable = false;
    }
    Fade(cardsUnitCanvas.get(), 1.0f, 0.25f, true);
    if (ui::ScrollRect* s = DeckUI.get()) s->SetEnabled(true);
    if (PlayerDecksScroll* s = scrolldeck.get()) s->SetEnabled(true);
    // The chosen tile may have been destroyed meanwhile; then only the references are cleared. If
    // its old parent is gone, the tile stays where it is.
    if (GameObject* chosen = saveCard.get()) {
        if (GameObject* parent = saveCardParent.get()) {
            chosen->SetParent(parent, false);
            chosen->SetSiblingIndex(saveCardIndex);
        }
    }
    saveCard.reset();
    saveCardParent.reset();
}

// A drag while a card waits cancels the choice, unless dragIgnore is set.
void DeckManager::BeginDrag() {
    if (!dragIgnore && saveCard && useCardCanvas && useCardCanvas->blocksRaycasts) OpenCard();
}

// Covers the case in which the start of the drag did not cancel. If it did, saveCard is already
// empty and nothing happens.
void DeckManager::EndDrag() { BeginDrag(); }

// Works between a deck slot and the tile in the use area; unless both are tiles, nothing changes
// and use mode stays open.
void DeckManager::SwapCards(GameObject* slotObject) {
    CardUI* slot = TileOf(slotObject);
    CardUI* chosen = TileOf(saveCard.get());
    if (!slot || !chosen) return;
    // The replaced card's pool tile must be found before the swap, because afterwards the slot
    // answers with the new card's id. An empty slot replaces nothing.
    if (!slot->IsEmpty())
        if (CardUI* replaced = FindPoolCard(slot->GetFullCardId())) replaced->SetIsUsed(false, -1);
    slot->SwapCardConfig(chosen);
    chosen->SetIsUsed(true, -1);
    // Both sprites are read again after the swap, each from the tile that now holds the card.
    slot->SetCardSprite(slot->GetSpriteName());
    chosen->SetCardSprite(chosen->GetSpriteName());
    // The tile returns to the pool before the sort, which arranges only the children of the pool's
    // root.
    if (GameObject* parent = saveCardParent.get()) chosen->gameObject()->SetParent(parent, false);
    SortPool();
    OpenCard();
    // Reads the ids from the slots, so it has to come after the swap.
    SaveDeck();
    UpdateDeckPowerAndInfo();
    // Has to follow SaveDeck: the hero in use is looked up in PlayerData, not on the page, and
    // would otherwise still be the previous one.
    HideDeckCardsInPool();
}

void DeckManager::UnequipDeckCard(GameObject* tileObject) {
    CardUI* asking = TileOf(tileObject);
    if (!asking || asking->IsEmpty()) return;
    // Copied before anything changes, because the asking tile can be the deck slot itself, which
    // is emptied a few lines further on; the pool tile is still to be found by this id.
    const std::string id = asking->GetFullCardId();
    // Only the selected deck is searched. A card that sits in another deck alone is left there,
    // and nothing is saved.
    CardUI* slot = FindDeckCard(id);
    if (!slot) return;
    slot->SwapCardConfig(nullptr);
    slot->SetCardSprite("");
    // The asking tile and the pool tile can be two different objects showing one card, so both are
    // released. HideDeckCardsInPool then sets the marks afresh from the pages.
    asking->SetIsUsed(false, -1);
    if (CardUI* pool = FindPoolCard(id)) pool->SetIsUsed(false, -1);
    SaveDeck();
    UpdateDeckPowerAndInfo();
    HideDeckCardsInPool();
}

// Searches both rosters whichever tab is open, units first. An empty id is turned away up front
// instead of being compared with the tiles.
CardUI* DeckManager::FindPoolCard(const std::string& id) const {
    if (id.empty()) return nullptr;
    for (const auto* list : {&cardsUnit, &heroesUnits})
        for (const auto& t : *list)
            if (CardUI* tile = t.get(); tile && tile->GetFullCardId() == id) return tile;
    return nullptr;
}

// Looks at the selected deck's unit slots and then at its hero; other decks are not searched, so
// null does not mean that the card is in no deck.
CardUI* DeckManager::FindDeckCard(const std::string& id) const {
    PlayerDeckController* page = SelectedPage();
    if (!page || id.empty()) return nullptr;
    for (CardUI* slot : page->GetDeckCards())
        if (slot->GetFullCardId() == id) return slot;
    if (HeroCardUI* hero = page->GetHeroCard(); hero && hero->GetFullCardId() == id) return hero;
    return nullptr;
}

void DeckManager::HideDeckCardsInPool() {
    for (const auto& t : cardsUnit) {
        CardUI* tile = t.get();
        if (!tile || tile->IsEmpty()) continue;
        const std::string id = tile->GetFullCardId();
        // Each unit tile hears from every deck in turn, not only from the ones that hold it, so
        // old marks are cleared too. With three decks and a card in the second, the calls are
        // (false, 0), (true, 1), (false, 2). A missing page counts as not holding the card.
        for (size_t d = 0; d < deckControllers.size(); ++d) {
            bool held = false;
            if (PlayerDeckController* page = deckControllers[d].get())
                for (CardUI* slot : page->GetDeckCards()) held = held || slot->GetFullCardId() == id;
            tile->SetIsUsed(held, static_cast<int32_t>(d));
        }
    }
    // Heroes are marked for the selected deck alone, with -1 in place of a deck number. The saved
    // hero's GetPlayerDataId is compared with the tile's GetFullCardId; the code uses the two as
    // the same id.
    const CardRef hero = PlayerData::GetDeckHeroData(PlayerData::SelectedDeck());
    const std::string heroId = hero ? hero->GetPlayerDataId() : std::string();
    for (const auto& t : heroesUnits)
        if (CardUI* tile = t.get(); tile && !tile->IsEmpty()) tile->SetIsUsed(tile->GetFullCardId() == heroId, -1);
}

void DeckManager::SaveDeck() {
    PlayerDeckController* page = SelectedPage();
    if (!page) return;
    // Empty slots are left out, so the list closes up: slots holding A, nothing and C are passed
    // on as A, C. The position of a gap is not stored.
    std::vector<std::string> units;
    for (CardUI* slot : page->GetDeckCards())
        if (!slot->IsEmpty()) units.push_back(slot->GetFullCardId());
    HeroCardUI* hero = page->GetHeroCard();
    PlayerData::SetDeck(hero ? hero->GetFullCardId() : std::string(), units, PlayerData::SelectedDeck());
    // Flushed right away, so the new deck does not wait for a later write.
    platform::prefs::Preferences::Flush();
}

// ------------------------------------------------------------------ paging, popups, leaving

void DeckManager::OnSelectionPageChanged(int) {
    // The argument is ignored and the page is asked of the scroll itself. OnSelectionChangedEnd
    // comes through here as well, so both events act on the same source.
    if (ui::HorizontalPageScroll* snap = scrollSnap.get()) OnPageSwitched(snap->CurrentPage());
}

void DeckManager::OnSelectionChangedEnd(int page) { OnSelectionPageChanged(page); }

// A page number outside the decks changes nothing. The selection is stored before the texts are
// refreshed, because UpdateDeckPowerAndInfo reads it back from PlayerData.
void DeckManager::OnPageSwitched(int page) {
    if (page < 0 || page >= PlayerData::kDeckCount) return;
    PlayerData::SetSelectedDeck(page);
    UpdateDeckPowerAndInfo();
    const size_t k = static_cast<size_t>(page);
    // The marker moves by becoming a child of the page's dot with no offset. If there are fewer
    // dots than decks, it stays on the last one it reached.
    if (ui::RectTransform* marker = deckActivePage.get())
        if (k < deckPages.size())
            if (ui::RectTransform* dot = deckPages[k].get()) {
                marker->gameObject()->SetParent(dot->gameObject(), false);
                marker->SetAnchoredPosition({0, 0});
            }
}

void DeckManager::ShowDeckPowerInfo(GameObject* target) {
    if (!MenuLinks::Open(AssetsManager::InfoPopUp())) return;
    InfoPopUpController::SetText(L("Main.Deck.DeckPowerText"), L("Main.Deck.DeckPower.Desc"));
    InfoPopUpController::SetPosition(ui::RectOf(target));
}

void DeckManager::OnCloseClicked() {
    // While levelling, the close button only leaves that mode; a further press then goes to the
    // menu.
    if (isLevelUpSet) {
        SetLevelUp(false, updatedCard);
        return;
    }
    if (AppManager::isExist()) AppManager::LoadScene(AppManager::kMenuScene);
}

void DeckManager::CardTap(GameObject* target) {
    if (!target) return;
    auto* canvas = target->GetComponent<ui::Canvas>();
    if (!canvas) return;
    // Each tap flips the canvas's own sorting, and children 0, 2 and 3 follow it, so a second tap
    // undoes the first. Child 1 is left alone, and with only three children index 3 is skipped.
    canvas->overrideSorting = !canvas->overrideSorting;
    for (int i : {0, 2, 3})
        if (i < target->childCount()) target->GetChild(i)->SetActive(canvas->overrideSorting);
}

// ------------------------------------------------------------------ roster slots

void DeckManager::TryAddSlots() {
    // Works out the offer and opens the confirmation; nothing is charged or granted until its
    // button calls Purchase.
    const PricesInfo* prices = GlobalSetting::PricesInfo();
    priceInfo = prices ? prices->FindPrice("Increase_Cards_Gap") : nullptr;
    // Reset before any check, so if no usable price turns up, Purchase finds 0 and refuses.
    saleValue = 0;
    if (!priceInfo || priceInfo->Product() == PriceInfo::PurchasedProduct::Gem || priceInfo->Price().empty()) return;
    const std::optional<int32_t> price = priceInfo->PriceValue();
    if (!price || *price <= 0) return;  // a price that is not a positive whole number sells nothing
    saleValue = *price;
    if (!MenuLinks::Open(AssetsManager::ConfirmPurchasePopUp())) return;
    const int32_t n = GlobalSetting::GetSlotsAddAMount();
    const int32_t heroes = PlayerData::HeroPoolCount(), units = PlayerData::UnitsPoolCount();
    // Builds a before and after line, such as 20 and 25 around an arrow when five slots are sold.
    // The figures are a preview computed from the current capacity.
    auto line = [](int32_t from, int32_t to) {
        return std::to_string(from) + " <sprite name=Arrow> <color=#00C800>" + std::to_string(to) + "</color>";
    };
    ConfirmPurchasePopUpController::SetAddText(line(heroes, heroes + n));
    ConfirmPurchasePopUpController::SetAddText(line(units, units + n));
    const std::string key = "PopUps.ConfirmPurchase." + priceInfo->Other();
    ConfirmPurchasePopUpController::SetText(L(key),
                                            LocalizationManager::Localize(key + "_Info", std::to_string(heroes + n), std::to_string(units + n)),
                                            false);
    // The button may be pressed after this object has been destroyed, so the callback keeps a
    // reference and tests it.
    const Ref<DeckManager> self = this;
    ConfirmPurchasePopUpController::SetButton(ConfirmPurchasePopUpController::ButtonColor::Green,
                                              ConfirmPurchasePopUpController::Currency::Gem, std::to_string(saleValue), [self] {
                                                  if (DeckManager* d = self.get()) d->Purchase();
                                              });
    ConfirmPurchasePopUpController::SetImage(MenuLinks::ResourceIcon("Increase_Cards_Gap"), 400);
}

void DeckManager::Purchase() {
    // The gems and both kinds of roster slots they buy reach the disk in one flush.
    platform::prefs::Preferences::Transaction buying;
    if (saleValue <= 0) return;
    // The slots are granted only after the spend has succeeded. If the player cannot pay, a
    // warning offers the way to the shop and the method ends with nothing changed.
    if (!PlayerData::SpendResource(resource, saleValue)) {
        if (!MenuLinks::Open(AssetsManager::WarningPopUp())) return;
        WarningPopUpController::SetCloseEverywhere(true);
        const std::string gem = L("PopUps.ConfirmPurchase.Resource" + EnumToString(resource));
        WarningPopUpController::SetText(LocalizationManager::Localize("PopUps.ConfirmPurchase.ErrorLabel", gem),
                                        LocalizationManager::Localize("PopUps.ConfirmPurchase.ErrorInfo", gem), false);
        const Ref<DeckManager> self = this;
        WarningPopUpController::SetButton(WarningPopUpController::ButtonColor::Blue, "Main.Text.GoBTN", true, [self] {
            if (DeckManager* d = self.get()) d->OpenShop();
        });
        return;
    }
    const int32_t n = GlobalSetting::GetSlotsAddAMount();
    PlayerData::AddCardsSlots(n);
    PlayerData::AddHeroSlots(n);
    auto& engine = platform::engine::Engine::Current();
    // Both pools grow, whichever tab is open. The capacities are read after the slots were added,
    // and filling starts at the present child count: 20 tiles and a new capacity of 25 give 5
    // blanks.
    for (auto [rootRect, capacity] : {std::pair{UnitsRoot.get(), PlayerData::UnitsPoolCount()}, {HeroesRoot.get(), PlayerData::HeroPoolCount()}}) {
        if (!rootRect || !CardPrefab) continue;
        GameObject* root = rootRect->gameObject();
        for (int32_t i = root->childCount(); i < capacity; ++i)
            if (CardUI* tile = TileOf(engine.Instantiate(*CardPrefab, root))) tile->Init(false, nullptr);
    }
    CalculateScrollHeight();
    UpdateCapacityText();
}

void DeckManager::OpenShop() {
    if (GameObject* shop = MenuLinks::Open(AssetsManager::ShopPopUp())) MenuLinks::ShopResourcesTab(shop);
}

// ------------------------------------------------------------------ levelling

void DeckManager::ShowLevelTiles(bool on) {
    for (const auto& t : levelTiles)
        if (CardUI* tile = t.get()) {
            tile->gameObject()->SetActive(on);
            // The card may have gained levels while its tiles were hidden, so they are refreshed
            // as they come back.
            if (on) tile->UpdateCardData();
        }
}

// Enters or leaves levelling; a call for the state already in force returns early. The card is
// read only on entering. The steps after the two branches serve both directions and read the new
// isLevelUpSet.
void DeckManager::SetLevelUp(bool on, const DeckCard& card) {
    if (on) {
        if (isLevelUpSet || saveCard) return;
        // The panel works on the collection's own card; one that has left it is not levelled.
        CardRef owned = PlayerData::GetCard(card.GetPlayerDataId());
        if (!owned) {
            platform::system::LogWarning("The deck editor cannot level " + card.GetPlayerDataId() + ": it is not in the collection");
            return;
        }
        isLevelUpSet = true;
        if (ui::Label* text = capacityText.get()) text->gameObject()->SetActive(false);
        if (GameObject* deck = DeckCards.get()) deck->SetActive(false);
        if (LevelUpBlockUI* panel = levelUpPanel.get()) {
            panel->gameObject()->SetActive(true);
            panel->Setup(owned);
        }
        if (ui::RectTransform* bar = UnitBarObject.get())
            if (LevelUpBarRoot) bar->gameObject()->SetParent(LevelUpBarRoot->gameObject(), false);
        // The bar's usual place in the roster would stand empty above the pool.
        if (UnitsBarRoot) UnitsBarRoot->gameObject()->SetActive(false);
        // A copy of the card as it is before levelling. OnCardUpgraded needs this old state to
        // show the change from the former level, and TryAddCardToLevelUp and CardTap's neighbours
        // in this mode identify the card by its id.
        updatedCard = DeckCard(owned->Name(), owned->Count(), owned->Level(), owned->RarityType(), owned->GroupType(), owned->Exp());
        levelTiles.clear();
        const std::string id = owned->GetPlayerDataId();
        // The levelled card can have two tiles, one in the selected deck and one in the pool. Both
        // are hidden for the duration and remembered, so that the same ones are shown again on
        // leaving.
        if (CardUI* slot = FindDeckCard(id)) levelTiles.push_back(slot);
        if (CardUI* pool = FindPoolCard(id)) levelTiles.push_back(pool);
        ShowLevelTiles(false);
        if (ui::ScrollRect* scroll = DeckUI.get())
            if (ui::RectTransform* r = scroll->rectTransform()) r->SetOffsetMax({0, kLevelUpTop});
        TopBarController::ShowItem({TopBarController::TopBarItem::CoinBar});
    } else {
        if (!isLevelUpSet) return;
        // Cleared before the tiles and the panel are torn down, so a call to TryAddCardToLevelUp
        // or RemoveCardFromLevelUp during that work returns without effect.
        isLevelUpSet = false;
        if (ui::Label* text = capacityText.get()) text->gameObject()->SetActive(true);
        for (const auto* list : {&cardsUnit, &heroesUnits})
            for (const auto& t : *list)
                if (CardUI* tile = t.get()) tile->ClearUpgradeSelection();
        if (GameObject* deck = DeckCards.get()) deck->SetActive(true);
        if (LevelUpBlockUI* panel = levelUpPanel.get()) {
            panel->Clear();
            panel->gameObject()->SetActive(false);
        }
        if (UnitsBarRoot) UnitsBarRoot->gameObject()->SetActive(true);
        if (ui::RectTransform* bar = UnitBarObject.get())
            if (UnitsBarRoot) bar->gameObject()->SetParent(UnitsBarRoot->gameObject(), false);
        // Must come before the list is cleared, since it walks levelTiles to show the hidden tiles
        // again.
        ShowLevelTiles(true);
        levelTiles.clear();
        if (ui::ScrollRect* scroll = DeckUI.get())
            if (ui::RectTransform* r = scroll->rectTransform()) r->SetOffsetMax({0, 0});
    }
    for (const auto* list : {&cardsUnit, &heroesUnits})
        for (const auto& t : *list)
            if (CardUI* tile = t.get()) tile->TrySetInUseFade(isLevelUpSet);
    // The bar has just changed parents in either direction, so it is set to the origin of the new
    // one.
    if (ui::RectTransform* bar = UnitBarObject.get()) bar->SetLocalPosition({0, 0, 0});
    CalculateScrollHeight();
    UpdateCapacityText();
    ScrollToTop(DeckUI.get());
}

// False means that the card was not taken as a sacrifice. An empty tile is refused before its card
// is read.
bool DeckManager::TryAddCardToLevelUp(CardUI* tile) {
    LevelUpBlockUI* panel = levelUpPanel.get();
    if (!isLevelUpSet || !tile || !panel || tile->IsEmpty()) return false;
    const CardRef& card = tile->GetCardData();
    // The card being levelled is never its own sacrifice.
    if (card->GetPlayerDataId() == updatedCard.GetPlayerDataId()) return false;
    if (card->GetUnitType() == GS::CardTypes::Hero) {
        // Heroes owned minus heroes already chosen. With 3 owned and 2 chosen, 1 is left and the
        // tile is refused, so at least one hero remains; with 3 and 1 the offer goes on to the
        // panel. The cast makes the subtraction signed.
        const int64_t left = static_cast<int64_t>(PlayerData::GetAllCardsOfType(GS::CardTypes::Hero).size()) - panel->GetSacrificedHeroesCount();
        if (left <= 1) {
            tile->SetAsLastHeroCard();
            return false;
        }
    }
    return panel->TryAddCardToLevelUp(card);
}

void DeckManager::RemoveCardFromLevelUp(const DeckCard& card) {
    if (!isLevelUpSet) return;
    // The hero tiles get their fade set again because one of them may have been marked as the last
    // hero while this card was still chosen.
    for (const auto& t : heroesUnits)
        if (CardUI* tile = t.get()) tile->TrySetInUseFade(true);
    if (LevelUpBlockUI* panel = levelUpPanel.get()) panel->RemoveCardFromLevelUp(card);
}

// Cards used up in levelling no longer exist in PlayerData, but their tiles do. They are turned
// into blanks rather than destroyed, so the pool keeps its number of tiles. Every deck page is
// checked, since a sacrificed card may have sat in a deck that is not selected.
void DeckManager::EmptyTilesOfRemovedCards() {
    auto gone = [](CardUI* tile) { return tile && !tile->IsEmpty() && !PlayerData::HasCard(tile->GetFullCardId()); };
    auto empty = [](CardUI* tile) {
        tile->SetEmpty();
        tile->SetCardSprite("");
    };
    for (const auto* list : {&cardsUnit, &heroesUnits})
        for (const auto& t : *list)
            if (gone(t.get())) empty(t.get());
    for (const auto& p : deckControllers) {
        PlayerDeckController* page = p.get();
        if (!page) continue;
        for (CardUI* slot : page->GetDeckCards())
            if (gone(slot)) empty(slot);
        if (gone(page->GetHeroCard())) empty(page->GetHeroCard());
    }
}

void DeckManager::OnCardUpgraded(const std::vector<std::string>& keys) {
    // The card as it stands after levelling. If it cannot be found, the screen is given the old
    // level as the new one.
    const CardRef now = PlayerData::GetCard(updatedCard.GetPlayerDataId());
    if (CardUpgradeScreen* screen = cardUpgradeScreen.get()) {
        screen->gameObject()->SetActive(true);
        screen->SetUpgrade(updatedCard, now ? now->Level() : updatedCard.Level(), keys);
    }
    // Levelling ends first, which shows the card's tiles again. Then the used-up cards are
    // emptied, and only after that do the sort, the power and the count run, so none of them
    // includes a card that is gone.
    SetLevelUp(false, updatedCard);
    EmptyTilesOfRemovedCards();
    SortPool();
    UpdateDeckPowerAndInfo();
    UpdateCapacityText();
}

void DeckManager::OnCardUpgradeOkCLicked() {
    if (CardUpgradeScreen* screen = cardUpgradeScreen.get()) {
        screen->gameObject()->SetActive(false);
        screen->OnHide();
    }
}

// ------------------------------------------------------------------ evolving

void DeckManager::SetEvolve(const DeckCard& card) {
    // The popup gets the collection's own card, looked up by id, rather than whatever object the
    // caller passed.
    CardRef owned = PlayerData::GetCard(card.GetPlayerDataId());
    if (!owned) {
        platform::system::LogWarning("The deck editor cannot evolve " + card.GetPlayerDataId() + ": it is not in the collection");
        return;
    }
    GameObject* popUp = MenuLinks::Open(AssetsManager::EvolvePopUp());
    if (auto* evolve = popUp ? popUp->GetComponent<EvolvePopUpController>() : nullptr) evolve->Setup(owned);
}

void DeckManager::OnCardEvolved(const ResourcesPrice* price, const CardRef& card, GS::RarityType rarity) {
    // Each part of the price and the new rarity reach the disk in one flush.
    platform::prefs::Preferences::Transaction evolving;
    if (!card || !price) return;
    const std::string id = card->GetPlayerDataId();
    // Nothing is spent for a card that has left the collection, and nothing changes unless every
    // need (a kind listed twice counts twice) is covered.
    if (!PlayerData::HasCard(id) || !EvolvePopUpController::HasResources(price)) return;
    // Collects the kinds actually taken, in price order, for the evolve screen; a kind listed
    // twice appears twice.
    std::vector<GS::ResourceType> spent;
    for (const ResourcePriceItem& item : price->priceItems) {
        if (!PlayerData::SpendResource(item.resourceType, item.resourceAmount)) {
            platform::system::LogWarning("The deck editor could not take the evolve price of " + id);
            return;
        }
        spent.push_back(item.resourceType);
    }
    // The rarity changes only after the whole price has been taken, and the screen and tiles are
    // touched only if that change succeeds.
    if (!PlayerData::UpgradeCardRarity(id, rarity)) return;
    if (CardEvolveScreen* screen = cardEvolveScreen.get()) {
        screen->gameObject()->SetActive(true);
        screen->SetUpgrade(card, spent);
    }
    // The slot in the selected deck is preferred; the pool tile is refreshed only when the card is
    // not in that deck.
    CardUI* tile = FindDeckCard(id);
    if (!tile) tile = FindPoolCard(id);
    if (tile) {
        tile->gameObject()->SetActive(true);
        tile->UpdateCardData();
    }
    UpdateDeckPowerAndInfo();
}

void DeckManager::OnCardEvolvedOkClicked() {
    if (CardEvolveScreen* screen = cardEvolveScreen.get()) {
        screen->gameObject()->SetActive(false);
        screen->OnHide();
    }
}

void DeckManager::DeclareFields(ui::Fields<DeckManager>& f) {
    // Several of the handlers listed at the end have no direct caller in this code and are reached
    // by their registered names, so a lack of callers does not make them unused. A changed string
    // has to be changed wherever that name is referred to.
    f.Add("dragIgnore", &DeckManager::dragIgnore)
        .Add("DeckCards", &DeckManager::DeckCards)
        .Add("CardsUnit", &DeckManager::CardsUnit)
        .Add("UseCard", &DeckManager::UseCard)
        .Add("DeckUI", &DeckManager::DeckUI)
        .Add("CardPrefab", &DeckManager::CardPrefab)
        .Add("UnitsRoot", &DeckManager::UnitsRoot)
        .Add("HeroesRoot", &DeckManager::HeroesRoot)
        .Add("UnitsBlock", &DeckManager::UnitsBlock)
        .Add("ScrollRectTransform", &DeckManager::ScrollRectTransform)
        .Add("TabsSprites", &DeckManager::TabsSprites)
        .Add("UnitsTab", &DeckManager::UnitsTab)
        .Add("HerosTab", &DeckManager::HerosTab)
        .Add("deckPowerText", &DeckManager::deckPowerText)
        .Add("deckNameText", &DeckManager::deckNameText)
        .Add("levelUpPanel", &DeckManager::levelUpPanel)
        .Add("LevelUpBarRoot", &DeckManager::LevelUpBarRoot)
        .Add("UnitsBarRoot", &DeckManager::UnitsBarRoot)
        .Add("UnitBarObject", &DeckManager::UnitBarObject)
        .Add("cardUpgradeScreen", &DeckManager::cardUpgradeScreen)
        .Add("cardEvolveScreen", &DeckManager::cardEvolveScreen)
        .Add("deckControllers", &DeckManager::deckControllers)
        .Add("scrollSnap", &DeckManager::scrollSnap)
        .Add("scrolldeck", &DeckManager::scrolldeck)
        .Add("deckPages", &DeckManager::deckPages)
        .Add("deckActivePage", &DeckManager::deckActivePage)
        .Add("cardsSortPopUp", &DeckManager::cardsSortPopUp)
        .Add("capacityText", &DeckManager::capacityText)
        .Method("BeginDrag", &DeckManager::BeginDrag)
        .Method("EndDrag", &DeckManager::EndDrag)
        .Method("OpenCard", &DeckManager::OpenCard)
        .Method("OnUnitsTabClicked", &DeckManager::OnUnitsTabClicked)
        .Method("OnHeroesTabClicked", &DeckManager::OnHeroesTabClicked)
        .Method("OnSelectionPageChanged", &DeckManager::OnSelectionPageChanged)
        .Method("OnSelectionChangedEnd", &DeckManager::OnSelectionChangedEnd)
        .Method("OnSelectionChangeStart", &DeckManager::OnSelectionChangeStart)
        .Method("OnDeckPageClicked", &DeckManager::OnDeckPageClicked)
        .Method("OnSortClicked", &DeckManager::OnSortClicked)
        .Method("OnAddSlotsClicked", &DeckManager::OnAddSlotsClicked)
        .Method("ShowDeckPowerInfo", &DeckManager::ShowDeckPowerInfo)
        .Method("OnCloseClicked", &DeckManager::OnCloseClicked)
        .Method("CardTap", &DeckManager::CardTap)
        .Method("OnCardUpgradeOkCLicked", &DeckManager::OnCardUpgradeOkCLicked)
        .Method("OnCardEvolvedOkClicked", &DeckManager::OnCardEvolvedOkClicked);
}

// ------------------------------------------------------------------ the scene

void DeckManagerScene::Start() {
    if (GameObject* main = mainUI.get()) AppManager::SetMainInstance(main);
    StartCoroutine(Unfade());
}

platform::engine::Routine DeckManagerScene::Unfade() {
    // Waits for the manager's set-up, so the half-built editor stays behind the fade. The manager
    // is looked up anew at each check: if it disappears meanwhile the wait ends too, and without
    // one the fade lifts at once.
    if (DeckManager::Instance()) co_await platform::engine::WaitUntil([] { return !DeckManager::Instance() || DeckManager::Instance()->IsSetUp(); });
    if (AppManager* app = AppManager::Instance()) app->LoadPanelUnfade();
}

void DeckManagerScene::LoadMenu() {
    if (AppManager::isExist()) AppManager::LoadScene(AppManager::kMenuScene);
}

void DeckManagerScene::DeclareFields(ui::Fields<DeckManagerScene>& f) {
    f.Add("mainUI", &DeckManagerScene::mainUI).Method("LoadMenu", &DeckManagerScene::LoadMenu);
}

}  // namespace runemarch
