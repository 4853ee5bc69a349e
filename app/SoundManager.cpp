#include "app/SoundManager.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/prefs/Preferences.h"
#include "platform/system/Log.h"

namespace runemarch {
namespace {

using platform::engine::Engine;
using platform::engine::Time;
using platform::prefs::Preferences;
using AudioSource = SoundManager::AudioSource;
using ClipPtr = SoundManager::ClipPtr;

std::string& FolderSlot() {
    static std::string folder;
    return folder;
}
bool& FolderSet() {
    static bool set = false;
    return set;
}

// The stored switches: a missing key is on, anything but 1 is off.
bool ReadSwitch(std::string_view key) { return Preferences::GetInt(key, 1) == 1; }

}  // namespace

platform::engine::Ref<SoundManager> SoundManager::instance_;

const std::string& SoundManager::ClipsFolder() {
    if (!FolderSet()) {
#ifdef RUNEMARCH_SOUNDS_DIR
        FolderSlot() = RUNEMARCH_SOUNDS_DIR;
#endif
        FolderSet() = true;
    }
    return FolderSlot();
}

void SoundManager::SetClipsFolder(std::string folder) {
    FolderSlot() = std::move(folder);
    FolderSet() = true;
}

void SoundManager::ResetStatics() {
    instance_.reset();
    FolderSlot().clear();
    FolderSet() = false;
}

void SoundManager::Awake() {
    if (instance_) return;  // a second manager stays idle
    instance_ = this;
    musicOn = ReadSwitch("MusicOn");
    soundOn = ReadSwitch("SoundOn");
}

void SoundManager::Start() {
    if (instance_.get() != this) return;
    if (clipsList.empty() && !ClipsFolder().empty())
        clipsList = platform::audio::AudioDevice::Current().LoadClips(ClipsFolder());
}

void SoundManager::OnDestroy() {
    for (auto& e : effects_)
        if (AudioSource* s = e.source.get()) s->Stop();
    effects_.clear();
    fades_.clear();
    if (instance_.get() == this) instance_.reset();
}

// A music source made here starts silent, so the first track fades up to its volume rather
// than down from a source's full volume.
AudioSource* SoundManager::MusicSource() {
    if (!music) {
        music = gameObject()->AddComponent<AudioSource>();
        music->SetVolume(0.0f);
    }
    return music.get();
}

ClipPtr SoundManager::FindClip(std::string_view name) const {
    for (const auto& c : clipsList)
        if (c && c->name == name) return c;
    return nullptr;
}

// --- effects ---

AudioSource* SoundManager::PlaySounds(std::string_view name, float volume, float pitch) {
    SoundManager* self = instance_.get();
    return self ? self->Play(name, volume, pitch) : nullptr;
}

AudioSource* SoundManager::Play(std::string_view name, float volume, float pitch) {
    for (const auto& s : spamSound)
        if (s.audioName == name) return nullptr;
    // The name enters the window before the clip is looked up, so a missing clip is reported
    // once per window rather than once per card dealt.
    spamSound.push_back({std::string(name), Time::time()});

    ClipPtr clip = FindClip(name);
    if (!clip) {
        platform::system::LogError("Sound not found - " + std::string(name));
        return nullptr;
    }
    platform::engine::GameObject* host = sound ? sound.get() : gameObject();
    auto* source = host->AddComponent<AudioSource>();
    source->rolloffMode = platform::audio::AudioRolloffMode::Linear;
    source->playOnAwake = false;
    source->SetPitch(pitch);
    source->SetVolume(soundOn ? volume : 0.0f);
    source->clip = clip;
    source->Play();
    effects_.push_back({Ref<AudioSource>(source), Engine::Current().time() + clip->length + kSourceGraceSeconds});
    return source;
}

void SoundManager::HideSound(const Ref<AudioSource>& source) {
    SoundManager* self = instance_.get();
    if (!self || !source) return;
    self->FadeVolume(source, 0.0f, kHideSeconds, nullptr);
}

void SoundManager::FixedUpdate() {
    if (instance_.get() != this) return;
    const float now = Time::time();
    std::erase_if(spamSound, [&](const SpamSound& s) { return now - s.timer > delay; });
}

void SoundManager::Update() {
    if (instance_.get() != this) return;
    StepFades(Time::deltaTime());
    const double now = Engine::Current().time();
    for (auto it = effects_.begin(); it != effects_.end();) {
        AudioSource* s = it->source.get();
        if (!s) {
            it = effects_.erase(it);
        } else if (now >= it->destroyAt) {
            Engine::Current().Destroy(s);
            it = effects_.erase(it);
        } else {
            ++it;
        }
    }
}

// --- music ---

void SoundManager::PlayMusic(std::string_view name, bool looped) {
    if (SoundManager* self = instance_.get()) self->Music(name, looped);
}

void SoundManager::Music(std::string_view name, bool looped) {
    AudioSource* m = MusicSource();
    if (!musicOn) m->SetVolume(0.0f);
    if (!m->isPlaying()) {
        StartTrack(name, looped);
        return;
    }
    const std::string playing = m->clip ? m->clip->name : std::string();
    if (playing == name) return;
    std::string next(name);
    FadeVolume(music, 0.0f, kMusicFadeSeconds, [this, next, looped] { StartTrack(next, looped); });
}

// Gives the music source the track and starts it, fading up when music is on. A name without
// a clip leaves the source without one: silent, and not worth a log line.
void SoundManager::StartTrack(std::string_view name, bool looped) {
    AudioSource* m = MusicSource();
    m->clip = FindClip(name);
    m->loop = looped;
    if (musicOn) FadeVolume(music, kMusicVolume, kMusicFadeSeconds, nullptr);
    m->Play();
}

// --- switches ---

void SoundManager::StoreSwitches() const {
    Preferences::SetInt("MusicOn", musicOn ? 1 : 0);
    Preferences::SetInt("SoundOn", soundOn ? 1 : 0);
}

void SoundManager::SoundOn() {
    if (SoundManager* self = instance_.get()) {
        self->soundOn = true;
        self->StoreSwitches();
    }
}

void SoundManager::SoundOff() {
    if (SoundManager* self = instance_.get()) {
        self->soundOn = false;
        self->StoreSwitches();
    }
}

void SoundManager::MusicOn() {
    SoundManager* self = instance_.get();
    if (!self) return;
    if (self->FadeActive(self->musicTween)) self->KillFade(self->musicTween);
    AudioSource* m = self->MusicSource();
    m->UnPause();
    self->musicTween = self->FadeVolume(self->music, kMusicVolume, kMusicFadeSeconds, nullptr);
    self->musicOn = true;
    self->StoreSwitches();
}

void SoundManager::MusicOff() {
    SoundManager* self = instance_.get();
    if (!self) return;
    if (self->FadeActive(self->musicTween)) self->KillFade(self->musicTween);
    Ref<AudioSource> m = self->MusicSource();
    self->musicTween = self->FadeVolume(m, 0.0f, kMusicFadeSeconds, [m] {
        if (AudioSource* s = m.get()) s->Pause();
    });
    self->musicOn = false;
    self->StoreSwitches();
}

bool SoundManager::GetSoundOn() {
    if (SoundManager* self = instance_.get()) return self->soundOn;
    return ReadSwitch("SoundOn");
}

bool SoundManager::GetMusicOn() {
    if (SoundManager* self = instance_.get()) return self->musicOn;
    return ReadSwitch("MusicOn");
}

// --- fades: volume tweens in scaled game time, linear, run from this component's Update ---

SoundManager::FadeHandle SoundManager::FadeVolume(const Ref<AudioSource>& target, float to, float duration,
                                                  std::function<void()> onComplete) {
    Fade f;
    f.id = ++nextFade_;
    f.target = target;
    f.to = to;
    f.duration = duration;
    f.onComplete = std::move(onComplete);
    fades_.push_back(std::move(f));
    return FadeHandle{nextFade_};
}

bool SoundManager::FadeActive(FadeHandle h) const {
    if (h.id == 0) return false;
    for (const auto& f : fades_)
        if (f.id == h.id) return !f.done;
    return false;
}

void SoundManager::KillFade(FadeHandle h) {
    for (auto& f : fades_)
        if (f.id == h.id) f.done = true;  // killed: the completion never runs
}

void SoundManager::StepFades(float dt) {
    // Fades started by a completion join at the next step; completions run in creation order.
    const size_t count = fades_.size();
    std::vector<std::function<void()>> completions;
    for (size_t i = 0; i < count; ++i) {
        Fade& f = fades_[i];
        if (f.done) continue;
        AudioSource* s = f.target.get();
        if (!s) {
            f.done = true;  // the source went away: the fade dies with it
            continue;
        }
        if (!f.begun) {  // a fade starts from the volume it finds at its first step
            f.begun = true;
            f.from = s->volume();
        }
        f.elapsed += dt;
        const float k = f.duration <= 0.0f ? 1.0f : std::min(1.0f, f.elapsed / f.duration);
        s->SetVolume(f.from + (f.to - f.from) * k);
        if (k >= 1.0f) {
            f.done = true;
            if (f.onComplete) completions.push_back(std::move(f.onComplete));
        }
    }
    std::erase_if(fades_, [](const Fade& f) { return f.done; });
    for (auto& c : completions) c();
}

}  // namespace runemarch
