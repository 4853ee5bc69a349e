// The contract every preferences backend keeps, run on both.
#include <gtest/gtest.h>

#include <memory>

#include "platform/prefs/MemoryPreferences.h"
#include "platform/prefs/Preferences.h"
#include "platform/prefs/SqlitePreferences.h"
#include "PrefsTestUtil.h"

using namespace runemarch::platform::prefs;

namespace {
struct Backend {
    const char* name;
    std::function<std::unique_ptr<PreferencesStore>(const std::filesystem::path&)> make;
};

class StoreContract : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override { store = GetParam().make(dir.path / "prefs.sqlite"); }
    TempDir dir;
    std::unique_ptr<PreferencesStore> store;
};
}  // namespace

TEST_P(StoreContract, ValuesReadBackAtOnceWithDefaultsForMissingOrOtherKind) {
    PreferencesStore& p = *store;
    EXPECT_FALSE(p.HasKey("Rank"));
    EXPECT_EQ(p.GetInt("Rank", 1), 1);
    EXPECT_EQ(p.GetString("CardsProgress", "none"), "none");
    p.SetInt("Rank", 3);
    p.SetString("CardsProgress", "Knight,1,2,3,40;");
    EXPECT_TRUE(p.HasKey("Rank"));
    EXPECT_EQ(p.GetInt("Rank", 1), 3);
    EXPECT_EQ(p.GetString("CardsProgress"), "Knight,1,2,3,40;");
    // One kind per key: a text read as a number (or the reverse) is the default.
    EXPECT_EQ(p.GetInt("CardsProgress", -7), -7);
    EXPECT_EQ(p.GetString("Rank", "dflt"), "dflt");
    // Overwriting changes the kind.
    p.SetString("Rank", "12");
    EXPECT_EQ(p.GetInt("Rank", 0), 0);
    EXPECT_EQ(p.GetString("Rank"), "12");
    // Extremes and the empty text are values, not absence.
    p.SetInt("Min", INT32_MIN);
    p.SetInt("Max", INT32_MAX);
    p.SetString("Empty", "");
    EXPECT_EQ(p.GetInt("Min", 0), INT32_MIN);
    EXPECT_EQ(p.GetInt("Max", 0), INT32_MAX);
    EXPECT_TRUE(p.HasKey("Empty"));
    EXPECT_EQ(p.GetString("Empty", "x"), "");
}

TEST_P(StoreContract, DeleteKeyAndDeleteAll) {
    PreferencesStore& p = *store;
    p.SetInt("SoundOn", 1);
    p.SetString("Items", "Bomb|2");
    p.DeleteKey("SoundOn");
    p.DeleteKey("NeverSet");
    EXPECT_FALSE(p.HasKey("SoundOn"));
    EXPECT_EQ(p.GetInt("SoundOn", 5), 5);
    EXPECT_TRUE(p.HasKey("Items"));
    p.DeleteAll();
    EXPECT_FALSE(p.HasKey("Items"));
    p.SetInt("firstRun", 1);
    EXPECT_EQ(p.GetInt("firstRun"), 1);
    EXPECT_TRUE(p.Flush());
    EXPECT_EQ(p.GetInt("firstRun"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Backends, StoreContract,
    ::testing::Values(Backend{"Memory", [](const std::filesystem::path&) { return std::unique_ptr<PreferencesStore>(new MemoryPreferences); }},
                      Backend{"Sqlite", [](const std::filesystem::path& f) { return std::unique_ptr<PreferencesStore>(new SqlitePreferences(f)); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PreferencesCurrentTest, DefaultsToMemoryAndCanBeReplaced) {
    Preferences::Reset();
    EXPECT_NE(dynamic_cast<MemoryPreferences*>(&Preferences::Current()), nullptr);
    Preferences::SetInt("TutorialStage", 4);
    EXPECT_EQ(Preferences::GetInt("TutorialStage"), 4);

    auto mine = std::make_unique<MemoryPreferences>();
    MemoryPreferences* raw = mine.get();
    Preferences::SetCurrent(std::move(mine));
    EXPECT_FALSE(Preferences::HasKey("TutorialStage"));
    Preferences::SetString("NewCards", "Elf.1;");
    EXPECT_TRUE(Preferences::Flush());
    EXPECT_EQ(raw->FlushCount(), 1);
    EXPECT_EQ(ReadString(raw->Flushed(), "NewCards", ""), "Elf.1;");

    Preferences::Reset();
    EXPECT_FALSE(Preferences::HasKey("NewCards"));
}
