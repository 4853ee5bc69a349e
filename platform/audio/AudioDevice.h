#pragma once
// Clip playback: clips loaded by name from a folder, voices started from clips with a volume,
// a pitch and a loop flag. The game's sound service drives one looped voice as its music track
// and short one-shot voices for effects. Backends: SDL2_mixer (SdlAudioDevice) and a recording
// device for tests (RecordingAudioDevice), which is also what plays "silently" when no device
// exists at all.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace runemarch::platform::audio {

class AudioDevice;

// A loaded sound. The name is the file name without its extension; the length is in seconds
// at pitch 1.
struct AudioClip {
    std::string name;
    float length = 0.0f;
    int frequency = 0;
    int channels = 0;
    // Which device loaded it and its key there (a clip of another device plays nothing).
    const AudioDevice* device = nullptr;
    uint64_t key = 0;
};
using ClipPtr = std::shared_ptr<const AudioClip>;

// 0 never names a voice.
using VoiceId = uint64_t;

class AudioDevice {
public:
    // A device that goes away stops being the current one.
    virtual ~AudioDevice();

    // Every .wav file directly inside the folder, ordered by file name. Files that cannot be
    // read are logged and skipped; a missing folder gives an empty list and a log line.
    virtual std::vector<ClipPtr> LoadClips(const std::filesystem::path& folder);
    // One file; nullptr (and a log line) when it cannot be read.
    virtual ClipPtr LoadClip(const std::filesystem::path& file) = 0;

    // Starts the clip. Volumes above 1 play at full volume; the pitch scales speed and length.
    // Returns 0 when nothing could be started.
    virtual VoiceId Play(const ClipPtr& clip, float volume, float pitch, bool loop) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void StopAll() = 0;
    // Started, not yet finished or stopped, and not paused.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual bool IsPaused(VoiceId voice) const = 0;

    // The device sources play on. Unset, a silent device that only keeps voice states.
    static AudioDevice& Current();
    // nullptr restores the silent device. The caller keeps ownership.
    static void SetCurrent(AudioDevice* device);
};

// What a WAV file's header says (only the fields clip lengths need).
struct WavInfo {
    int frequency = 0;
    int channels = 0;
    int bitsPerSample = 0;
    uint64_t dataBytes = 0;
    float Length() const;
};
// Reads the RIFF header; false when the file is not a PCM WAV file.
bool ReadWavInfo(const std::filesystem::path& file, WavInfo& out);

}  // namespace runemarch::platform::audio
