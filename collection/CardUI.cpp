/*
 * Drives the card tiles of the deck editor, their press effect and the popup that chooses the sort
 * order. Setup fills a tile from its card or turns it into an empty slot, and the other ways of
 * changing the card go through it. A tap is routed by state: in use mode it may place or swap the
 * card, during levelling it toggles the selection, and otherwise it opens the information popup.
 * SetAvailableForUse and ResetUseState bracket use mode, and blockUI is what marks it for taps.
 * Changes to decks and to the levelling selection are left to DeckManager; the tile keeps only its
 * own marks.
 */
#include "collection/CardUI.h"

#include <algorithm>

#include "app/LocalizationManager.h"
#include "app/MenuLinks.h"
#include "app/SoundManager.h"
#include "collection/CardDeckInfoPopUp.h"
#include "collection/DeckManager.h"
#include "data/AssetsManager.h"
#include "data/PlayerData.h"
#include "platform/assets/SpriteAtlas.h"
#include "platform/input/InputSystem.h"
#include "platform/system/SharedRandom.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/FieldTable.h"

namespace runemarch {

namespace ui = platform::ui;
namespace tw = platform::tween;
using platform::engine::GameObject;
using platform::engine::Vec3;
using GS = GameSetting;

namespace {
// Lets the code below treat each template part as optional: an unset or destroyed object is
// skipped.
void SetActive(const platform::engine::Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.get()) o->SetActive(active);
}
}  // namespace

// ------------------------------------------------------------------ showing a card

void CardUI::Init(bool inIsDeckCard, CardRef inDeckCard) {
    // The flag separates deck slots from collection tiles: it hides the in-use marks in SetIsUsed
    // and lets an empty slot react to presses in AnimPlay.
    isDeckCard = inIsDeckCard;
    Setup(std::move(inDeckCard));
}

// Refreshes all that depends on the card except its picture, which SetCardSprite sets separately.
// A null card makes the tile an empty slot.
void CardUI::Setup(CardRef inCardData) {
    // Looked up on first use, since a tile may be filled before Start has run. A tile without a
    // sorter works too.
    if (!sorter) sorter = GetComponent<DeckCardSorter>();
    deckCardData = std::move(inCardData);
    if (DeckCard* card = deckCardData.get()) {
        // A level below 1 is shown as 1.
        if (ui::Label* l = LvlText.get()) l->SetText("Lvl " + std::to_string(std::max(card->Level(), 1)));
        if (ui::Label* p = CardPowerText.get()) p->SetText(std::to_string(card->GetCardPower()));
        gameObject()->name = card->Name();
        if (ui::Image* icon = CardAttackTypeIcon.get())
            if (ui::AtlasRef atlas = AssetsManager::GameIcons()) icon->sprite = atlas->GetSprite(card->GetAttackTypeName(false));
        if (sorter) sorter->SetupSortingValues(*card);
        const int rarity = static_cast<int>(card->RarityType());
        // Rarity 3 lights stars 0, 1 and 2 and turns off the rest, so a tile that is reused for a
        // lower rarity loses its extra stars.
        for (size_t i = 0; i < stars.size(); ++i) SetActive(stars[i], static_cast<int>(i) < rarity);
        // Rarities count from 1 and sprites from 0, so rarity 3 takes sprite 2. A rarity outside
        // the list leaves the former frame in place.
        if (ui::Image* frame = rarityFrame.get())
            if (rarity >= 1 && static_cast<size_t>(rarity) <= rarityFrameSprites.size()) frame->sprite = rarityFrameSprites[static_cast<size_t>(rarity - 1)];
        SetActive(newLabel, PlayerData::IsNewCard(card->GetPlayerDataId()));
    } else {
        if (sorter) sorter->SetDefaultSortValue(-1);
        SetActive(newLabel, false);
    }
    // Exactly one of the two roots is shown, depending on whether there is a card.
    SetActive(cardActiveRoot, deckCardData != nullptr);
    SetActive(cardInactiveRoot, deckCardData == nullptr);
    // An empty slot does not react to presses until AnimPlay switches the effect on again for use
    // mode.
    if (!deckCardData) SetPressEffect(false);
}

