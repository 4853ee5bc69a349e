#pragma once
// A sound source on an object: a clip, a volume, a pitch and a loop flag, played through the
// current audio device. Destroying the source (or its object) stops what it plays.
#include "platform/audio/AudioDevice.h"
#include "platform/engine/Component.h"

namespace runemarch::platform::audio {

enum class AudioRolloffMode { Logarithmic = 0, Linear = 1, Custom = 2 };

class AudioSource : public engine::Component {
    RM_COMPONENT(AudioSource, "AudioSource")
public:
    AudioSource() = default;
    // A copy takes the settings, never the voice.
    AudioSource(const AudioSource& o)
        : Component(o), clip(o.clip), loop(o.loop), playOnAwake(o.playOnAwake), rolloffMode(o.rolloffMode),
          volume_(o.volume_), pitch_(o.pitch_) {}

    ClipPtr clip;
    bool loop = false;
    bool playOnAwake = false;
    // Kept for layouts; the game is flat, so distance never changes what is heard.
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;

    float volume() const { return volume_; }
    // Applies at once to what is playing. Stored as given; the device plays above 1 at full volume.
    void SetVolume(float v);
    float pitch() const { return pitch_; }
    // Takes effect at the next Play.
    void SetPitch(float p) { pitch_ = p; }

    // Starts the clip from the beginning (stopping what played before); nothing without a clip.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;
    bool isPaused() const;
    VoiceId voice() const { return voice_; }

    void Start() override;
    void OnDestroy() override;

private:
    AudioDevice* Live() const;
    AudioDevice* device_ = nullptr;  // the device the voice plays on
    VoiceId voice_ = 0;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
};

}  // namespace runemarch::platform::audio
