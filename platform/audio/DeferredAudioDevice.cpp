/*
 * Hands out its own clips and voice ids and forwards calls to an inner device: early_ until
 * Open(), then real_ if the opener yields one. LoadClip files the inner clip under a new key, and
 * Play uses that key to find it again. Voice ids keep the inner device's number, with the kEarly
 * bit telling Target where a later call belongs.
 */
#include "platform/audio/DeferredAudioDevice.h"

namespace runemarch::platform::audio {

DeferredAudioDevice::DeferredAudioDevice(Opener opener) : opener_(std::move(opener)) {}

DeferredAudioDevice::~DeferredAudioDevice() {
    // The clips are released before the device that made them.
    realClips_.clear();
    real_.reset();
}

void DeferredAudioDevice::Open() {
    if (opened_) return;
    opened_ = true;
    early_.StopAll();
    real_ = opener_ ? opener_() : nullptr;
    if (!real_) return;
    // A file the real device rejects gets no entry here, so Play returns 0 for that clip although
    // callers still hold it.
    for (const auto& [key, file] : files_)
        if (ClipPtr c = real_->LoadClip(file)) realClips_[key] = std::move(c);
}

ClipPtr DeferredAudioDevice::LoadClip(const std::filesystem::path& file) {
    // With no real device, early_ still supplies clips after Open(), though Play then returns 0.
    ClipPtr loaded = opened_ && real_ ? real_->LoadClip(file) : early_.LoadClip(file);
    if (!loaded) return nullptr;
    // A copy, so that the inner clip keeps the device and key its own device gave it.
    auto own = std::make_shared<AudioClip>(*loaded);
    own->device = this;
    own->key = ++nextKey_;
    files_[own->key] = file;
    if (opened_ && real_) realClips_[own->key] = loaded;
    else earlyClips_[own->key] = loaded;
    return own;
}

VoiceId DeferredAudioDevice::Play(const ClipPtr& clip, float volume, float pitch, bool loop) {
    if (!clip || clip->device != this) return 0;
    if (!opened_) {
        auto it = earlyClips_.find(clip->key);
        VoiceId v = it == earlyClips_.end() ? 0 : early_.Play(it->second, volume, pitch, loop);
        // Early voice 3 leaves as bit 63 plus 3; a 0 stays 0, or a failure would look like a
        // voice.
        return v ? (v | kEarly) : 0;
    }
    auto it = realClips_.find(clip->key);
    if (!real_ || it == realClips_.end()) return 0;
    VoiceId v = real_->Play(it->second, volume, pitch, loop);
    return v & kEarly ? 0 : v;
}

AudioDevice* DeferredAudioDevice::Target(VoiceId voice) const {
    if (voice == 0) return nullptr;
    // After Open() an early id reaches no device, so controls do nothing and both queries answer
    // false.
    if (voice & kEarly) return opened_ ? nullptr : const_cast<RecordingAudioDevice*>(&early_);
    return real_.get();
}

void DeferredAudioDevice::SetVolume(VoiceId voice, float volume) {
    if (AudioDevice* d = Target(voice)) d->SetVolume(voice & ~kEarly, volume);
}
void DeferredAudioDevice::Pause(VoiceId voice) {
    if (AudioDevice* d = Target(voice)) d->Pause(voice & ~kEarly);
}
void DeferredAudioDevice::Resume(VoiceId voice) {
    if (AudioDevice* d = Target(voice)) d->Resume(voice & ~kEarly);
}
void DeferredAudioDevice::Stop(VoiceId voice) {
    if (AudioDevice* d = Target(voice)) d->Stop(voice & ~kEarly);
}
void DeferredAudioDevice::StopAll() {
    early_.StopAll();
    if (real_) real_->StopAll();
}
bool DeferredAudioDevice::IsPlaying(VoiceId voice) const {
    const AudioDevice* d = Target(voice);
    return d && d->IsPlaying(voice & ~kEarly);
}
bool DeferredAudioDevice::IsPaused(VoiceId voice) const {
    const AudioDevice* d = Target(voice);
    return d && d->IsPaused(voice & ~kEarly);
}

}  // namespace runemarch::platform::audio