void CardUI::SetEmpty() {
    Setup(nullptr);
    ClearUpgradeSelection();
    // Here -1 stands for the selected deck, so marks for other decks stay in the list.
    SetIsUsed(false, -1);
}

void CardUI::UpdateCardData() {
    if (!deckCardData) return;
    // Fetches the card again by its player data id, so the tile shows current values. If no card
    // came back, Setup would empty the tile.
    Setup(PlayerData::GetCard(deckCardData->GetPlayerDataId()));
}

void CardUI::SwapCardConfig(const CardUI* other) { Setup(other ? other->deckCardData : nullptr); }

std::string CardUI::GetFullCardId() const { return deckCardData ? deckCardData->GetPlayerDataId() : std::string(); }

std::string CardUI::GetSpriteName() const { return deckCardData ? deckCardData->GetSpriteName() : std::string(); }

void CardUI::SetCardSprite(const std::string& id) {
    ui::Image* image = CardIcon.get();
    if (!image) return;
    if (id.empty()) image->sprite = {};
    else MenuLinks::GetCardImage(image, id);
}

void CardUI::SetPressEffect(bool on) {
    // The component on the empty-slot root takes precedence, and the one on the tile itself is
    // used only when that root has none.
    GameObject* holder = cardInactiveRoot.get();
    TapDeckCard* tap = holder ? holder->GetComponent<TapDeckCard>() : nullptr;
    if (!tap) tap = GetComponent<TapDeckCard>();
    if (tap) tap->SetEnabled(on);
}

// ------------------------------------------------------------------ taps

void CardUI::CardTap() { OnCardTapImplementation(); }

void CardUI::OnCardTapImplementation() {
    // Hides the label only; whether the card counts as new is decided by PlayerData, so the next
    // Setup asks again.
    SetActive(newLabel, false);
    // Use mode comes first and swallows the tap even when the tile is unavailable, so no popup or
    // selection can start in the middle of a swap.
    if (blockUI) {
        TryUseCard();
        return;
    }
    if (!deckCardData) return;
    DeckManager* editor = DeckManager::Instance();
    if (!editor || !editor->IsLevelUpSet()) {
        CardInfo();
        return;
    }
    // Deselecting is checked before the limits below, so a selected card can be taken back even if
    // it has since been put into a deck. Only unselected cards are refused for being in a deck or
    // being the last hero.
    if (isSelectedForLevelUp) {
        isSelectedForLevelUp = false;
        editor->RemoveCardFromLevelUp(*deckCardData);
    } else if (!IsUsedInAnyDeck() && !IsLastHeroCard()) {
        // The editor may refuse the card, so the flag takes its answer rather than assuming
        // success.
        isSelectedForLevelUp = editor->TryAddCardToLevelUp(this);
    }
    SetActive(isSelectedForLevelUpImg, isSelectedForLevelUp);
}

// A hero tile has no levelling branch and does not look at its parent's name: in use mode an
// available one swaps directly, otherwise the tap opens the card's information.
void HeroCardUI::OnCardTapImplementation() {
    if (blockUI) {
        if (isAvailableForSwap)
            if (DeckManager* editor = DeckManager::Instance()) editor->SwapCards(gameObject());
        return;
    }
    if (deckCardData) CardInfo();
}

void CardUI::CardInfo() {
    if (!deckCardData) return;
    GameObject* popUp = MenuLinks::Open(AssetsManager::CardInfoPopUp());
    if (auto* info = popUp ? popUp->GetComponent<CardDeckInfoPopUp>() : nullptr) {
        // The tile passes itself along because the popup's full-mode buttons do nothing without
        // one.
        info->SetPopUp(*deckCardData, this);
        info->Show(CardDeckInfoPopUp::Mode::Full, std::nullopt);
    }
}

