/*
 * Opens a sprite bundle held whole in memory and serves its entries by name. LoadFromFile reads
 * the bytes and hands them to LoadFromMemory, which checks the header, then the index, then the
 * payloads, and creates the object after the last check has passed. Lookups rely on those checks:
 * the binary search in Find needs the sorted index, and EntryData applies offsets without testing
 * them again. Asynchronous loads hand the loader a shared pointer to the bundle along with the
 * name.
 */
#include "platform/assets/AssetBundle.h"

#include <algorithm>
#include <cstdio>

#include "platform/assets/TextureLoader.h"
#include "platform/system/Log.h"

namespace runemarch::platform::assets {

namespace {

// Reads little-endian fields with a bounds check on every read.
class Cursor {
public:
    Cursor(const uint8_t* data, size_t size, size_t at) : data_(data), size_(size), at_(at) {}
    // Compares n with the bytes left instead of computing at_ + n, which could wrap for a huge n.
    // The first test keeps size_ - at_ from wrapping in turn.
    bool Has(size_t n) const { return at_ <= size_ && n <= size_ - at_; }
    size_t at() const { return at_; }
    bool U16(uint16_t& v) {
        if (!Has(2)) return false;
        // The first byte is the low one: 34 12 in the file gives 0x1234.
        v = static_cast<uint16_t>(data_[at_] | (data_[at_ + 1] << 8));
        at_ += 2;
        return true;
    }
    bool U32(uint32_t& v) {
        if (!Has(4)) return false;
        v = 0;
        // Goes from the last byte down, so the first byte ends up lowest: 28 00 00 00 gives 0x28,
        // which is 40.
        for (int i = 3; i >= 0; --i) v = (v << 8) | data_[at_ + i];
        at_ += 4;
        return true;
    }
    bool U64(uint64_t& v) {
        if (!Has(8)) return false;
        v = 0;
        for (int i = 7; i >= 0; --i) v = (v << 8) | data_[at_ + i];
        at_ += 8;
        return true;
    }
    bool Text(size_t n, std::string& out) {
        if (!Has(n)) return false;
        out.assign(reinterpret_cast<const char*>(data_ + at_), n);
        at_ += n;
        return true;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_;
};

// Uses one message for both the log and the caller's error, and returns null so that a check can
// report and leave in a single return statement.
std::shared_ptr<AssetBundle> Fail(const std::string& label, const std::string& why, std::string* error) {
    std::string message = "Cannot open " + label + ": " + why;
    system::LogError(message);
    if (error) *error = message;
    return nullptr;
}

}  // namespace

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path, std::string* error) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return Fail(path, "the file cannot be read", error);
    std::vector<uint8_t> bytes;
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    long length = ok ? std::ftell(f) : -1;
    // A failed seek or ftell leaves length at -1. The negative test has to come before the cast,
    // which would turn -1 into a huge unsigned size and report the wrong reason.
    if (length < 0 || static_cast<uint64_t>(length) > bundle::kMaxFileSize) {
        std::fclose(f);
        return Fail(path, length < 0 ? "the file cannot be read" : "the file is too large", error);
    }
    bytes.resize(static_cast<size_t>(length));
    ok = std::fseek(f, 0, SEEK_SET) == 0 && std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
    std::fclose(f);
    if (!ok) return Fail(path, "the file cannot be read", error);
    // The path becomes the label, so messages from the later checks name the file.
    return LoadFromMemory(std::move(bytes), error, path);
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::vector<uint8_t> bytes, std::string* error,
                                                         std::string label) {
    // This pointer looks into bytes, so the vector must not be resized or moved until the checks
    // are done. Entries store offsets instead of pointers and do not depend on it.
    const uint8_t* data = bytes.data();
    const size_t size = bytes.size();
    if (size < bundle::kHeaderSize)
        return Fail(label, "the file is truncated (" + std::to_string(size) + " bytes, shorter than its header)",
                    error);
    if (!std::equal(bundle::kMagic, bundle::kMagic + 8, reinterpret_cast<const char*>(data)))
        return Fail(label, "not a sprite bundle (bad magic)", error);

    // Starts after the 8 magic bytes. The results of these reads can be ignored because the size
    // check above guarantees the full header: 8 + 4 + 4 + 8 + 8 + 4 + 4 = 40 bytes.
    Cursor head(data, size, 8);
    uint32_t version = 0, count = 0, indexCrc = 0, reserved = 0;
    uint64_t indexSize = 0, fileSize = 0;
    head.U32(version);
    head.U32(count);
    head.U64(indexSize);
    head.U64(fileSize);
    head.U32(indexCrc);
    head.U32(reserved);
    if (version != bundle::kVersion)
        return Fail(label, "unsupported version " + std::to_string(version) + " (this game reads version " +
                               std::to_string(bundle::kVersion) + ")",
                    error);
    if (fileSize != size)
        return Fail(label,
                    fileSize > size ? "the file is truncated (" + std::to_string(size) + " of " +
                                          std::to_string(fileSize) + " bytes)"
                                    : "the file has " + std::to_string(size - fileSize) + " bytes past its end",
                    error);
    if (count > bundle::kMaxEntries) return Fail(label, "the index claims too many entries", error);
    // The subtraction cannot wrap, since size is known to be at least the header size. Once this
    // passes, the index lies inside the buffer and the checksum below can read it.
    if (indexSize > size - bundle::kHeaderSize) return Fail(label, "the index runs past the end of the file", error);
    // Every size is checked against the file before anything is allocated for it: each entry
    // takes at least its fixed part and a one-byte name in the index.
    if (static_cast<uint64_t>(count) * (bundle::kEntryFixedSize + 1) > indexSize)
        return Fail(label,
                    "the index claims " + std::to_string(count) + " entries but holds " + std::to_string(indexSize) +
                        " bytes",
                    error);
    if (Crc32(data + bundle::kHeaderSize, static_cast<size_t>(indexSize)) != indexCrc)
        return Fail(label, "the index is damaged (checksum mismatch)", error);

    const uint64_t dataStart = bundle::kHeaderSize + indexSize;
    std::vector<Entry> entries;
    entries.reserve(count);
    // The cursor ends at dataStart instead of the end of the file, so a bad name length cannot
    // make an entry read its fields out of the payloads. Its positions count from the start of the
    // file.
    Cursor c(data, static_cast<size_t>(dataStart), bundle::kHeaderSize);
    for (uint32_t i = 0; i < count; ++i) {
        Entry e;
        uint16_t nameLength = 0;
        std::string where = "index entry " + std::to_string(i);
        if (!c.U16(nameLength) || !c.Text(nameLength, e.name) || !c.U16(e.border.left) || !c.U16(e.border.bottom) ||
            !c.U16(e.border.right) || !c.U16(e.border.top) || !c.U64(e.offset) || !c.U64(e.size) || !c.U32(e.crc))
            return Fail(label, where + " runs past the end of the index", error);
        if (std::string bad = CheckEntryName(e.name); !bad.empty()) return Fail(label, where + ": " + bad, error);
        where = "entry \"" + e.name + "\"";
        // Strictly rising names are required by the binary search in Find. Comparing with the
        // previous entry is enough to catch duplicates, because equal names in a sorted list are
        // neighbours. The order is by byte value, so "B" comes before "a".
        if (!entries.empty()) {
            if (entries.back().name == e.name) return Fail(label, "duplicate entry name \"" + e.name + "\"", error);
            if (entries.back().name > e.name) return Fail(label, "the index is not sorted at " + where, error);
        }
        // The order of the tests matters: size - e.offset is computed after e.offset > size has
        // been ruled out. In a 1000-byte file an entry at offset 900 may hold at most 100 bytes.
        if (e.offset < dataStart || e.offset > size || e.size > size - e.offset)
            return Fail(label, where + " lies outside the file (offset " + std::to_string(e.offset) + ", size " +
                                   std::to_string(e.size) + ", file " + std::to_string(size) + " bytes)",
                        error);
        const uint8_t* payload = data + e.offset;
        if (Crc32(payload, static_cast<size_t>(e.size)) != e.crc)
            return Fail(label, where + " is damaged (checksum mismatch)", error);
        if (!IsPng(payload, static_cast<size_t>(e.size))) return Fail(label, where + " is not a PNG", error);
        entries.push_back(std::move(e));
    }
    // The cursor must land exactly on the end of the index. An index of 0 entries and 0 bytes
    // meets this and gives an empty bundle.
    if (c.at() != dataStart) return Fail(label, "the index holds bytes past its last entry", error);

    // The constructor is private, so std::make_shared cannot call it. The object must be owned by
    // a shared_ptr from the start for shared_from_this to work in LoadTextureAsync.
    std::shared_ptr<AssetBundle> b(new AssetBundle());
    b->label_ = std::move(label);
    b->bytes_ = std::move(bytes);
    b->entries_ = std::move(entries);
    return b;
}

