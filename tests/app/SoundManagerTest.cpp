/*
 * Runs the sound manager on an engine ticked by hand, with a device that records calls in place of
 * real output, so that fades, repeat limits and source lifetimes can be checked in frames. An
 * effect gets a source of its own that is dropped after the clip, while music keeps one source
 * whose clip and volume change. The instance, the switches and the current device are shared
 * process state, which the fixture clears around its tests. Make comes before playback, and Frames
 * moves the clock on which windows and fades depend.
 */
#include "app/SoundManager.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/audio/RecordingAudioDevice.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/prefs/Preferences.h"
#include "platform/system/Log.h"

namespace runemarch {
namespace {

using platform::audio::AudioSource;
using platform::audio::RecordingAudioDevice;
using platform::engine::Engine;
using platform::engine::GameObject;
using platform::prefs::Preferences;
using platform::system::LogCapture;

// Sixty frames make a second, so 15 frames are 0.25 s and 31 frames are just over 0.5 s.
constexpr double kFrame = 1.0 / 60.0;

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Preferences::Reset();
        SoundManager::ResetStatics();
        SoundManager::SetClipsFolder("");
        platform::audio::AudioDevice::SetCurrent(&device_);
        engine_ = std::make_unique<Engine>();
    }
    void TearDown() override {
        // The engine goes first, taking its objects and their sources with it while the device
        // they use is still current.
        engine_.reset();
        platform::audio::AudioDevice::SetCurrent(nullptr);
        SoundManager::ResetStatics();
        Preferences::Reset();
    }
    // The manager on the persistent object, with clips of the given names.
    SoundManager* Make(std::initializer_list<const char*> clips = {"Pop_down", "Button_2", "Card_drop", "RM_Menu",
                                                                   "RM_Game"}) {
        root_ = GameObject::Create("AppManager");
        engine_->DontDestroyOnLoad(root_);
        auto* host = GameObject::Create("Sound", root_);
        // The switches are read while the component is being added, so a test that wants other
        // values writes the preferences before calling Make.
        auto* sm = root_->AddComponent<SoundManager>();
        sm->sound = host;
        std::vector<platform::audio::ClipPtr> list;
        for (const char* c : clips) list.push_back(device_.AddClip(c, 0.4f));
        sm->SetClipsList(std::move(list));
        return sm;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_->Tick(kFrame);
    }
    AudioSource* Music(SoundManager* sm) { return sm->music.get(); }

    RecordingAudioDevice device_;
    std::unique_ptr<Engine> engine_;
    GameObject* root_ = nullptr;
};

TEST_F(SoundManagerTest, PlaysAnEffectOnItsOwnSourceAndDropsItAfterTheClip) {
    auto* sm = Make();
    Frames(1);
    AudioSource* s = SoundManager::PlaySounds("Pop_down", 0.7f, 1.2f);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->gameObject(), sm->sound.get());
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->volume(), 0.7f);
    EXPECT_FLOAT_EQ(s->pitch(), 1.2f);
    EXPECT_EQ(s->rolloffMode, platform::audio::AudioRolloffMode::Linear);
    // The Ref turns false once the source is destroyed; the raw pointer s must not be used after
    // that.
    platform::engine::Ref<AudioSource> ref(s);
    // Clip 0.4 s + 0.15 s of game time.
    Frames(30);
    // 30 frames are 0.5 s, short of 0.55 s, and 35 are 0.58 s. The pitch of 1.2 does not shorten
    // the life: dividing the clip's length by it would end the source near 0.48 s, before this
    // check.
    EXPECT_TRUE(ref);
    Frames(5);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(device_.LiveVoices().empty());
}