void CardUI::CardUse() {
    if (DeckManager* editor = DeckManager::Instance()) editor->CardUse(gameObject());
}

void CardUI::UnequipCard() {
    if (DeckManager* editor = DeckManager::Instance()) editor->UnequipDeckCard(gameObject());
}

// ------------------------------------------------------------------ use mode

void CardUI::Start() {
    if (!thisRect) thisRect = rectTransform();
    // The loop is created and paused at once, so entering use mode only has to resume it.
    if (!shakeCard.IsRunning()) {
        shakeCard = StartCoroutine(ShakeLoop());
        shakeCard.Pause();
    }
    // Puts the tile into its normal state, so a call to SetAvailableForUse made before Start would
    // be undone here.
    ResetUseState();
}

platform::engine::Routine CardUI::ShakeLoop() {
    // The random first wait puts neighbouring tiles out of step with each other.
    co_await platform::engine::WaitForSeconds(platform::system::SharedRandom::Range(0.0f, kShakeRandomDelay));
    co_await platform::engine::WaitForSeconds(kShakeLead);
    for (;;) {
        Wiggle();
        // Wiggle returns as soon as its tweens are set up, so this pause counts from the start of
        // a wiggle and has to cover its four steps to keep two from overlapping.
        co_await platform::engine::WaitForSeconds(kShakePause);
    }
}

void CardUI::Wiggle() {
    ui::RectTransform* rect = thisRect.get();
    if (!rect) return;
    auto& t = rect->transform();
    const platform::engine::Ref<GameObject> self = gameObject();
    auto sequence = tw::Sequence::Create();
    // Tilts one way, back, the other way and back again, so a finished wiggle leaves the tile
    // upright.
    for (float angle : {kWiggleAngle, 0.0f, -kWiggleAngle, 0.0f})
        sequence.Append(tw::LocalRotate(t, Vec3{0, 0, angle}, kWiggleStep).SetLink(self));
    sequence.SetLink(self);
}

void CardUI::SetAvailableForUse(bool isAvailable) {
    isAvailableForSwap = isAvailable;
    if (isAvailable) {
        AnimPlay();
    } else {
        if (ui::Image* cross = unavailableUseCross.get()) cross->gameObject()->SetActive(true);
        if (ui::Image* icon = CardIcon.get()) icon->color = {kUnavailableTint, kUnavailableTint, kUnavailableTint, kUnavailableTint};
    }
    // Set in both cases: an unavailable tile must also keep its normal tap from working, and
    // TryUseCard then ignores it.
    blockUI = true;
}

void CardUI::ResetUseState() {
    // Has to be tested before the flag is cleared below, or the shaking would go on after use mode
    // ends.
    if (isAvailableForSwap) AnimStop();
    blockUI = false;
    isAvailableForSwap = false;
    if (ui::Image* cross = unavailableUseCross.get()) cross->gameObject()->SetActive(false);
    if (ui::Image* icon = CardIcon.get()) icon->color = platform::engine::Color::White();
}

void CardUI::AnimPlay() {
    // A tile that was hidden (its tab closed, or it was being levelled) lost its loop with it.
    if (!shakeCard.IsRunning() && gameObject()->activeInHierarchy()) shakeCard = StartCoroutine(ShakeLoop());
    shakeCard.Resume();
    // An empty deck slot is a valid target while cards are being placed, so it reacts to presses
    // for that time.
    if (isDeckCard && !deckCardData) SetPressEffect(true);
}

void CardUI::AnimStop() {
    // Straightens the tile, since use mode can end halfway through a tilt. The loop is only
    // paused, so AnimPlay can resume it.
    if (ui::RectTransform* rect = thisRect.get()) rect->SetLocalEulerAngles({0, 0, 0});
    shakeCard.Pause();
    if (!deckCardData) SetPressEffect(false);
}

