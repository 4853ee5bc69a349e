#pragma once
// A named set of sprites looked up by name: the game-icons, summons and resource-icons atlases and
// the UI pieces. Loaded from a folder of the sprite bundle or from a directory of PNGs.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/Sprite.h"

namespace runemarch::platform::assets {

class AssetBundle;

class SpriteAtlas {
public:
    explicit SpriteAtlas(std::string name = {}) : name_(std::move(name)) {}

    // Every picture directly in the bundle folder `section`, named without the folder. Pictures
    // that fail to decode are logged and left out. Null when the bundle is null.
    static std::shared_ptr<SpriteAtlas> LoadFromBundle(const AssetBundle* bundle, std::string_view section);
    // Every *.png directly in `directory`, named by file name without ".png"; an optional
    // "borders.json" there gives slice borders ({"Panel": [left, bottom, right, top]}). Null when the
    // directory cannot be read.
    static std::shared_ptr<SpriteAtlas> LoadFromDirectory(const std::string& directory, std::string name = {});

    const std::string& name() const { return name_; }
    // Null when the atlas has no sprite of that name.
    std::shared_ptr<Sprite> GetSprite(std::string_view name) const;
    bool Contains(std::string_view name) const { return sprites_.find(name) != sprites_.end(); }
    void Add(std::string name, std::shared_ptr<Sprite> sprite);
    size_t spriteCount() const { return sprites_.size(); }
    std::vector<std::string> Names() const;

private:
    std::string name_;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites_;
};

}  // namespace runemarch::platform::assets