TEST_F(SoundManagerTest, TheSameNameWithinTheWindowIsNotStartedAgain) {
    Make();
    Frames(1);
    EXPECT_NE(SoundManager::PlaySounds("Pop_down"), nullptr);
    EXPECT_EQ(SoundManager::PlaySounds("Pop_down"), nullptr);
    EXPECT_NE(SoundManager::PlaySounds("Button_2"), nullptr);  // another name plays
    // 0.05 s is three frames, but the name comes back only at the first fixed step that finds
    // it older than the window: frame time 1/60, fixed steps at 0.02, 0.04, 0.06, 0.08.
    int framesUntilPlayable = 0;
    // The first play was at t = 0.017. The fixed step at 0.06 finds it 0.043 s old and keeps it;
    // the one at 0.08 finds 0.063 s and releases it. The loop condition itself starts the clip,
    // which is why Pop_down is recorded twice below. The cap of 100 ends the loop if the name
    // never comes back.
    while (SoundManager::PlaySounds("Pop_down") == nullptr && framesUntilPlayable < 100) {
        Frames(1);
        ++framesUntilPlayable;
    }
    EXPECT_EQ(framesUntilPlayable, 4);  // first at frame 5, t = 0.083 (fixed step 0.08 released it)
    EXPECT_EQ(device_.PlayedClips(), (std::vector<std::string>{"Pop_down", "Button_2", "Pop_down"}));
}

TEST_F(SoundManagerTest, AtTimeScaleZeroEachNamePlaysOnceUntilTimeRunsAgain) {
    Make();
    Frames(1);
    // Names are released by fixed steps, and none run at scale zero, so a name once played stays
    // held however many frames pass.
    Engine::Current().SetTimeScale(0.0f);
    EXPECT_NE(SoundManager::PlaySounds("Card_drop", 2.0f), nullptr);
    Frames(120);  // two real seconds, no game time, no fixed step
    EXPECT_EQ(SoundManager::PlaySounds("Card_drop", 2.0f), nullptr);
    EXPECT_NE(SoundManager::PlaySounds("Pop_down"), nullptr);
    EXPECT_EQ(SoundManager::PlaySounds("Pop_down"), nullptr);
    Engine::Current().SetTimeScale(1.0f);
    Frames(6);
    EXPECT_NE(SoundManager::PlaySounds("Card_drop"), nullptr);
    EXPECT_NE(SoundManager::PlaySounds("Pop_down"), nullptr);
}

TEST_F(SoundManagerTest, AMissingClipIsLoggedOncePerWindow) {
    Make();
    Frames(1);
    LogCapture log;
    EXPECT_EQ(SoundManager::PlaySounds("Nope"), nullptr);
    // The name is held even though nothing played, so this call is turned away before it logs;
    // asking again in the same window does not repeat the line.
    EXPECT_EQ(SoundManager::PlaySounds("Nope"), nullptr);
    EXPECT_EQ(log.Count("Sound not found - Nope"), 1u);
    Frames(6);
    EXPECT_EQ(SoundManager::PlaySounds("Nope"), nullptr);
    EXPECT_EQ(log.Count("Sound not found - Nope"), 2u);
    EXPECT_TRUE(device_.PlayedClips().empty());
}

TEST_F(SoundManagerTest, TheFirstClipOfANameIsTaken) {
    auto* sm = Make({"Pop_down"});
    auto second = device_.AddClip("Pop_down", 2.0f);
    sm->clipsList.push_back(second);
    AudioSource* s = SoundManager::PlaySounds("Pop_down");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->clip, sm->clipsList[0]);
}

TEST_F(SoundManagerTest, WithSoundOffEffectsPlaySilentlyAndCanBeHidden) {
    Make();
    Frames(1);
    SoundManager::SoundOff();
    EXPECT_FALSE(SoundManager::GetSoundOn());
    // The defaults here and in the next check are the opposite of the expected values, so a key
    // that was not written would fail. Both switches are therefore in the store by now.
    EXPECT_EQ(Preferences::GetInt("SoundOn", 1), 0);
    EXPECT_EQ(Preferences::GetInt("MusicOn", 0), 1);
    AudioSource* s = SoundManager::PlaySounds("Pop_down", 1.0f, 1.0f);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->volume(), 0.0f);

    SoundManager::SoundOn();
    AudioSource* loud = SoundManager::PlaySounds("Button_2", 0.8f);
    ASSERT_NE(loud, nullptr);
    EXPECT_FLOAT_EQ(loud->volume(), 0.8f);
    SoundManager::HideSound(loud);
    // Twelve frames are 0.2 s: past the 0.15 s fade yet inside the 0.4 s clip, so the source can
    // be silent and still playing.
    Frames(12);  // 0.15 s
    EXPECT_FLOAT_EQ(loud->volume(), 0.0f);
    EXPECT_TRUE(loud->isPlaying());  // faded, not stopped
}