void CardUI::TryUseCard() {
    if (!isAvailableForSwap) return;
    DeckManager* editor = DeckManager::Instance();
    GameObject* parent = gameObject()->parent();
    if (!editor || !parent) return;
    // The parent's object name tells the two areas apart, so these names must match the layout;
    // under another parent the tap does nothing.
    if (parent->name == "UseCards") editor->OpenCard();
    else if (parent->name == "DeckCards") editor->SwapCards(gameObject());
}

// ------------------------------------------------------------------ deck marks

void CardUI::SetIsUsed(bool inIsUsed, int32_t deckNum) {
    if (deckNum == -1) deckNum = PlayerData::SelectedDeck();
    const auto at = std::find(usedInDecksNum.begin(), usedInDecksNum.end(), deckNum);
    // The two conditions exclude each other, so at is not used again after push_back may have
    // invalidated it. They also keep duplicates out and make removing an absent deck harmless.
    if (inIsUsed && at == usedInDecksNum.end()) usedInDecksNum.push_back(deckNum);
    if (!inIsUsed && at != usedInDecksNum.end()) usedInDecksNum.erase(at);
    // A deck slot still keeps its list for the queries, but shows no marks.
    const bool showMarks = !isDeckCard;
    SetActive(inUseImage, showMarks && !usedInDecksNum.empty());
    for (size_t i = 0; i < usedInDecksNumbers.size(); ++i) {
        // The position in the list of number marks is the deck number, counted from 0: a card in
        // decks 0 and 2 shows marks 0 and 2.
        const bool held = std::find(usedInDecksNum.begin(), usedInDecksNum.end(), static_cast<int32_t>(i)) != usedInDecksNum.end();
        SetActive(usedInDecksNumbers[i], showMarks && held);
    }
}

bool CardUI::IsUsedInCurrentDeck() const {
    return std::find(usedInDecksNum.begin(), usedInDecksNum.end(), PlayerData::SelectedDeck()) != usedInDecksNum.end();
}

// ------------------------------------------------------------------ level-up veil

bool CardUI::IsLastHeroCard() const {
    if (!deckCardData || deckCardData->GetUnitType() != GS::CardTypes::Hero) return false;
    // True while the player owns fewer than two hero cards, which protects the only one from being
    // chosen for levelling.
    return PlayerData::GetAllCardsOfType(GS::CardTypes::Hero).size() < 2;
}

void CardUI::ShowVeil(const std::string& key) {
    SetActive(inUseFadeImage, true);
    if (ui::Label* text = inUseText.get()) text->SetText(LocalizationManager::Localize(key));
}

void CardUI::TrySetInUseFade(bool useFade) {
    // Being in a deck takes precedence, so the last hero shows the in-use text while it is in one.
    // When neither reason holds, or useFade is false, the veil is removed.
    if (useFade && deckCardData && IsUsedInAnyDeck()) ShowVeil("Main.Deck.InUse");
    else if (useFade && IsLastHeroCard()) SetAsLastHeroCard();
    else SetActive(inUseFadeImage, false);
}

void CardUI::SetAsLastHeroCard() { ShowVeil("Main.Deck.LastHero"); }

void CardUI::ClearUpgradeSelection() {
    // Resets the tile alone; the editor is not told, so its own selection has to be cleared
    // separately.
    isSelectedForLevelUp = false;
    SetActive(isSelectedForLevelUpImg, false);
}

