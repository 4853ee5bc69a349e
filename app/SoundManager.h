#pragma once
// Sound effects by clip name and the one music track, with the player's two switches.
//
// One SoundManager lives on the persistent application object; the rest of the game reaches it
// only through the static operations, which act on the live instance. Effects get a fresh
// source each on the `sound` host, destroyed after their clip. A name started less than `delay`
// seconds of game time ago is not started again: the window is released at fixed steps, so while
// the game is held at time scale 0 each name plays once.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace runemarch {

class SoundManager : public platform::engine::Component {
    RM_COMPONENT(SoundManager, "SoundManager")
public:
    using AudioSource = platform::audio::AudioSource;
    using ClipPtr = platform::audio::ClipPtr;
    template <class T> using Ref = platform::engine::Ref<T>;

    // One anti-repeat entry: a clip name and the game time it was started at.
    struct SpamSound {
        std::string audioName;
        float timer = 0.0f;
    };

    // A volume fade on a source (the music switches keep the last one they started).
    struct FadeHandle {
        uint64_t id = 0;
    };

    static constexpr float kMusicVolume = 0.5f;
    static constexpr float kMusicFadeSeconds = 0.5f;
    static constexpr float kHideSeconds = 0.15f;
    // How long an effect's source outlives its clip.
    static constexpr float kSourceGraceSeconds = 0.15f;

    // The live instance, set by the first SoundManager that wakes.
    static SoundManager* Instance() { return instance_.get(); }

    // Fields, in declared order (set in the scene).
    Ref<AudioSource> music;       // the one music source; made on this object (silent) when unset
    Ref<platform::engine::GameObject> sound;  // host of the effect sources; this object when unset
    float delay = 0.05f;          // anti-repeat window, game seconds
    std::vector<ClipPtr> clipsList;
    std::vector<SpamSound> spamSound;
    bool musicOn = true;
    bool soundOn = true;
    FadeHandle musicTween;

    const std::vector<ClipPtr>& ClipsList() const { return clipsList; }
    void SetClipsList(std::vector<ClipPtr> clips) { clipsList = std::move(clips); }

    // Plays one effect; the new source, or nullptr inside the window or without a clip.
    static AudioSource* PlaySounds(std::string_view name, float volume = 1.0f, float pitch = 1.0f);
    // Starts or cross-fades to a music track; the same track already playing is left alone.
    static void PlayMusic(std::string_view name, bool looped = true);
    // Fades a source still alive to silence in 0.15 s (it is destroyed at its scheduled time).
    static void HideSound(const Ref<AudioSource>& source);
    static void SoundOn();
    static void SoundOff();
    static void MusicOn();
    static void MusicOff();
    static bool GetSoundOn();
    static bool GetMusicOn();

    // Where the clips come from when the scene gave none: the generated sounds of the build
    // unless set (an empty folder means none are loaded).
    static const std::string& ClipsFolder();
    static void SetClipsFolder(std::string folder);
    // Clears the instance and the folder (tests).
    static void ResetStatics();

    // Fades, for tests and the switches.
    bool FadeActive(FadeHandle h) const;
    size_t LiveEffectSources() const { return effects_.size(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    struct Fade {
        uint64_t id = 0;
        Ref<AudioSource> target;
        float to = 0.0f;
        float duration = 0.0f;
        float elapsed = 0.0f;
        float from = 0.0f;
        bool begun = false;
        bool done = false;
        std::function<void()> onComplete;
    };
    struct ScheduledSource {
        Ref<AudioSource> source;
        double destroyAt = 0.0;
    };

    AudioSource* Play(std::string_view name, float volume, float pitch);
    void Music(std::string_view name, bool looped);
    void StartTrack(std::string_view name, bool looped);
    ClipPtr FindClip(std::string_view name) const;
    FadeHandle FadeVolume(const Ref<AudioSource>& target, float to, float duration, std::function<void()> onComplete);
    void KillFade(FadeHandle h);
    void StepFades(float dt);
    void StoreSwitches() const;
    AudioSource* MusicSource();

    static Ref<SoundManager> instance_;
    std::vector<Fade> fades_;
    std::vector<ScheduledSource> effects_;
    uint64_t nextFade_ = 0;
};

}  // namespace runemarch
