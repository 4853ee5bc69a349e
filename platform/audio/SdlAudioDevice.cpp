#include "platform/audio/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include "platform/system/Log.h"

namespace runemarch::platform::audio {
namespace {

constexpr int kInitialChannels = 32;
constexpr int kMaxChannels = 256;
constexpr float kMinPitch = 0.1f;
constexpr float kMaxPitch = 4.0f;

int MixVolume(float volume) {
    if (!(volume > 0.0f)) return 0;  // also NaN
    if (volume >= 1.0f) return MIX_MAX_VOLUME;
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA's library prints its own errors to stderr (eight lines on a machine without a sound card)
// before SDL can report the one failure we log. The library SDL loads is the one already loaded
// here, so a handler set on it keeps it quiet; nothing happens where ALSA is not installed.
void QuietAlsaErrors() {
    static bool done = false;
    if (done) return;
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set) set(&IgnoreAlsaError);
    // The library stays loaded for the process: SDL keeps using it.
}

// SDL2_mixer is opened with the first device rather than linked: the library and the codec
// libraries it pulls in (FluidSynth with GLib, JACK and PulseAudio; FLAC, Vorbis, Opus, MP3) are
// 14 of the game's shared libraries, which would all load before main, while the window's sound
// device opens only after the first frame is shown. Every call below runs on an opened device,
// so the library is there.
constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";

struct Mixer {
    decltype(&Mix_OpenAudio) OpenAudio;
    decltype(&Mix_QuerySpec) QuerySpec;
    decltype(&Mix_AllocateChannels) AllocateChannels;
    decltype(&Mix_HaltChannel) HaltChannel;
    decltype(&Mix_FreeChunk) FreeChunk;
    decltype(&Mix_CloseAudio) CloseAudio;
    decltype(&Mix_LoadWAV_RW) LoadWAV_RW;
    decltype(&Mix_QuickLoad_RAW) QuickLoad_RAW;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed;
    decltype(&Mix_Volume) Volume;
    decltype(&Mix_Pause) Pause;
    decltype(&Mix_Paused) Paused;
    decltype(&Mix_Resume) Resume;
    decltype(&Mix_Playing) Playing;
};

const Mixer* g_mixer = nullptr;
std::string g_mixerFailure;

template <typename F>
bool Bind(void* lib, const char* name, F& out) {
    out = reinterpret_cast<F>(dlsym(lib, name));
    return out != nullptr;
}

// The mixer's entry points, opened on the first call; null (with g_mixerFailure) when missing.
const Mixer* OpenMixer() {
    static std::once_flag once;
    std::call_once(once, [] {
        static Mixer m{};
        void* lib = dlopen(kMixerLibrary, RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            const char* why = dlerror();
            g_mixerFailure = std::string("the sound library cannot be opened: ") + (why ? why : kMixerLibrary);
            return;
        }
        const bool all = Bind(lib, "Mix_OpenAudio", m.OpenAudio) && Bind(lib, "Mix_QuerySpec", m.QuerySpec) &&
                         Bind(lib, "Mix_AllocateChannels", m.AllocateChannels) &&
                         Bind(lib, "Mix_HaltChannel", m.HaltChannel) && Bind(lib, "Mix_FreeChunk", m.FreeChunk) &&
                         Bind(lib, "Mix_CloseAudio", m.CloseAudio) && Bind(lib, "Mix_LoadWAV_RW", m.LoadWAV_RW) &&
                         Bind(lib, "Mix_QuickLoad_RAW", m.QuickLoad_RAW) &&
                         Bind(lib, "Mix_PlayChannelTimed", m.PlayChannelTimed) && Bind(lib, "Mix_Volume", m.Volume) &&
                         Bind(lib, "Mix_Pause", m.Pause) && Bind(lib, "Mix_Paused", m.Paused) &&
                         Bind(lib, "Mix_Resume", m.Resume) && Bind(lib, "Mix_Playing", m.Playing);
        if (!all) {
            g_mixerFailure = std::string("the sound library ") + kMixerLibrary + " lacks a call the game needs";
            dlclose(lib);
            return;
        }
        g_mixer = &m;  // stays open for the process: SDL's audio thread may run its code until the end
    });
    return g_mixer;
}

const Mixer& Mix() { return *g_mixer; }

}  // namespace

SdlAudioDevice::SdlAudioDevice() : SdlAudioDevice(Options{}) {}

SdlAudioDevice::SdlAudioDevice(Options options) {
    std::string error;
    if (!options.forceDummy) QuietAlsaErrors();
    if (!options.forceDummy && TryOpen(options, error)) {
        mode_ = Mode::Device;
        system::LogInfo("Audio: playing on the '" + driver_ + "' driver");
        return;
    }
    // One line says sound is off; the game then mixes on the dummy driver, which nobody hears.
    if (!options.forceDummy) system::LogWarning("Audio: no sound device could be opened (" + error + "); sound is off");
    // The hint is read when the audio subsystem starts; put back what was there afterwards so
    // that a later device tries the real driver again.
    const char* previousHint = SDL_GetHint(SDL_HINT_AUDIODRIVER);
    const std::string previous = previousHint ? previousHint : "";
    const bool hadHint = previousHint != nullptr;
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    const bool opened = TryOpen(options, error);
    SDL_SetHint(SDL_HINT_AUDIODRIVER, hadHint ? previous.c_str() : nullptr);
    if (opened) {
        mode_ = Mode::Dummy;
        return;
    }
    mode_ = Mode::Silent;
    driver_.clear();
    system::LogWarning("Audio: the dummy driver failed too (" + error + "); sound stays silent");
}

bool SdlAudioDevice::TryOpen(const Options& options, std::string& error) {
    if (!OpenMixer()) {
        error = g_mixerFailure;
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    if (Mix().OpenAudio(options.frequency, AUDIO_S16SYS, 2, options.chunkSize) != 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    sdlAudioUp_ = true;
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix().QuerySpec(&freq, &format, &channels);
    deviceFrequency_ = freq;
    deviceChannels_ = channels;
    deviceFormat_ = format;
    const char* name = SDL_GetCurrentAudioDriver();
    driver_ = name ? name : "";
    Mix().AllocateChannels(kInitialChannels);
    channelOwner_.assign(kInitialChannels, 0);
    return true;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (!sdlAudioUp_) return;
    Mix().HaltChannel(-1);
    for (auto& [key, loaded] : chunks_) {
        for (auto& [p, c] : loaded.pitched) Mix().FreeChunk(c);
        if (loaded.chunk) Mix().FreeChunk(loaded.chunk);
    }
    chunks_.clear();
    Mix().CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

ClipPtr SdlAudioDevice::LoadClip(const std::filesystem::path& file) {
    if (mode_ == Mode::Silent) {
        ClipPtr c = silent_.LoadClip(file);
        if (!c) return nullptr;
        auto own = std::make_shared<AudioClip>(*c);
        own->device = this;
        own->key = ++nextKey_;
        return own;
    }
    // The header gives the length; the samples wait for the first play.
    ClipPtr header = silent_.LoadClip(file);
    if (!header) return nullptr;
    auto clip = std::make_shared<AudioClip>(*header);
    clip->frequency = deviceFrequency_;
    clip->channels = deviceChannels_;
    clip->device = this;
    clip->key = ++nextKey_;
    chunks_[clip->key].file = file;
    return clip;
}

// A copy of the chunk resampled so that it plays at the pitch (linear interpolation over the
// device's 16-bit frames). The game asks for pitch 1 almost always, so copies are rare and kept.
Mix_Chunk* SdlAudioDevice::ChunkFor(const AudioClip& clip, float pitch) {
    auto it = chunks_.find(clip.key);
    if (it == chunks_.end()) return nullptr;
    Loaded& loaded = it->second;
    if (!loaded.chunk && !loaded.failed) {
        loaded.chunk = Mix().LoadWAV_RW(SDL_RWFromFile(loaded.file.string().c_str(), "rb"), 1);
        if (!loaded.chunk) {
            loaded.failed = true;
            system::LogError("Audio: cannot read sound file " + loaded.file.string() + " (" + SDL_GetError() + ")");
        }
    }
    if (!loaded.chunk) return nullptr;
    if (!(pitch > 0.0f) || !std::isfinite(pitch)) pitch = 1.0f;
    pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
    const int hundredths = static_cast<int>(std::lround(pitch * 100.0f));
    if (hundredths == 100 || SDL_AUDIO_BITSIZE(deviceFormat_) != 16 || deviceChannels_ <= 0) return loaded.chunk;
    if (auto p = loaded.pitched.find(hundredths); p != loaded.pitched.end()) return p->second;

    const double step = hundredths / 100.0;
    const auto* src = reinterpret_cast<const Sint16*>(loaded.chunk->abuf);
    const size_t ch = static_cast<size_t>(deviceChannels_);
    const size_t frames = loaded.chunk->alen / (2 * ch);
    const size_t outFrames = std::max<size_t>(1, static_cast<size_t>(static_cast<double>(frames) / step));
    const size_t bytes = outFrames * ch * 2;
    auto* buf = static_cast<Uint8*>(SDL_malloc(bytes));
    if (!buf) return loaded.chunk;
    auto* dst = reinterpret_cast<Sint16*>(buf);
    for (size_t i = 0; i < outFrames; ++i) {
        const double pos = static_cast<double>(i) * step;
        const size_t a = std::min(frames ? frames - 1 : 0, static_cast<size_t>(pos));
        const size_t b = std::min(frames ? frames - 1 : 0, a + 1);
        const double t = pos - static_cast<double>(a);
        for (size_t c = 0; c < ch; ++c) {
            const double v = frames ? src[a * ch + c] * (1.0 - t) + src[b * ch + c] * t : 0.0;
            dst[i * ch + c] = static_cast<Sint16>(std::clamp(v, -32768.0, 32767.0));
        }
    }
    Mix_Chunk* copy = Mix().QuickLoad_RAW(buf, static_cast<Uint32>(bytes));
    if (!copy) {
        SDL_free(buf);
        return loaded.chunk;
    }
    copy->allocated = 1;  // Mix_FreeChunk releases the buffer too
    loaded.pitched[hundredths] = copy;
    return copy;
}

int SdlAudioDevice::ChannelOf(VoiceId voice) const {
    auto it = voiceChannel_.find(voice);
    if (it == voiceChannel_.end()) return -1;
    const int ch = it->second;
    if (ch < 0 || ch >= static_cast<int>(channelOwner_.size()) || channelOwner_[static_cast<size_t>(ch)] != voice)
        return -1;
    return ch;
}

VoiceId SdlAudioDevice::Play(const ClipPtr& clip, float volume, float pitch, bool loop) {
    if (!clip || clip->device != this) return 0;
    if (mode_ == Mode::Silent) {
        const VoiceId v = silent_.Play(clip, volume, pitch, loop);
        return v;
    }
    Mix_Chunk* chunk = ChunkFor(*clip, pitch);
    if (!chunk) return 0;
    int ch = Mix().PlayChannelTimed(-1, chunk, loop ? -1 : 0, -1);
    if (ch < 0 && static_cast<int>(channelOwner_.size()) < kMaxChannels) {
        // Every channel is busy: a burst of effects. Grow the mixer and try once more.
        const int grown = std::min(kMaxChannels, static_cast<int>(channelOwner_.size()) * 2);
        Mix().AllocateChannels(grown);
        channelOwner_.resize(static_cast<size_t>(grown), 0);
        ch = Mix().PlayChannelTimed(-1, chunk, loop ? -1 : 0, -1);
    }
    if (ch < 0) return 0;
    Mix().Volume(ch, MixVolume(volume));
    const VoiceId id = ++nextVoice_;
    const size_t slot = static_cast<size_t>(ch);
    if (slot >= channelOwner_.size()) channelOwner_.resize(slot + 1, 0);
    if (VoiceId previous = channelOwner_[slot]) voiceChannel_.erase(previous);
    channelOwner_[slot] = id;
    voiceChannel_[id] = ch;
    return id;
}

void SdlAudioDevice::SetVolume(VoiceId voice, float volume) {
    if (mode_ == Mode::Silent) return silent_.SetVolume(voice, volume);
    if (int ch = ChannelOf(voice); ch >= 0) Mix().Volume(ch, MixVolume(volume));
}

void SdlAudioDevice::Pause(VoiceId voice) {
    if (mode_ == Mode::Silent) return silent_.Pause(voice);
    if (int ch = ChannelOf(voice); ch >= 0) {
        Mix().Pause(ch);
        // The mixer stamps a pause with SDL's millisecond ticks, and a stamp of 0 reads as "not
        // paused": a pause within the first millisecond after start-up is lost. Once more, then.
        if (!Mix().Paused(ch)) {
            SDL_Delay(1);
            Mix().Pause(ch);
        }
    }
}

void SdlAudioDevice::Resume(VoiceId voice) {
    if (mode_ == Mode::Silent) return silent_.Resume(voice);
    if (int ch = ChannelOf(voice); ch >= 0) Mix().Resume(ch);
}

void SdlAudioDevice::Stop(VoiceId voice) {
    if (mode_ == Mode::Silent) return silent_.Stop(voice);
    if (int ch = ChannelOf(voice); ch >= 0) {
        Mix().HaltChannel(ch);
        channelOwner_[static_cast<size_t>(ch)] = 0;
    }
    voiceChannel_.erase(voice);
}

void SdlAudioDevice::StopAll() {
    if (mode_ == Mode::Silent) return silent_.StopAll();
    Mix().HaltChannel(-1);
    std::fill(channelOwner_.begin(), channelOwner_.end(), 0);
    voiceChannel_.clear();
}

bool SdlAudioDevice::IsPlaying(VoiceId voice) const {
    if (mode_ == Mode::Silent) return silent_.IsPlaying(voice);
    const int ch = ChannelOf(voice);
    return ch >= 0 && Mix().Playing(ch) && !Mix().Paused(ch);
}

bool SdlAudioDevice::IsPaused(VoiceId voice) const {
    if (mode_ == Mode::Silent) return silent_.IsPaused(voice);
    const int ch = ChannelOf(voice);
    return ch >= 0 && Mix().Playing(ch) && Mix().Paused(ch);
}

}  // namespace runemarch::platform::audio
