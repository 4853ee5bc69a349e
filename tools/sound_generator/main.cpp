// sound_generator: synthesises the game's sound effects and music loops from the recipes in
// assets/sounds/manifest.json and writes one 16-bit mono WAV file per entry.
//
//   sound_generator <manifest.json> <output folder>
//
// An effect is a list of layers mixed together; each layer is one oscillator (sine, triangle,
// square, saw or noise) with a frequency glide, an envelope, optional vibrato and an optional
// low-pass filter. A music entry is a chord progression rendered as a soft pad, an arpeggio
// and a bass line, cut to a whole number of bars so that it loops without a seam.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;
constexpr double kPi = 3.14159265358979323846;

// An xorshift generator that Wave draws from for noise layers. Its whole state is one 32-bit
// number, so equal seeds give equal sequences on every machine.
struct Rng {  // small fixed-seed generator: the same manifest always gives the same files
    uint32_t s;
    // A zero state would stay zero through every shift and xor, and Next would then return -1
    // forever, so seed 0 is replaced by 1.
    explicit Rng(uint32_t seed) : s(seed ? seed : 1u) {}
    double Next() {  // [-1, 1)
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // Dividing the 32-bit state by 2^31 gives 0 up to just under 2, and subtracting 1 centres
        // it: a state of 2147483648 becomes 0.0.
        return static_cast<double>(s) / 2147483648.0 - 1.0;
    }
};

// 32-bit FNV-1a, with the multiplication wrapping as unsigned arithmetic does. The result seeds
// the noise from an entry's name, so reordering the manifest leaves a sound unchanged, while
// renaming it changes its noise. Reading bytes as unsigned char keeps non-ASCII names independent
// of the platform's char sign.
uint32_t Hash(const std::string& text) {
    uint32_t h = 2166136261u;
    for (unsigned char c : text) h = (h ^ c) * 16777619u;
    return h;
}

// Returns one oscillator sample for a phase counted in cycles; only the fractional part matters,
// so the caller can let phase grow. The triangle runs from -1 at p = 0 to 1 at p = 0.5 and back.
// Noise ignores the phase and takes one random number per call, so pitch settings do not affect
// it. An unknown kind gives silence, not an error.
double Wave(const std::string& kind, double phase, Rng& rng) {
    const double p = phase - std::floor(phase);
    if (kind == "sine") return std::sin(2 * kPi * p);
    if (kind == "triangle") return 1.0 - 4.0 * std::fabs(p - 0.5);
    if (kind == "square") return p < 0.5 ? 0.7 : -0.7;
    if (kind == "saw") return 2.0 * p - 1.0;
    if (kind == "noise") return rng.Next();
    return 0.0;
}

// Note 69 is 440 Hz and twelve semitones double the frequency, so 81 gives 880 Hz. Fractional
// notes are valid and give detuned pitches.
double MidiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// Adds one layer into the buffer.
void RenderLayer(const Json& layer, int rate, std::vector<double>& out, uint32_t seed) {
    const std::string wave = layer.value("wave", "sine");
    const double start = layer.value("start", 0.0);
    const double dur = layer.value("dur", 0.2);
    // Both frequencies are held at 1 Hz or more because the glide divides by f0 and raises the
    // ratio to a power. Without f1 the ratio is 1 and the pitch stays level.
    const double f0 = std::max(1.0, layer.value("f0", 440.0));
    const double f1 = std::max(1.0, layer.value("f1", f0));
    // The envelope divides by attack and release, so neither may reach zero.
    const double attack = std::max(1e-4, layer.value("attack", 0.005));
    const double release = std::max(1e-4, layer.value("release", 0.03));
    const double decay = layer.value("decay", 0.0);  // exponential time constant, 0 = none
    const double gain = layer.value("gain", 0.5);
    const double vibRate = layer.value("vibratoRate", 0.0);
    const double vibDepth = layer.value("vibratoDepth", 0.0);  // in semitones
    const double cutoff0 = layer.value("lowpass", 0.0);
    const double cutoff1 = layer.value("lowpassEnd", cutoff0);
    const double tremRate = layer.value("tremoloRate", 0.0);

    Rng rng(seed);
    const auto first = static_cast<size_t>(start * rate);
    const auto count = static_cast<size_t>(dur * rate);
    // The buffer only ever grows, so layers may overlap and come in any order. At 22050 Hz, start
    // 0.5 and dur 0.25 give first = 11025 and count = 5512, which needs 16537 samples.
    if (out.size() < first + count) out.resize(first + count, 0.0);
    double phase = 0.0, lp = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double k = dur > 0 ? t / dur : 0.0;
        // Exponential glide sounds even across octaves.
        double f = f0 * std::pow(f1 / f0, k);
        // Vibrato bends the glided pitch by up to vibDepth semitones each way; a depth of 12 would
        // swing it between half and double.
        if (vibRate > 0) f *= std::pow(2.0, vibDepth * std::sin(2 * kPi * vibRate * t) / 12.0);
        // Phase is summed sample by sample instead of computed as f * t, because with a changing f
        // the product would jump and distort the glide.
        phase += f / rate;
        double s = Wave(wave, phase, rng);
        // A one-pole low-pass whose cutoff glides exponentially, like the pitch. The coefficient a
        // stays between 0 and 1: a 1000 Hz cutoff at 22050 Hz gives about 0.25, so each sample
        // moves lp a quarter of the way towards the input. A cutoff of 0 bypasses the filter.
        if (cutoff0 > 0) {
            const double c = cutoff0 * std::pow(std::max(1.0, cutoff1) / cutoff0, k);
            const double a = 1.0 - std::exp(-2 * kPi * c / rate);
            lp += a * (s - lp);
            s = lp;
        }
        // Linear fade-in times linear fade-out, so a layer starts at zero and nears zero at its
        // end without a click. With dur 0.2 and release 0.03, the level at t = 0.185 is 0.5. If
        // the two fades overlap, the layer never reaches full level.
        double env = std::min(1.0, t / attack) * std::min(1.0, (dur - t) / release);
        if (decay > 0) env *= std::exp(-t / decay);
        // Tremolo moves the level between 0.5 and 1.0, so it can only make a layer quieter.
        if (tremRate > 0) env *= 0.75 + 0.25 * std::sin(2 * kPi * tremRate * t);
        out[first + i] += gain * env * s;
    }
}