void CardUI::DeclareFields(ui::Fields<CardUI>& f) {
    f.Add("thisRect", &CardUI::thisRect)
        .Add("LvlText", &CardUI::LvlText)
        .Add("CardPowerText", &CardUI::CardPowerText)
        .Add("CardIcon", &CardUI::CardIcon)
        .Add("CardAttackTypeIcon", &CardUI::CardAttackTypeIcon)
        .Add("unavailableUseCross", &CardUI::unavailableUseCross)
        .Add("cardActiveRoot", &CardUI::cardActiveRoot)
        .Add("cardInactiveRoot", &CardUI::cardInactiveRoot)
        .Add("inUseImage", &CardUI::inUseImage)
        .Add("inUseFadeImage", &CardUI::inUseFadeImage)
        .Add("usedInDecksNumbers", &CardUI::usedInDecksNumbers)
        .Add("inUseText", &CardUI::inUseText)
        .Add("stars", &CardUI::stars)
        .Add("isSelectedForLevelUpImg", &CardUI::isSelectedForLevelUpImg)
        .Add("newLabel", &CardUI::newLabel)
        .Add("rarityFrame", &CardUI::rarityFrame)
        .Add("rarityFrameSprites", &CardUI::rarityFrameSprites)
        .Method("CardTap", &CardUI::CardTap)
        .Method("CardInfo", &CardUI::CardInfo)
        .Method("CardUse", &CardUI::CardUse)
        .Method("UnequipCard", &CardUI::UnequipCard);
}

void HeroCardUI::DeclareFields(ui::Fields<HeroCardUI>& f) {
    // Declares the shared parts from the base class but leaves out the deck marks, the veil, the
    // levelling mark and the new label. The code that touches those accepts unset references.
    f.Add("thisRect", &CardUI::thisRect)
        .Add("LvlText", &CardUI::LvlText)
        .Add("CardPowerText", &CardUI::CardPowerText)
        .Add("CardIcon", &CardUI::CardIcon)
        .Add("CardAttackTypeIcon", &CardUI::CardAttackTypeIcon)
        .Add("unavailableUseCross", &CardUI::unavailableUseCross)
        .Add("cardActiveRoot", &CardUI::cardActiveRoot)
        .Add("cardInactiveRoot", &CardUI::cardInactiveRoot)
        .Add("stars", &CardUI::stars)
        .Add("rarityFrame", &CardUI::rarityFrame)
        .Add("rarityFrameSprites", &CardUI::rarityFrameSprites)
        .Method("CardTap", &CardUI::CardTap);
}

// ------------------------------------------------------------------ press effect

void TapDeckCard::Start() {
    // Taken once, before a press can change the scale, so a release returns to the authored size.
    // Pressing shrinks to nine tenths of it.
    startScale = button ? button->localScale() : Vec3{1, 1, 1};
    endScale = startScale * 0.9f;
}

void TapDeckCard::ScaleTo(Vec3 to, float seconds, bool inOut) {
    ui::RectTransform* target = button.get();
    if (!target) return;
    // Stops the running scale first, so a quick press and release do not pull the button in two
    // directions.
    if (scale_.IsActive()) scale_.Kill();
    scale_ = tw::Scale(target->transform(), to, seconds).SetEase(inOut ? tw::Ease::InOutBack : tw::Ease::OutBack, 4.0f).SetLink(gameObject());
}

void TapDeckCard::OnPointerDown(platform::input::PointerEventData&) {
    if (isActiveAndEnabled()) ScaleTo(endScale, 0.15f, false);
}
void TapDeckCard::OnPointerUp(platform::input::PointerEventData&) {
    if (isActiveAndEnabled()) ScaleTo(startScale, 0.25f, false);
}
void TapDeckCard::OnPointerExit(platform::input::PointerEventData&) {
    if (isActiveAndEnabled()) ScaleTo(startScale, 0.25f, true);
}
void TapDeckCard::OnPointerClick(platform::input::PointerEventData&) {
    // Disabling the component therefore blocks the click itself and not just the animation, which
    // is how SetPressEffect(false) makes an empty slot inert.
    if (!isActiveAndEnabled()) return;
    SoundManager::PlaySounds("Button_2");
    ScaleTo(startScale, 0.25f, false);
    onPointerClick.Invoke();
}

