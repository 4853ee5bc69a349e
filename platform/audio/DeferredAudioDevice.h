#pragma once
// A sound device opened after the game has shown its first frame. Opening a real device can
// take a tenth of a second (drivers probed one by one), which the player would otherwise wait
// for on a black screen. Until Open() runs, clips load at once from their WAV headers (name and
// length, so the game's timing is the same) and voices stay silent; Open() builds the real
// device, loads every clip asked for so far into it, and from then on every call goes to it.
// Voices started before the device opened are silent and read as finished once it did.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/RecordingAudioDevice.h"

namespace runemarch::platform::audio {

class DeferredAudioDevice final : public AudioDevice {
public:
    using Opener = std::function<std::unique_ptr<AudioDevice>()>;
    explicit DeferredAudioDevice(Opener opener);
    ~DeferredAudioDevice() override;

    // Builds the real device (once; later calls do nothing).
    void Open();
    bool opened() const { return opened_; }
    AudioDevice* real() const { return real_.get(); }

    ClipPtr LoadClip(const std::filesystem::path& file) override;
    VoiceId Play(const ClipPtr& clip, float volume, float pitch, bool loop) override;
    void SetVolume(VoiceId voice, float volume) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void Stop(VoiceId voice) override;
    void StopAll() override;
    bool IsPlaying(VoiceId voice) const override;
    bool IsPaused(VoiceId voice) const override;

private:
    // Voices of the silent stand-in carry this bit, so they never name a real voice.
    static constexpr VoiceId kEarly = VoiceId(1) << 63;
    AudioDevice* Target(VoiceId voice) const;

    Opener opener_;
    bool opened_ = false;
    std::unique_ptr<AudioDevice> real_;
    RecordingAudioDevice early_{false};
    uint64_t nextKey_ = 0;
    std::map<uint64_t, std::filesystem::path> files_;  // our clip key -> its file
    std::map<uint64_t, ClipPtr> realClips_;             // our clip key -> the real device's clip
    std::map<uint64_t, ClipPtr> earlyClips_;           // our clip key -> the stand-in's clip
};

}  // namespace runemarch::platform::audio
