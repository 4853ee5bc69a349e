// The registries: routing by name, duplicate rules, lookups, and behaviour before loading.
#include "tests/data/DataTestSupport.h"

#include <algorithm>

namespace runemarch::test {
namespace {

using GS = GameSetting;

// Adds hand-made assets to the shared data fixture. Tests name them, pass them to
// RouteConfigAssets in a chosen order and check which one each registry ends up pointing at.
class RegistryTest : public DataTest {
protected:
    // T must derive from ConfigAsset. The name is set because routing goes by it, and the
    // static_cast is valid because the object was created as a T just above.
    template <class T>
    T* Make(const std::string& name) {
        owned.push_back(std::make_unique<T>());
        owned.back()->name = name;
        return static_cast<T*>(owned.back().get());
    }
    // Registries point into these assets, so they are kept until the fixture is destroyed rather
    // than freed when a test body ends.
    std::vector<std::unique_ptr<ConfigAsset>> owned;
};

// Before loading, pointers are null, lists are empty and numbers are 0. The loot level is -1
// instead, since 0 is a valid row index.
TEST_F(RegistryTest, LookupsBeforeLoadingGiveNothing) {
    platform::system::LogCapture log;
    EXPECT_EQ(GS::FindCardData("Goblin"), nullptr);
    EXPECT_EQ(GS::HeroData("Goblin"), nullptr);
    EXPECT_EQ(GS::ItemData("Firebolt"), nullptr);
    // The list itself is null here, not an empty list, so callers must check it before walking it.
    EXPECT_EQ(GS::HeroesData(), nullptr);
    EXPECT_EQ(GS::DungeonsLootInfo(), nullptr);
    EXPECT_EQ(GS::LootLevel(), -1);
    EXPECT_TRUE(GS::HeroesDrop(1).empty());
    EXPECT_EQ(GlobalSetting::PricesInfo(), nullptr);
    EXPECT_TRUE(GlobalSetting::TopBarControllers().empty());
    EXPECT_EQ(GlobalSetting::MaxCardLevel(), 0);
    // Index lookups outside their lists answer nothing and say so.
    EXPECT_EQ(GS::DungeonData(0), nullptr);
    EXPECT_EQ(GS::GetEpisode(0), nullptr);
    // This form takes an episode and a level within it, so it already fails at the episode.
    EXPECT_EQ(GS::DungeonData(0, 0), nullptr);
    EXPECT_TRUE(log.Contains("no enemy deck 0"));
    EXPECT_TRUE(log.Contains("no episode 0"));
}

TEST_F(RegistryTest, FixtureLookupsAndLevelNumbering) {
    LoadFixture();
    // FindCardData searches across the card lists, whereas the typed lookups such as UnitData
    // answer from their own list only.
    ASSERT_NE(GS::FindCardData("Ghost"), nullptr);  // found in the transformation list
    EXPECT_EQ(GS::TransformationData("Ghost"), GS::FindCardData("Ghost"));
    EXPECT_EQ(GS::UnitData("Warden"), nullptr);
    EXPECT_EQ(GS::BossData("Dragon")->CardType(), GS::CardTypes::Boss);
    EXPECT_EQ(GS::FindCardData("goblin"), nullptr);  // names compare exactly
    EXPECT_EQ(GS::ItemData("Mend")->ItemTypes(), GS::ItemTypes::Defence);

    // Episodes of 5 and 7 levels: level 2 of episode 1 is global level 7, loot row 7, and
    // drops as level 8.
    ASSERT_EQ(GS::Episodes()->size(), 2u);
    // Global levels count from 0: the 5 levels of episode 0 take 0 to 4, so index 2 of episode 1
    // is 5 + 2 = 7.
    const int global = GS::GetEpisode(0)->GetLevelCount() + 2;
    EXPECT_EQ(global, 7);
    EXPECT_EQ(GS::DungeonsLootInfo()->Loot().at(global).StaminaCost, 10);
    // The two-argument lookup is a shortcut: it reads the dungeon id from the episode's level list
    // and looks that up.
    EXPECT_EQ(GS::DungeonData(1, 2), GS::DungeonData(GS::GetEpisode(1)->GetLevelsIDs()[2]));
    EXPECT_EQ(GS::DungeonData(1, 2)->name, "Dungeon_B");
    // Drop levels count from 1, hence global + 1. A card listed twice comes back twice, so the
    // result must not be treated as a set.
    EXPECT_EQ(GS::HeroesDrop(global + 1), (std::vector<std::string>{"Warden", "Warden"}));  // listed twice
    EXPECT_EQ(GS::UnitsDrop(global + 1), (std::vector<std::string>{"Goblin", "Archer"}));
    EXPECT_TRUE(GS::UnitsDrop(3).empty());

    platform::system::LogCapture log;
    // Episode 1 has levels 0 to 6, so 7 is one past its end. Each of the three failed lookups
    // writes exactly one line, which the count below relies on.
    EXPECT_EQ(GS::DungeonData(1, 7), nullptr);
    EXPECT_EQ(GS::DungeonData(2), nullptr);
    EXPECT_EQ(GS::GetEpisode(-1), nullptr);
    EXPECT_EQ(log.Lines().size(), 3u);

    EXPECT_EQ(GS::GetResourceLootType(GS::ResourceType::Gem), GS::ResourceLootType::ONE_TIME);
    EXPECT_EQ(GS::GetResourceLootType(GS::ResourceType::SkipTicket), GS::ResourceLootType::ONE_TIME);
    EXPECT_EQ(GS::GetResourceLootType(GS::ResourceType::SummonChip), GS::ResourceLootType::UNLIMITED);
    EXPECT_EQ(GS::GetResourceLootType(GS::ResourceType::Coin), GS::ResourceLootType::UNLIMITED);
}

TEST_F(RegistryTest, EpisodeMapPositionsCannotBeChangedAtRunTime) {
    LoadFixture();
    CampaignEpisode* e = GS::GetEpisode(0);
    // This must be a copy: a reference would compare the episode's list with itself and pass even
    // if the setter had emptied it.
    const auto before = e->GetLevelPositions();
    // Both setters are called with values that differ from the authored ones, so a setter that
    // really wrote would show up in the checks below.
    e->SetLevelsPositions({});
    e->SetMapPosition({1, 1});
    EXPECT_EQ(e->GetLevelPositions(), before);
    EXPECT_EQ(e->GetMapPositions(), (platform::engine::Vec2{10, 20}));
}

TEST_F(RegistryTest, HeroIsFoundBeforeAUnitOfTheSameName) {
    auto* heroes = Make<Heroes>("Heroes");
    auto* units = Make<Units>("Units");
    // These cards live on the stack and the lists hold their addresses, so no lookup may follow
    // once the body returns.
    CardData hero, unit;
    hero.cardName = unit.cardName = "Twin";
    heroes->heroes = {&hero};
    units->units = {&unit};
    // Units are routed first on purpose: the hero still wins, which shows that the search order of
    // the lists decides and not the loading order.
    RouteConfigAssets({units, heroes});
    EXPECT_EQ(GS::FindCardData("Twin"), &hero);
    EXPECT_EQ(GS::UnitData("Twin"), &unit);
}

// Two rules for assets that share a name: units, ranks and the global config take the later one,
// while prices, shop and summoning keep the first.
TEST_F(RegistryTest, DuplicateNamesLaterWinsForTheFirstTwelveEarlierStaysForTheLastThree) {
    auto* units1 = Make<Units>("Units");
    auto* units2 = Make<Units>("Units");
    auto* ranks1 = Make<RanksConfig>("RanksConfig");
    auto* ranks2 = Make<RanksConfig>("RanksConfig");
    auto* prices1 = Make<PricesInfo>("PricesInfo");
    auto* prices2 = Make<PricesInfo>("PricesInfo");
    auto* shop1 = Make<ShopConfig>("ShopConfig");
    auto* shop2 = Make<ShopConfig>("ShopConfig");
    auto* summon1 = Make<SummoningConfig>("SummoningConfig");
    auto* summon2 = Make<SummoningConfig>("SummoningConfig");
    auto* global1 = Make<GlobalConfig>("GlobalSettings");
    auto* global2 = Make<GlobalConfig>("GlobalSettings");
    // Gives the second config a recognisable value, so the test also proves that MaxCardLevel
    // reads from the config that won.
    global2->maxCardLevel = 7;
    // Every first copy comes before every second one; the order of this list is what decides the
    // winners.
    RouteConfigAssets({units1, ranks1, prices1, shop1, summon1, global1, units2, ranks2, prices2, shop2, summon2, global2});
    // The registry holds the address of the list inside the asset, not a copy, so the asset must
    // outlive its use.
    EXPECT_EQ(GS::UnitsData(), &units2->units);
    EXPECT_EQ(GlobalSetting::Ranks(), ranks2);
    EXPECT_EQ(GlobalSetting::GlobalConfig(), global2);
    EXPECT_EQ(GlobalSetting::MaxCardLevel(), 7);
    EXPECT_EQ(GlobalSetting::PricesInfo(), prices1);
    EXPECT_EQ(GlobalSetting::ShopConfig(), shop1);
    EXPECT_EQ(GlobalSetting::SummoningConfig(), summon1);
}

TEST_F(RegistryTest, UnknownNamesAreSkippedSilentlyAndWrongTypesWithALogLine) {
    auto* stray = Make<Units>("Extras");
    // The name picks the registry and the type is checked after that, so this Bosses object is
    // tried as units and rejected; it does not reach the bosses registry either.
    auto* wrong = Make<Bosses>("Units");
    auto* right = Make<Units>("Units");
    platform::system::LogCapture log;
    RouteConfigAssets({stray, wrong});
    EXPECT_EQ(GS::UnitsData(), nullptr);
    EXPECT_EQ(GS::BossesData(), nullptr);
    // Exactly one line proves that the unknown name was passed over in silence.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("\"Units\" is a Bosses, expected a Units"));
    // For units a later asset normally replaces an earlier one, but one of the wrong type must
    // leave the registry untouched.
    RouteConfigAssets({right, wrong});  // the wrong one no longer replaces the right one
    EXPECT_EQ(GS::UnitsData(), &right->units);
}

TEST_F(RegistryTest, AnyOrderGivesTheSameRegistries) {
    auto read = ReadConfigFolder(FixtureConfigFolder());
    // Stops the test here on a failed read, because assets is dereferenced below.
    ASSERT_TRUE(read.ok()) << read.error->Text();
    // Compares addresses rather than contents, which works because both passes route the same
    // objects.
    auto snapshot = [] {
        return std::vector<const void*>{GS::HeroesData(), GS::UnitsData(), GS::BossesData(), GS::TransformationsData(),
                                        GS::ItemsData(), GS::DungeonsData(), GS::Episodes(), GS::DungeonsLootInfo(),
                                        GS::HeroesLootInfo(), GS::UnitsLootInfo(), GlobalSetting::GlobalConfig(),
                                        GlobalSetting::Ranks(), GlobalSetting::PricesInfo(), GlobalSetting::ShopConfig(),
                                        GlobalSetting::SummoningConfig()};
    };
    std::vector<ConfigAsset*> order = read.assets->Objects();
    RouteConfigAssets(order);
    const auto forward = snapshot();
    // Without this check, two passes that both registered nothing would compare equal.
    for (const void* p : forward) EXPECT_NE(p, nullptr);
    // Needed for a fair second pass: the registries that keep the first asset would otherwise
    // still hold the forward result and match whatever the reversed order did.
    ResetConfigRegistries();
    std::reverse(order.begin(), order.end());
    RouteConfigAssets(order);
    EXPECT_EQ(snapshot(), forward);
}

TEST_F(RegistryTest, ColoursAndPrices) {
    LoadFixture();
    EXPECT_EQ(GlobalSetting::GetColor(GlobalSetting::TextColor::Green), (platform::engine::Color{0, 1, 0, 1}));
    // The casts produce values without a colour of their own, one above and one below; both fall
    // back to black.
    EXPECT_EQ(GlobalSetting::GetColor(static_cast<GlobalSetting::TextColor>(3)), platform::engine::Color::Black());
    EXPECT_EQ(GlobalSetting::GetColor(static_cast<GlobalSetting::TextColor>(-1)), platform::engine::Color::Black());

    const PricesInfo* prices = GlobalSetting::PricesInfo();
    // An assertion, since the next line dereferences the result. An unknown name gives null, so
    // callers need the same check.
    ASSERT_NE(prices->FindPrice("Revive"), nullptr);
    EXPECT_EQ(prices->FindPrice("Revive")->PriceValue(), 10);
    EXPECT_EQ(prices->FindPrice("revive"), nullptr);  // case matters
    EXPECT_EQ(prices->FindPrice("Restore_Stamina")->Other(), "Stamina");
    // Texts that are not whole numbers are "no price" rather than a failure.
    EXPECT_FALSE(prices->FindPrice("Summon_Daily_1")->PriceValue().has_value());
    // Price and amount are parsed separately: this entry has no numeric price yet still yields an
    // amount of 1000.
    EXPECT_FALSE(prices->FindPrice("coins_pack")->PriceValue().has_value());
    EXPECT_EQ(prices->FindPrice("coins_pack")->AmountValue(), 1000);
    EXPECT_FALSE(prices->FindPrice("10_gems")->PriceValue().has_value());  // a store product id
    EXPECT_EQ(prices->FindPrice("10_gems")->Currency(), PriceInfo::PurchasedCurrency::Money);
    // 99999999999 is above 2147483647, the largest 32-bit integer, and gives no price instead of a
    // clamped one. The amount -5 is accepted as it stands, so range checks are left to the caller.
    PriceInfo huge("x", PriceInfo::PurchasedCurrency::Gem, "99999999999", PriceInfo::PurchasedProduct::Coin, "-5", "");
    EXPECT_FALSE(huge.PriceValue().has_value());
    EXPECT_EQ(huge.AmountValue(), -5);

    const ShopConfig* shop = GlobalSetting::ShopConfig();
    // Vector equality includes order, so this also fixes the sequence of the panels, gems before
    // coins.
    EXPECT_EQ(shop->Panels(), (std::vector<ShopResourcesPanel>{ShopResourcesPanel::Gem, ShopResourcesPanel::Coin}));
    EXPECT_EQ(shop->GemPanels().at(0).RibbonType(), ShopRibbonType::TypeBestValue);
    EXPECT_EQ(shop->CoinPanels().at(0).RibbonType(), ShopRibbonType::Disabled);
    const auto& gates = GlobalSetting::SummoningConfig()->SummoningPanels();
    // Must stop the test on a mismatch, because gates[0] below is not bounds-checked.
    ASSERT_EQ(gates.size(), 1u);
    EXPECT_EQ(gates[0].TimerType(), SummoningConfig::TimerType::TypeViolet);
    EXPECT_EQ(gates[0].ShadowColor(), platform::engine::Color::Black());
}

}  // namespace
}  // namespace runemarch::test
