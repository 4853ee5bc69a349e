/*
 * Writes the sprite bundle format and supplies the checks its writer and reader share: checksum,
 * name rules and PNG signature. BundleWriter gathers entries through Add, which refuses bad input
 * at once, so Build can lay them out without checking again. Build produces header, index and
 * payloads in that order, and WriteFile puts the result on disk. Offsets depend on the index
 * length and two header fields on the finished bytes, so Build measures first and patches last.
 */
#include "platform/assets/BundleFormat.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace runemarch::platform::assets {

namespace {

std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        // Each step shifts out the lowest bit and mixes in the polynomial if that bit was 1. Doing
        // this 8 times per table slot lets Crc32 handle a whole byte with one lookup.
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutU64(std::vector<uint8_t>& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Overwrites in place without growing the vector, so bytes at to at + 3 must already have been
// written.
void SetU32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void SetU64(std::vector<uint8_t>& out, size_t at, uint64_t v) {
    for (int i = 0; i < 8; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

bool NameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

}  // namespace

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc) {
    static const std::array<uint32_t, 256> table = MakeCrcTable();
    // This inversion undoes the one on return, so passing the CRC of one block as crc for the next
    // gives the CRC of both joined. With size 0 the value comes back unchanged.
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

std::string CheckEntryName(std::string_view name) {
    if (name.empty()) return "the name is empty";
    if (name.size() > bundle::kMaxNameLength) return "the name is longer than 255 bytes";
    size_t start = 0;
    // The comparison includes equality to catch a trailing slash: for "UI/" start becomes 3, the
    // length of the name, and the empty last part is refused.
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        size_t end = slash == std::string_view::npos ? name.size() : slash;
        std::string_view part = name.substr(start, end - start);
        if (part.empty()) return "the name has an empty part";
        if (part == "." || part == "..") return "the name has a '.' or '..' part";
        for (char c : part)
            if (!NameChar(c)) return "the name holds a character other than letters, digits, '_', '-', '.' and '/'";
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return {};
}

bool IsPng(const uint8_t* data, size_t size) {
    static constexpr uint8_t kSig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // The size test comes first so that memcmp does not read past a shorter buffer.
    return size >= 8 && std::memcmp(data, kSig, 8) == 0;
}

bool BundleWriter::Add(std::string name, std::vector<uint8_t> png, SpriteBorder border, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (std::string bad = CheckEntryName(name); !bad.empty()) return fail("entry \"" + name + "\": " + bad);
    if (!IsPng(png.data(), png.size())) return fail("entry \"" + name + "\" is not a PNG");
    for (const Entry& e : entries_)
        if (e.name == name) return fail("duplicate entry name \"" + name + "\"");
    entries_.push_back({std::move(name), std::move(png), border});
    return true;
}

std::vector<uint8_t> BundleWriter::Build() const {
    // Sorting pointers leaves entries_ in the order of the Add calls and copies no picture data.
    std::vector<const Entry*> sorted;
    for (const Entry& e : entries_) sorted.push_back(&e);
    std::sort(sorted.begin(), sorted.end(), [](const Entry* a, const Entry* b) { return a->name < b->name; });

    std::vector<uint8_t> index;
    // Only the length matters here, because it fixes where the payloads start; the contents are
    // cleared before the real index is written. Names of 8 and 10 bytes give 2 * 30 + 18 = 78
    // bytes, so dataStart is 118.
    for (const Entry* e : sorted) index.resize(index.size() + bundle::kEntryFixedSize + e->name.size());
    uint64_t dataStart = bundle::kHeaderSize + index.size();

    std::vector<uint8_t> out;
    out.reserve(dataStart);
    for (size_t i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(bundle::kMagic[i]));
    PutU32(out, bundle::kVersion);
    PutU32(out, static_cast<uint32_t>(sorted.size()));
    PutU64(out, index.size());
    PutU64(out, 0);  // file size, set below
    PutU32(out, 0);  // index CRC, set below
    PutU32(out, 0);  // reserved

    index.clear();
    uint64_t offset = dataStart;
    for (const Entry* e : sorted) {
        PutU16(index, static_cast<uint16_t>(e->name.size()));
        index.insert(index.end(), e->name.begin(), e->name.end());
        PutU16(index, e->border.left);
        PutU16(index, e->border.bottom);
        PutU16(index, e->border.right);
        PutU16(index, e->border.top);
        PutU64(index, offset);
        PutU64(index, e->png.size());
        PutU32(index, Crc32(e->png.data(), e->png.size()));
        // Payloads follow one another without gaps: after one of 500 bytes at 118, the next starts
        // at 618. The loop that appends them must use the same order.
        offset += e->png.size();
    }
    out.insert(out.end(), index.begin(), index.end());
    for (const Entry* e : sorted) out.insert(out.end(), e->png.begin(), e->png.end());
    // The file size sits at 24, after magic, version, count and index size (8 + 4 + 4 + 8), and
    // the index CRC at 32.
    SetU64(out, 24, out.size());
    SetU32(out, 32, Crc32(index.data(), index.size()));
    return out;
}

bool BundleWriter::WriteFile(const std::string& path, std::string* error) const {
    std::vector<uint8_t> bytes = Build();
    // Until the rename, a bundle already at path stays untouched, so a failed write does not
    // damage it.
    std::string tmp = path + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        if (error) *error = "cannot write " + tmp;
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so that it runs even after a short write. Its result counts because
    // buffered bytes may fail to be written at that point.
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace runemarch::platform::assets
