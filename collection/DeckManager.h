#pragma once
// The deck editor (scene 3): the player's five decks as pages of a horizontal page scroll, each
// with eight unit slots and a hero slot; below them the unit and hero pools behind two tabs, the
// sort button, the roster capacity and the button that buys roster slots. A card is equipped by
// Equip in its information popup and a tap on a slot of the selected deck (use mode); every change
// of a deck is stored and flushed at once. Levelling by sacrifice and evolving start here too.
//
// Modes: set-up (until IsSetUp), normal, use mode (CardUse until OpenCard: the chosen tile sits
// under UseCard, both scroll views are off), level-up mode (IsLevelUpSet: the deck block is
// hidden, the levelling panel shows). The result screens overlay the editor until their OK.
//
// `instance` is set when the editor wakes and cleared when it is destroyed (only if it is still
// this one). Also here: PlayerDeckController (one deck page), PlayerDecksScroll (the pages'
// scroll, which hands cross drags to the editor's scroll) and DeckManagerScene (the shell tie).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "collection/CardUI.h"
#include "data/DeckCardSorter.h"
#include "data/EconomyConfig.h"
#include "data/GameSetting.h"
#include "platform/engine/Engine.h"
#include "platform/ui/ScrollRect.h"

namespace runemarch {

class CardEvolveScreen;
class CardUpgradeScreen;
class LevelUpBlockUI;

// One deck page: eight unit slots made from a template under DeckRoot, and the hero slot.
class PlayerDeckController : public platform::ui::UIBehaviour {
    RM_COMPONENT(PlayerDeckController, "PlayerDeckController")
public:
    const platform::engine::Template* DeckCardPrefab = nullptr;
    platform::engine::Ref<platform::ui::RectTransform> DeckRoot;
    platform::engine::Ref<HeroCardUI> heroCard;

    // Fills the page with deck d's owned cards; answers the sum of their card power.
    int32_t SetupDeck(int32_t deck);
    std::vector<CardUI*> GetDeckCards() const;
    HeroCardUI* GetHeroCard() const { return heroCard.get(); }
    // The deck power of the filled slots, hero included.
    int32_t GetDeckPower() const;
    static void DeclareFields(platform::ui::Fields<PlayerDeckController>& f);

private:
    std::vector<platform::engine::Ref<CardUI>> deckcardsUnits;
};

// The deck pages' scroll view. A drag across the pages (vertical) belongs to ParentScroll, the
// editor's scroll, for the whole drag; horizontal drags turn pages (see ScrollRect).
class PlayerDecksScroll : public platform::ui::ScrollRect {
    RM_COMPONENT(PlayerDecksScroll, "PlayerDecksScroll")
public:
    PlayerDecksScroll() { horizontal = true, vertical = false; }
    PlayerDecksScroll(const PlayerDecksScroll&) = default;
    void SetParentScroll(platform::ui::ScrollRect* parent) { parentScroll = parent; }
    bool RouteToParent() const { return routeToParent; }

    void OnBeginDrag(platform::input::PointerEventData& e) override;
    void OnEndDrag(platform::input::PointerEventData& e) override;
    static void DeclareFields(platform::ui::Fields<PlayerDecksScroll>& f);

private:
    bool routeToParent = false;
};

class DeckManager : public platform::ui::UIBehaviour {
    RM_COMPONENT(DeckManager, "DeckManager")
public:
    template <class T> using Ref = platform::engine::Ref<T>;
    using GameObject = platform::engine::GameObject;

    static constexpr int kPoolColumns = 4;
    // The roster's scroll: the pool block is the grid plus its margins; the content adds the deck
    // block and the tab bar above it. The deck block (kLevelUpScrollCut) is hidden while levelling.
    static constexpr float kLevelUpScrollCut = 980.0f;
    static constexpr float kTabBarHeight = 130.0f;
    static constexpr float kUnitsBlockExtra = 68.0f;
    static constexpr float kScrollExtra = 980.0f + 130.0f + 68.0f;
    static constexpr float kLevelUpTop = -784.0f;
    static constexpr float kInactiveTabDrop = -4.1f;

    static DeckManager* Instance();
    static void ResetStatics();

    // Fields (set in the scene).
    bool dragIgnore = false;
    Ref<GameObject> DeckCards;
    Ref<GameObject> CardsUnit;
    Ref<GameObject> UseCard;
    Ref<platform::ui::ScrollRect> DeckUI;
    const platform::engine::Template* CardPrefab = nullptr;
    Ref<platform::ui::RectTransform> UnitsRoot;
    Ref<platform::ui::RectTransform> HeroesRoot;
    Ref<platform::ui::RectTransform> UnitsBlock;
    Ref<platform::ui::RectTransform> ScrollRectTransform;
    std::vector<platform::ui::SpriteRef> TabsSprites;
    Ref<platform::ui::Image> UnitsTab;
    Ref<platform::ui::Image> HerosTab;
    Ref<platform::ui::Label> deckPowerText;
    Ref<platform::ui::Label> deckNameText;
    Ref<LevelUpBlockUI> levelUpPanel;
    Ref<platform::ui::RectTransform> LevelUpBarRoot;
    Ref<platform::ui::RectTransform> UnitsBarRoot;
    Ref<platform::ui::RectTransform> UnitBarObject;
    Ref<CardUpgradeScreen> cardUpgradeScreen;
    Ref<CardEvolveScreen> cardEvolveScreen;
    std::vector<Ref<PlayerDeckController>> deckControllers;
    Ref<platform::ui::HorizontalPageScroll> scrollSnap;
    Ref<PlayerDecksScroll> scrolldeck;
    std::vector<Ref<platform::ui::RectTransform>> deckPages;
    Ref<platform::ui::RectTransform> deckActivePage;
    Ref<CardsSortPopUpController> cardsSortPopUp;
    Ref<platform::ui::Label> capacityText;

