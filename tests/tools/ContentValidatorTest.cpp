// The authored content passes the validator, and the validator catches the faults that would break
// the game or its tutorial (each case mutates one file of a copy of the real content).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "data/GameSetting.h"
#include "data/ScriptableObjectsLoader.h"
#include "tools/validator/ContentValidator.h"

namespace rc = runemarch::content;
namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

rc::ContentPaths RealPaths() { return rc::ContentPaths::InSourceTree(RUNEMARCH_SOURCE_DIR); }

// A private copy of the content tree in the temp folder, laid out as InSourceTree expects, so that
// a test can damage files without touching the source tree. The folder lives as long as the
// object.
class ContentCopy {
public:
    ContentCopy() {
        // The test's name is part of the folder name, but two copies made within one test get the
        // same folder, so the first must be destroyed before the second is built.
        root = fs::temp_directory_path() / ("rm_content_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left, since the copies below fail on files that
        // already exist.
        fs::remove_all(root);
        const rc::ContentPaths real = RealPaths();
        // Creates the assets folder too, which the two recursive copies need as a parent;
        // copy_file does not create folders at all.
        fs::create_directories(root / "assets" / "sprites");
        fs::copy(real.config, root / "assets" / "config", fs::copy_options::recursive);
        fs::copy(real.localization, root / "assets" / "localization", fs::copy_options::recursive);
        fs::copy_file(real.spriteManifest, root / "assets" / "sprites" / "manifest.json");
    }
    ~ContentCopy() {
        // The error_code overload does not throw on a file system error; an exception leaving a
        // destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    rc::ContentPaths Paths() const { return rc::ContentPaths::InSourceTree(root.string()); }
    // Takes a path below assets/config, while EditText takes one below the root. The whole file is
    // parsed, changed and written back, so its layout and key order may differ from the source. A
    // missing or malformed file makes parse throw, which fails the test.
    void EditJson(const std::string& rel, const std::function<void(json&)>& edit) {
        const fs::path p = root / "assets" / "config" / rel;
        std::ifstream in(p);
        json j = json::parse(in);
        edit(j);
        // The temporary stream closes at the end of this statement, so the validator finds the
        // complete text on disk.
        std::ofstream(p) << j.dump(1);
    }
    // Replaces only the first occurrence, so the search text must be long enough to hit the
    // intended row.
    void EditText(const std::string& rel, const std::string& from, const std::string& to) {
        const fs::path p = root / rel;
        std::stringstream s;
        s << std::ifstream(p).rdbuf();
        std::string t = s.str();
        const auto at = t.find(from);
        // Guards against content that has moved on: without it a mutation could change nothing. A
        // fatal failure returns from this method only, so the caller goes on with the unedited
        // copy.
        ASSERT_NE(at, std::string::npos) << from;
        t.replace(at, from.size(), to);
        std::ofstream(p) << t;
    }
    fs::path root;
};

// Validation fills the game's global registries, so they are emptied after each test to keep its
// content out of the next one.
class ContentValidator : public ::testing::Test {
protected:
    void TearDown() override { runemarch::ResetConfigRegistries(); }
};

}  // namespace

TEST_F(ContentValidator, RealContentPasses) {
    const rc::ValidationReport report = rc::ValidateContent(RealPaths());
    EXPECT_TRUE(report.ok()) << report.Text();
    // and the game's registries hold it
    ASSERT_NE(runemarch::GameSetting::Episodes(), nullptr);
    // The assertion above has already stopped the test on a null list, so the dereference is
    // sound. The bound is a minimum, which lets episodes be added.
    EXPECT_GE(runemarch::GameSetting::Episodes()->size(), 6u);
    ASSERT_NE(runemarch::GameSetting::FindCardData("Arthur"), nullptr);
}

TEST_F(ContentValidator, RealContentLoadsThroughTheGameLoader) {
    // Starts from empty registries, so the result does not depend on what ran earlier in the
    // process.
    runemarch::ResetConfigRegistries();
    const auto error = runemarch::LoadConfigFolderIntoRegistries(RealPaths().config);
    EXPECT_FALSE(error.has_value()) << (error ? error->Text() : "");
}

// One row of the fault table: the label appears in failure output, mutate damages a fresh copy,
// and expected must be found among the errors.
struct FaultCase {
    const char* label;
    std::function<void(ContentCopy&)> mutate;
    const char* expected;  // part of an error text
};

// Each row is checked only for its expected error. A mutation may cause further errors without
// failing the row, so the texts have to be specific enough to belong to one rule.
TEST_F(ContentValidator, CatchesFaults) {
    const FaultCase cases[] = {
        {"target count on a non-random card",
         [](ContentCopy& c) { c.EditJson("cards/units/Wolf_Alpha.json", [](json& j) { j["attackTargetCount"] = 2; }); },
         "must be 0 unless the pattern is Random"},
        {"a hero that resurrects",
         [](ContentCopy& c) { c.EditJson("cards/heroes/Brakka_Stonehand.json", [](json& j) { j["maxResurrectionCount"] = 1; }); },
         "must be 0 for a hero"},
        {"frost with effect damage",
         [](ContentCopy& c) { c.EditJson("abilities/Ability_Chill_Strike.json", [](json& j) { j["effectDamage"] = 2; }); },
         "frost and lightning deal no effect damage"},
        {"a synergy buff on Self",
         [](ContentCopy& c) { c.EditJson("abilities/Ability_Pack_Bond.json", [](json& j) { j["targetType"] = "Self"; }); },
         "a synergy buff cannot target Self"},
        {"a defence buff without moves",
         [](ContentCopy& c) { c.EditJson("items/War_Horn.json", [](json& j) { j["buffMoves"] = 0; }); },
         "a buff needs both a value and moves"},
        {"a pool with four odds",
         [](ContentCopy& c) { c.EditJson("pools/Pool_Unit.json", [](json& j) { j["chance"] = json::array({0, 60, 30, 10}); }); },
         "exactly five percentages"},
        {"a rolled rarity without cards",
         [](ContentCopy& c) { c.EditJson("pools/Pool_Hero.json", [](json& j) { j["chance"] = json::array({10, 40, 35, 12, 3}); }); },
         "rarity 1 can be rolled but no card has it"},
        {"a missing card text",
         [](ContentCopy& c) { c.EditText("assets/localization/Unit.csv", "Story.Rat_Default,", "Story.Rat_Dflt,"); },
         "no text \"Unit.Story.Rat_Default\""},
        {"a missing item sprite",
         [](ContentCopy& c) { c.EditJson("items/Fire_Flask.json", [](json& j) { j["itemImage"] = "Item_Nowhere"; }); },
         "no sprite \"Item_Nowhere\""},
        {"a placeholder without a number",
         [](ContentCopy& c) { c.EditText("assets/localization/Item.csv", "Restores {0} health to one", "Restores {1} health to one"); },
         "uses {1} but the item has only 1"},
        {"no price for a gate",
         [](ContentCopy& c) {
             // The entry is renamed, not erased: the lookup of Summon_Hero_2 misses all the same,
             // and erasing inside the range-for would invalidate its iterators.
             c.EditJson("PricesInfo.json", [](json& j) {
                 for (auto& p : j["prices"])
                     if (p["id"] == "Summon_Hero_2") p["id"] = "Summon_Hero_3";
             });
         },
         "no entry \"Summon_Hero_2\""},
        {"the first battle shuffled",
         [](ContentCopy& c) { c.EditJson("dungeons/Dungeon_00.json", [](json& j) { j["randomPosition"] = true; }); },
         "fixed order"},
        {"no rat at position 4",
         [](ContentCopy& c) {
             // The index counts entries of dungeonCards, and one entry can stand for several cards
             // through its count, so it need not equal the field position in the message.
             // Reordering this level means adjusting the index.
             c.EditJson("dungeons/Dungeon_00.json", [](json& j) { j["dungeonCards"][2]["name"] = "Cave_Moth"; });
         },
         "Rat_Default must stand at field position 4"},
        {"a first battle the start deck cannot win",
         [](ContentCopy& c) {
             // The only row whose expected text starts with "first battle:", which is what makes
             // the loop below have the battle played.
             c.EditJson("dungeons/Dungeon_00.json", [](json& j) {
                 for (auto& e : j["dungeonCards"]) e["level"] = 9;
             });
         },
         "first battle:"},
        {"the boss missing from level 4",
         [](ContentCopy& c) {
             // Relies on the boss being the first entry of this level's list.
             c.EditJson("dungeons/Dungeon_04.json", [](json& j) { j["dungeonCards"].erase(j["dungeonCards"].begin()); });
         },
         "Rat_king_Boss on the field"},
        {"an unaffordable unit summon",
         [](ContentCopy& c) {
             // The price is written as a string, and the error expected is about the lesson's
             // budget, not about the type of the field.
             c.EditJson("PricesInfo.json", [](json& j) {
                 for (auto& p : j["prices"])
                     if (p["id"] == "Summon_Unit_1") p["price"] = "500";
             });
         },
         "summoning lesson"},
        {"a free first level-up",
         [](ContentCopy& c) { c.EditJson("GlobalSettings.json", [](json& j) { j["priceMultCoefficient"] = 0; }); },
         "must cost coins"},
        {"no rats for the levelling lesson",
         [](ContentCopy& c) {
             // With level 1 as the only drop level, the lesson can no longer count on its three
             // rats.
             c.EditJson("UnitsInfo.json", [](json& j) {
                 for (auto& d : j["dropInfo"])
                     if (d["id"] == "Rat_Default") d["dropsOutLevels"] = json::array({1});
             });
         },
         "three Rat_Default"},
        {"weaker decks later on",
         [](ContentCopy& c) {
             // Lowering every card puts this late level below the ones before it, which breaks the
             // rule that strength does not fall along the way.
             c.EditJson("dungeons/Dungeon_30.json", [](json& j) {
                 for (auto& e : j["dungeonCards"]) e["level"] = 1;
             });
         },
         "enemy strength drops"},
        {"seven banner bearers, each buffing the other six",
         [](ContentCopy& c) {
             // The limit is one and a half times the level's deck power: 1.5 x 119 = 178.5, and
             // 294 exceeds it. The seven equal cards bring 42 each. Both figures are part of the
             // expected text, so rebalancing this card or its ability means updating them.
             c.EditJson("dungeons/Dungeon_09.json", [](json& j) {
                 // json::array fixes the outer list as an array; the inner list of pairs that
                 // start with a string becomes an object.
                 j["dungeonCards"] = json::array({{{"name", "Banner_Bearer"}, {"count", 7}, {"level", 4}, {"rarityType", "R2"}}});
             });
         },
         "Dungeon_09.json: dungeonCards: its abilities stack to a battle strength of 294, more than half again the deck "
         "power the level shows (119)"},
        {"a level far above the ones before it",
         [](ContentCopy& c) {
             // Rarity and level are raised together on every card, the opposite of the Dungeon_30
             // row: here the step up is too large.
             c.EditJson("dungeons/Dungeon_20.json", [](json& j) {
                 for (auto& e : j["dungeonCards"]) e["rarityType"] = "R4", e["level"] = 30;
             });
         },
         "Dungeon_20.json: dungeonCards: enemy strength jumps (battle strength"},
        {"a boss below its episode",
         [](ContentCopy& c) {
             // The same edit as for Dungeon_30, but this is a boss level, so it is measured
             // against its own episode and reported with another text.
             c.EditJson("dungeons/Dungeon_26.json", [](json& j) {
                 for (auto& e : j["dungeonCards"]) e["level"] = 1;
             });
         },
         "Dungeon_26.json: dungeonCards: the boss level (battle strength"},
        {"a boss far above its episode",
         [](ContentCopy& c) {
             // Raising the first entry alone is enough to pass the upper limit for a boss.
             c.EditJson("dungeons/Dungeon_37.json", [](json& j) { j["dungeonCards"][0]["level"] = 30; });
         },
         "times its episode's strongest level"},
        {"an unused material",
         [](ContentCopy& c) {
             // The check runs from the material to the items: once this recipe takes Herbs
             // instead, nothing asks for UnicornHorn any more.
             c.EditJson("items/Unicorn_Tear.json", [](json& j) { j["craftingMaterials"][0]["craftingMaterial"] = "Herbs"; });
         },
         "UnicornHorn is used by no item"},
        {"a level with no enemy",
         [](ContentCopy& c) {
             // The entries stay in the list with a count of zero, so a check for an empty list
             // would miss this; the cards themselves have to be counted.
             c.EditJson("dungeons/Dungeon_10.json", [](json& j) {
                 for (auto& e : j["dungeonCards"]) e["count"] = 0;
             });
         },
         "the level has no enemy"},
        {"a transformation into a missing card",
         [](ContentCopy& c) {
             c.EditJson("abilities/Ability_Ashen_Rebirth.json", [](json& j) { j["transformationCard"] = "Nobody_Here"; });
         },
         "Nobody_Here"},
        {"a broken file stops with file and field",
         [](ContentCopy& c) { c.EditJson("cards/units/Rat_Default.json", [](json& j) { j["strength"] = "two"; }); },
         "Rat_Default.json: strength: "},
    };
    for (const FaultCase& fc : cases) {
        SCOPED_TRACE(fc.label);
        // Declared inside the loop so that its destructor removes the folder before the next case
        // builds one of the same name, and so that faults do not add up.
        ContentCopy copy;
        fc.mutate(copy);
        // Only the first battle's own faults need the battle played (six whole battles).
        const bool battle = std::string(fc.expected).rfind("first battle:", 0) == 0;
        const rc::ValidationReport report = rc::ValidateContent(copy.Paths(), {.playFirstBattle = battle});
        EXPECT_TRUE(report.HasError(fc.expected)) << report.Text();
        // TearDown runs once, after the last case, so the loop has to empty the registries itself
        // between cases.
        runemarch::ResetConfigRegistries();
    }
}
