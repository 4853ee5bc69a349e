#pragma once
// An audio device that plays nothing and remembers everything: the calls made on it, in order,
// and the state of every voice. Tests read both; with recording off it is the silent fallback.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace runemarch::platform::audio {

class RecordingAudioDevice : public AudioDevice {
public:
    enum class CallKind { Play, SetVolume, Pause, Resume, Stop, StopAll };
    struct Call {
        CallKind kind;
        VoiceId voice = 0;
        std::string clip;  // Play: the clip's name
        float volume = 0;  // Play, SetVolume
        float pitch = 0;   // Play
        bool loop = false; // Play
    };
    struct Voice {
        ClipPtr clip;
        float volume = 0;
        float pitch = 1;
        bool loop = false;
        bool paused = false;
        bool stopped = false;
    };

    explicit RecordingAudioDevice(bool record = true) : record_(record) {}

    // A clip that exists only in memory (tests), with the given length in seconds.
    ClipPtr AddClip(const std::string& name, float length = 0.5f);

    ClipPtr LoadClip(const std::filesystem::path& file) override;
    VoiceId Play(const ClipPtr& clip, float volume, float pitch, bool loop) override;
    void SetVolume(VoiceId voice, float volume) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void Stop(VoiceId voice) override;
    void StopAll() override;
    bool IsPlaying(VoiceId voice) const override;
    bool IsPaused(VoiceId voice) const override;

    const std::vector<Call>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }
    // Names of the clips started, in order.
    std::vector<std::string> PlayedClips() const;
    const Voice* FindVoice(VoiceId voice) const;
    // Voices started and neither stopped nor finished.
    std::vector<VoiceId> LiveVoices() const;

private:
    void Record(Call c) {
        if (record_) calls_.push_back(std::move(c));
    }
    bool record_;
    uint64_t nextKey_ = 0;
    VoiceId nextVoice_ = 0;
    std::map<VoiceId, Voice> voices_;
    std::vector<Call> calls_;
};

}  // namespace runemarch::platform::audio