TEST_F(SoundManagerTest, SwitchesAreReadFromTheStoreAtWake) {
    Preferences::SetInt("SoundOn", 0);
    Preferences::SetInt("MusicOn", 2);  // anything but 1 is off
    Make();
    EXPECT_FALSE(SoundManager::GetSoundOn());
    EXPECT_FALSE(SoundManager::GetMusicOn());
    // A second manager stays idle.
    auto* other = GameObject::Create("Other")->AddComponent<SoundManager>();
    EXPECT_NE(SoundManager::Instance(), other);
}

TEST_F(SoundManagerTest, MusicFadesInAndSwitchesTracksThroughAFadeOut) {
    auto* sm = Make();
    Frames(1);
    SoundManager::PlayMusic("RM_Menu", true);
    AudioSource* m = Music(sm);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->isPlaying());
    EXPECT_TRUE(m->loop);
    // The first track fades up from silence, never down from a source's full volume.
    EXPECT_FLOAT_EQ(m->volume(), 0.0f);
    // A quarter second is about half way to the music's full volume of 0.5, hence the wide bounds;
    // after 31 frames in all the fade must be complete.
    Frames(15);
    EXPECT_GT(m->volume(), 0.1f);
    EXPECT_LT(m->volume(), 0.4f);
    Frames(16);
    EXPECT_FLOAT_EQ(m->volume(), 0.5f);

    // The same track neither restarts nor fades.
    const auto voice = m->voice();
    SoundManager::PlayMusic("RM_Menu", true);
    Frames(2);
    EXPECT_EQ(m->voice(), voice);
    EXPECT_FLOAT_EQ(m->volume(), 0.5f);

    // The swap waits for the old track to fade out: at 15 frames the old clip is still set, by 31
    // the new one plays, and 31 more bring it up to 0.5.
    SoundManager::PlayMusic("RM_Game", true);
    Frames(15);
    EXPECT_EQ(m->clip->name, "RM_Menu");
    EXPECT_LT(m->volume(), 0.5f);
    Frames(16);
    EXPECT_EQ(m->clip->name, "RM_Game");
    EXPECT_TRUE(m->isPlaying());
    Frames(31);
    EXPECT_FLOAT_EQ(m->volume(), 0.5f);
}

TEST_F(SoundManagerTest, MusicOffPausesAfterTheFadeAndMusicOnResumesIt) {
    auto* sm = Make();
    Frames(1);
    SoundManager::PlayMusic("RM_Menu", true);
    Frames(31);
    AudioSource* m = Music(sm);
    // The preference changes at once, while the pause comes only when the fade has reached
    // silence.
    SoundManager::MusicOff();
    EXPECT_EQ(Preferences::GetInt("MusicOn", 1), 0);
    Frames(31);
    EXPECT_FLOAT_EQ(m->volume(), 0.0f);
    EXPECT_TRUE(m->isPaused());
    SoundManager::MusicOn();
    EXPECT_TRUE(m->isPlaying());
    Frames(31);
    EXPECT_FLOAT_EQ(m->volume(), 0.5f);
    EXPECT_EQ(Preferences::GetInt("MusicOn", 0), 1);
}

TEST_F(SoundManagerTest, MusicOffThenOnAtOnceNeverPauses) {
    auto* sm = Make();
    Frames(1);
    SoundManager::PlayMusic("RM_Menu", true);
    Frames(31);
    SoundManager::MusicOff();
    // Three frames are 0.05 s, well inside the fade. MusicOn has to cancel the pending pause as
    // well as raise the volume, and the 60 frames after it give a late pause time to show.
    Frames(3);
    SoundManager::MusicOn();
    Frames(60);
    AudioSource* m = Music(sm);
    EXPECT_TRUE(m->isPlaying());
    EXPECT_FLOAT_EQ(m->volume(), 0.5f);
    // The end state alone would not reveal a pause that was resumed, so the whole call record is
    // searched.
    for (const auto& c : device_.Calls()) EXPECT_NE(c.kind, RecordingAudioDevice::CallKind::Pause);
}

