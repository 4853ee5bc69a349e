/*
 * Builds name-to-sprite maps from two sources: a section of an asset bundle, or a directory of PNG
 * files with optional slice borders. Both loaders follow the same path: list the pictures, decode
 * each into a texture, wrap it in a sprite with its border and hand it to Add. A picture that
 * fails is logged and skipped, so the returned atlas may be partly filled or empty. Lookups then
 * read the ordered map that Add fills.
 */
#include "platform/assets/SpriteAtlas.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/assets/AssetBundle.h"
#include "platform/system/Log.h"

namespace runemarch::platform::assets {

namespace fs = std::filesystem;

namespace {

// An empty but readable file gives `ok` true with no bytes, so callers need the flag to tell it
// from a file that cannot be opened.
std::vector<uint8_t> ReadWholeFile(const fs::path& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    if (!ok) return {};
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ok = !in.bad();
    return bytes;
}

// Clamps to the 16-bit range instead of letting the cast wrap: -3 becomes 0 and 70000 becomes
// 65535. Non-integers such as 4.5 or a string count as 0.
uint16_t BorderValue(const nlohmann::json& v) {
    if (!v.is_number_integer()) return 0;
    auto n = v.get<int64_t>();
    return static_cast<uint16_t>(n < 0 ? 0 : (n > 65535 ? 65535 : n));
}

}  // namespace

std::shared_ptr<SpriteAtlas> SpriteAtlas::LoadFromBundle(const AssetBundle* bundle, std::string_view section) {
    if (!bundle) return nullptr;
    auto atlas = std::make_shared<SpriteAtlas>(std::string(section));
    std::string prefix(section);
    // The slash belongs to the prefix so that cutting it leaves a bare name: section "icons" gives
    // "icons/", and "icons/sword" becomes "sword". An empty section cuts nothing.
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    for (const std::string& full : bundle->SectionNames(section)) {
        std::string error;
        auto texture = bundle->LoadTexture(full, &error);
        if (!texture) {
            system::LogError("Atlas " + atlas->name() + ": " + error);
            continue;
        }
        const AssetBundle::Entry* e = bundle->Find(full);
        auto sprite = Sprite::Create(std::move(texture), e ? e->border : SpriteBorder{});
        std::string shortName = full.substr(prefix.size());
        // The name is copied into the sprite first, because the next line moves it into the map.
        sprite->SetName(shortName);
        atlas->Add(std::move(shortName), std::move(sprite));
    }
    return atlas;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::LoadFromDirectory(const std::string& directory, std::string name) {
    std::error_code ec;
    // Opened before anything else so that an unreadable directory ends the load here; the same
    // iterator later supplies the PNG list.
    fs::directory_iterator it(directory, ec);
    if (ec) {
        system::LogError("Atlas directory " + directory + " cannot be read");
        return nullptr;
    }
    std::map<std::string, SpriteBorder> borders;
    fs::path bordersFile = fs::path(directory) / "borders.json";
    if (fs::is_regular_file(bordersFile, ec)) {
        bool ok = false;
        std::vector<uint8_t> bytes = ReadWholeFile(bordersFile, ok);
        // With exceptions turned off, malformed text yields a discarded value, which fails the
        // is_object test below. Bad borders are logged and the sprites still load without them.
        auto j = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
        if (!ok || !j.is_object()) {
            system::LogError("Atlas " + bordersFile.string() + ": not a JSON object");
        } else {
            for (auto& [key, v] : j.items())
                if (v.is_array() && v.size() == 4)
                    borders[key] = {BorderValue(v[0]), BorderValue(v[1]), BorderValue(v[2]), BorderValue(v[3])};
        }
    }
    auto atlas = std::make_shared<SpriteAtlas>(name.empty() ? fs::path(directory).filename().string() : name);
    std::vector<fs::path> files;
    for (const auto& entry : it)
        if (entry.is_regular_file(ec) && entry.path().extension() == ".png") files.push_back(entry.path());
    // Directory order is unspecified; sorting keeps the load and log order the same from run to
    // run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        bool ok = false;
        std::vector<uint8_t> bytes = ReadWholeFile(file, ok);
        std::string spriteName = file.stem().string();
        std::string error;
        auto texture = ok ? DecodeTexture(spriteName, bytes.data(), bytes.size(), &error) : nullptr;
        if (!texture) {
            system::LogError("Atlas " + atlas->name() + ": " + (ok ? error : file.string() + " cannot be read"));
            continue;
        }
        // Borders are keyed by the file's stem: the key "Panel" applies to "Panel.png". A sprite
        // without an entry gets a default border.
        auto b = borders.find(spriteName);
        atlas->Add(spriteName, Sprite::Create(std::move(texture), b == borders.end() ? SpriteBorder{} : b->second));
    }
    return atlas;
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : it->second;
}

// Adding a name that already exists replaces its sprite in this atlas; holders of the old shared
// pointer keep it alive.
void SpriteAtlas::Add(std::string name, std::shared_ptr<Sprite> sprite) { sprites_[std::move(name)] = std::move(sprite); }

// Names come out in the map's sorted order, not in the order they were added.
std::vector<std::string> SpriteAtlas::Names() const {
    std::vector<std::string> out;
    for (const auto& [n, s] : sprites_) out.push_back(n);
    return out;
}

}  // namespace runemarch::platform::assets
