#pragma once
// The roster card tile: one card (or an empty place) of the deck editor's pools, a slot of one of
// the five decks, or the card shown by the levelling panel. A tile never changes the profile: it
// shows a DeckCard, keeps the card's deck marks and level-up selection for the screen, and hands
// every action to the deck editor (DeckManager::Instance()) or to the card information popup.
//
// States: empty or holding a card; in use mode blocked-and-available (shaking),
// blocked-and-unavailable (crossed and tinted) or unblocked; in level-up mode veiled (in use, or
// the last hero) or not, selected or not. The editor drives the modes; the tile holds the flags.
//
// Also here: HeroCardUI (the hero slot of a deck), TapDeckCard (the press effect of a tile) and
// CardsSortPopUpController (the four sort keys of the pool).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/DeckCard.h"
#include "data/PlayerData.h"
#include "data/DeckCardSorter.h"
#include "platform/engine/Routine.h"
#include "platform/input/PointerEvents.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"
#include "platform/ui/UIBehaviour.h"

namespace runemarch {

class CardUI : public platform::ui::UIBehaviour {
    RM_COMPONENT(CardUI, "CardUI")
public:
    template <class T> using Ref = platform::engine::Ref<T>;
    using GameObject = platform::engine::GameObject;

    // The shake: the first wiggle waits up to this random time plus kShakeLead; then one wiggle
    // every kShakePause, four rotations of kWiggleStep seconds each to +angle, 0, -angle, 0.
    static constexpr float kShakeRandomDelay = 0.35f;
    static constexpr float kShakeLead = 0.2f;
    static constexpr float kShakePause = 0.2f;
    static constexpr float kWiggleStep = 0.05f;
    static constexpr float kWiggleAngle = 1.5f;
    static constexpr float kUnavailableTint = 0.8f;

    // Fields, in declared order (set in the tile templates).
    Ref<platform::ui::RectTransform> thisRect;  // empty: the tile's own rectangle
    Ref<platform::ui::Label> LvlText;
    Ref<platform::ui::Label> CardPowerText;
    Ref<platform::ui::Image> CardIcon;
    Ref<platform::ui::Image> CardAttackTypeIcon;
    Ref<platform::ui::Image> unavailableUseCross;
    Ref<GameObject> cardActiveRoot;
    Ref<GameObject> cardInactiveRoot;
    Ref<GameObject> inUseImage;
    Ref<GameObject> inUseFadeImage;
    std::vector<Ref<GameObject>> usedInDecksNumbers;
    Ref<platform::ui::Label> inUseText;
    std::vector<Ref<GameObject>> stars;
    Ref<GameObject> isSelectedForLevelUpImg;
    Ref<GameObject> newLabel;
    // The frame behind the picture takes the sprite of the card's rarity (index rarity - 1).
    Ref<platform::ui::Image> rarityFrame;
    std::vector<platform::ui::SpriteRef> rarityFrameSprites;

    void Init(bool inIsDeckCard, CardRef inDeckCard);
    // Shows the card, or empties the tile with none (never loads the picture: callers do).
    virtual void Setup(CardRef inCardData);
    // Empty, deselected, and no longer marked for the selected deck.
    void SetEmpty();
    bool IsEmpty() const { return !deckCardData; }
    // Reads the card again from the collection; a card that left it empties the tile.
    void UpdateCardData();
    void SwapCardConfig(const CardUI* other);
    const CardRef& GetCardData() const { return deckCardData; }
    std::string GetFullCardId() const;
    std::string GetSpriteName() const;
    // A key loads the card picture; "" clears it.
    void SetCardSprite(const std::string& id);
    platform::ui::Image* GetCardImage() const { return CardIcon.get(); }
    bool IsDeckCard() const { return isDeckCard; }
    bool BlockUI() const { return blockUI; }
    bool IsAvailableForSwap() const { return isAvailableForSwap; }
    bool IsSelectedForLevelUp() const { return isSelectedForLevelUp; }
    // The shake loop is running and not paused.
    bool IsShaking() const { return shakeCard.IsRunning() && !shakeCard.IsPaused(); }

    void CardTap();
    void CardInfo();
    void CardUse();
    void UnequipCard();

