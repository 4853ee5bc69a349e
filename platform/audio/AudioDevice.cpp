/*
 * Holds the parts of audio playback that do not depend on a backend: the current-device slot with
 * its silent fallback, folder loading built on the virtual LoadClip, and a WAV header reader for
 * computing clip lengths. The slot is a plain non-owning pointer that a device clears when it is
 * destroyed.
 */
#include "platform/audio/AudioDevice.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <system_error>

#include "platform/audio/RecordingAudioDevice.h"
#include "platform/system/Log.h"

namespace runemarch::platform::audio {
namespace {

AudioDevice*& CurrentSlot() {
    static AudioDevice* device = nullptr;
    return device;
}

bool HasWavExtension(const std::filesystem::path& p) {
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".wav";
}

uint32_t ReadLE32(const unsigned char* b) {
    return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
           (static_cast<uint32_t>(b[3]) << 24);
}
uint16_t ReadLE16(const unsigned char* b) { return static_cast<uint16_t>(b[0] | (b[1] << 8)); }

}  // namespace

AudioDevice::~AudioDevice() {
    // Only the device in the slot clears it; destroying another one leaves the current device in
    // place.
    if (CurrentSlot() == this) CurrentSlot() = nullptr;
}

std::vector<ClipPtr> AudioDevice::LoadClips(const std::filesystem::path& folder) {
    std::vector<ClipPtr> clips;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        system::LogError("Audio: sound folder not found - " + folder.string());
        return clips;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec) && HasWavExtension(entry.path())) files.push_back(entry.path());
    // Sorted because directory order is unspecified and the clip list promises file name order.
    std::sort(files.begin(), files.end());
    for (const auto& f : files)
        if (ClipPtr c = LoadClip(f)) clips.push_back(std::move(c));
    return clips;
}

AudioDevice& AudioDevice::Current() {
    if (AudioDevice* d = CurrentSlot()) return *d;
    // Built on first use and kept until exit, so the returned reference stays valid with no device
    // set.
    static RecordingAudioDevice silent(false);
    return silent;
}

void AudioDevice::SetCurrent(AudioDevice* device) { CurrentSlot() = device; }

// Whole frames divided by the rate: 176400 bytes of 16-bit stereo at 44100 Hz is 176400 / 4 =
// 44100 frames, or 1 second. An incomplete last frame is dropped, and missing format values give 0
// instead of a division by zero.
float WavInfo::Length() const {
    const uint64_t frameBytes = static_cast<uint64_t>(channels) * static_cast<uint64_t>(bitsPerSample / 8);
    if (frequency <= 0 || frameBytes == 0) return 0.0f;
    return static_cast<float>(static_cast<double>(dataBytes / frameBytes) / frequency);
}

// `out` is written only on success, so a failed read leaves the caller's value untouched.
bool ReadWavInfo(const std::filesystem::path& file, WavInfo& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::array<unsigned char, 12> riff{};
    if (!in.read(reinterpret_cast<char*>(riff.data()), riff.size())) return false;
    if (std::memcmp(riff.data(), "RIFF", 4) != 0 || std::memcmp(riff.data() + 8, "WAVE", 4) != 0) return false;
    bool haveFormat = false;
    WavInfo info;
    // Walk the chunks; "fmt " must come before "data" in any file we can play.
    for (int guard = 0; guard < 64; ++guard) {
        std::array<unsigned char, 8> head{};
        if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return false;
        const uint32_t size = ReadLE32(head.data() + 4);
        if (std::memcmp(head.data(), "fmt ", 4) == 0) {
            if (size < 16) return false;
            std::array<unsigned char, 16> fmt{};
            if (!in.read(reinterpret_cast<char*>(fmt.data()), fmt.size())) return false;
            const uint16_t tag = ReadLE16(fmt.data());
            if (tag != 1 && tag != 0xFFFE) return false;  // PCM (plain or extensible)
            info.channels = ReadLE16(fmt.data() + 2);
            info.frequency = static_cast<int>(ReadLE32(fmt.data() + 4));
            info.bitsPerSample = ReadLE16(fmt.data() + 14);
            haveFormat = info.channels > 0 && info.frequency > 0 && info.bitsPerSample >= 8;
            // Sixteen bytes are already read, so only the rest is skipped. RIFF pads odd chunks to
            // an even length: size 18 skips 2, size 17 skips 1 plus 1 pad byte.
            in.seekg(static_cast<std::streamoff>(size - 16 + (size & 1)), std::ios::cur);
        } else if (std::memcmp(head.data(), "data", 4) == 0) {
            if (!haveFormat) return false;
            // The size comes from the chunk header; the samples themselves are not read.
            info.dataBytes = size;
            out = info;
            return true;
        } else {
            in.seekg(static_cast<std::streamoff>(size + (size & 1)), std::ios::cur);
        }
        if (!in) return false;
    }
    return false;
}

}  // namespace runemarch::platform::audio
