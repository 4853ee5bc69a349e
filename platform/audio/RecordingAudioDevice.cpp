/*
 * Keeps a table of voices and a log of calls, with no sound and no clock behind them. Play adds a
 * voice under a fresh id; the later controls look it up, change its state and log the call. A
 * voice stays live until Stop or StopAll, since nothing here ends it when its clip's length has
 * passed. With record_ off the log stays empty and stopped voices are erased instead of marked.
 */
#include "platform/audio/RecordingAudioDevice.h"

#include "platform/system/Log.h"

namespace runemarch::platform::audio {

ClipPtr RecordingAudioDevice::AddClip(const std::string& name, float length) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->length = length;
    clip->frequency = 22050;
    clip->channels = 1;
    clip->device = this;
    clip->key = ++nextKey_;
    return clip;
}

ClipPtr RecordingAudioDevice::LoadClip(const std::filesystem::path& file) {
    WavInfo info;
    if (!ReadWavInfo(file, info)) {
        system::LogError("Audio: cannot read sound file " + file.string());
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = file.stem().string();
    clip->length = info.Length();
    clip->frequency = info.frequency;
    clip->channels = info.channels;
    clip->device = this;
    // AddClip shares this counter, and loading one file twice gives two clips with different keys.
    clip->key = ++nextKey_;
    return clip;
}

VoiceId RecordingAudioDevice::Play(const ClipPtr& clip, float volume, float pitch, bool loop) {
    // Only null is refused: clip->device is not checked, so a wrapping device can pass a clip
    // stamped with itself.
    if (!clip) return 0;
    const VoiceId id = ++nextVoice_;
    voices_[id] = Voice{clip, volume, pitch, loop, false, false};
    Record({CallKind::Play, id, clip->name, volume, pitch, loop});
    return id;
}

void RecordingAudioDevice::SetVolume(VoiceId voice, float volume) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || it->second.stopped) return;
    it->second.volume = volume;
    Record({CallKind::SetVolume, voice, it->second.clip->name, volume});
}

void RecordingAudioDevice::Pause(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || it->second.stopped) return;
    it->second.paused = true;
    Record({CallKind::Pause, voice, it->second.clip->name});
}

void RecordingAudioDevice::Resume(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || it->second.stopped) return;
    it->second.paused = false;
    Record({CallKind::Resume, voice, it->second.clip->name});
}

void RecordingAudioDevice::Stop(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || it->second.stopped) return;
    // Logged first, because the erase below would destroy the entry whose clip name is read here.
    Record({CallKind::Stop, voice, it->second.clip->name});
    // Without a record the stopped voice is of no further interest (the silent fallback must
    // not grow with every effect the game plays).
    if (record_) it->second.stopped = true;
    else voices_.erase(it);
}

void RecordingAudioDevice::StopAll() {
    Record({CallKind::StopAll, 0, std::string()});
    if (!record_) {
        voices_.clear();
        return;
    }
    for (auto& [id, v] : voices_) v.stopped = true;
}

bool RecordingAudioDevice::IsPlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    // For a stopped or unknown id both this and IsPaused are false.
    return it != voices_.end() && !it->second.stopped && !it->second.paused;
}

bool RecordingAudioDevice::IsPaused(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && !it->second.stopped && it->second.paused;
}

// Built from the log, so ClearCalls() empties this list too.
std::vector<std::string> RecordingAudioDevice::PlayedClips() const {
    std::vector<std::string> out;
    for (const auto& c : calls_)
        if (c.kind == CallKind::Play) out.push_back(c.clip);
    return out;
}

// The pointer survives later Play calls, as map entries do not move; with recording off, stopping
// the voice ends its life.
const RecordingAudioDevice::Voice* RecordingAudioDevice::FindVoice(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

// Ids rise with each Play and the map is sorted by id, so voices come out in starting order,
// paused ones included.
std::vector<VoiceId> RecordingAudioDevice::LiveVoices() const {
    std::vector<VoiceId> out;
    for (const auto& [id, v] : voices_)
        if (!v.stopped) out.push_back(id);
    return out;
}

}  // namespace runemarch::platform::audio
