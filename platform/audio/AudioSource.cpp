#include "platform/audio/AudioSource.h"

namespace runemarch::platform::audio {

void AudioSource::SetVolume(float v) {
    volume_ = v;
    if (AudioDevice* d = Live(); voice_ && d) d->SetVolume(voice_, v);
}

void AudioSource::Play() {
    Stop();
    if (!clip) return;
    device_ = &AudioDevice::Current();
    voice_ = device_->Play(clip, volume_, pitch_, loop);
}

void AudioSource::Stop() {
    if (AudioDevice* d = Live(); voice_ && d) d->Stop(voice_);
    voice_ = 0;
}

void AudioSource::Pause() {
    if (AudioDevice* d = Live(); voice_ && d) d->Pause(voice_);
}

void AudioSource::UnPause() {
    if (AudioDevice* d = Live(); voice_ && d) d->Resume(voice_);
}

bool AudioSource::isPlaying() const {
    AudioDevice* d = Live();
    return voice_ && d && d->IsPlaying(voice_);
}

bool AudioSource::isPaused() const {
    AudioDevice* d = Live();
    return voice_ && d && d->IsPaused(voice_);
}

// A voice belongs to the device it was started on; once another device is current (or that one
// went away) the voice is gone.
AudioDevice* AudioSource::Live() const { return device_ == &AudioDevice::Current() ? device_ : nullptr; }

void AudioSource::Start() {
    if (playOnAwake) Play();
}

void AudioSource::OnDestroy() { Stop(); }

}  // namespace runemarch::platform::audio
