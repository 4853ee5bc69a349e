#pragma once
// The battle rule objects of FlowFixture plus the item bar and the spell caster, on the real item
// template and projectile templates of the layout folder. Item definitions are made by the test
// (attack and defence helpers) and equipped into the profile's battle item slots; the player
// hero stands in the player's back row so the end check after a spell has someone to ask about.
#include <memory>
#include <string>
#include <vector>

#include "battle/ItemAbilityController.h"
#include "battle/ItemBase.h"
#include "battle/ItemController.h"
#include "battle/ItemTapController.h"
#include "data/AssetsManager.h"
#include "data/ItemData.h"
#include "data/PlayerData.h"
#include "platform/prefs/Preferences.h"
#include "platform/ui/LayoutFile.h"
#include "tests/battle/FlowFixture.h"

namespace runemarch::test {

class SpellFixture : public FlowFixture {
protected:
    using TT = GameSetting::TargetTypes;

    SpellFixture() : library(std::string(RUNEMARCH_SOURCE_DIR) + "/assets/layouts") {
        platform::ui::AssetLinks::templates = &library;
        GameSetting::SetItemsData(&itemList);
        // Items are stored only for a profile that has played.
        PlayerData::playerResources()[static_cast<size_t>(GameSetting::ResourceType::Experience)] = 1;
        for (int i = 0; i < PlayerData::kBattleItemSlots; ++i) PlayerData::BattleItemsDeck()[static_cast<size_t>(i)].clear();
        assets->itemDefaultPrefab = library.FindTemplate("ItemDefault");
        for (const char* a : {"Default_Ball", "Poison_Ball", "Frost_Ball", "Fire_Ball", "Lightning_Ball", "Blood_Ball"})
            assets->arrows.push_back(library.FindTemplate(a));
        antiTap = engine().CreateObject("AntiTapPanel", scene);
        antiTap->SetActive(false);
        assets->antiTapPanel = antiTap;
        GameObject* barObject = engine().CreateObject("ItemController", scene);
        bar = barObject->AddComponent<ItemController>();
        bar->itemsRect = engine().CreateObject("Items", scene);
        for (int i = 0; i < ItemController::kSlots; ++i) {
            GameObject* slot = engine().CreateObject("Slot" + std::to_string(i), bar->itemsRect.get());
            slot->transform().SetPosition({-2.25f + 1.5f * float(i), -8.5f, 0});
            bar->itemsPos.push_back(slot);
        }
        spell = scene->AddComponent<ItemAbilityController>();
        // The opening deal is over: both sides count as dealt, as in a battle under way.
        game->SetHandedOutEnemiesCards(true);
        game->SetHandedOutFriendsCards(true);
        game->SetSetEnemiesCards(true);
        game->SetSetFriendsCards(true);
        hero = AddCard(GT::Friend, "Hero", 30, 7, AT::Melee, AP::Default, CT::Hero);
        // The bar's own build one frame after the start (with nothing equipped yet); the tests
        // build it again once they have equipped their items.
        game_().Step();
    }
    ~SpellFixture() override {
        GameSetting::SetItemsData(nullptr);
        platform::ui::AssetLinks::templates = nullptr;
    }

    ItemAttack* Attack(const std::string& name, int32_t damage, AP pattern = AP::Default, int32_t effectPower = 0,
                       DT element = DT::Fire, int32_t moves = 0, int32_t capacity = 3, int32_t randomCount = 0) {
        auto item = std::make_unique<ItemAttack>();
        item->itemName = name;
        item->itemImage = "Item_" + name;
        item->damage = damage;
        item->attackPattern = pattern;
        item->effectPower = effectPower;
        item->damageType = element;
        item->effectMoves = moves;
        item->maxBattleCapacity = capacity;
        item->attackTargetCount = randomCount;
        ItemAttack* raw = item.get();
        itemList.push_back(raw);
        owned.push_back(std::move(item));
        return raw;
    }
    ItemDefence* Defence(const std::string& name, int32_t capacity = 3) {
        auto item = std::make_unique<ItemDefence>();
        item->itemName = name;
        item->itemImage = "Item_" + name;
        item->maxBattleCapacity = capacity;
        ItemDefence* raw = item.get();
        itemList.push_back(raw);
        owned.push_back(std::move(item));
        return raw;
    }

    // The player owns `count` more of the item, equipped in `slot`.
    void Equip(int slot, const std::string& name, int32_t count) {
        if (count > 0) PlayerData::AddItems(name, count);
        PlayerData::EquipBattleItemsDeck(slot, name);
    }
    int32_t Owned(const std::string& name) {
        const PlayerItems* s = PlayerData::GetItem(name);
        return s ? s->Count() : 0;
    }
    ItemBase* View(int slot) { return bar->items[static_cast<size_t>(slot)].get(); }
    std::string CountText(int slot) { return View(slot)->textCount->text; }

    // A tap on an item view, as a finger gives it (press, then click).
    void TapItem(int slot) {
        ItemTapController* tap = View(slot)->tap.get();
        ASSERT_NE(tap, nullptr);
        platform::input::PointerEventData e;
        tap->OnPointerDown(e);
        tap->OnPointerUp(e);
        tap->OnPointerClick(e);
    }
    // Arms slot's item and casts it on the card, as the card tap does.
    void Cast(int slot, CardBase* target) {
        TapItem(slot);
        ASSERT_TRUE(ItemController::SpellActive());
        spell->SetCard(target);
    }
    // Steps until the spell has given input back (or the battle ended), at most 10 s of game time.
    bool SettleSpell() {
        const bool ended = game_().StepUntil([this] { return !spell->item || GameController::isContinue == 2; }, 600);
        if (!ended) ADD_FAILURE() << "the spell did not end; isContinue " << GameController::isContinue;
        if (!NoneBusy()) ADD_FAILURE() << "a card is still busy: " << field->GetCardsByCompleteMove(GT::All, true)[0]->CardName();
        return ended && NoneBusy();
    }
    bool Veiled(CardBase* card) { return !card->UI()->IsActive(); }
    void Kill(CardBase* card) { card->Cntrl()->dead = true; }
    // Moves a card from the enemy field into the enemy deck (it is dealt again by a refill).
    void ToEnemyDeck(CardBase* card) {
        field->CleanPosition(card, GT::Enemy);
        field->enemiesCardsOnCache.clear();
        field->EnemiesCardsInDeck().push_back(card);
    }

    platform::ui::LayoutLibrary library;
    std::vector<ItemData*> itemList;
    std::vector<std::unique_ptr<ItemData>> owned;
    GameObject* antiTap = nullptr;
    ItemController* bar = nullptr;
    ItemAbilityController* spell = nullptr;
    CardBase* hero = nullptr;
};

}  // namespace runemarch::test
