// The shell when the profile's file lets it down: a file that cannot be read stops the start
// with a message and is never written; saves that keep failing are retried and told once.
#include <gtest/gtest.h>

#include "app/StartSceneController.h"
#include "platform/prefs/MemoryPreferences.h"
#include "platform/system/Log.h"
#include "tests/support/ShellFixture.h"

namespace runemarch::test {
namespace {

using platform::engine::GameObject;
using platform::prefs::MemoryPreferences;
using platform::prefs::Preferences;
using platform::prefs::StoreAccess;
namespace ui = platform::ui;
using Res = GameSetting::ResourceType;

// Only message text: the store in these tests is in memory and no such file is opened. The tests
// search for this path to prove that the player and the log are told which file is at fault.
constexpr const char* kFile = "/home/player/.local/share/runemarch/prefs.sqlite";

// Runs the start scene on an in-memory store that can refuse reading, writing or flushing, and
// checks what the shell loads, stores and tells the player. A test sets up the store's access and
// contents first, then calls Boot to build the scene and AppManager::LoadAll to read the profile.
// Flushed() shows what really got through, as opposed to what is only held in the store.
class ProfileStoreFaultsTest : public ShellFixture {
protected:
    ProfileStoreFaultsTest() {
        auto owned = std::make_unique<MemoryPreferences>();
        // The raw pointer is kept because ownership moves to Preferences on the next line; it is
        // good until Reset in the destructor.
        store = owned.get();
        Preferences::SetCurrent(std::move(owned));
    }
    ~ProfileStoreFaultsTest() override { Preferences::Reset(); }

    // The start scene with its controller; the test plays the configuration loader's part.
    void Boot() {
        RegisterMarkerScenes();
        platform::engine::SceneInfo start;
        start.buildIndex = 0;
        start.name = "StartScene";
        // Runs when scene 0 is loaded, so shell and controller are null until Boot has done that.
        start.build = [this] {
            shell = MakeShell();
            GameObject* canvas = engine().CreateObject("Canvas");
            ui::EnsureRect(canvas);
            canvas->AddComponent<ui::Canvas>();
            GameObject* fade = engine().CreateObject("Fade", canvas);
            ui::EnsureRect(fade);
            GameObject* text = engine().CreateObject("ErrorText", canvas);
            ui::EnsureRect(text);
            controller = canvas->AddComponent<StartSceneController>();
            controller->fade = fade->AddComponent<ui::Image>();
            controller->errorText = text->AddComponent<ui::Label>();
            // Hidden at first, so that finding it active later means the start scene has shown its
            // message.
            text->SetActive(false);
        };
        engine().RegisterScene(std::move(start));
        engine().LoadSceneNow(0);
        game.Step();
    }

    MemoryPreferences* store = nullptr;
    AppManager* shell = nullptr;
    StartSceneController* controller = nullptr;
};

TEST_F(ProfileStoreFaultsTest, AProfileThatCannotBeReadStopsTheStartWithAMessageAndIsNeverWritten) {
    const std::string problem = std::string("the preferences file ") + kFile + " cannot be read: Permission denied";
    store->SetAccess(StoreAccess::None, problem);
    Boot();
    platform::system::LogCapture log;
    AppManager::LoadAll();
    EXPECT_TRUE(AppManager::ProfileUnreadable());
    EXPECT_TRUE(log.Contains(kFile));
    EXPECT_NE(shell->errorPanelText->GetText().find(kFile), std::string::npos) << shell->errorPanelText->GetText();
    EXPECT_TRUE(shell->errorPanel->blocksRaycasts);
    // Not greeted as new: no start deck, no starting coins, nothing written for a later flush.
    EXPECT_TRUE(PlayerData::PlayerDecks().empty());
    EXPECT_EQ(PlayerData::GetCoins(), 0);
    // A changed resource, an explicit save and a pause are three occasions to write, and none of
    // them may reach the store's flushed contents.
    PlayerData::AddResource(Res::Experience, 5);
    AppManager::Save();
    engine().SendApplicationPause(true);
    EXPECT_TRUE(store->Flushed().empty());
    // The intro ends on the start screen with its message.
    for (int i = 0; i < 60 * 20; ++i) game.Step();
    EXPECT_EQ(engine().activeSceneIndex(), 0);
    EXPECT_TRUE(controller->errorText->gameObject()->activeSelf());
}

TEST_F(ProfileStoreFaultsTest, SavesThatKeepFailingAreRetriedAndThePlayerIsToldOnce) {
    Boot();
    AppManager::LoadAll();
    PlayerData::AddResource(Res::Experience, 5);
    // Confirms that adding a resource saves by itself, which the count of failures below relies
    // on.
    ASSERT_TRUE(store->Flushed().count("Resources"));
    store->FailFlushes(true, std::string("the preferences file ") + kFile + " cannot be written (disk full)");
    platform::system::LogCapture log;
    PlayerData::AddResource(Res::Coin, 40);
    // Adding the coins was already the first failed save, so this loop stops one short of the
    // limit. With a limit of 5 that is 1 + 3 = 4 failures, and the single save after the check
    // makes the fifth.
    for (int i = 0; i < AppManager::kFailedSavesBeforeTelling - 2; ++i) AppManager::Save();
    EXPECT_TRUE(AppManager::SaveProblemShown().empty()) << "a lock held for a moment is no news";
    AppManager::Save();
    EXPECT_NE(AppManager::SaveProblemShown().find("disk full"), std::string::npos);
    EXPECT_NE(shell->errorPanelText->GetText().find(kFile), std::string::npos);
    for (int i = 0; i < 10; ++i) AppManager::Save();
    // The ten further failures add no second message.
    EXPECT_EQ(log.Count("progress cannot be saved"), 1u);
    // Room again: the next save stores everything held back.
    store->FailFlushes(false);
    AppManager::Save();
    EXPECT_TRUE(AppManager::SaveProblemShown().empty());
    // The coins were added while flushing failed, so equal strings mean the held-back change has
    // now been stored.
    EXPECT_EQ(platform::prefs::ReadString(store->Flushed(), "Resources", ""), store->GetString("Resources"));
}

TEST_F(ProfileStoreFaultsTest, AProfileThatCanBeReadButNotWrittenIsLoadedAndTheLossToldAtOnce) {
    // Written before access is narrowed, as the profile an earlier session left behind.
    store->SetInt("Rank", 3);
    store->SetString("Resources", "10,5,0");
    store->SetAccess(StoreAccess::ReadOnly, std::string("the preferences file ") + kFile + " cannot be written");
    Boot();
    AppManager::LoadAll();
    EXPECT_FALSE(AppManager::ProfileUnreadable());
    // Experience is the first number in the stored list.
    EXPECT_EQ(PlayerData::GetResource(Res::Experience), 10);
    EXPECT_NE(shell->errorPanelText->GetText().find("cannot be saved"), std::string::npos);
    EXPECT_NE(AppManager::SaveProblemShown().find(kFile), std::string::npos);
}

}  // namespace
}  // namespace runemarch::test
