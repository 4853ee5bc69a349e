#pragma once
// The campaign screens on the headless harness: the menu fixture's world grown into a campaign -
// enemy decks (a boss closing every episode), loot rows, drop tables, map positions, a stamina
// refill price and two battle items - with the real map, level popup and loot preview templates.
// Screens built elsewhere (card information, inventory, shop, item information) are stand-ins.
#include <memory>
#include <string>
#include <vector>

#include "campaign/DungeonInfoPopUpController.h"
#include "campaign/LootPopUpController.h"
#include "campaign/MapController.h"
#include "campaign/MapEpisodeController.h"
#include "campaign/MapLevelButton.h"
#include "collection/CardDeckInfoPopUp.h"
#include "data/EconomyConfig.h"
#include "data/ItemData.h"
#include "tests/support/MenuFixture.h"

namespace runemarch::test {

class CampaignFixture : public MenuFixture {
protected:
    using State = MapLevelButton::EMapLevelState;

    CampaignFixture() {
        MakeServices();
        RegisterMarkerScenes();
        for (const char* s : {"InventoryPopUp", "ShopPopUp", "ItemInfoPopUp"}) AddStandIn(s);
        MenuLinks::getCardImage = [this](platform::ui::Image*, const std::string& id) { pictures.push_back(id); };
        LocalizationManager::Read(std::string(RUNEMARCH_SOURCE_DIR) + "/assets/localization");
        BuildCampaign();
    }
    ~CampaignFixture() override { LocalizationManager::Reset(); }

    CardData* Card(std::vector<CardData*>& list, const std::string& name, CT type, int32_t strength) {
        CardData* c = AddCard(list, name, type);
        c->strength = strength;
        return c;
    }

    // Every episode of the menu world has three levels; the last of each holds the Rat King.
    void BuildCampaign() {
        units[0]->strength = 10;  // Wolf
        units[1]->strength = 30;  // Archer
        units[2]->strength = 20;  // Knight
        heroes[0]->strength = 40;  // Arthur
        Card(heroes, "Morgan", CT::Hero, 25);
        Card(bosses, "RatKing", CT::Boss, 15);
        GameSetting::SetBossesData(&bosses);
        const auto R = GameSetting::RarityType::R1;
        const auto E = GameSetting::GroupTypes::Enemy;
        for (size_t e = 0; e < episodes.size(); ++e) {
            CampaignEpisode* ep = episodes[e];
            ep->background = "Backgrounds/Region" + std::to_string(e);
            ep->mapPosition = {0, 4800.0f - 1920.0f * static_cast<float>(e)};
            ep->buildTopToDown = e % 2 == 1;
            for (int l = 0; l < 3; ++l) ep->levelsPositions.push_back({100.0f * static_cast<float>(l), 300.0f * static_cast<float>(l)});
            for (int d = 0; d < 6; ++d) ep->dotsPositions.push_back({static_cast<float>(d), static_cast<float>(d)});
            for (int l = 0; l < 3; ++l) {
                auto dungeon = std::make_unique<DungeonData>();
                dungeon->dungeonCards = {DeckCard("Wolf", 2, 1, R, E, 0), DeckCard("Archer", 1, 1, R, E, 0)};
                if (l == 2) dungeon->dungeonCards.push_back(DeckCard("RatKing", 1, 1, R, E, 0));
                dungeons.push_back(dungeon.get());
                dungeonStore.push_back(std::move(dungeon));
                DungeonInfoItem row;
                row.StaminaCost = 5;
                loot.loot.push_back(row);
            }
        }
        GameSetting::SetDungeonsData(&dungeons);
        GameSetting::SetDungeonsLootInfo(&loot);
        GameSetting::SetHeroesLootInfo(&heroDrops);
        GameSetting::SetUnitsLootInfo(&unitDrops);
        prices.prices.emplace_back("Restore_Stamina", PriceInfo::PurchasedCurrency::Gem, "20",
                                   PriceInfo::PurchasedProduct::Resource, "1", "Stamina");
        GlobalSetting::SetPricesInfo(&prices);
        for (const char* name : {"Bomb", "Shield"}) {
            auto item = std::make_unique<ItemAttack>();
            item->itemName = name;
            item->itemImage = std::string("Item_") + name;
            items.push_back(item.get());
            itemStore.push_back(std::move(item));
        }
        GameSetting::SetItemsData(&items);
        PlayerData::levelsProgress()[0].status = 1;
    }

    // A deck of the given hero (empty: none) and units, owned by the player, at a stored position.
    void GiveDeck(int32_t deck, const std::string& hero, const std::vector<std::string>& unitNames) {
        auto& decks = PlayerData::PlayerDecks();
        if (static_cast<size_t>(deck) >= decks.size()) decks.resize(static_cast<size_t>(deck) + 1);
        std::string heroId;
        if (!hero.empty()) heroId = PlayerData::AddNewCard(hero, false, true)->GetPlayerDataId();
        std::vector<std::string> ids;
        for (const auto& u : unitNames) ids.push_back(PlayerData::AddNewCard(u, false, true)->GetPlayerDataId());
        PlayerData::SetDeck(heroId, ids, deck);
    }

    static std::vector<PlayerDeckData>& PlayerDecks() { return PlayerData::PlayerDecks(); }

    MapController* OpenMap() {
        GameObject* map = Open("MapPopUp");
        game.Step(1);
        return map ? map->GetComponent<MapController>() : nullptr;
    }

    // The popup for a level, built and shown (its first frame ends before it shows).
    DungeonInfoPopUpController* OpenLevel(int32_t episode, int32_t level) {
        PlayerData::SetCurrentEpisode(episode);
        PlayerData::SetCurrentLevel(level);
        GameObject* popUp = Open("DungeonInfoPopup");
        game.Step(2);
        return popUp ? popUp->GetComponent<DungeonInfoPopUpController>() : nullptr;
    }

    static std::vector<std::string> ChildNames(GameObject* parent, int from = 0) {
        std::vector<std::string> out;
        for (int i = from; parent && i < parent->childCount(); ++i) out.push_back(parent->GetChild(i)->name);
        return out;
    }

    std::vector<std::string> pictures;
    // The card the open card information popup shows ("" when none is open).
    static std::string ShownCard() {
        CardDeckInfoPopUp* popUp = CardDeckInfoPopUp::Instance();
        return popUp ? popUp->cardConfig.Name() : std::string();
    }
    std::vector<CardData*> bosses;
    std::vector<std::unique_ptr<DungeonData>> dungeonStore;
    std::vector<DungeonData*> dungeons;
    DungeonInfo loot;
    std::vector<DropInfo> heroDrops, unitDrops;
    PricesInfo prices;
    std::vector<std::unique_ptr<ItemData>> itemStore;
    std::vector<ItemData*> items;
};

}  // namespace runemarch::test
