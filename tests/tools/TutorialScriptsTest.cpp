// The validator's check of what the tutorial's scripts look up: on a small tree it names every
// text and object the content lacks; on the real tree it finds everything.
#include "tools/validator/TutorialScripts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace runemarch::content {
namespace {

namespace fs = std::filesystem;

// Creates the parent folders first, because ofstream does not. Binary mode keeps line endings as
// given, which the CSV with a carriage return depends on.
void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// Eleven lookups against a small tree, five of them failing: the objects Missing, Gone and
// GoneBTN, the text Stage_6.Text_9, and the family Stage_2.Text_*.
TEST(TutorialScripts, NamesEveryTextAndObjectTheContentLacks) {
    // The process id keeps test programs running side by side out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("rm_tutorial_scripts_" + std::to_string(::getpid()));
    fs::remove_all(root);
    // This source is only read as text, never compiled. A key completed by a number at run time is
    // checked by its beginning: Stage_1.Text_ is met by Stage_1.Text_1, while Stage_2.Text_ has no
    // match.
    Write(root / "tutorial/Stage.cpp", R"src(
        auto* a = Need(Find("DeckBTN"), 3, "x");
        auto* b = Need(Find("PlayerDecksScroll/Viewport/Missing"), 3, "x");
        co_await TapAs(c, "ContinueBTN");
        co_await TapAs(Find("Gone"), "GoneBTN");
        TextAt(a, "TutorialStages6to8.Stage_6.Text_1");
        TextAt(a, "TutorialStages6to8.Stage_6.Text_9");
        std::string k = "TutorialStage1.Stage_1.Text_" + std::to_string(n);
        std::string j = "TutorialStage1.Stage_2.Text_" + std::to_string(n);
        e.FindAll("Default_Ball(Clone)");
    )src");
    Write(root / "assets/localization/TutorialStages6to8.csv", "Key,English\nStage_6.Text_1,Open the deck!\n");
    Write(root / "assets/localization/TutorialStage1.csv", "Key,English\nStage_1.Text_1,Hello\r\n");
    // ContinueBTN is not in this scene; it exists in the layout of the VictoryPopUp template named
    // here.
    Write(root / "assets/layouts/scenes/Menu.json",
          R"({"objects": [{"name": "Canvas", "children": [{"name": "DeckBTN"}, {"template": "VictoryPopUp"}]}]})");
    Write(root / "assets/layouts/VictoryPopUp.json", R"({"name": "VictoryPopUp", "children": [{"name": "ContinueBTN"}]})");
    Write(root / "assets/layouts/Default_Ball.json", R"({"name": "Default_Ball"})");
    Write(root / "assets/layouts/DeckEditor.json",
          R"({"name": "PlayerDecksScroll", "children": [{"name": "Viewport"}]})");

    ValidationReport report;
    ContentPaths paths;
    // The only path set, so the check has to find the scripts and layouts of this tree starting
    // from it.
    paths.localization = (root / "assets/localization/").string();
    CheckTutorialScripts(paths, report);
    std::string all;
    for (const Finding& f : report.errors) all += f.Text() + "\n";
    // The exact count also proves that the lookups that do resolve, such as Default_Ball(Clone),
    // raise no error.
    EXPECT_EQ(report.errors.size(), 5u) << all;
    EXPECT_TRUE(report.HasError("\"Missing\"")) << all;
    EXPECT_TRUE(report.HasError("\"Gone\"")) << all;
    EXPECT_TRUE(report.HasError("\"GoneBTN\"")) << all;
    EXPECT_NE(all.find("TutorialStages6to8.Stage_6.Text_9"), std::string::npos) << all;
    EXPECT_NE(all.find("TutorialStage1.Stage_2.Text_*"), std::string::npos) << all;
    fs::remove_all(root);
}

TEST(TutorialScripts, TheGamesScriptsFindEverythingTheyLookUp) {
    const std::string root = RUNEMARCH_SOURCE_DIR;
    const TutorialLookups lookups = ReadTutorialLookups(root + "/tutorial");
    // If the reader found no lookups, the check below would pass without having tested anything.
    EXPECT_FALSE(lookups.objects.empty());
    ValidationReport report;
    CheckTutorialScripts(ContentPaths::InSourceTree(root), report);
    EXPECT_TRUE(report.ok()) << report.Text();
}

}  // namespace
}  // namespace runemarch::content
