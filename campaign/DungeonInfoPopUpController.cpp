/*
 * Runs the popup a player sees before a battle: enemy cards, the player's deck pages, battle items
 * and the play button. Start fills the texts with the popup hidden, then the Setup coroutine
 * builds the tiles and reveals it at the end of the frame. The selected deck lives in PlayerData,
 * which the paging, the power text and the play checks all read, while deck powers are cached in
 * deckPower by LoadPlayerDecks. Playing leads to ProceedToGame, which either spends stamina and
 * loads the battle or offers a refill for gems.
 */
#include "campaign/DungeonInfoPopUpController.h"

#include <algorithm>

#include "app/AnalyticsManager.h"
#include "app/AppManager.h"
#include "app/ConfirmPurchasePopUpController.h"
#include "app/LocalizationManager.h"
#include "app/MenuLinks.h"
#include "app/TopBarController.h"
#include "app/WarningPopUpController.h"
#include "campaign/DungeonCardUI.h"
#include "campaign/LootPopUpController.h"
#include "collection/BattleItemUIController.h"
#include "collection/InventoryPopUpController.h"
#include "collection/ItemInfoPopUpController.h"
#include "data/AssetsManager.h"
#include "data/CampaignData.h"
#include "data/EconomyConfig.h"
#include "data/GlobalSetting.h"
#include "data/ItemData.h"
#include "data/Numeric.h"
#include "data/PlayerData.h"
#include "data/TimersController.h"
#include "platform/prefs/Preferences.h"
#include "platform/system/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiCommon.h"

