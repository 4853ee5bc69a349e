#pragma once
// The content validator: loads the authored configuration through the game's own loader and checks
// what the loader itself does not: the authoring rules of every definition, every reference and
// name (cards, abilities, items, prices, shop tiles, gates) against the sprite manifest and the
// text tables, the campaign's shape and growth, and what the tutorial relies on, down to the
// first battle played on the real game.
#include <string>
#include <vector>

namespace runemarch::content {

struct Finding {
    std::string file;   // the asset's file, or the table or manifest the finding is about
    std::string field;  // empty when the finding is about the file as a whole
    std::string message;
    std::string Text() const;
};

struct ContentPaths {
    std::string config;          // assets/config
    std::string localization;    // assets/localization
    std::string spriteManifest;  // assets/sprites/manifest.json
    static ContentPaths InSourceTree(const std::string& root);
};

struct ValidationReport {
    std::vector<Finding> errors;
    // Texts the game asks for in tables that other content owns (gate and shop texts); reported,
    // but they do not fail the check.
    std::vector<Finding> warnings;
    bool ok() const { return errors.empty(); }
    bool HasError(const std::string& needle) const;  // any error text containing needle
    std::string Text() const;
};

struct ValidationOptions {
    // Play the first battle on the real game, once per order of the start deck's units: six whole
    // battles, most of a run's time. Off, every other check still runs.
    bool playFirstBattle = true;
};

// Leaves the game's registries filled with the checked configuration (or empty when it did not load).
ValidationReport ValidateContent(const ContentPaths& paths, const ValidationOptions& options = {});

}  // namespace runemarch::content