    // Use mode.
    void SetAvailableForUse(bool isAvailable);
    void ResetUseState();
    void AnimPlay();
    void AnimStop();
    // A tap on a blocked tile: an available tile under "UseCards" leaves use mode, one under
    // "DeckCards" takes the chosen card.
    void TryUseCard();

    // Deck marks: deckNum -1 stands for the selected deck.
    void SetIsUsed(bool inIsUsed, int32_t deckNum);
    bool IsUsedInAnyDeck() const { return !usedInDecksNum.empty(); }
    bool IsUsedInCurrentDeck() const;
    const std::vector<int32_t>& UsedInDecks() const { return usedInDecksNum; }

    // Level-up veil and selection.
    bool IsLastHeroCard() const;
    void TrySetInUseFade(bool useFade);
    void SetAsLastHeroCard();
    void ClearUpgradeSelection();

    void Start() override;
    static void DeclareFields(platform::ui::Fields<CardUI>& f);

protected:
    virtual void OnCardTapImplementation();
    void SetPressEffect(bool on);
    void ShowVeil(const std::string& key);
    platform::engine::Routine ShakeLoop();
    void Wiggle();

    platform::engine::RoutineHandle shakeCard;
    bool blockUI = false;
    CardRef deckCardData;
    bool isAvailableForSwap = false;
    DeckCardSorter* sorter = nullptr;
    bool isSelectedForLevelUp = false;
    bool isDeckCard = false;
    std::vector<int32_t> usedInDecksNum;
    platform::tween::Tween wiggle_;
};

// The hero slot of a deck page: takes the chosen hero in use mode; no new-card label and no
// level-up selection.
class HeroCardUI : public CardUI {
    RM_COMPONENT(HeroCardUI, "HeroCardUI")
public:
    static void DeclareFields(platform::ui::Fields<HeroCardUI>& f);

protected:
    void OnCardTapImplementation() override;
};

// The press effect of a tile: the button shrinks while pressed and springs back; a click plays
// "Button_2" and runs the bound handlers. A disabled one answers nothing.
class TapDeckCard : public platform::ui::UIBehaviour,
                    public platform::input::IPointerDownHandler,
                    public platform::input::IPointerUpHandler,
                    public platform::input::IPointerExitHandler,
                    public platform::input::IPointerClickHandler {
    RM_COMPONENT(TapDeckCard, "TapDeckCard")
public:
    platform::engine::Ref<platform::ui::RectTransform> button;  // may be none
    platform::ui::UiEvent<> onPointerClick;
    platform::engine::Vec3 startScale{1, 1, 1};
    platform::engine::Vec3 endScale{0.9f, 0.9f, 1};

    void OnPointerDown(platform::input::PointerEventData&) override;
    void OnPointerUp(platform::input::PointerEventData&) override;
    void OnPointerExit(platform::input::PointerEventData&) override;
    void OnPointerClick(platform::input::PointerEventData&) override;
    void Start() override;
    static void DeclareFields(platform::ui::Fields<TapDeckCard>& f);

private:
    void ScaleTo(platform::engine::Vec3 to, float seconds, bool inOut);
    platform::tween::Tween scale_;
};

// The sort popup of the deck editor: four keys, the current one shown chosen. It lives hidden in
// the scene; once it has finished opening, a release anywhere closes it.
class CardsSortPopUpController : public platform::ui::UIBehaviour {
    RM_COMPONENT(CardsSortPopUpController, "CardsSortPopUpController")
public:
    platform::engine::Ref<platform::ui::RectTransform> backgroundRect;
    platform::engine::Ref<platform::ui::CanvasGroup> canvasGroup;
    std::vector<platform::engine::Ref<platform::engine::GameObject>> incactiveBtns;
    std::vector<platform::engine::Ref<platform::engine::GameObject>> activeBtns;

    void Show(DeckCardsSortType key);
    void OnSortSelected(int32_t key);
    void Close();
    bool IsVisible() const { return isVisible; }

    void Awake() override;
    void LateUpdate() override;
    static void DeclareFields(platform::ui::Fields<CardsSortPopUpController>& f);

private:
    void SetVisible(bool on);
    platform::tween::Tween anim;
    bool isVisible = false;
    DeckCardsSortType startSortType = DeckCardsSortType::Strength;
};

}  // namespace runemarch