namespace runemarch {

using platform::engine::GameObject;
using platform::engine::Vec2;
using RT = GameSetting::ResourceType;
namespace ui = platform::ui;

// Set in Awake and cleared in OnDestroy, so it is empty while no popup is open.
platform::engine::Ref<DungeonInfoPopUpController> DungeonInfoPopUpController::instance;

namespace {
// Out of the tree at once (destroyed at the end of the frame), so new tiles take the indexes.
void Remove(GameObject* object) {
    if (!object) return;
    object->SetParent(static_cast<GameObject*>(nullptr), false);
    platform::engine::Destroy(object);
}

// Visibility and input change together, so a hidden group takes no taps. The object itself stays
// active, which lets its content be built while it cannot be seen.
void ShowGroup(const platform::engine::Ref<ui::CanvasGroup>& group, bool show) {
    ui::CanvasGroup* g = group.get();
    if (!g) return;
    g->alpha = show ? 1.0f : 0.0f;
    g->blocksRaycasts = show;
    g->interactable = show;
}
}  // namespace

void DungeonInfoPopUpController::SetText(const Ref<ui::Label>& label, const std::string& text) {
    if (ui::Label* l = label.get()) l->SetText(text);
}

void DungeonInfoPopUpController::Awake() {
    instance = this;
    // OnDestroy makes the matching call without an argument.
    AppManager::SetOrder(gameObject());
}

// Limits the stored choice to the pages of the layout, or to kDeckCount when the layout lists
// none. With five pages, a stored 7 becomes 4 and a stored -1 becomes 0.
int32_t DungeonInfoPopUpController::ClampSelectedDeck() const {
    const int32_t pages = decks.empty() ? PlayerData::kDeckCount : static_cast<int32_t>(decks.size());
    return std::clamp(PlayerData::SelectedDeck(), 0, pages - 1);
}

void DungeonInfoPopUpController::Start() {
    // Both groups stay hidden until Setup has built the tiles and placed the carousel.
    ShowGroup(canvasGroupBG, false);
    ShowGroup(canvasGroupSA, false);
    using L = LocalizationManager;
    SetText(fightBTNText, L::Localize("Main.Text.FightBTN"));
    SetText(enemyDeckPowerText, L::Localize("PopUps.DungeonInfo.DeckPower"));
    SetText(playerDeckPowerText, L::Localize("PopUps.DungeonInfo.DeckPower"));
    SetText(enemyNameText, L::Localize("PopUps.DungeonInfo.EnemyName"));
    SetText(lootText, L::Localize("PopUps.DungeonInfo.LootText"));
    SetText(editText, L::Localize("PopUps.DungeonInfo.EditText"));
    SetText(editSpellText, L::Localize("PopUps.DungeonInfo.EditText"));
    SetText(spellText, L::Localize("PopUps.DungeonInfo.SpellName"));

    // A damaged or stale stored choice must not pick a page that is not there.
    PlayerData::SetSelectedDeck(ClampSelectedDeck());

    const int32_t episode = PlayerData::CurrentEpisode();
    const int32_t level = PlayerData::CurrentLevel();
    dungeonData = GameSetting::DungeonData(episode, level);
    // Levels count from 0 but are shown from 1. The sum is done in 64 bits, so even the largest
    // level cannot overflow.
    const std::string args[] = {L::Localize("PopUps.DungeonInfo.StageName"), std::to_string(int64_t{level} + 1)};
    SetText(stageNameText, L::Format("{0} {1}", args));

    levelStaminaCost = 0;
    const int32_t num = PlayerData::EpisodeAndLevelToNum(episode, level);
    // Without a loot table, or with a level number outside it, the cost stays 0. The sign is
    // checked before the cast, which would turn a negative number into a huge index.
    if (const DungeonInfo* loot = GameSetting::DungeonsLootInfo(); loot && num >= 0 && static_cast<size_t>(num) < loot->Loot().size())
        levelStaminaCost = loot->Loot()[static_cast<size_t>(num)].StaminaCost;
    SetText(staminaCostText, std::to_string(levelStaminaCost));
    // Comes last because Setup reads dungeonData, which is filled above.
    StartCoroutine(Setup());
}

platform::engine::Routine DungeonInfoPopUpController::Setup() {
    TopBarController::ShowItem({TopBarController::TopBarItem::StaminaBar});
    LoadEnemyDeck();
    LoadPlayerDecks();
    UpdatePlayerSpell();
    Ref<DungeonInfoPopUpController> self(this);
    // Each timer update refreshes the item row. The token is kept so that OnDestroy can
    // unsubscribe, and the reference check covers a call that arrives when the popup is already
    // gone.
    tickToken_ = TimersController::TimerUpdateChanged().Add([self] {
        if (self) self->UpdatePlayerSpell();
    });
    // What follows runs at the end of the frame with both groups still hidden, so the player does
    // not see the row and pages being filled.
    co_await platform::engine::WaitForEndOfFrame();
    // The pages are shown only now, so the carousel jumps to the selected deck rather than sliding.
    if (ui::HorizontalPageScroll* pages = scrollSnap.get()) pages->GoToPage(PlayerData::SelectedDeck());
    UpdateDeckPowerAndInfo();
    if (GameObject* blocker = antiTapPanel.get()) blocker->SetActive(false);
    ShowGroup(canvasGroupBG, true);
    ShowGroup(canvasGroupSA, true);
}

void DungeonInfoPopUpController::OnDestroy() {
    // Zero means that Setup never subscribed, for example when the popup is destroyed before it
    // starts.
    if (tickToken_) {
        TimersController::TimerUpdateChanged().Remove(tickToken_);
        tickToken_ = 0;
    }
    AppManager::SetOrder();
    // A newer popup may have taken the static in its own Awake; only the current holder clears it.
    if (instance.get() == this) instance.reset();
}

GameObject* DungeonInfoPopUpController::MakeTile(const Template* source, GameObject* parent, const DeckCard* card,
                                                 Vec2 size) {
    // A missing template or parent means no tile rather than an error. LoadPlayerDecks relies on
    // this when a page has no hero container.
    if (!source || !parent) return nullptr;
    GameObject* tile = platform::engine::Instantiate(*source, parent);
    if (auto* ui = tile->GetComponent<DungeonCardUI>()) ui->Setup(card, size);
    return tile;
}

void DungeonInfoPopUpController::LoadEnemyDeck() {
    // The row may be absent; the cards are still sorted and their power summed, only without
    // tiles.
    GameObject* row = enemyContent.get() ? enemyContent->gameObject() : nullptr;
    if (row)
        for (int i = row->childCount() - 1; i >= 0; --i) Remove(row->GetChild(i));
    struct Entry {
        DeckCard card;
        int32_t power;
        int32_t type;
    };
    std::vector<Entry> cards;
    if (dungeonData)
        for (DeckCard card : dungeonData->DungeonCards()) {
            // Power and type are read before the card is moved into the entry, as a moved-from
            // card can no longer be relied on.
            const int32_t power = card.GetCardDeckPower();
            const auto type = static_cast<int32_t>(card.GetUnitType());
            cards.push_back({std::move(card), power, type});
        }
    // Boss, then hero, then unit; stronger first within a kind; list order within equal power.
    std::stable_sort(cards.begin(), cards.end(), [](const Entry& a, const Entry& b) { return a.power > b.power; });
    // Being stable, this sort keeps the power order made above within each type. Unit 50, unit 80
    // and hero 60 become 80, 60, 50 after the first pass, then hero 60, unit 80, unit 50. It
    // relies on the numeric order of the CardTypes values.
    std::stable_sort(cards.begin(), cards.end(), [](const Entry& a, const Entry& b) { return a.type > b.type; });
    int64_t power = 0;
    int32_t tiles = 0;
    for (const Entry& entry : cards) {
        // Each copy gets its own tile and adds its power again: a card with power 40 and a count
        // of 3 gives three tiles and 120.
        for (int32_t copy = 0; copy < entry.card.Count(); ++copy) {
            MakeTile(cardPrefab, row, &entry.card, {kEnemyTileWidth, kEnemyTileHeight});
            power += entry.power;
            ++tiles;
        }
    }
    // Scrolling is turned on only when the row overflows. The pivot then moves to the left edge,
    // so the content grows to the right from the first tile.
    if (tiles > kEnemyRowFits) {
        if (ui::ScrollRect* scroll = enemyScrollRect.get()) {
            scroll->SetEnabled(true);
            scroll->horizontal = true;
        }
        if (ui::RectTransform* r = enemyContent.get()) r->SetPivot({0.0f, 0.5f});
    }
    SetText(enemyDeckPowerCount, std::to_string(SaturateToInt(power)));
}

void DungeonInfoPopUpController::LoadPlayerDecks() {
    // One entry per page, all zero first, so a page skipped below shows power 0 and the indexes
    // still match `decks`.
    deckPower.assign(decks.size(), 0);
    for (size_t i = 0; i < decks.size(); ++i) {
        GameObject* page = decks[i].get();
        // A page must hold the unit container as child 0 and the hero slot as child 1; other pages
        // are left alone.
        if (!page || page->childCount() < 2) continue;
        GameObject* units = page->GetChild(0);
        GameObject* heroSlot = page->GetChild(1);
        // Hero tiles go into the slot's first child, not into the slot itself.
        GameObject* hero = heroSlot->childCount() > 0 ? heroSlot->GetChild(0) : nullptr;
        // Counts down because Remove detaches the child at once, which would shift the indexes of
        // those after it.
        for (int c = units->childCount() - 1; c >= 0; --c) Remove(units->GetChild(c));
        if (hero)
            for (int c = hero->childCount() - 1; c >= kHeroContainerFixedChildren; --c) Remove(hero->GetChild(c));

        // A deck the profile does not hold (fewer than five stored) reads as empty.
        const auto deck = static_cast<int32_t>(i);
        // Summed in 64 bits over units and hero, then narrowed once when it is stored in
        // deckPower.
        int64_t power = 0;
        for (const CardRef& card : PlayerData::GetDeckCardsData(deck)) {
            MakeTile(cardPrefab, units, card.get(), {kUnitTileWidth, kUnitTileHeight});
            power += card->GetCardDeckPower();
        }
        while (units->childCount() < kDeckUnitTiles) MakeTile(emptyPrefab, units, nullptr, {kUnitTileWidth, kUnitTileHeight});
        // The hero is kept apart from the unit cards but counts towards the deck's power. Without
        // one, an empty tile fills the place.
        if (CardRef heroCard = PlayerData::GetDeckHeroData(deck)) {
            MakeTile(cardPrefab, hero, heroCard.get(), {kHeroTileWidth, kHeroTileHeight});
            power += heroCard->GetCardDeckPower();
        } else {
            MakeTile(emptyPrefab, hero, nullptr, {kHeroTileWidth, kHeroTileHeight});
        }
        deckPower[i] = SaturateToInt(power);
    }
    UpdateDeckPowerAndInfo();
}

void DungeonInfoPopUpController::UpdateDeckPowerAndInfo() {
    // Clamped again because the stored selection can change after Start. Deck index 0 is shown as
    // number 1, and a deck without a cached power shows 0.
    const int32_t selected = ClampSelectedDeck();
    const int32_t power =
        static_cast<size_t>(selected) < deckPower.size() ? deckPower[static_cast<size_t>(selected)] : 0;
    SetText(playerDeckPowerCount, std::to_string(power));
    SetText(playerNameText,
            LocalizationManager::Localize("PopUps.DungeonInfo.PlayerName") + " " + std::to_string(int64_t{selected} + 1));
}

void DungeonInfoPopUpController::OnSelectionPageChanged() {
    if (ui::HorizontalPageScroll* pages = scrollSnap.get()) OnPageSwitched(pages->CurrentPage());
}

void DungeonInfoPopUpController::OnPageSwitched(int32_t page) {
    // Stored first, because UpdateDeckPowerAndInfo reads the selection back from PlayerData.
    PlayerData::SetSelectedDeck(page);
    UpdateDeckPowerAndInfo();
}

// ------------------------------------------------------------------ battle item row

void DungeonInfoPopUpController::FillItemCell(GameObject* cell, ItemData* item) {
    // Empty slots pass a null item, which leaves their cell as the template made it.
    if (!cell || !item) return;
    // The inventory's item cell: picture, owned count, and a tap that comes back to OnSpellClick.
    if (auto* ui = cell->GetComponent<BattleItemUIController>()) ui->SetItem(item, BattleItemUIController::ItemType::Spell, true);
}

GameObject* DungeonInfoPopUpController::MakeItemCell(const Template* source, const std::string& name, ItemData* item,
                                                     int32_t slot) {
    GameObject* row = spellsContent.get() ? spellsContent->gameObject() : nullptr;
    if (!source || !row) return nullptr;
    GameObject* cell = platform::engine::Instantiate(*source, row);
    // The name doubles as the record of what the cell shows; UpdatePlayerSpell compares it to
    // decide whether the cell can stay.
    cell->name = name;
    // A cell made later must stand at its slot's position in the row, not after the others.
    cell->SetSiblingIndex(slot);
    FillItemCell(cell, item);
    return cell;
}

// Brings the item row in line with the stored slots, both at set-up and on each timer update. A
// cell is rebuilt only when its slot's item has changed; otherwise it is refilled in place, so
// repeated calls do not pile up cells.
void DungeonInfoPopUpController::UpdatePlayerSpell() {
    const auto& slots = PlayerData::BattleItemsDeck();
    for (size_t k = 0; k < slots.size(); ++k) {
        const auto slot = static_cast<int32_t>(k);
        GameObject* existing = k < itemsDeck.size() ? itemsDeck[k].get() : nullptr;
        // A stored name that GameSetting does not know is treated like an empty slot.
        ItemData* item = slots[k].empty() ? nullptr : GameSetting::ItemData(slots[k]);
        const std::string name = item ? slots[k] : kEmptyCellName;
        if (existing && existing->name == name) {
            FillItemCell(existing, item);  // keeps the owned count current
            continue;
        }
        // The new cell is inserted before the old one is removed. For slot 2 it pushes the old
        // cell to position 3, and the removal then closes the gap. If no cell could be made, the
        // slot keeps a null entry and the next update tries again.
        GameObject* cell = MakeItemCell(item ? spellPrefab : emptySpellPrefab, name, item, slot);
        if (k < itemsDeck.size()) {
            Remove(existing);
            itemsDeck[k] = cell;
        } else {
            // On the first pass itemsDeck may be shorter than the slots, so it grows here in slot
            // order.
            itemsDeck.emplace_back(cell);
        }
    }
}

void DungeonInfoPopUpController::OnSpellClick(ItemData* itemData) {
    GameObject* popUp = MenuLinks::Open(AssetsManager::ItemInfoPopUp());
    // The item is set only if the popup opened and carries the expected controller.
    if (auto* info = popUp ? popUp->GetComponent<ItemInfoPopUpController>() : nullptr) info->Set(itemData);
}

// ------------------------------------------------------------------ buttons

void DungeonInfoPopUpController::OnLootButtonCLicked() {
    // The loot controller is reached through its static instance, so the popup has to be open
    // before the level number is passed on.
    if (!MenuLinks::Open(AssetsManager::LootPopUp())) return;
    if (LootPopUpController* loot = LootPopUpController::instance.get())
        loot->SetLoot(PlayerData::EpisodeAndLevelToNum(PlayerData::CurrentEpisode(), PlayerData::CurrentLevel()));
}

void DungeonInfoPopUpController::OnItemsButtonClicked() {
    if (MenuLinks::Open(AssetsManager::InventoryPopUp()))
        InventoryPopUpController::SetActivePanel(InventoryPopUpController::ActivePanel::Items);
}

void DungeonInfoPopUpController::OnDeckEditButtonCLicked() {
    AppManager::SetAutoOpenCurrentLevel(true);
    AnalyticsManager::LogUITap("Deck");
    AppManager::LoadScene(AppManager::kDeckEditorScene);
}

void DungeonInfoPopUpController::OnBackButtonClicked() {
    // The object is destroyed only at the end of the frame; until then the blocker keeps further
    // taps away.
    if (GameObject* blocker = antiTapPanel.get()) blocker->SetActive(true);
    platform::engine::Destroy(gameObject());
}

void DungeonInfoPopUpController::OnPlayButtonClicked() {
    // The battle is already on its way (a second tap during the fade).
    if (battleRequested_) return;
    using W = WarningPopUpController;
    // Checks run from strict to mild: a missing hero ends the attempt, full slots only ask for
    // confirmation, and stamina is checked last in ProceedToGame.
    if (!PlayerData::GetDeckHeroData(PlayerData::SelectedDeck())) {
        if (!MenuLinks::Open(AssetsManager::WarningPopUp())) return;
        W::SetText("PopUps.Warning.Hero.Title", "PopUps.Warning.Hero.Body", true);
        W::SetButton(W::ButtonColor::Blue, "Main.Text.OkBTN", true, nullptr);
        return;
    }
    // One full kind, cards or heroes, is enough for the warning.
    if (PlayerData::GetFreeCardSlots() <= 0 || PlayerData::GetFreeHeroSlots() <= 0) {
        if (!MenuLinks::Open(AssetsManager::WarningPopUp())) return;
        Ref<DungeonInfoPopUpController> self(this);
        W::SetCloseEverywhere(true);
        W::SetText("PopUps.Warning.NoSlots.Title", "PopUps.Warning.NoSlots.Body", true);
        W::SetButton(W::ButtonColor::Green, "PopUps.Warning.NoSlots.Expand", true, [self] {
            if (self) self->OnDeckEditButtonCLicked();
        });
        // Continuing from the warning uses the same route as a direct start, so the stamina is
        // still charged there.
        W::SetButton(W::ButtonColor::Blue, "PopUps.Warning.NoSlots.Battle", true, [self] {
            if (self) self->ProceedToGame();
        });
        return;
    }
    ProceedToGame();
}

void DungeonInfoPopUpController::ProceedToGame() {
    // Repeated here because the warning's battle button calls this method without passing through
    // OnPlayButtonClicked.
    if (battleRequested_) return;
    // The stamina and the save on the way to the battle (the regeneration timer the spend
    // started, the level being played) reach the disk in one flush.
    platform::prefs::Preferences::Transaction starting;
    // The flag is set only after the spend succeeds. A failed one leaves it false, so the player
    // can refill and press play again.
    if (PlayerData::SpendResource(RT::Stamina, levelStaminaCost)) {
        battleRequested_ = true;
        if (GameObject* blocker = antiTapPanel.get()) blocker->SetActive(true);
        AppManager::LoadScene(AppManager::BattleSceneForMode(AppManager::mode));
        return;
    }
    const PricesInfo* prices = GlobalSetting::PricesInfo();
    const PriceInfo* price = prices ? prices->FindPrice(kStaminaPrice) : nullptr;
    // Empty if the price table is missing, the entry is missing or its text is not a number; the
    // check below handles all three alike.
    const std::optional<int32_t> gems = price ? ParseInt32(price->Price()) : std::nullopt;
    // Without a readable price the refill cannot be sold (it would otherwise be free).
    if (!gems || *gems < 0) {
        platform::system::LogError("DungeonInfoPopUpController: the price \"Restore_Stamina\" is missing or not a number");
        return;
    }
    if (!MenuLinks::Open(AssetsManager::ConfirmPurchasePopUp())) return;
    using C = ConfirmPurchasePopUpController;
    using L = LocalizationManager;
    // Kept in a member because Purchase runs later, from the popup's button.
    saleValue = *gems;
    // Previews the refill: with 3 stamina and a maximum of 20 it shows 3, an arrow and a green 20.
    C::SetAddText(std::to_string(PlayerData::GetStamina()) + " <sprite name=Arrow> <color=#00C800>" +
                  std::to_string(PlayerData::GetResourceMaxValue(RT::Stamina)) + "</color>");
    // The price entry's Other text completes the keys: a value of "X" looks up
    // "PopUps.ConfirmPurchase.X" for the title and the same key with "_Info" for the body.
    C::SetText(L::Localize("PopUps.ConfirmPurchase." + price->Other()),
               L::Localize("PopUps.ConfirmPurchase." + price->Other() + "_Info"), false);
    Ref<DungeonInfoPopUpController> self(this);
    // The button shows the price text as stored, while the charge uses the parsed number in
    // saleValue.
    C::SetButton(C::ButtonColor::Green, C::Currency::Gem, price->Price(), [self] {
        if (self) self->Purchase();
    });
    C::SetImage(MenuLinks::ResourceIcon(kStaminaPrice), 400.0f);
}

void DungeonInfoPopUpController::Purchase() {
    // The gems and the refilled stamina reach the disk in one flush.
    platform::prefs::Preferences::Transaction buying;
    // Stamina is refilled only after the spend has succeeded; otherwise the player is pointed to
    // the shop.
    if (PlayerData::SpendResource(resource, saleValue)) OnCompletePurchase();
    else OnErrorPurchase();
}

// Does not start the battle: the player presses play again, and the stamina cost is then charged
// from the refilled amount.
void DungeonInfoPopUpController::OnCompletePurchase() { PlayerData::RefillStamina(); }

void DungeonInfoPopUpController::OnErrorPurchase() {
    if (!MenuLinks::Open(AssetsManager::WarningPopUp())) return;
    using W = WarningPopUpController;
    using L = LocalizationManager;
    // The resource's enum name completes the key, and the localized result is inserted into both
    // the title and the body below.
    const std::string gem[] = {L::Localize("PopUps.ConfirmPurchase.Resource" + EnumToString(resource))};
    W::SetCloseEverywhere(true);
    W::SetText(L::Format(L::Localize("PopUps.ConfirmPurchase.ErrorLabel"), gem),
               L::Format(L::Localize("PopUps.ConfirmPurchase.ErrorInfo"), gem), false);
    Ref<DungeonInfoPopUpController> self(this);
    W::SetButton(W::ButtonColor::Blue, "Main.Text.GoBTN", true, [self] {
        if (self) self->OpenShop();
    });
}

void DungeonInfoPopUpController::OpenShop() {
    // The tab is chosen only if the shop really opened.
    if (GameObject* shop = MenuLinks::Open(AssetsManager::ShopPopUp())) MenuLinks::ShopResourcesTab(shop);
}

void DungeonInfoPopUpController::DeclareFields(ui::Fields<DungeonInfoPopUpController>& f) {
    using D = DungeonInfoPopUpController;
    // These strings are the names that layouts bind to, so renaming a member leaves them valid,
    // but changing a string, including its unusual capitals, breaks layouts that use it.
    f.Add("antiTapPanel", &D::antiTapPanel)
        .Add("canvasGroupBG", &D::canvasGroupBG)
        .Add("canvasGroupSA", &D::canvasGroupSA)
        .Add("enemyContent", &D::enemyContent)
        .Add("spellsContent", &D::spellsContent)
        .Add("cardPrefab", &D::cardPrefab)
        .Add("emptyPrefab", &D::emptyPrefab)
        .Add("spellPrefab", &D::spellPrefab)
        .Add("emptySpellPrefab", &D::emptySpellPrefab)
        .Add("enemyScrollRect", &D::enemyScrollRect)
        .Add("fightBTNText", &D::fightBTNText)
        .Add("stageNameText", &D::stageNameText)
        .Add("enemyDeckPowerText", &D::enemyDeckPowerText)
        .Add("enemyDeckPowerCount", &D::enemyDeckPowerCount)
        .Add("enemyNameText", &D::enemyNameText)
        .Add("lootText", &D::lootText)
        .Add("editText", &D::editText)
        .Add("playerDeckPowerText", &D::playerDeckPowerText)
        .Add("playerDeckPowerCount", &D::playerDeckPowerCount)
        .Add("playerNameText", &D::playerNameText)
        .Add("spellText", &D::spellText)
        .Add("editSpellText", &D::editSpellText)
        .Add("staminaCostText", &D::staminaCostText)
        .Add("scrollSnap", &D::scrollSnap)
        .Add("decks", &D::decks)
        .Method("OnPlayButtonClicked", &D::OnPlayButtonClicked)
        .Method("OnLootButtonCLicked", &D::OnLootButtonCLicked)
        .Method("OnItemsButtonClicked", &D::OnItemsButtonClicked)
        .Method("OnDeckEditButtonCLicked", &D::OnDeckEditButtonCLicked)
        .Method("OnBackButtonClicked", &D::OnBackButtonClicked)
        .Method("OnSelectionPageChanged", &D::OnSelectionPageChanged);
}

}  // namespace runemarch
