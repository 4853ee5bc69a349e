#pragma once
// Base of every configuration asset: card, ability and item definitions, the campaign and economy
// configuration. An asset is known by its object name (the loader routes by it, other assets refer
// to it by it) and remembers the file it was read from so that a broken value can be reported there.
#include <string>
#include <string_view>

namespace runemarch {

class ConfigAsset {
public:
    virtual ~ConfigAsset() = default;
    // The asset's type as the configuration files name it ("CardData", "Heroes", ...).
    virtual std::string_view AssetType() const = 0;

    std::string name;        // object name
    std::string sourceFile;  // file it was read from; empty for assets made in code

protected:
    ConfigAsset() = default;
    ConfigAsset(const ConfigAsset&) = default;
    ConfigAsset& operator=(const ConfigAsset&) = default;
};

}  // namespace runemarch
