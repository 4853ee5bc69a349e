#pragma once
// Small fixtures for the asset tests: PNGs made on the fly and a raw bundle builder that can write
// any field, valid or not.
#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/assets/BundleFormat.h"

namespace assets_test {

namespace fs = std::filesystem;

// A fresh folder under the system temporary folder, removed with the object.
class TempDir {
public:
    TempDir() {
        static std::atomic<int> counter{0};
        path_ = fs::temp_directory_path() /
                ("rm_assets_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        fs::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

inline std::vector<uint8_t> ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteAll(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// A w x h PNG of one colour (0xRRGGBBAA).
inline std::vector<uint8_t> MakePng(int w, int h, uint32_t rgba) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    auto* px = static_cast<uint8_t*>(s->pixels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = px + y * s->pitch + x * 4;
            p[0] = static_cast<uint8_t>(rgba >> 24);
            p[1] = static_cast<uint8_t>(rgba >> 16);
            p[2] = static_cast<uint8_t>(rgba >> 8);
            p[3] = static_cast<uint8_t>(rgba);
        }
    TempDir dir;
    fs::path file = dir.path() / "p.png";
    IMG_SavePNG(s, file.string().c_str());
    SDL_FreeSurface(s);
    return ReadAll(file);
}

// Writes the bundle layout field by field; every field can be set to a wrong value.
struct RawEntry {
    std::string name;
    std::vector<uint8_t> payload;
    int64_t offset = -1;  // -1: where the payload is written
    int64_t size = -1;    // -1: the payload's size
    int64_t crc = -1;     // -1: the payload's CRC
};

struct RawBundle {
    std::string magic = "RMSPRBND";
    uint32_t version = 1;
    std::vector<RawEntry> entries;
    int64_t fileSize = -1;  // -1: the real size

    std::vector<uint8_t> Build() const {
        auto u16 = [](std::vector<uint8_t>& o, uint64_t v) { for (int i = 0; i < 2; ++i) o.push_back(uint8_t(v >> (8 * i))); };
        auto u32 = [](std::vector<uint8_t>& o, uint64_t v) { for (int i = 0; i < 4; ++i) o.push_back(uint8_t(v >> (8 * i))); };
        auto u64 = [](std::vector<uint8_t>& o, uint64_t v) { for (int i = 0; i < 8; ++i) o.push_back(uint8_t(v >> (8 * i))); };
        size_t indexSize = 0;
        for (const auto& e : entries) indexSize += 2 + e.name.size() + 8 + 8 + 8 + 4;
        uint64_t at = 40 + indexSize;
        std::vector<uint8_t> index, data;
        for (const auto& e : entries) {
            u16(index, e.name.size());
            index.insert(index.end(), e.name.begin(), e.name.end());
            u64(index, 0);  // border
            u64(index, e.offset >= 0 ? uint64_t(e.offset) : at);
            u64(index, e.size >= 0 ? uint64_t(e.size) : e.payload.size());
            u32(index, e.crc >= 0 ? uint64_t(e.crc)
                                  : runemarch::platform::assets::Crc32(e.payload.data(), e.payload.size()));
            at += e.payload.size();
            data.insert(data.end(), e.payload.begin(), e.payload.end());
        }
        std::vector<uint8_t> out(magic.begin(), magic.end());
        out.resize(8);
        u32(out, version);
        u32(out, entries.size());
        u64(out, indexSize);
        u64(out, fileSize >= 0 ? uint64_t(fileSize) : 40 + indexSize + data.size());
        u32(out, runemarch::platform::assets::Crc32(index.data(), index.size()));
        u32(out, 0);
        out.insert(out.end(), index.begin(), index.end());
        out.insert(out.end(), data.begin(), data.end());
        return out;
    }
};

}  // namespace assets_test
