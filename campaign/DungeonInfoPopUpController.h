#pragma once
// The level information popup: the gate between the campaign map and a battle. It shows the
// current level's enemy cards and their power, the player's five decks as swipeable pages with
// their power, the four battle item slots and the level's stamina cost; Play checks the selected
// deck and the rosters, spends the stamina once and asks the shell for the battle scene of the
// layout mode, or offers a stamina refill for gems when stamina is short.
//
// A stacked popup over the map (sorting order from the shell's register), not a view of the view
// stack. Invisible and blocked by its anti-tap panel until the end of its first frame.
//
// Item cells: a cell of the slot row is the inventory's item cell (BattleItemUIController, kind
// Spell) with an "Icon" image and a "Count" label; its tap opens the item information popup with
// the item (OnSpellClick). The items button opens the inventory on its Items tab.
#include <cstdint>
#include <string>
#include <vector>

#include "data/DeckCard.h"
#include "data/GameSetting.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollRect.h"

namespace runemarch {

class DungeonData;
class ItemData;

class DungeonInfoPopUpController : public platform::ui::UIBehaviour {
    RM_COMPONENT(DungeonInfoPopUpController, "DungeonInfoPopUpController")
public:
    template <class T> using Ref = platform::engine::Ref<T>;
    using GameObject = platform::engine::GameObject;
    using Template = platform::engine::Template;

    static constexpr int kDeckUnitTiles = 8;
    static constexpr int kHeroContainerFixedChildren = 2;
    static constexpr int kEnemyRowFits = 4;
    static constexpr float kEnemyTileWidth = 198, kEnemyTileHeight = 260;
    static constexpr float kUnitTileWidth = 178, kUnitTileHeight = 234;
    static constexpr float kHeroTileWidth = 254, kHeroTileHeight = 334;
    static constexpr const char* kEmptyCellName = "Empty";
    static constexpr const char* kStaminaPrice = "Restore_Stamina";

    // The live popup: set when it wakes, cleared when destroyed.
    static Ref<DungeonInfoPopUpController> instance;

    Ref<GameObject> antiTapPanel;
    Ref<platform::ui::CanvasGroup> canvasGroupBG;
    Ref<platform::ui::CanvasGroup> canvasGroupSA;
    Ref<platform::ui::RectTransform> enemyContent;
    Ref<platform::ui::RectTransform> spellsContent;
    const Template* cardPrefab = nullptr;
    const Template* emptyPrefab = nullptr;
    const Template* spellPrefab = nullptr;
    const Template* emptySpellPrefab = nullptr;
    Ref<platform::ui::ScrollRect> enemyScrollRect;
    Ref<platform::ui::Label> fightBTNText, stageNameText, enemyDeckPowerText, enemyDeckPowerCount, enemyNameText,
        lootText, editText, playerDeckPowerText, playerDeckPowerCount, playerNameText, spellText, editSpellText,
        staminaCostText;
    Ref<platform::ui::HorizontalPageScroll> scrollSnap;
    std::vector<Ref<GameObject>> decks;
    int32_t levelStaminaCost = 0;
    DungeonData* dungeonData = nullptr;
    std::vector<int32_t> deckPower;
    std::vector<Ref<GameObject>> itemsDeck;
    int32_t saleValue = 0;
    GameSetting::ResourceType resource = GameSetting::ResourceType::Gem;

    void OnPlayButtonClicked();
    void ProceedToGame();
    void Purchase();
    void OnCompletePurchase();
    void OnErrorPurchase();
    void OpenShop();
    void OnLootButtonCLicked();
    void OnItemsButtonClicked();
    void OnDeckEditButtonCLicked();
    void OnBackButtonClicked();
    void OnSelectionPageChanged();
    void OnPageSwitched(int32_t page);
    void OnSpellClick(ItemData* itemData);
    void UpdatePlayerSpell();
    void UpdateDeckPowerAndInfo();
    void LoadEnemyDeck();
    void LoadPlayerDecks();

    // Whether Play already spent the stamina and the battle is loading.
    bool BattleRequested() const { return battleRequested_; }
    // The selected deck as a page index: a stored value outside the pages is moved to the nearest page.
    int32_t ClampSelectedDeck() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void ResetStatics() { instance.reset(); }
    static void DeclareFields(platform::ui::Fields<DungeonInfoPopUpController>& f);

private:
    platform::engine::Routine Setup();
    GameObject* MakeTile(const Template* source, GameObject* parent, const DeckCard* card, platform::engine::Vec2 size);
    GameObject* MakeItemCell(const Template* source, const std::string& name, ItemData* item, int32_t slot);
    void FillItemCell(GameObject* cell, ItemData* item);
    static void SetText(const Ref<platform::ui::Label>& label, const std::string& text);
    uint64_t tickToken_ = 0;
    bool battleRequested_ = false;
};

}  // namespace runemarch
