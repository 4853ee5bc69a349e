#pragma once
// The player's audio device on SDL2_mixer. Every voice is a mixer channel; looped voices (the
// music track) loop on their channel. When no output device can be opened the device says so
// once in the log, tries SDL's "dummy" driver (audio is mixed and thrown away), and when even
// that fails it keeps running silently: clips still load with their lengths, voices keep their
// states, nothing is heard.
// A clip's length comes from its file's header when it loads; its samples are decoded for the
// mixer the first time it plays (most of a scene's clips never play in a visit) and kept.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/RecordingAudioDevice.h"

struct Mix_Chunk;

namespace runemarch::platform::audio {

class SdlAudioDevice : public AudioDevice {
public:
    enum class Mode { Device, Dummy, Silent };
    struct Options {
        int frequency = 22050;
        int chunkSize = 1024;
        // Skip the real device and open the "dummy" driver straight away (tests, headless runs).
        bool forceDummy = false;
    };

    SdlAudioDevice();
    explicit SdlAudioDevice(Options options);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    Mode mode() const { return mode_; }
    // The driver in use ("pulseaudio", "alsa", "dummy"...) or empty when silent.
    const std::string& driver() const { return driver_; }
    // Clips whose samples have been decoded for the mixer (those played at least once).
    size_t decodedClips() const {
        size_t n = 0;
        for (const auto& [key, loaded] : chunks_) n += loaded.chunk ? 1 : 0;
        return n;
    }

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
    bool TryOpen(const Options& options, std::string& error);
    Mix_Chunk* ChunkFor(const AudioClip& clip, float pitch);
    int ChannelOf(VoiceId voice) const;

    Mode mode_ = Mode::Silent;
    std::string driver_;
    bool sdlAudioUp_ = false;
    int deviceFrequency_ = 0;
    int deviceChannels_ = 0;
    uint16_t deviceFormat_ = 0;
    uint64_t nextKey_ = 0;
    VoiceId nextVoice_ = 0;
    struct Loaded {
        std::filesystem::path file;
        bool failed = false;  // the mixer could not read it: said once, not retried
        Mix_Chunk* chunk = nullptr;
        std::map<int, Mix_Chunk*> pitched;  // pitch in hundredths -> resampled copy
    };
    std::map<uint64_t, Loaded> chunks_;
    std::vector<VoiceId> channelOwner_;     // per mixer channel, the voice last started on it
    std::map<VoiceId, int> voiceChannel_;
    RecordingAudioDevice silent_{false};    // stands in when no driver could be opened
};

}  // namespace runemarch::platform::audio
