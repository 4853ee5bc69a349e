// Reading the configuration files: the fixture set, the rules applied on import, and broken assets
// reported by file and field.
#include "tests/data/DataTestSupport.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

namespace runemarch::test {
namespace {

using GS = GameSetting;
using json = nlohmann::json;

// The tests reach the reader in two ways. LoadConfigFolderIntoRegistries takes a folder and fills
// the registries that the GameSetting and GlobalSetting lookups read, while ReadConfigFiles and
// CheckRoutedConfig work on texts held in memory and hand back an optional error. A test that
// looks up game data has to load it first, because nothing carries over from the test before.
class ConfigJsonTest : public DataTest {};

TEST_F(ConfigJsonTest, FixtureImportAppliesTheAuthoringRulesAndSharesReferencedAssets) {
    LoadFixture();
    CardData* goblin = GS::FindCardData("Goblin");
    CardData* warden = GS::FindCardData("Warden");
    CardData* archer = GS::FindCardData("Archer");
    // This has to be an ASSERT: the lines below dereference the three pointers, and a lookup that
    // finds nothing returns null.
    ASSERT_TRUE(goblin && warden && archer);
    EXPECT_EQ(goblin->AttackTargetCount(), 0);     // 3 authored with the Cross pattern
    EXPECT_EQ(archer->AttackTargetCount(), 3);     // kept for Random
    EXPECT_EQ(warden->MaxResurrectionCount(), 0);  // heroes never resurrect
    EXPECT_TRUE(archer->PoisonResistance());
    EXPECT_FALSE(archer->FireResistance());

    // Empty ability entries are kept (and skipped by their users).
    ASSERT_EQ(warden->StartPassiveAbility().size(), 2u);
    // The null entry keeps its place in the list, so Warden's shield stays at index 1 instead of
    // moving up to 0. Code that walks these lists has to test each entry.
    EXPECT_EQ(warden->StartPassiveAbility()[0], nullptr);
    ASSERT_EQ(archer->OpenPassiveAbility().size(), 2u);
    EXPECT_EQ(archer->OpenPassiveAbility()[1], nullptr);

    // The static_cast checks nothing at run time. It holds only while the fixture keeps a buff at
    // this index, which the next line confirms through the ability kind before any buff field is
    // read.
    auto* shield = static_cast<BuffAbilityObject*>(warden->StartPassiveAbility()[1]);
    ASSERT_EQ(shield->Ability(), PassiveAbility::Abilities::Buff);
    EXPECT_FLOAT_EQ(shield->MaxBuffValue(), 21.6f);  // a self buff keeps its cap
    auto* poison = static_cast<EffectAbilityObject*>(archer->StartPassiveAbility()[1]);
    EXPECT_EQ(poison->EffectTurns(), 1);
    CardData* dragon = GS::FindCardData("Dragon");
    auto* summon = static_cast<SummoningAbilityObject*>(dragon->StartPassiveAbility()[0]);
    EXPECT_EQ(summon->SummonCard(), goblin);  // the same object, not a copy
    auto* frost = static_cast<EffectAbilityObject*>(dragon->StartPassiveAbility()[1]);
    // Frost and lightning effects lose their damage in OnValidate, whatever the asset says; the
    // fire effect in DefinitionsTest keeps its 5.
    EXPECT_EQ(frost->EffectDamage(), 0);
    auto* heal = static_cast<HealAbilityObject*>(archer->OpenPassiveAbility()[0]);
    // A heal that lists particular cards always ends up with the target All, because the list then
    // does the choosing.
    EXPECT_EQ(heal->Target(), GS::AbilityTargetTypes::All);
    EXPECT_EQ(heal->CardHealID(), (std::vector<CardData*>{goblin}));
    auto* haunt = static_cast<TransformationAbilityObject*>(GS::FindCardData("Ghost")->StartPassiveAbility()[0]);
    EXPECT_EQ(haunt->TransformationTurns(), 1);

    auto* mend = static_cast<ItemDefence*>(GS::ItemData("Mend"));
    EXPECT_EQ(mend->BuffValue(), 0);  // 5 authored without moves
    EXPECT_TRUE(mend->RemovePoison());
    auto* bolt = static_cast<ItemAttack*>(GS::ItemData("Firebolt"));
    EXPECT_EQ(bolt->CraftingMaterials().at(0).CraftingMaterial(), GS::ResourceType::FireStone);
    EXPECT_FLOAT_EQ(bolt->ProductionTime(), 60.5f);

    const auto& pools = GlobalSetting::SummoningConfig()->SummoningPanels().at(0).SummonList();
    ASSERT_EQ(pools.size(), 2u);
    // Chance lists are brought to exactly five entries: a longer one is cut at the end and a
    // shorter one is filled up with zeros. The two authored values 60 and 40 therefore become 60,
    // 40, 0, 0, 0.
    EXPECT_EQ(pools[0]->Chance(), (std::vector<double>{50, 30, 15, 4, 1}));  // seven authored
    EXPECT_EQ(pools[1]->Chance(), (std::vector<double>{60, 40, 0, 0, 0}));  // two authored
    EXPECT_EQ(pools[0]->Cards().at(2), warden);

    DungeonData* deck = GS::DungeonData(0);
    ASSERT_EQ(deck->DungeonCards().size(), 1u);
    EXPECT_EQ(deck->DungeonCards()[0].Count(), 3);
    EXPECT_EQ(deck->DungeonCards()[0].GroupType(), GS::GroupTypes::Enemy);
    // Deck 0 has the authored id 0 and deck 1 has none, so an absent id must read as -1 to stay
    // distinct from a real 0.
    EXPECT_EQ(deck->DungeonID(), 0);
    EXPECT_EQ(GS::DungeonData(1)->DungeonID(), -1);  // not authored
    EXPECT_TRUE(GS::DungeonData(1)->RandomPosition());
    EXPECT_EQ(GS::GetEpisode(0)->Background(), "Forest");
    EXPECT_TRUE(GS::GetEpisode(1)->BuildTopToDown());
    EXPECT_EQ(GS::DungeonsLootInfo()->Loot().at(3).LootResources[1], 80);
}

// The fixture's files as texts, to break one at a time.
std::map<std::string, std::string> FixtureFiles() {
    // The keys are paths relative to the fixture folder, such as cards/Goblin.json, and the tests
    // use them to pick a file and to compare the file named in an error. The map also sorts them,
    // so files are read in the same order however the directory is walked.
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(FixtureConfigFolder()))
        if (e.path().extension() == ".json") {
            std::ifstream in(e.path());
            std::stringstream s;
            s << in.rdbuf();
            files[std::filesystem::relative(e.path(), FixtureConfigFolder()).string()] = s.str();
        }
    return files;
}

// Keeps the sorted order of the map and copies each text, so the result does not depend on the map
// staying alive.
std::vector<ConfigFile> AsFiles(const std::map<std::string, std::string>& files) {
    std::vector<ConfigFile> out;
    for (const auto& [path, text] : files) out.push_back({path, text});
    return out;
}

// Reads and checks the fixture after one change to one file's JSON (or with it removed).
std::optional<ConfigError> FixtureWith(const std::string& file, const std::function<void(json&)>& change) {
    // The files are read from disk again on each call, so a change made for one case cannot leak
    // into the next.
    auto files = FixtureFiles();
    // A std::function made from nullptr is empty and means "remove the file". A lambda with an
    // empty body is not empty: it takes the other branch and leaves the content as it was.
    if (!change) {
        files.erase(file);
    } else {
        // at() throws for a path that is not in the fixture, so a misspelt file name in a changing
        // case fails loudly. The erase above would ignore such a name.
        json j = json::parse(files.at(file));
        change(j);
        files[file] = j.dump();
    }
    // Errors come from two stages. Reading covers each file's fields and the references by asset
    // name; the routed check runs only when reading succeeded, so a case meant for the second
    // stage must leave every file readable.
    auto read = ReadConfigFiles(AsFiles(files));
    if (!read.ok()) return read.error;
    return CheckRoutedConfig(read.assets->Objects(), true);
}

TEST_F(ConfigJsonTest, TheUntouchedFixturePasses) {
    // This is the baseline for the broken cases: it shows that the fixture has no error of its own
    // and that parsing and dumping a file does not introduce one.
    EXPECT_FALSE(FixtureWith("cards/Goblin.json", [](json&) {}).has_value());
}

TEST_F(ConfigJsonTest, BrokenAssetsNameFileAndField) {
    // The field must match exactly, including indices such as dungeonCards[0].count, while the
    // message is only a part of the full text.
    struct Case {
        const char* file;
        std::function<void(json&)> change;
        const char* field;
        const char* message;
    };
    // Each change breaks one thing. Erasing element 0 makes a list one short, so 33 resources
    // become 32 and 5 rarities become 4. The value 3000000000 is a whole number but lies above the
    // 32-bit maximum of 2147483647. "Archer" exists as a card, yet as an ability it gets the same
    // error as a name that does not exist. A braced value such as {"Nope"} becomes a JSON array,
    // which is why the error points at index 0.
    const Case cases[] = {
        {"cards/Goblin.json", [](json& j) { j.erase("strength"); }, "strength", "is missing"},
        {"cards/Goblin.json", [](json& j) { j["strength"] = "ten"; }, "strength", "expected a whole number, found a text"},
        {"cards/Goblin.json", [](json& j) { j["strength"] = 1.5; }, "strength", "expected a whole number"},
        {"cards/Goblin.json", [](json& j) { j["strength"] = 3000000000LL; }, "strength", "too large"},
        {"cards/Goblin.json", [](json& j) { j["rarityType"] = "R6"; }, "rarityType", "expected one of R1, R2, R3, R4, R5"},
        {"cards/Goblin.json", [](json& j) { j["strenght"] = 5; }, "strenght", "is not a field"},
        {"cards/Goblin.json", [](json& j) { j["poisonResistance"] = 1; }, "poisonResistance", "expected true or false"},
        {"cards/Goblin.json", [](json& j) { j["type"] = "Wizard"; }, "type", "unknown asset type \"Wizard\""},
        {"cards/Goblin.json", [](json& j) { j.erase("name"); }, "name", "is missing"},
        {"cards/Goblin.json", [](json& j) { j["startPassiveAbility"] = {"Nope"}; }, "startPassiveAbility[0]",
         "refers to \"Nope\", which is no ability definition"},
        {"cards/Goblin.json", [](json& j) { j["startPassiveAbility"] = {"Archer"}; }, "startPassiveAbility[0]",
         "which is no ability definition"},
        {"cards/Heroes.json", [](json& j) { j["heroes"] = {nullptr}; }, "heroes[0]", "found null"},
        {"abilities/SummonGoblin.json", [](json& j) { j["summonCard"] = "Orc"; }, "summonCard",
         "refers to \"Orc\", which is no card definition"},
        {"campaign/Dungeon_A.json", [](json& j) { j["dungeonCards"][0].erase("count"); }, "dungeonCards[0].count",
         "is missing"},
        {"campaign/DungeonInfo.json", [](json& j) { j["loot"][2]["LootResources"].erase(0); }, "loot[2].LootResources",
         "needs one value per resource (33), found 32"},
        {"economy/RanksConfig.json", [](json& j) { j["ranks"][1]["values"].erase(0); }, "ranks[1].values",
         "needs seven values"},
        {"economy/GlobalSettings.json", [](json& j) { j["rarityExpAdditionValue"].erase(0); }, "rarityExpAdditionValue",
         "needs one value per rarity (5), found 4"},
        {"economy/GlobalSettings.json", [](json& j) { j["greenColor"] = {0, 1}; }, "greenColor", "expected a colour"},
        {"items/Firebolt.json", [](json& j) { j["craftingMaterials"][0]["craftingMaterial"] = "Coin"; },
         "craftingMaterials[0].craftingMaterial", "must be a crafting material"},
        // Rules that tie the routed assets together.
        {"campaign/Episode_2.json", [](json& j) { j["levelsIDs"][6] = 2; }, "levelsIDs[6]",
         "enemy deck 2 is outside the deck list"},
        {"campaign/Episode_1.json", [](json& j) { j["levelsPositions"].erase(0); }, "levelsPositions",
         "needs one map position per level (5), found 4"},
        {"campaign/DungeonInfo.json", [](json& j) { j["loot"].erase(11); }, "loot",
         "needs a loot row for each of the campaign's 12 levels, found 11"},
        {"campaign/UnitsInfo.json", [](json& j) { j["dropInfo"][1]["id"] = "Orc"; }, "dropInfo[1].id",
         "\"Orc\" is not the name of a card"},
        {"campaign/Dungeon_B.json", [](json& j) { j["dungeonCards"][1]["name"] = "Drake"; }, "dungeonCards[1].name",
         "\"Drake\" is not the name of a card"},
        {"economy/GlobalSettings.json", [](json& j) { j["cardStageLevel"] = {10}; }, "openPassiveAbility",
         "opens 2 abilities, but cardStageLevel"},
        {"cards/Ghost.json", [](json& j) { j["cardName"] = "Goblin"; }, "cardName",
         "the card name \"Goblin\" is also used by"},
    };
    for (const Case& k : cases) {
        auto error = FixtureWith(k.file, k.change);
        // Without an error there is nothing to dereference below, so the first case that passes
        // unexpectedly ends the whole loop; file and field in the output tell which one it was.
        // The EXPECT checks let later cases run.
        ASSERT_TRUE(error.has_value()) << k.file << " " << k.field;
        EXPECT_EQ(error->field, k.field) << error->Text();
        EXPECT_NE(error->message.find(k.message), std::string::npos) << error->Text();
        // The message names the file the broken value is in (Archer for the stage table).
        if (std::string(k.field) == "openPassiveAbility") EXPECT_EQ(error->file, "cards/Archer.json");
        else EXPECT_EQ(error->file, k.file) << error->Text();
    }
}

TEST_F(ConfigJsonTest, WholeFileProblems) {
    // Reads a single text as if it were the only file and keeps just the error. The routed check
    // is not run, so the absence of all other assets does not matter here.
    auto one = [](const std::string& text) { return ReadConfigFiles({{"broken.json", text}}).error; };
    // The text breaks off before the value of "type", so the parser fails at the end of the first
    // line.
    auto e = one("{\"name\": \"Goblin\", \"type\": ");
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->file, "broken.json");
    EXPECT_NE(e->message.find("is not valid JSON"), std::string::npos);
    EXPECT_NE(e->message.find("line 1"), std::string::npos) << e->message;
    e = one("");
    ASSERT_TRUE(e.has_value());
    EXPECT_NE(e->message.find("is not valid JSON"), std::string::npos);
    // This is valid JSON, so it passes the parser and is refused only because the top level is an
    // array.
    e = one("[1, 2]");
    ASSERT_TRUE(e.has_value());
    EXPECT_NE(e->message.find("must hold one object"), std::string::npos);
    // A second card definition of the same asset name.
    auto files = FixtureFiles();
    // The copy has its own path but the same "name" inside. Uniqueness therefore goes by the asset
    // name within a type and not by the file name.
    files["cards/Goblin2.json"] = files.at("cards/Goblin.json");
    e = ReadConfigFiles(AsFiles(files)).error;
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->field, "name");
    EXPECT_NE(e->message.find("another card definition (CardData) is named \"Goblin\""), std::string::npos);
    // Each of the fifteen routed assets must be there.
    e = FixtureWith("economy/ShopConfig.json", nullptr);
    ASSERT_TRUE(e.has_value());
    EXPECT_NE(e->message.find("no asset named \"ShopConfig\" of type ShopConfig"), std::string::npos);
}

