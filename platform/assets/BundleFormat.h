#pragma once
// The sprite bundle file `sprite_storage`: constants, name rules and the writer the packer uses.
// The layout is documented in platform/assets/README.md; the reader is AssetBundle.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace runemarch::platform::assets {

namespace bundle {
inline constexpr char kMagic[8] = {'R', 'M', 'S', 'P', 'R', 'B', 'N', 'D'};
inline constexpr uint32_t kVersion = 1;
inline constexpr size_t kHeaderSize = 40;
// Per entry in the index: name length, name, four border values, offset, size, CRC.
inline constexpr size_t kEntryFixedSize = 2 + 8 + 8 + 8 + 4;
inline constexpr size_t kMaxNameLength = 255;
inline constexpr uint32_t kMaxEntries = 1u << 20;
// Bundles far above what the game ships are refused rather than read into memory.
inline constexpr uint64_t kMaxFileSize = uint64_t{1} << 31;
}  // namespace bundle

// Slice borders of a sprite in pixels (9-slice panels and buttons); all zero: not sliced.
struct SpriteBorder {
    uint16_t left = 0, bottom = 0, right = 0, top = 0;
    constexpr bool operator==(const SpriteBorder&) const = default;
    constexpr bool empty() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

// CRC-32 (the common reflected 0xEDB88320 polynomial), chainable through `crc`.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0);

// An entry name is 1..255 bytes of [A-Za-z0-9_.-] in '/'-separated parts, none empty, "." or "..".
// Returns an empty string when valid, otherwise what is wrong with it.
std::string CheckEntryName(std::string_view name);

// True when the bytes start with the PNG signature.
bool IsPng(const uint8_t* data, size_t size);

// Builds a bundle in memory. Entries are written sorted by name, so the same input always gives
// the same bytes.
class BundleWriter {
public:
    // False (with `error` set) for a bad or duplicate name or an entry that is not a PNG.
    bool Add(std::string name, std::vector<uint8_t> png, SpriteBorder border, std::string* error);
    size_t size() const { return entries_.size(); }
    std::vector<uint8_t> Build() const;
    // Writes to `path` through a temporary file renamed into place.
    bool WriteFile(const std::string& path, std::string* error) const;

private:
    struct Entry {
        std::string name;
        std::vector<uint8_t> png;
        SpriteBorder border;
    };
    std::vector<Entry> entries_;
};

}  // namespace runemarch::platform::assets