TEST_F(SoundManagerTest, WithMusicOffANewTrackStartsSilentAndMusicOnFadesItUp) {
    Preferences::SetInt("MusicOn", 0);
    auto* sm = Make();
    Frames(1);
    SoundManager::PlayMusic("RM_Game", true);
    AudioSource* m = Music(sm);
    EXPECT_TRUE(m->isPlaying());
    Frames(40);
    EXPECT_FLOAT_EQ(m->volume(), 0.0f);
    SoundManager::MusicOn();
    Frames(31);
    EXPECT_FLOAT_EQ(m->volume(), 0.5f);
    EXPECT_EQ(m->clip->name, "RM_Game");
}

TEST_F(SoundManagerTest, AMusicNameWithoutAClipStaysSilentWithoutALogLine) {
    auto* sm = Make({"Pop_down"});
    LogCapture log;
    SoundManager::PlayMusic("RM_Menu", true);
    Frames(40);
    EXPECT_FALSE(Music(sm)->isPlaying());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SoundManagerTest, WithoutAnInstanceNothingPlays) {
    EXPECT_EQ(SoundManager::PlaySounds("Pop_down"), nullptr);
    SoundManager::PlayMusic("RM_Menu", true);
    // With no instance this leaves the stored switch untouched, as the next check shows.
    SoundManager::MusicOff();
    EXPECT_TRUE(SoundManager::GetMusicOn());  // the store's missing key reads as on
    EXPECT_TRUE(device_.Calls().empty());
}

}  // namespace
}  // namespace runemarch

namespace runemarch {
namespace {

// The build generates a clip for every name the game plays, and the manager finds them itself.
TEST(SoundClips, EveryClipTheGamePlaysIsGenerated) {
    platform::prefs::Preferences::Reset();
    SoundManager::ResetStatics();
    platform::audio::RecordingAudioDevice device;
    platform::audio::AudioDevice::SetCurrent(&device);
    {
        // The inner scope destroys the engine before the device is detached and goes away.
        platform::engine::Engine engine;
        auto* sm = platform::engine::GameObject::Create("AppManager")->AddComponent<SoundManager>();
        engine.Tick(kFrame);  // Start loads the build's sounds
        std::set<std::string> names;
        for (const auto& c : sm->ClipsList()) {
            names.insert(c->name);
            EXPECT_GT(c->length, 0.02f) << c->name;
            EXPECT_LT(c->length, 8.0f) << c->name;
        }
        for (const char* n :
             {"RM_Menu", "RM_Game", "Mosslight_brand", "Logo_reveal", "Logo_Dissapear", "Screens_fade", "Pop_down",
              "Button_2", "Card_select", "Card_deselect", "Card_unlock", "Card_drop", "Mellee_attack", "Range_attack",
              "Damage", "Card_destroy", "Grave", "Card_ressurection", "Hero_ressurection", "Transformation",
              "Summoning_ingame", "Buff", "Debuff", "Poison", "Frost", "Fire", "Lightning", "Level_complete",
              "Level_failed", "2_star", "3_star", "Summon_gates_start", "Summon_gates_ready", "Coin", "Gem"})
            EXPECT_TRUE(names.count(n)) << n;
        // The brand intro fits the 2.45 s it is given.
        for (const auto& c : sm->ClipsList())
            if (c->name == "Mosslight_brand") {
                // Without that clip this loop would check nothing; the name list above is what
                // catches its absence.
                EXPECT_LE(c->length, 2.45f);
            }
    }
    platform::audio::AudioDevice::SetCurrent(nullptr);
    SoundManager::ResetStatics();
}

}  // namespace
}  // namespace runemarch
