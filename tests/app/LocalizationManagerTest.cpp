/*
 * Follows localized text from raw CSV rows to finished strings: splitting, quote clean-up, lookup,
 * placeholder filling and a label that reacts to language changes. The fixture writes small tables
 * into a temporary folder, which are read either directly with Read or by the first Localize after
 * SetResourcesFolder. The manager's state is static, so it is reset around each fixture test.
 * Tables have to be on disk before the first read, because a later Read leaves the loaded texts as
 * they are. Lookup failures show up as returned keys and captured log lines.
 */
#include "app/LocalizationManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/Engine.h"
#include "platform/system/Log.h"

namespace runemarch {
namespace {

using platform::system::LogCapture;

class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        LocalizationManager::Reset();
        // The test's name is part of the folder name, so the tests of this fixture do not share
        // files.
        dir_ = std::filesystem::temp_directory_path() /
               ("rm_loc_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An interrupted run may have left tables behind. Read takes in the folder's tables
        // together, so old ones would mix with the new.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        LocalizationManager::Reset();
        // The folder setting is static too; without this, later tests in the same process would
        // look for their texts in the folder deleted below.
        LocalizationManager::SetResourcesFolder(RUNEMARCH_SOURCE_DIR "/assets/localization");
        std::filesystem::remove_all(dir_);
    }
    // Binary mode keeps "\r\n" and "\n" exactly as the test wrote them. The temporary stream
    // closes at the end of the statement, so the text is on disk before the next call reads it.
    void Write(const std::string& file, const std::string& text) {
        std::ofstream(dir_ / file, std::ios::binary) << text;
    }
    std::filesystem::path dir_;
};

// A comma splits when the number of quotes after it is even. In key,"one, two",x the first comma
// has two quotes after it and the last has none, so both split; the one after "one" has a single
// quote after it and stays in the cell.
TEST(LocalizationRowSplit, CommasSplitOnlyOutsideQuotes) {
    struct Case {
        const char* line;
        std::vector<std::string> cells;
    };
    const Case cases[] = {
        {"a,b,c", {"a", "b", "c"}},
        {"key,\"one, two\",x", {"key", "\"one, two\"", "x"}},
        {"key,\"say \"\"hi\"\", then go\",y", {"key", "\"say \"\"hi\"\", then go\"", "y"}},
        {"key,,", {"key", "", ""}},
        {"only", {"only"}},
        // An odd number of quotes: a comma splits only when an even number of them follow it.
        {"k,a\"b,c", {"k,a\"b", "c"}},
    };
    for (const auto& c : cases) {
        // SplitRow leaves the quotes in the cells; CellValue is what strips them.
        auto cells = LocalizationManager::SplitRow(c.line);
        std::vector<std::string> got(cells.begin(), cells.end());
        EXPECT_EQ(got, c.cells) << c.line;
    }
}

TEST(LocalizationCellValue, OuterQuotesGoAndInnerOnesBecomeApostrophes) {
    EXPECT_EQ(LocalizationManager::CellValue("\"one, two\""), "one, two");
    // A doubled quote inside the cell turns into two apostrophes, not one.
    EXPECT_EQ(LocalizationManager::CellValue("\"say \"\"hi\"\" now\""), "say ''hi'' now");
    // Every leading and trailing quote goes, so a doubled quote at the end of a cell vanishes.
    EXPECT_EQ(LocalizationManager::CellValue("\"say \"\"hi\"\"\""), "say ''hi");
    EXPECT_EQ(LocalizationManager::CellValue("plain"), "plain");
    EXPECT_EQ(LocalizationManager::CellValue("\"\""), "");
}

// A full key is the table's file name without its extension, a dot and the key of the row, so row
// Shop.Name of PopUps.csv is found as PopUps.Shop.Name. The empty row in the first table is passed
// over.
TEST_F(LocalizationTest, ReadsTablesOfSeveralLanguagesUnderTheirNames) {
    Write("PopUps.csv",
          "Key,English,Deutsch\n"
          "Shop.Name,Shop,Laden\n"
          "Shop.Text,\"Coins, gems and more\",\"Münzen, Edelsteine\"\n"
          "\n"
          "Quote,\"The \"\"best\"\" deal\",Angebot\n");
    // The same row key as in the other table, and carriage returns that must not end up in
    // "English" or in the texts.
    Write("Main.csv", "Key,English\r\nText.OkBTN,OK\r\nShop.Name,Main shop\r\n");
    LocalizationManager::Read(dir_.string());

    auto& dict = LocalizationManager::Dictionary();
    // Two languages, not two tables: Main.csv adds to the English entry that PopUps.csv also
    // fills.
    ASSERT_EQ(dict.size(), 2u);
    EXPECT_EQ(LocalizationManager::Language(), "English");
    EXPECT_EQ(LocalizationManager::Localize("PopUps.Shop.Name"), "Shop");
    EXPECT_EQ(LocalizationManager::Localize("PopUps.Shop.Text"), "Coins, gems and more");
    EXPECT_EQ(LocalizationManager::Localize("PopUps.Quote"), "The ''best'' deal");
    // Two tables feed one English table, told apart by their names; line ends of a desktop
    // editor do not stick to the language name or the last cell.
    EXPECT_EQ(LocalizationManager::Localize("Main.Text.OkBTN"), "OK");
    EXPECT_EQ(LocalizationManager::Localize("Main.Shop.Name"), "Main shop");
    EXPECT_EQ(dict["Deutsch"]["PopUps.Shop.Text"], "Münzen, Edelsteine");
    // Main.csv has no Deutsch column, so the key is absent there. It is counted because indexing
    // would insert an empty text.
    EXPECT_EQ(dict["Deutsch"].count("Main.Text.OkBTN"), 0u);
}

// A row with too few cells fills the languages it has and leaves the others without the key. Of
// two rows with the same key the first wins. In both cases the rest of the table and the next
// table are still read.
TEST_F(LocalizationTest, ShortRowsAndRepeatedKeysDoNotStopTheReading) {
    Write("A.csv",
          "Key,English,Deutsch\n"
          "Short,Only English\n"
          "Twice,first,erste\n"
          "Twice,second,zweite\n"
          "After,still read,noch gelesen\n");
    Write("B.csv", "Key,English\nNext,next table\n");
    LogCapture log;
    LocalizationManager::Read(dir_.string());
    auto& dict = LocalizationManager::Dictionary();
    EXPECT_EQ(dict["English"]["A.Short"], "Only English");
    // The missing cell leaves no entry at all, not an empty text.
    EXPECT_EQ(dict["Deutsch"].count("A.Short"), 0u);
    EXPECT_EQ(dict["English"]["A.Twice"], "first");
    EXPECT_EQ(dict["English"]["A.After"], "still read");
    EXPECT_EQ(dict["English"]["B.Next"], "next table");
}

TEST_F(LocalizationTest, MissingKeysAndLanguagesShowTheKeyAndAreLogged) {
    Write("Main.csv", "Key,English\nText.OkBTN,OK\n");
    Write("Other.csv", "Key,Deutsch\nOnly.German,Nur Deutsch\n");
    LocalizationManager::Read(dir_.string());
    // Capturing starts after the read, so the messages checked below come from the lookups.
    LogCapture log;
    EXPECT_EQ(LocalizationManager::Localize("Main.Nope"), "Main.Nope");
    EXPECT_TRUE(log.Contains("Translation not found: Main.Nope"));
    // A table without an English column gives English nothing.
    EXPECT_EQ(LocalizationManager::Localize("Other.Only.German"), "Other.Only.German");
    EXPECT_TRUE(log.Contains("Translation not found: Other.Only.German"));

    // No English column anywhere: the language itself is missing.
    LocalizationManager::Reset();
    // Other.csv is still in the folder, but it has only a Deutsch column too, so no table provides
    // English. The reset above is needed for the new content to be read.
    Write("Main.csv", "Key,Deutsch\nText.OkBTN,Gut\n");
    LocalizationManager::Read(dir_.string());
    // Drops the messages of the earlier lookups and of the read, so that the next check can only
    // be met by the lookup after it.
    log.Clear();
    EXPECT_EQ(LocalizationManager::Localize("Main.Text.OkBTN"), "Main.Text.OkBTN");
    EXPECT_TRUE(log.Contains("Language not found: English"));
}

TEST_F(LocalizationTest, TablesAreReadOnceAndTheLanguageStaysEnglish) {
    Write("Main.csv", "Key,English,Deutsch\nText.OkBTN,OK,Gut\n");
    LocalizationManager::SetResourcesFolder(dir_.string());
    int changes = 0;
    LocalizationManager::LocalizationChanged().Add([&] { ++changes; });
    // The first Localize reads the game's folder.
    EXPECT_EQ(LocalizationManager::Localize("Main.Text.OkBTN"), "OK");
    // Loading the tables raises the change event once.
    EXPECT_EQ(changes, 1);
    Write("Main.csv", "Key,English\nText.OkBTN,changed\n");
    // The tables are already loaded, so this reads nothing and the rewritten file has no effect.
    LocalizationManager::Read("Localizations");
    EXPECT_EQ(LocalizationManager::Localize("Main.Text.OkBTN"), "OK");

    // Deutsch is in the table, yet the language stays English. The event is raised all the same,
    // which brings the count to 2.
    LocalizationManager::SetLanguage("Deutsch");
    EXPECT_EQ(LocalizationManager::Language(), "English");
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(LocalizationManager::Localize("Main.Text.OkBTN"), "OK");
}

// With no tables to load, SetLanguage raises no event, unlike the case above with loaded tables. A
// lookup still returns its key and logs the missing language.
TEST_F(LocalizationTest, WithoutTablesTheLanguageNeverChanges) {
    LocalizationManager::SetResourcesFolder((dir_ / "missing").string());
    int changes = 0;
    LocalizationManager::LocalizationChanged().Add([&] { ++changes; });
    LogCapture log;
    LocalizationManager::SetLanguage("Deutsch");
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(LocalizationManager::Localize("Main.Text.OkBTN"), "Main.Text.OkBTN");
    EXPECT_TRUE(log.Contains("Language not found: English"));
}

TEST(LocalizationFormat, PlaceholdersAreFilledAndNothingThrows) {
    struct Case {
        const char* format;
        std::vector<std::string> args;
        const char* expected;
    };
    // A placeholder is a plain index in braces; one whose index has no argument, or that is not
    // such an index, is copied as it stands. The twenty-digit index is too large for a 64-bit
    // integer and must not throw. Doubled braces give single ones, so {{0}} becomes {0} and is not
    // filled.
    const Case cases[] = {
        {"Rank {0}!", {"7"}, "Rank 7!"},
        {"{1} of {0}, {1}", {"a", "b"}, "b of a, b"},
        {"{0}m:{1}s", {"05"}, "05m:{1}s"},  // no argument: stays as written
        {"{2}", {}, "{2}"},
        {"stray { brace", {"x"}, "stray { brace"},
        {"stray } brace", {"x"}, "stray } brace"},
        {"{0", {"x"}, "{0"},
        {"{}", {"x"}, "{}"},
        {"{ 0}", {"x"}, "{ 0}"},
        {"{-1}", {"x"}, "{-1}"},
        {"{99999999999999999999}", {"x"}, "{99999999999999999999}"},
        {"{{0}} is {0}", {"x"}, "{0} is x"},
        {"end {", {}, "end {"},
        {"", {"x"}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LocalizationManager::Format(c.format, c.args), c.expected) << c.format;
}

TEST_F(LocalizationTest, LocalizeWithArgumentsFormatsTheText) {
    Write("PopUps.csv", "Key,English\nRank.RachedRank,You reached rank {0}!\nTwo,{0} and {1}\n");
    LocalizationManager::Read(dir_.string());
    EXPECT_EQ(LocalizationManager::Localize("PopUps.Rank.RachedRank", 12), "You reached rank 12!");
    // Arguments may be of different types; the float appears as 2.5, without padding zeros.
    EXPECT_EQ(LocalizationManager::Localize("PopUps.Two", "coins", 2.5f), "coins and 2.5");
    // The arguments can also come as a list. With one entry, {0} is filled and {1} stays.
    EXPECT_EQ(LocalizationManager::Localize("PopUps.Two", std::vector<std::string>{"a"}), "a and {1}");
    // A missing key used as a format is formatted too.
    LogCapture log;
    EXPECT_EQ(LocalizationManager::Localize("Deck {0}", 3), "Deck 3");
}

TEST_F(LocalizationTest, LocalizedTextShowsItsKeyAndFollowsLanguageChanges) {
    Write("Main.csv", "Key,English\nText.OkBTN,OK\n");
    LocalizationManager::SetResourcesFolder(dir_.string());
    platform::engine::Engine engine;
    // The setter below captures nothing, so what it records has to be static. Clearing it keeps a
    // repeated run in the same process from counting old entries.
    static std::vector<std::string> shown;
    shown.clear();
    LocalizedText::Setter() = [](platform::engine::GameObject*, const std::string& text) { shown.push_back(text); };
    auto* label = platform::engine::GameObject::Create("Label");
    auto* text = label->AddComponent<LocalizedText>();
    text->LocalizationKey = "Main.Text.OkBTN";
    // The key is assigned after the component has been added, so the text is looked up and handed
    // to the setter on the first tick.
    engine.Tick(1.0 / 60);
    EXPECT_EQ(text->lastText(), "OK");
    ASSERT_EQ(shown.size(), 1u);
    // Setting the current language again still raises the event, and the label passes its text on
    // a second time.
    LocalizationManager::SetLanguage("English");
    EXPECT_EQ(shown.size(), 2u);
    engine.Destroy(label);
    // The tick carries out the destruction. Afterwards the label must no longer listen, so the
    // next language change leaves the count at 2.
    engine.Tick(1.0 / 60);
    LocalizationManager::SetLanguage("English");
    EXPECT_EQ(shown.size(), 2u);
    // The setter is shared by all labels, so it must not stay in place for later tests.
    LocalizedText::Setter() = nullptr;
}

// The game's own tables parse, and every key the shell, its services, the shop tiles and the
// summoning gates ask for has a text.
TEST_F(LocalizationTest, GameTablesHoldTheShellKeys) {
    LocalizationManager::SetResourcesFolder(RUNEMARCH_SOURCE_DIR "/assets/localization");
    LogCapture log;
    // A missing text comes back as its own key, so a result that differs from the key proves that
    // the entry exists.
    for (const char* key : {"Main.Text.OkBTN", "Info.Error.NoInternet", "Info.Error.Cancelled",
                            "PopUps.Settings.Name", "PopUps.Settings.On", "PopUps.RateUS.Text",
                            "Notifications.Stamina.Title", "Notifications.Back.Channel.Name",
                            "Info.TopBar.StaminaTimerText", "Info.Inventory.Materials.HerbsLabel",
                            "Info.Inventory.Materials.UnicornHorn", "Main.DefeatHelp.Body",
                            "PopUps.Shop.Item.Stamina", "PopUps.Shop.Item.Cards_Gap", "PopUps.Shop.Item.Add_Deck"})
        EXPECT_NE(LocalizationManager::Localize(key), key);
    // Every summoning gate has its panel texts, and its odds text takes the gate's four chances
    // above zero as {0} to {3}.
    for (const std::string gate : {"Daily", "Unit", "Hero", "Elemental"}) {
        for (const char* part : {".Name", ".NameInfo", ".Description", ".Alert", ".Timer"})
            EXPECT_NE(LocalizationManager::Localize("PopUps." + gate + part), "PopUps." + gate + part);
        // Four arguments fill {0} to {3}. A brace left in the result means a higher index or a
        // malformed placeholder.
        const std::string odds =
            LocalizationManager::Localize("Info." + gate + ".InfoText", std::vector<std::string>{"a", "b", "c", "d"});
        EXPECT_EQ(odds.find('{'), std::string::npos) << gate << ": " << odds;
        // Each chance must be used and be followed directly by a percent sign.
        for (const char* arg : {"a%", "b%", "c%", "d%"})
            EXPECT_NE(odds.find(arg), std::string::npos) << gate << ": " << odds;
    }
    // Covers all the lookups above at once and prints the first captured line if one of them
    // failed.
    EXPECT_FALSE(log.Contains("not found")) << (log.Lines().empty() ? "" : log.Lines()[0].text);
    EXPECT_EQ(LocalizationManager::Localize("PopUps.Rank.RachedRank", 3), "You reached rank 3!");
}

}  // namespace
}  // namespace runemarch