const AssetBundle::Entry* AssetBundle::Find(std::string_view name) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), name,
                               [](const Entry& e, std::string_view n) { return std::string_view(e.name) < n; });
    // The search stops at the first entry not less than name, which may be a different one:
    // looking for "b" among "a" and "c" stops at "c", and the comparison turns that into null. The
    // pointer refers into entries_ and lasts as long as the bundle.
    return it != entries_.end() && it->name == name ? &*it : nullptr;
}

std::vector<uint8_t> AssetBundle::ReadBytes(std::string_view name) const {
    const Entry* e = Find(name);
    if (!e) return {};
    return {EntryData(*e), EntryData(*e) + e->size};
}

std::vector<std::string> AssetBundle::SectionNames(std::string_view section) const {
    std::string prefix(section);
    // With the slash added, "UI" matches "UI/Panel" but not "UIPanel", and "UI/Icons/Gem" is
    // dropped for its second slash. An empty section keeps an empty prefix and gives the names
    // that have no slash.
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    std::vector<std::string> out;
    for (const Entry& e : entries_)
        if (e.name.size() > prefix.size() && e.name.compare(0, prefix.size(), prefix) == 0 &&
            e.name.find('/', prefix.size()) == std::string::npos)
            out.push_back(e.name);
    return out;
}

std::shared_ptr<Texture> AssetBundle::LoadTexture(std::string_view name, std::string* error) const {
    const Entry* e = Find(name);
    if (!e) {
        if (error) *error = "no texture \"" + std::string(name) + "\" in " + label_;
        return nullptr;
    }
    return DecodeTexture(std::string(name), EntryData(*e), static_cast<size_t>(e->size), error);
}

uint64_t AssetBundle::LoadTextureAsync(std::string name, TextureCallback callback) {
    return LoadTextureAsync(std::move(name), std::move(callback), TextureLoader::Shared());
}

uint64_t AssetBundle::LoadTextureAsync(std::string name, TextureCallback callback, TextureLoader& loader) {
    return loader.Load(shared_from_this(), std::move(name), std::move(callback));
}

}  // namespace runemarch::platform::assets
