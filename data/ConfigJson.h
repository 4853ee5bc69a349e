#pragma once
// Reading the configuration assets from their JSON files (format: data/README.md).
//
// Every file holds one asset with a "name" and a "type". All files are read first; references to
// other assets are by name and are resolved afterwards, to the same object. The authoring rules
// are applied on import. A broken asset (bad JSON, unknown type, missing or ill-typed field,
// dangling reference, a rule that cannot hold) stops the load with an error naming file and field.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/ConfigAsset.h"

namespace runemarch {

struct ConfigError {
    std::string file;
    std::string field;  // empty when the problem is the file as a whole
    std::string message;
    std::string Text() const;
};

// The assets read from one configuration folder; they live as long as the set.
class ConfigAssetSet {
public:
    ConfigAssetSet() = default;
    ConfigAssetSet(const ConfigAssetSet&) = delete;
    ConfigAssetSet& operator=(const ConfigAssetSet&) = delete;

    // In file order.
    const std::vector<ConfigAsset*>& Objects() const { return objects_; }
    ConfigAsset* Add(std::unique_ptr<ConfigAsset> asset);
    // The first asset of that name (any type), or nullptr.
    ConfigAsset* Find(std::string_view name) const;

    // The registries refer into routed sets for the rest of the run; these keep them alive.
    static void Retain(std::shared_ptr<ConfigAssetSet> set);
    static void ReleaseAll();

private:
    std::vector<std::unique_ptr<ConfigAsset>> owned_;
    std::vector<ConfigAsset*> objects_;
};

struct ConfigFile {
    std::string path;  // shown in messages
    std::string text;
};

struct ConfigReadResult {
    std::shared_ptr<ConfigAssetSet> assets;  // null on error
    std::optional<ConfigError> error;
    bool ok() const { return !error.has_value(); }
};

// Reads a list of files (path and JSON text each) into one asset set.
ConfigReadResult ReadConfigFiles(const std::vector<ConfigFile>& files);
// Reads every ".json" file under a folder, sub-folders included, in path order.
ConfigReadResult ReadConfigFolder(const std::string& folder);

}  // namespace runemarch