void TapDeckCard::DeclareFields(ui::Fields<TapDeckCard>& f) {
    f.Add("button", &TapDeckCard::button).Add("onPointerClick", &TapDeckCard::onPointerClick);
}

// ------------------------------------------------------------------ sort popup

void CardsSortPopUpController::SetVisible(bool on) {
    // The object stays active and is hidden through its canvas group, so LateUpdate keeps running
    // and has to check isVisible.
    if (ui::CanvasGroup* group = canvasGroup.get()) {
        group->alpha = on ? 1.0f : 0.0f;
        group->blocksRaycasts = on;
        group->interactable = on;
    }
}

void CardsSortPopUpController::Awake() {
    isVisible = false;
    SetVisible(false);
}

void CardsSortPopUpController::Show(DeckCardsSortType key) {
    SoundManager::PlaySounds("Pop_down");
    startSortType = key;
    SetVisible(true);
    if (ui::RectTransform* panel = backgroundRect.get()) {
        panel->SetLocalScale({0.95f, 0.95f, 1});
        // The callback holds a Ref and checks it, as the popup may be gone by the time the
        // animation ends.
        const platform::engine::Ref<CardsSortPopUpController> self = this;
        anim = tw::Scale(panel->transform(), Vec3{1, 1, 1}, 0.5f).SetEase(tw::Ease::OutElastic).SetLink(gameObject()).OnComplete([self] {
            // Set only once the animation has ended, so releasing the tap that opened the popup
            // does not close it straight away through LateUpdate.
            if (CardsSortPopUpController* s = self.get()) s->isVisible = true;
        });
    } else {
        isVisible = true;
    }
    const int chosen = static_cast<int>(key);
    // Buttons are indexed by sort type: for type 2, the active button 2 is shown and the inactive
    // button 2 hidden, and the reverse for the others.
    for (size_t i = 0; i < incactiveBtns.size(); ++i) SetActive(incactiveBtns[i], static_cast<int>(i) != chosen);
    for (size_t i = 0; i < activeBtns.size(); ++i) SetActive(activeBtns[i], static_cast<int>(i) == chosen);
}

void CardsSortPopUpController::OnSortSelected(int32_t key) {
    // The key arrives as a plain number from a button, so it is range-checked before the cast.
    // Choosing the current order, or an unknown one, just closes the popup.
    if (key != static_cast<int32_t>(startSortType) && key >= 0 && key < static_cast<int32_t>(DeckCardsSortType::Count))
        if (DeckManager* editor = DeckManager::Instance()) editor->SetCardsSortType(static_cast<DeckCardsSortType>(key));
    Close();
}

void CardsSortPopUpController::Close() {
    isVisible = false;
    // Closing during the opening animation must stop it, or its callback would mark the hidden
    // popup as visible again.
    if (anim.IsActive()) anim.Kill();
    SoundManager::PlaySounds("Pop_down");
    SetVisible(false);
}

void CardsSortPopUpController::LateUpdate() {
    // A release anywhere closes the popup, including one on a sort button. If the selection has
    // already closed it in this frame, isVisible is false and the closing sound does not play
    // twice.
    if (isVisible && platform::input::Input::GetMouseButtonUp(0)) Close();
}

void CardsSortPopUpController::DeclareFields(ui::Fields<CardsSortPopUpController>& f) {
    f.Add("backgroundRect", &CardsSortPopUpController::backgroundRect)
        .Add("canvasGroup", &CardsSortPopUpController::canvasGroup)
        .Add("incactiveBtns", &CardsSortPopUpController::incactiveBtns)
        .Add("activeBtns", &CardsSortPopUpController::activeBtns)
        .Method("Close", &CardsSortPopUpController::Close)
        .Method("OnSortSelected", &CardsSortPopUpController::OnSortSelected);
}

}  // namespace runemarch
