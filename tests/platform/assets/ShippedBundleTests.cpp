/*
 * Checks the sprite bundle produced by the build against the names listed here, then decodes each
 * of its entries and looks at the borders of two UI sprites. It reads the real file below
 * RUNEMARCH_BINARY_DIR, so the bundle has to be generated before this test runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/AssetBundle.h"
#include "platform/assets/SpriteAtlas.h"

using namespace runemarch::platform::assets;

// The bundle the build makes holds every picture the game asks for by a fixed name.
TEST(ShippedBundle, HoldsEveryFixedSpriteName) {
    std::string error;
    auto bundle = AssetBundle::LoadFromFile(std::string(RUNEMARCH_BINARY_DIR) + "/generated/sprite_storage", &error);
    ASSERT_TRUE(bundle) << error;

    // The list mixes literal names with names put together from parts. A sprite whose name is
    // fixed in the game needs an entry here to be covered.
    std::vector<std::string> names = {"UI/CardBack", "UI/ItemBack", "UI/BossLabel", "Summons/Star_big",
                                      "GameIcons/Strength"};
    for (const char* r : {"Experience", "Coin", "Gem", "CardsIncome", "CardsIncomeMax", "SummonChip",
                          "EpicHeroSummonChip", "EpicUnitSummonChip", "Stamina", "Soulstone", "GreatSoulstone",
                          "SkipTicket", "Herbs", "WoodenPlank", "IronShard", "Rope", "FireStone", "IceStone",
                          "SnakeFang", "MagicPaper", "FineSteel", "FineWood", "Clover", "ButterflyWing",
                          "LightningStone", "BloodStone", "SunlightShard", "DragonHorn", "StarDust", "HarpyFeather",
                          "DragonBlood", "UnicornHorn", "FreeSummonChip", "Restore_Stamina", "Increase_Cards_Gap"})
        names.push_back(std::string("ResourcesIcons/") + r);
    // Two attack kinds times five elements give ten names, from GameIcons/Melee_Default to
    // GameIcons/Range_Lightning.
    for (const char* a : {"Melee", "Range"})
        for (const char* e : {"Default", "Poison", "Frost", "Fire", "Lightning"})
            names.push_back(std::string("GameIcons/") + a + "_" + e);
    // The empty suffix stands for the plain icon: Buff gives GameIcons/Buff, then
    // GameIcons/Buff_Synergy and so on, 40 names in all.
    for (const char* k : {"Buff", "Debuff", "Effect", "Heal", "Resurrection", "SpellBlock", "Summoning", "Transformation"})
        for (const char* v : {"", "_Synergy", "_All", "_Self", "_Allies"})
            names.push_back(std::string("GameIcons/") + k + v);
    for (const char* t : {"Gem", "Coin", "Money", "Arrow"}) names.push_back(std::string("TextSprites/") + t);
    // EXPECT rather than ASSERT, so one run reports all the missing names.
    for (const std::string& n : names) EXPECT_TRUE(bundle->Contains(n)) << n;

    // Every picture decodes; panels and buttons carry slice borders.
    for (const auto& e : bundle->entries()) EXPECT_TRUE(bundle->LoadTexture(e.name, &error)) << error;
    auto ui = SpriteAtlas::LoadFromBundle(bundle.get(), "UI");
    ASSERT_TRUE(ui->GetSprite("Panel"));
    EXPECT_FALSE(ui->GetSprite("Panel")->border().empty());
    EXPECT_FALSE(ui->GetSprite("Button_Green")->border().empty());
}
