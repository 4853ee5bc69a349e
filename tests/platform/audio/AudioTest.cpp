/*
 * Tests the audio devices and the AudioSource component that plays through them. Small WAV files
 * written to a temporary folder are loaded as clips; Play turns a clip into a voice id, which the
 * later calls take, and an id of 0 means that nothing plays. RecordingAudioDevice logs the calls,
 * so the order of what reached a device can be compared, also behind DeferredAudioDevice.
 * SdlAudioDevice runs on SDL's dummy driver, which keeps real time without sound hardware. The
 * current device is global, so a test that sets it must not leave it pointing at a dead one.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/DeferredAudioDevice.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/system/Log.h"

namespace runemarch::platform::audio {
namespace {

// A mono 16-bit WAV of a sine tone.
void WriteTone(const std::filesystem::path& file, float seconds, int rate = 22050) {
    // The fraction is cut off: 0.1 s at 22050 Hz gives 2205 frames, 0.05 s gives 1102.
    const auto frames = static_cast<uint32_t>(seconds * static_cast<float>(rate));
    std::ofstream o(file, std::ios::binary);
    // Writes the bytes as they lie in memory. WAV fields are little-endian, so this relies on a
    // little-endian machine.
    auto u32 = [&](uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    o.write("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes of the file. 36 covers WAVE, the fmt chunk and
    // the data header, and 12 is the LIST chunk. For 2205 frames this gives 36 + 4410 + 12 = 4458.
    u32(36 + frames * 2 + 12);
    o.write("WAVE", 4);
    o.write("LIST", 4);  // a chunk the reader must step over
    u32(4);
    o.write("INFO", 4);
    o.write("fmt ", 4);
    u32(16);
    // Format 1 is uncompressed PCM; the next field is the channel count.
    u16(1);
    u16(1);
    u32(static_cast<uint32_t>(rate));
    // Bytes per second: two bytes for each mono frame. The block size of 2 below has to agree with
    // it.
    u32(static_cast<uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    o.write("data", 4);
    u32(frames * 2);
    for (uint32_t i = 0; i < frames; ++i)
        u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.1))));
}

// The folder is named after the running test, so tests of this fixture do not share files. SetUp
// clears it first, in case an earlier run was cut short.
class AudioFolder : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("rm_audio_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        WriteTone(dir_ / "Pop_down.wav", 0.1f);
        WriteTone(dir_ / "RM_Menu.wav", 1.0f);
        // The upper-case extension checks that files are matched without regard to case.
        WriteTone(dir_ / "Button_2.WAV", 0.05f);
        std::ofstream(dir_ / "Broken.wav") << "not a sound";
        std::ofstream(dir_ / "notes.txt") << "ignored";
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_F(AudioFolder, ClipsLoadByFileNameWithTheirLengths) {
    RecordingAudioDevice device;
    system::LogCapture log;
    auto clips = device.LoadClips(dir_);
    // Five files give three clips, sorted by name: the text file is passed over, and Broken.wav is
    // skipped with a log line.
    ASSERT_EQ(clips.size(), 3u);
    EXPECT_EQ(clips[0]->name, "Button_2");
    EXPECT_EQ(clips[1]->name, "Pop_down");
    EXPECT_EQ(clips[2]->name, "RM_Menu");
    EXPECT_NEAR(clips[1]->length, 0.1f, 1e-3f);
    EXPECT_NEAR(clips[2]->length, 1.0f, 1e-3f);
    EXPECT_TRUE(log.Contains("Broken.wav"));
    EXPECT_TRUE(device.LoadClips(dir_ / "missing").empty());
}

// The window run opens its sound device after the first frame: clips asked for before then know
// their lengths at once, voices started before then stay silent, and from the opening on every
// clip plays on the real device.
TEST_F(AudioFolder, ADeviceOpenedLateKnowsItsClipsAtOnceAndPlaysThemOnceOpen) {
    // Stays null until the factory runs, which shows when the device is really opened. The
    // deferred device owns the object; this pointer only looks into it.
    RecordingAudioDevice* real = nullptr;
    DeferredAudioDevice late([&] {
        auto d = std::make_unique<RecordingAudioDevice>();
        real = d.get();
        return d;
    });
    auto clips = late.LoadClips(dir_);
    ASSERT_EQ(clips.size(), 3u);
    EXPECT_NEAR(clips[2]->length, 1.0f, 1e-3f);
    // A looping voice, so its end below cannot come from the clip running out.
    const VoiceId early = late.Play(clips[2], 1.0f, 1.0f, true);
    ASSERT_NE(early, 0u);
    EXPECT_TRUE(late.IsPlaying(early));
    EXPECT_EQ(real, nullptr) << "nothing opened yet";

    late.Open();
    ASSERT_NE(real, nullptr);
    EXPECT_FALSE(late.IsPlaying(early)) << "the silent voice ends with the opening";
    late.Stop(early);  // and takes no more calls
    const VoiceId v = late.Play(clips[1], 0.5f, 1.0f, false);
    ASSERT_NE(v, 0u);
    EXPECT_TRUE(late.IsPlaying(v));
    late.Pause(v);
    EXPECT_TRUE(late.IsPaused(v));
    // A clip loaded after the opening must work like those loaded before it; both kinds are played
    // on the real device.
    auto later = late.LoadClip(dir_ / "RM_Menu.wav");
    ASSERT_NE(later, nullptr);
    late.Play(later, 1.0f, 1.0f, true);
    // The looping voice started early is missing here: it was not replayed on the real device.
    EXPECT_EQ(real->PlayedClips(), (std::vector<std::string>{"Pop_down", "RM_Menu"}));
    using K = RecordingAudioDevice::CallKind;
    std::vector<K> kinds;
    for (const auto& c : real->Calls()) kinds.push_back(c.kind);
    // There is no Stop in the list, so the call for the early voice did not reach the real device.
    EXPECT_EQ(kinds, (std::vector<K>{K::Play, K::Pause, K::Play}));
    // A clip of another device plays nothing here.
    RecordingAudioDevice other;
    EXPECT_EQ(late.Play(other.AddClip("Coin"), 1, 1, false), 0u);
}

TEST(RecordingAudioDevice, KeepsVoiceStatesAndTheCallsInOrder) {
    RecordingAudioDevice device;
    auto clip = device.AddClip("Card_drop", 0.3f);
    const VoiceId v = device.Play(clip, 2.0f, 1.0f, false);
    ASSERT_NE(v, 0u);
    EXPECT_TRUE(device.IsPlaying(v));
    device.Pause(v);
    // A paused voice does not count as playing; the two states exclude each other.
    EXPECT_FALSE(device.IsPlaying(v));
    EXPECT_TRUE(device.IsPaused(v));
    device.Resume(v);
    device.SetVolume(v, 0.5f);
    EXPECT_FLOAT_EQ(device.FindVoice(v)->volume, 0.5f);
    device.Stop(v);
    EXPECT_FALSE(device.IsPlaying(v));
    device.SetVolume(v, 1.0f);  // a stopped voice takes no more calls
    using K = RecordingAudioDevice::CallKind;
    std::vector<K> kinds;
    for (const auto& c : device.Calls()) kinds.push_back(c.kind);
    // SetVolume appears once: the call made after Stop was not recorded.
    EXPECT_EQ(kinds, (std::vector<K>{K::Play, K::Pause, K::Resume, K::SetVolume, K::Stop}));
    EXPECT_EQ(device.Play(nullptr, 1, 1, false), 0u);
}

TEST_F(AudioFolder, SdlDeviceOnTheDummyDriverPlaysPausesAndStops) {
    // The dummy driver is forced so that the test gives the same result on machines with and
    // without sound hardware.
    SdlAudioDevice device(SdlAudioDevice::Options{.forceDummy = true});
    ASSERT_EQ(device.mode(), SdlAudioDevice::Mode::Dummy) << "SDL's dummy audio driver did not open";
    EXPECT_EQ(device.driver(), "dummy");
    auto clips = device.LoadClips(dir_);
    ASSERT_EQ(clips.size(), 3u);
    EXPECT_NEAR(clips[2]->length, 1.0f, 0.01f);  // length at the device's rate
    EXPECT_EQ(device.decodedClips(), 0u) << "a clip's samples wait for its first play";

    const VoiceId music = device.Play(clips[2], 0.5f, 1.0f, true);
    ASSERT_NE(music, 0u);
    EXPECT_EQ(device.decodedClips(), 1u);
    EXPECT_TRUE(device.IsPlaying(music));
    device.Pause(music);
    EXPECT_TRUE(device.IsPaused(music));
    device.Resume(music);
    EXPECT_TRUE(device.IsPlaying(music));

    // A burst beyond the mixer's first channels still plays: the mixer grows.
    std::vector<VoiceId> burst;
    // The volume of 3.0 is above full and the pitch alternates between 1.5 and 1.0, so the burst
    // also covers loud and resampled voices.
    for (int i = 0; i < 40; ++i) burst.push_back(device.Play(clips[1], 3.0f, i % 2 ? 1.0f : 1.5f, false));
    for (VoiceId v : burst) EXPECT_NE(v, 0u);
    // The looping music must survive the growth of the mixer and keep its id.
    EXPECT_TRUE(device.IsPlaying(music));

    // A one-shot ends by itself (the dummy driver mixes in real time).
    const VoiceId shot = device.Play(clips[0], 1.0f, 2.0f, false);
    bool ended = false;
    // Polls for at least 2 seconds before giving up, far longer than the 0.05 s clip needs, so a
    // busy machine does not fail the test.
    for (int i = 0; i < 200 && !ended; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ended = !device.IsPlaying(shot);
    }
    EXPECT_TRUE(ended);
    device.Stop(music);
    EXPECT_FALSE(device.IsPlaying(music));

    // A clip of another device plays nothing here.
    RecordingAudioDevice other;
    EXPECT_EQ(device.Play(other.AddClip("x"), 1, 1, false), 0u);
}

TEST_F(AudioFolder, AudioSourcePlaysThroughTheCurrentDeviceAndStopsWhenDestroyed) {
    RecordingAudioDevice device;
    // AudioSource is given no device, so it has to find this one through AudioDevice::Current().
    AudioDevice::SetCurrent(&device);
    {
        engine::Engine engine;
        auto* obj = engine::GameObject::Create("Sound");
        auto* src = obj->AddComponent<AudioSource>();
        src->Play();  // no clip: nothing
        EXPECT_FALSE(src->isPlaying());
        src->clip = device.AddClip("Pop_down", 0.2f);
        // Volume and pitch set before Play have to be carried into the new voice.
        src->SetVolume(0.3f);
        src->SetPitch(1.5f);
        src->Play();
        ASSERT_TRUE(src->isPlaying());
        const auto* v = device.FindVoice(src->voice());
        EXPECT_FLOAT_EQ(v->volume, 0.3f);
        EXPECT_FLOAT_EQ(v->pitch, 1.5f);
        // This time the voice is already running, so the change has to reach the device at once.
        src->SetVolume(0.1f);
        EXPECT_FLOAT_EQ(device.FindVoice(src->voice())->volume, 0.1f);
        src->Pause();
        EXPECT_TRUE(src->isPaused());
        src->UnPause();
        engine.Destroy(obj);
        // Voices are checked only after a tick, which gives the engine the chance to carry out the
        // destruction. The source was playing again after UnPause, so an empty list means its
        // voice was stopped.
        engine.Tick(1.0 / 60);
        EXPECT_TRUE(device.LiveVoices().empty());
    }
    // Clears the global before the local device goes out of scope, and after the engine and its
    // objects are gone.
    AudioDevice::SetCurrent(nullptr);
}

TEST(AudioDevice, ADeviceThatGoesAwayIsNoLongerCurrent) {
    {
        RecordingAudioDevice device;
        AudioDevice::SetCurrent(&device);
        EXPECT_EQ(&AudioDevice::Current(), &device);
    }
    AudioDevice& silent = AudioDevice::Current();
    RecordingAudioDevice probe;
    EXPECT_NE(&silent, &probe);
    auto clip = probe.AddClip("x");
    // Unlike the real devices, the silent one accepts a clip made by another device. It gives the
    // voice an id and a playing state, so callers need no special case for missing sound.
    const VoiceId v = silent.Play(clip, 1, 1, false);
    EXPECT_TRUE(silent.IsPlaying(v));
    silent.Stop(v);
    EXPECT_FALSE(silent.IsPlaying(v));
}

}  // namespace
}  // namespace runemarch::platform::audio

namespace runemarch::platform::audio {
namespace {

// On a machine without sound hardware the default device says so and falls back to the dummy
// driver; with hardware it plays on it. Either way the game gets a working device.
TEST(SdlAudioDevice, WithoutASoundDeviceItSaysSoAndStillWorks) {
    // The capture starts before the device is made, because the messages checked below are logged
    // while it is constructed.
    system::LogCapture log;
    SdlAudioDevice device;
    // Silent would mean that not even the dummy driver opened. The two remaining modes each have
    // their own log line, so the branch below follows what the machine offers.
    ASSERT_NE(device.mode(), SdlAudioDevice::Mode::Silent);
    if (device.mode() == SdlAudioDevice::Mode::Dummy)
        EXPECT_TRUE(log.Contains("no sound device could be opened"));
    else
        EXPECT_TRUE(log.Contains("Audio: playing on the"));
}

}  // namespace
}  // namespace runemarch::platform::audio
