#pragma once
// The opened sprite bundle: its whole file in memory and its index of named entries. Names are
// looked up in the index only; nothing here turns a name into a file path.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/BundleFormat.h"
#include "platform/assets/Texture.h"

namespace runemarch::platform::assets {

class TextureLoader;

class AssetBundle : public std::enable_shared_from_this<AssetBundle> {
public:
    struct Entry {
        std::string name;
        SpriteBorder border;
        uint64_t offset = 0;
        uint64_t size = 0;
        uint32_t crc = 0;
    };

    // Opens and checks the whole file at once. Null (with `error` set and logged) when the file is
    // missing, truncated, of another format or version, or its index or any entry is damaged.
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& path, std::string* error = nullptr);
    static std::shared_ptr<AssetBundle> LoadFromMemory(std::vector<uint8_t> bytes, std::string* error = nullptr,
                                                       std::string label = "sprite bundle");

    const std::string& label() const { return label_; }
    // Sorted by name.
    const std::vector<Entry>& entries() const { return entries_; }
    const Entry* Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    // The PNG bytes of an entry (empty for an unknown name).
    std::vector<uint8_t> ReadBytes(std::string_view name) const;
    // Names of the entries in a folder of the bundle ("GameIcons" gives "GameIcons/Melee_Default"
    // and so on, not the sub-folders' entries), sorted.
    std::vector<std::string> SectionNames(std::string_view section) const;

    // Decodes an entry on the calling thread. Null (with `error`) when the name is unknown or the
    // picture cannot be decoded.
    std::shared_ptr<Texture> LoadTexture(std::string_view name, std::string* error = nullptr) const;

    // Decodes on the loader's worker and completes on the main thread in a later frame (the loader's
    // Pump). A failed load completes with a null texture. The default loader is TextureLoader::Shared().
    using TextureCallback = std::function<void(std::shared_ptr<Texture>)>;
    uint64_t LoadTextureAsync(std::string name, TextureCallback callback);
    uint64_t LoadTextureAsync(std::string name, TextureCallback callback, TextureLoader& loader);

    // Bytes of an entry without copying; valid while the bundle lives.
    const uint8_t* EntryData(const Entry& e) const { return bytes_.data() + e.offset; }

private:
    AssetBundle() = default;
    std::string label_;
    std::vector<uint8_t> bytes_;
    std::vector<Entry> entries_;
};

}  // namespace runemarch::platform::assets
