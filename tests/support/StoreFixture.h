#pragma once
// Store purchases on the headless harness: the menu fixture plus the local store on a purchases
// file of the test's own, the purchases service on the shell's object, the internet probe
// answered by the scripted HTTP client (online unless told otherwise), the shop's price entries
// and configuration as the game authors them, two battle items, and a kill-and-restart that
// keeps only what was flushed.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/IAPManager.h"
#include "app/LocalizationManager.h"
#include "data/EconomyConfig.h"
#include "data/ItemData.h"
#include "platform/prefs/MemoryPreferences.h"
#include "platform/store/LocalStore.h"
#include "tests/support/MenuFixture.h"

namespace runemarch::test {

class StoreFixture : public MenuFixture {
protected:
    using PC = PriceInfo::PurchasedCurrency;
    using PP = PriceInfo::PurchasedProduct;
    static constexpr const char* kProbe = "https://probe.test/";

    StoreFixture() {
        dir = std::filesystem::temp_directory_path() /
              ("runemarch_shop_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        MakeServices();
        LocalizationManager::Read(std::string(RUNEMARCH_SOURCE_DIR) + "/assets/localization");
        BuildShopWorld();
        SetOnline(true);
        AppManager::SetProfileLoaded(true);
        SetResource(RT::Experience, 10);  // resources are written once the player has played
    }
    ~StoreFixture() override {
        uiPtr.reset();
        gamePtr.reset();
        platform::store::StoreService::SetCurrent(nullptr);
        store.reset();
        LocalizationManager::Reset();
        std::filesystem::remove_all(dir);
    }

    void BuildShopWorld() {
        global.cardsSlotsBuyAmount = 5;
        global.whiteColor = platform::engine::Color::White();
        global.redColor = {1, 0, 0, 1};
        GlobalSetting::Set(&global);
        auto add = [&](const char* id, PC c, const char* price, PP p, const char* amount, const char* other = "") {
            prices.prices.emplace_back(id, c, price, p, amount, other);
        };
        const char* packs[][3] = {{"Gems_Pile", "10_gems", "10"},     {"Gems_Sack", "35_gems", "35"},
                                  {"Gems_Bag", "120_gems", "120"},    {"Gems_Box", "250_gems", "250"},
                                  {"Gems_Chest", "700_gems", "700"},  {"Gems_Wagon", "1500_gems", "1500"}};
        for (auto& p : packs) add(p[0], PC::Money, p[1], PP::Gem, p[2]);
        add("Coins_Pouch", PC::Gem, "10", PP::Coin, "500");
        add("Coins_Purse", PC::Gem, "45", PP::Coin, "2500");
        add("Restore_Stamina", PC::Gem, "20", PP::Resource, "1", "Stamina");
        add("Increase_Cards_Gap", PC::Gem, "50", PP::Resource, "5", "Cards_Gap");
        add("Add_Deck", PC::Gem, "100", PP::Resource, "1", "Add_Deck");
        GlobalSetting::SetPricesInfo(&prices);
        using P = ShopResourcesPanel;
        shop.panels = {P::Gem, P::Coin, P::Resource};
        shop.panelsColor = {{0.25f, 0.78f, 0.91f, 1}, {0.95f, 0.76f, 0.19f, 1}, {0.55f, 0.85f, 0.4f, 1}};
        for (auto& p : packs) shop.gemPanels.push_back({p[0], ShopRibbonType::Disabled});
        shop.gemPanels[2].ribbonType = ShopRibbonType::TypeMostPopular;
        shop.gemPanels[5].ribbonType = ShopRibbonType::TypeBestValue;
        shop.coinPanels = {{"Coins_Pouch", ShopRibbonType::Disabled}, {"Coins_Purse", ShopRibbonType::TypeBestValue}};
        shop.resourcesPanels = {{"Restore_Stamina", ShopRibbonType::Disabled},
                                {"Increase_Cards_Gap", ShopRibbonType::Disabled},
                                {"Add_Deck", ShopRibbonType::Disabled}};
        GlobalSetting::SetShopConfig(&shop);
        for (const char* name : {"Fire_Flask", "Frost_Shard"}) {
            auto item = std::make_unique<ItemAttack>();
            item->itemName = name;
            item->itemImage = std::string("Item_") + name;
            item->gemCost = 15;
            items.push_back(item.get());
            itemStore.push_back(std::move(item));
        }
        GameSetting::SetItemsData(&items);
    }

    // The store on this test's purchases file; every pack priced in euros.
    platform::store::LocalStore& MakeStore() {
        platform::store::StoreService::SetCurrent(nullptr);
        store = std::make_unique<platform::store::LocalStore>(platform::store::LocalStoreOptions{
            dir / "store_purchases.json", "GooglePlay", "EUR",
            {{"pile_of_gems", "\u20AC 0,99", "Pile"}, {"sack_of_gems", "\u20AC 2,99", "Sack"},
             {"bag_of_gems", "\u20AC 8,99", "Bag"}, {"box_of_gems", "\u20AC 17,99", "Box"},
             {"chest_of_gems", "\u20AC 44,99", "Chest"}, {"wagon_of_gems", "\u20AC 89,99", "Wagon"}},
            2});
        platform::store::StoreService::SetCurrent(store.get());
        return *store;
    }
    // The purchases service on the shell's object, its store initialised.
    IAPManager* StartIap() {
        auto* iap = AppManager::Instance()->gameObject()->AddComponent<IAPManager>();
        iap->internetProbeAddress = kProbe;
        game.Step(4);
        return iap;
    }
    void SetOnline(bool online) {
        game.http().SetHandler([online](const std::string&, const platform::net::HttpRequestOptions&) {
            return online ? platform::net::FakeHttpClient::Respond(200, "ok")
                          : platform::net::FakeHttpClient::Fail(platform::net::HttpError::ConnectionFailed);
        });
    }

    // The game is killed and started again: what was not flushed is lost, the store is read
    // back from its file, and the profile's resources from the preferences.
    IAPManager* KillAndRestart() {
        if (IAPManager* iap = IAPManager::instance.get()) engine().Destroy(static_cast<platform::engine::Component*>(iap));
        game.Step(1);
        auto& old = dynamic_cast<platform::prefs::MemoryPreferences&>(platform::prefs::Preferences::Current());
        const platform::prefs::PrefMap durable = old.Flushed();
        auto fresh = std::make_unique<platform::prefs::MemoryPreferences>();
        for (const auto& [key, value] : durable) {
            if (const auto* i = std::get_if<int32_t>(&value)) fresh->SetInt(key, *i);
            else fresh->SetString(key, std::get<std::string>(value));
        }
        fresh->Flush();
        platform::prefs::Preferences::SetCurrent(std::move(fresh));
        PlayerData::playerResources().fill(0);
        PlayerData::LoadResources();
        MakeStore();
        return StartIap();
    }

    std::string ErrorText() const {
        AppManager* shell = AppManager::Instance();
        return shell && shell->errorPanelText ? shell->errorPanelText->GetText() : "";
    }
    bool ErrorShown() const {
        AppManager* shell = AppManager::Instance();
        return shell && shell->errorPanel && shell->errorPanel->blocksRaycasts;
    }
    // The wait panel is up: its clock turns from its opening until its closing begins.
    bool WaitShown() const {
        AppManager* shell = AppManager::Instance();
        return shell && shell->moveClockRectBig.IsActive();
    }
    void CloseError() {
        if (AppManager* shell = AppManager::Instance()) shell->CloseErrorPanel();
        game.AdvanceSeconds(0.5);
    }

    std::filesystem::path dir;
    std::unique_ptr<platform::store::LocalStore> store;
    PricesInfo prices;
    ShopConfig shop;
    std::vector<std::unique_ptr<ItemData>> itemStore;
    std::vector<ItemData*> items;
};

}  // namespace runemarch::test
