#pragma once
// The inventory's world: the menu fixture's services with the game's English texts and the real
// inventory and crafting templates, the game clock running on the fake device clock, three battle
// items (a Bomb crafted from herbs and a fire stone in 60 s, a Potion needing only coins, a Star
// locked below rank 5), skip price 5 gems a minute, and pictures that arrive at once.
#include <memory>
#include <string>
#include <vector>

#include "app/LocalizationManager.h"
#include "collection/BattleItemUIController.h"
#include "collection/CraftInfoPopUpController.h"
#include "collection/CraftQueueInfoPopUpController.h"
#include "collection/InventoryCraftController.h"
#include "collection/InventoryPopUpController.h"
#include "collection/InventorySpellController.h"
#include "collection/ItemInfoPopUpController.h"
#include "data/ItemData.h"
#include "data/SpriteStorage.h"
#include "data/TimersController.h"
#include "platform/assets/Texture.h"
#include "tests/support/MenuFixture.h"

namespace runemarch::test {

class InventoryFixture : public MenuFixture {
protected:
    static constexpr const char* kItemTexts =
        "Key,English\nName.Bomb,Bomb\nDesc.Bomb,{0} damage and a burn of {1} for {2} moves\n"
        "Name.Star,Star\nDesc.Star,{0} damage to {1} enemies\n";
    using Panel = InventoryPopUpController::ActivePanel;

    void SetUp() override {
        MakeServices();
        AddStandIn("ShopPopUp");
        LocalizationManager::Read(std::string(RUNEMARCH_SOURCE_DIR) + "/assets/localization");
        LocalizationManager::ReadTable("Item", std::string(kItemTexts) + "Name.Potion,Potion\nDesc.Potion,Heals {0}\n");
        global.skipCraftGems = 5;
        global.whiteColor = platform::engine::Color::White();
        global.greenColor = {0, 1, 0, 1};
        global.redColor = {1, 0, 0, 1};
        GlobalSetting::Set(&global);
        // Pictures load at once, as a 4 x 4 texture named after the key.
        SpriteStorage::SetTextureSource([this](auto, std::string id, auto done) {
            pictures.push_back(id);
            done(std::make_shared<platform::assets::Texture>(id, 4, 4, std::vector<uint8_t>(64, 255)));
        });
        auto* bomb = Item<ItemAttack>("Bomb", 50, 60, 1, {{RT::Herbs, 2}, {RT::FireStone, 1}});
        bomb->damage = 4;
        bomb->effectPower = 1;
        bomb->effectMoves = 2;
        Item<ItemDefence>("Potion", 30, 30, 1, {})->healValue = 25;
        Item<ItemAttack>("Star", 400, 420, 5, {{RT::StarDust, 2}})->damage = 8;
        GameSetting::SetItemsData(&items);
        SetResource(RT::Experience, 1);  // the profile saves
        StartClock();
    }
    void TearDown() override {
        SpriteStorage::SetTextureSource(nullptr);
        LocalizationManager::Reset();
    }

    template <class T>
    T* Item(const std::string& name, int32_t coins, float seconds, int32_t rank, std::vector<ItemCraftingMaterials> materials) {
        auto item = std::make_unique<T>();
        T* raw = item.get();
        raw->itemName = name;
        raw->itemImage = "Item_" + name;
        raw->coinsCost = coins;
        raw->productionTime = seconds;
        raw->rankUnlock = rank;
        raw->craftingMaterials = std::move(materials);
        items.push_back(raw);
        itemStore.push_back(std::move(item));
        return raw;
    }

    // The game clock as the shell starts it: stored queue loaded, time from the (failing) network.
    void StartClock() {
        clockObject = engine().CreateObject("GameClock");
        clockObject->AddComponent<TimersController>()->Set();
        game.Step(2);
    }
    TimersController* Clock() { return TimersController::Instance(); }
    // A restart of the game `away` seconds later: the clock and the profile are stored, both
    // forgotten, and read back by a new clock.
    void Restart(double away) {
        Clock()->Save();
        PlayerData::SaveAll();
        engine().Destroy(clockObject);
        game.Step(1);
        PlayerData::Reset();
        PlayerData::LoadResources();
        PlayerData::LoadItems();
        PlayerData::LoadBattleItemsDeck();
        game.clock().Advance(away);
        StartClock();
    }

    InventoryPopUpController* OpenInventory(Panel panel) {
        GameObject* popUp = Open("InventoryPopUp");
        if (!popUp) return nullptr;
        InventoryPopUpController::SetActivePanel(panel);
        game.AdvanceSeconds(1.0);  // the cells' pictures turn over
        return popUp->GetComponent<InventoryPopUpController>();
    }
    static InventorySpellController* ItemsTab() { return InventorySpellController::instance.get(); }
    static std::vector<std::string> ChildNames(GameObject* parent, bool activeOnly = false) {
        std::vector<std::string> out;
        for (int i = 0; parent && i < parent->childCount(); ++i)
            if (!activeOnly || parent->GetChild(i)->activeSelf()) out.push_back(parent->GetChild(i)->name);
        return out;
    }
    static std::vector<std::string> Slots() {
        const auto& s = PlayerData::BattleItemsDeck();
        return {s.begin(), s.end()};
    }
    // The grid cell of an item on the Items tab.
    static BattleItemUIController* GridCell(const std::string& name) {
        GameObject* cell = ItemsTab()->contentAll->gameObject()->FindChild(name);
        return cell ? cell->GetComponent<BattleItemUIController>() : nullptr;
    }

    GameObject* clockObject = nullptr;
    std::vector<std::string> pictures;
    std::vector<std::unique_ptr<ItemData>> itemStore;
    std::vector<ItemData*> items;
};

}  // namespace runemarch::test