std::vector<double> RenderEffect(const Json& entry, int rate) {
    std::vector<double> out;
    const uint32_t seed = Hash(entry.at("name").get<std::string>());
    uint32_t n = 0;
    // Each layer gets its own seed, so two noise layers in one effect do not repeat the same
    // sequence. A missing "name" or "layers" throws, and main reports the entry.
    for (const auto& layer : entry.at("layers")) RenderLayer(layer, rate, out, seed + 7919u * ++n);
    return out;
}

// A loop of chords: pad, arpeggio and bass. Every note ends inside the loop, so the end meets
// the beginning cleanly.
std::vector<double> RenderMusic(const Json& entry, int rate) {
    const double bpm = entry.value("bpm", 90.0);
    const int beatsPerChord = entry.value("beatsPerChord", 4);
    const int repeats = std::max(1, entry.value("repeats", 1));
    const double beat = 60.0 / bpm;
    const auto& chords = entry.at("chords");
    const double chordLen = beat * beatsPerChord;
    // At 120 bpm a beat is 0.5 s, so four chords of four beats played once last 8 s, or 176400
    // samples at 22050 Hz.
    const double total = chordLen * static_cast<double>(chords.size()) * repeats;
    std::vector<double> out(static_cast<size_t>(total * rate), 0.0);
    const double padGain = entry.value("padGain", 0.12);
    const double arpGain = entry.value("arpGain", 0.16);
    const double bassGain = entry.value("bassGain", 0.22);
    const int arpPerBeat = entry.value("arpPerBeat", 2);
    const std::string arpWave = entry.value("arpWave", "triangle");
    uint32_t seed = Hash(entry.at("name").get<std::string>());

    // Wraps a note as a one-layer recipe so that music and effects share RenderLayer. The seed
    // advances with every note, which matters when arpWave is noise.
    auto note = [&](const std::string& wave, double midi, double at, double dur, double gain, double attack,
                    double release, double decay) {
        Json layer = {{"wave", wave}, {"f0", MidiToHz(midi)}, {"start", at}, {"dur", dur}, {"gain", gain},
                      {"attack", attack}, {"release", release}, {"decay", decay}};
        RenderLayer(layer, rate, out, ++seed);
    };
    for (int r = 0; r < repeats; ++r) {
        for (size_t c = 0; c < chords.size(); ++c) {
            // The start is computed from the chord's index, not added up, so rounding errors do
            // not build up over a long loop.
            const double at = chordLen * static_cast<double>(c + chords.size() * static_cast<size_t>(r));
            std::vector<double> tones = chords[c].get<std::vector<double>>();
            // An empty chord is a rest: its time is already in the buffer. Skipping it also
            // protects the modulo by tones.size() and the tones[0] read below.
            if (tones.empty()) continue;
            for (double m : tones) {
                note("sine", m, at, chordLen, padGain, 0.25, 0.35, 0.0);
                note("sine", m + 12.03, at, chordLen, padGain * 0.3, 0.3, 0.35, 0.0);  // airy octave
            }
            const int steps = beatsPerChord * arpPerBeat;
            const double stepLen = beat / arpPerBeat;
            for (int s = 0; s < steps; ++s) {
                const size_t k = static_cast<size_t>(s);
                // Walks up the chord, then repeats it an octave higher, alternating. For tones 60,
                // 64, 67 and eight steps, the notes played, with the octave added below, are 72,
                // 76, 79, 84, 88, 91, 72, 76.
                const double m = tones[k % tones.size()] + 12.0 * static_cast<double>((k / tones.size()) % 2);
                note(arpWave, m + 12.0, at + s * stepLen, stepLen * 0.95, arpGain, 0.004, 0.05, stepLen * 0.45);
            }
            // The bass repeats the chord's first listed tone an octave down on every beat, so the
            // order of tones in the manifest decides the bass note.
            for (int b = 0; b < beatsPerChord; ++b)
                note("sine", tones[0] - 12.0, at + b * beat, beat * 0.9, bassGain, 0.006, 0.08, beat * 0.5);
        }
    }
    return out;
}