TEST_F(ConfigJsonTest, ABrokenFolderRoutesNothingAndTheMessageNamesFileAndField) {
    const auto dir = std::filesystem::path(::testing::TempDir()) / "h3_broken_config";
    // An ASSERT that fails further down skips the clean-up at the end, so leftovers of an earlier
    // run are cleared before the folder is filled.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "cards");
    for (const auto& [path, text] : FixtureFiles()) {
        std::filesystem::create_directories((dir / path).parent_path());
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before the loader opens it.
        std::ofstream(dir / path) << text;
    }
    // Opening the stream truncates the valid Goblin.json copied just before. The new text is
    // well-formed JSON with one wrong field: strength holds a text where a number belongs.
    std::ofstream(dir / "cards" / "Goblin.json") << R"({"name": "Goblin", "type": "CardData", "cardName": "Goblin",
        "cardImage": "g", "rarityType": "R1", "cardType": "Unit", "attackType": "Melee", "attackPattern": "Default",
        "strength": "strong"})";
    std::ofstream(dir / "notes.txt") << "not configuration";  // other files are not read
    auto error = LoadConfigFolderIntoRegistries(dir.string());
    ASSERT_TRUE(error.has_value());
    const std::string text = error->Text();
    // Loading from a folder names the file with the folder in front, while reading from memory
    // repeats the path it was given.
    EXPECT_NE(text.find((dir / "cards" / "Goblin.json").string()), std::string::npos) << text;
    EXPECT_NE(text.find("field \"strength\""), std::string::npos) << text;
    // Archer's own file is intact, so finding no Archer shows that one broken file keeps all
    // others out of the registries as well.
    EXPECT_EQ(GS::FindCardData("Archer"), nullptr);
    EXPECT_EQ(GlobalSetting::GlobalConfig(), nullptr);
    std::filesystem::remove_all(dir);

    // The folder was removed just above, so this path cannot exist. A missing folder must give an
    // error and not count as an empty configuration.
    auto missing = LoadConfigFolderIntoRegistries((dir / "nowhere").string());
    ASSERT_TRUE(missing.has_value());
    EXPECT_NE(missing->message.find("is not a configuration folder"), std::string::npos);
}

TEST_F(ConfigJsonTest, TheGameConfigurationFolderIsTheDefault) {
    // Only the path text is compared; the folder itself is not opened here.
    EXPECT_EQ(ScriptableObjectsLoader::DefaultConfigFolder(), std::string(RUNEMARCH_SOURCE_DIR) + "/assets/config");
}

}  // namespace
}  // namespace runemarch::test