    bool IsSetUp() const { return isSetUp; }
    bool IsLevelUpSet() const { return isLevelUpSet; }
    bool InUseMode() const { return static_cast<bool>(saveCard); }
    bool UnitsTabActive() const { return unitsTabActive; }
    DeckCardsSortType CardsSortType() const { return cardsSortType; }
    const std::vector<Ref<CardUI>>& UnitPool() const { return cardsUnit; }
    const std::vector<Ref<CardUI>>& HeroPool() const { return heroesUnits; }
    const DeckCard& UpdatedCard() const { return updatedCard; }

    // Use mode. A second request while a card is chosen is ignored.
    void CardUse(GameObject* tile);
    void HideCard();
    void OpenCard();
    void SwapCards(GameObject* slot);
    void UnequipDeckCard(GameObject* tile);
    void BeginDrag();
    void EndDrag();

    CardUI* FindPoolCard(const std::string& id) const;
    CardUI* FindDeckCard(const std::string& id) const;

    void OnUnitsTabClicked();
    void OnHeroesTabClicked();
    void OnSelectionPageChanged(int page);
    void OnSelectionChangedEnd(int page);
    void OnSelectionChangeStart() {}
    void OnDeckPageClicked() {}
    void OnPageSwitched(int page);
    void OnSortClicked();
    void OnAddSlotsClicked() { TryAddSlots(); }
    void ShowDeckPowerInfo(GameObject* target);
    void OnCloseClicked();
    void CardTap(GameObject* target);

    // Sorting the active pool: larger values first, empty tiles last.
    void SortCards(DeckCardsSortType key);
    void SetCardsSortType(DeckCardsSortType key);
    void SortPool() { SortCards(cardsSortType); }

    // Roster slots.
    void TryAddSlots();
    void Purchase();
    void OpenShop();

    // Levelling (with the card the information popup showed).
    void SetLevelUp(bool on, const DeckCard& card);
    bool TryAddCardToLevelUp(CardUI* tile);
    void RemoveCardFromLevelUp(const DeckCard& card);
    void OnCardUpgraded(const std::vector<std::string>& keys);
    void OnCardUpgradeOkCLicked();

    // Evolving.
    void SetEvolve(const DeckCard& card);
    void OnCardEvolved(const ResourcesPrice* price, const CardRef& card, GameSetting::RarityType rarity);
    void OnCardEvolvedOkClicked();

    // Every tile whose card left the collection - pool tiles and the unit and hero slots of all
    // five pages - becomes empty.
    void EmptyTilesOfRemovedCards();
    void UpdateDeckPowerAndInfo();
    void UpdateCapacityText();
    void CalculateScrollHeight();
    void HideDeckCardsInPool();
    void SaveDeck();
    void SwitchPoolsTab();
    int32_t SaleValue() const { return saleValue; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    static void DeclareFields(platform::ui::Fields<DeckManager>& f);

private:
    platform::engine::Routine SetupRoutine();
    void CreatePool(GameSetting::CardTypes type);
    void SwitchAvailableForUseState(bool on);
    PlayerDeckController* SelectedPage() const;
    platform::ui::RectTransform* ActiveRoot() const { return unitsTabActive ? UnitsRoot.get() : HeroesRoot.get(); }
    void ShowLevelTiles(bool on);

    platform::tween::Tween useFade_;  // the use area's fade-out; a new use mode cancels it
    Ref<platform::ui::CanvasGroup> cardsUnitCanvas;
    Ref<platform::ui::CanvasGroup> useCardCanvas;
    std::vector<Ref<CardUI>> cardsUnit;
    std::vector<Ref<CardUI>> heroesUnits;
    std::vector<DeckCardSorter*> cardsSort;
    int32_t saveCardIndex = 0;
    Ref<GameObject> saveCard;
    Ref<GameObject> saveCardParent;
    bool unitsTabActive = false;
    bool isLevelUpSet = false;
    DeckCard updatedCard;
    std::vector<Ref<CardUI>> levelTiles;  // the levelled card's own tiles, hidden while levelling
    DeckCardsSortType cardsSortType = DeckCardsSortType::Strength;
    bool isSetUp = false;
    int32_t saleValue = 0;
    GameSetting::ResourceType resource = GameSetting::ResourceType::Gem;
    const PriceInfo* priceInfo = nullptr;
};

// Ties the scene to the shell: registers the main interface, opens the fade panel once the editor
// has set up, and goes back to the menu.
class DeckManagerScene : public platform::ui::UIBehaviour {
    RM_COMPONENT(DeckManagerScene, "DeckManagerScene")
public:
    platform::engine::Ref<platform::engine::GameObject> mainUI;
    void LoadMenu();
    void Start() override;
    static void DeclareFields(platform::ui::Fields<DeckManagerScene>& f);

private:
    platform::engine::Routine Unfade();
};

}  // namespace runemarch