// Scales the loudest sample to `peak`, so layer gains matter only relative to each other within
// one entry. A peak of 0.85 becomes 27852 of 32767. A silent buffer gets scale 0, which avoids a
// division by zero. The data goes to a temporary file first, so a failed write leaves an existing
// WAV in place.
bool WriteWav(const std::filesystem::path& file, const std::vector<double>& samples, int rate, double peak) {
    double maxAbs = 0.0;
    for (double s : samples) maxAbs = std::max(maxAbs, std::fabs(s));
    const double scale = maxAbs > 0 ? peak / maxAbs : 0.0;
    std::vector<int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        pcm[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i] * scale, -1.0, 1.0) * 32767.0));

    // WAV fields are little-endian; writing byte by byte gives that order on any host.
    auto le32 = [](std::ofstream& o, uint32_t v) {
        const char b[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                           static_cast<char>((v >> 16) & 0xFF), static_cast<char>((v >> 24) & 0xFF)};
        o.write(b, 4);
    };
    auto le16 = [](std::ofstream& o, uint16_t v) {
        const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
        o.write(b, 2);
    };
    const auto dataBytes = static_cast<uint32_t>(pcm.size() * 2);
    const std::filesystem::path tmp = file.string() + ".tmp";
    {
        std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
        if (!o) return false;
        o.write("RIFF", 4);
        // The RIFF size counts what follows this field: the 44-byte header less its first 8 bytes,
        // plus the samples.
        le32(o, 36 + dataBytes);
        o.write("WAVEfmt ", 8);
        le32(o, 16);
        le16(o, 1);  // PCM
        le16(o, 1);  // mono
        le32(o, static_cast<uint32_t>(rate));
        // Bytes per second: one channel of two bytes per sample, so 22050 Hz gives 44100. The next
        // two fields are bytes per frame and bits per sample.
        le32(o, static_cast<uint32_t>(rate) * 2);
        le16(o, 2);
        le16(o, 16);
        o.write("data", 4);
        le32(o, dataBytes);
        for (int16_t s : pcm) le16(o, static_cast<uint16_t>(s));
        if (!o) return false;
    }
    std::error_code ec;
    // The inner scope has closed the stream by now, which some platforms require before a file can
    // be renamed.
    std::filesystem::rename(tmp, file, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: sound_generator <manifest.json> <output folder>\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    // Parsing without exceptions turns bad JSON into a discarded value. A file that cannot be
    // opened reads as empty input and ends in the same message.
    Json manifest = Json::parse(in, nullptr, false);
    if (manifest.is_discarded() || !manifest.contains("sounds")) {
        std::cerr << "sound_generator: " << argv[1] << " is not a sound manifest\n";
        return 1;
    }
    const int rate = manifest.value("sampleRate", 22050);
    const std::filesystem::path outDir = argv[2];
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    int written = 0;
    for (const auto& entry : manifest.at("sounds")) {
        // The first bad entry or failed write ends the run with status 1; files already written
        // stay in the folder.
        try {
            const std::string name = entry.at("name").get<std::string>();
            const bool music = entry.value("kind", "effect") == "music";
            std::vector<double> samples = music ? RenderMusic(entry, rate) : RenderEffect(entry, rate);
            if (!WriteWav(outDir / (name + ".wav"), samples, rate, entry.value("peak", music ? 0.6 : 0.85))) {
                std::cerr << "sound_generator: cannot write " << name << ".wav\n";
                return 1;
            }
            ++written;
        } catch (const std::exception& e) {
            std::cerr << "sound_generator: bad entry " << entry.dump() << ": " << e.what() << "\n";
            return 1;
        }
    }
    std::cout << "sound_generator: " << written << " sounds in " << outDir.string() << "\n";
    return 0;
}
