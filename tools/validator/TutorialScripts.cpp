/*
 * Checks the tutorial's scripts against the content by comparing sets of strings. Regular
 * expressions pull the literal keys, names and paths out of the .cpp sources, CSV rows give the
 * text keys that exist, and JSON layouts give the object names that exist. Whatever the scripts
 * mention and the content lacks becomes an error in the report. The scripts are matched as plain
 * text, so a lookup whose name is held in a variable is not seen. The ContentPaths overload only
 * works out the folders and hands over to the one that does the comparing.
 */
#include "tools/validator/TutorialScripts.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

namespace runemarch::content {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// A file that cannot be opened reads as an empty string, so it adds no keys, names or lookups.
// Binary mode leaves any carriage returns in place for the caller to deal with.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    if (in) s << in.rdbuf();
    return s.str();
}

// Table keys as the game reads them: the file's stem, ".", the first column of every row.
std::set<std::string> ReadTextKeys(const std::string& folder) {
    std::set<std::string> keys;
    // With the error code a missing folder yields no entries instead of throwing. The key set is
    // then empty, and every text the scripts show gets reported.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.path().extension() != ".csv") continue;
        const std::string table = entry.path().stem().string();
        std::istringstream in(ReadAll(entry.path()));
        std::string line;
        bool header = true;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty()) continue;
            // The first line that is not empty holds the column titles, not a key.
            if (header) {
                header = false;
                continue;
            }
            // In TutorialStage1.csv the row "Stage_1.Text_1,Hello" gives
            // "TutorialStage1.Stage_1.Text_1". A row without a comma is taken whole, since find
            // then returns npos.
            keys.insert(table + "." + line.substr(0, line.find(',')));
        }
    }
    return keys;
}

// Walks the layout tree depth first. It descends only through arrays and the "objects" and
// "children" members, so a "name" inside other nested data is not mistaken for an object's name.
void CollectNames(const json& node, std::set<std::string>& names) {
    if (node.is_array()) {
        for (const json& n : node) CollectNames(n, names);
        return;
    }
    if (!node.is_object()) return;
    if (auto n = node.find("name"); n != node.end() && n->is_string()) names.insert(n->get<std::string>());
    // A node made from a template counts under the template's name and its "(Clone)" name, besides
    // any "name" of its own.
    if (auto t = node.find("template"); t != node.end() && t->is_string()) {
        names.insert(t->get<std::string>());
        names.insert(t->get<std::string>() + "(Clone)");
    }
    for (const char* list : {"objects", "children"})
        if (auto c = node.find(list); c != node.end()) CollectNames(*c, names);
}

// Every object name of every layout file, and every template's instance name.
std::set<std::string> ReadObjectNames(const std::string& folder) {
    std::set<std::string> names;
    std::error_code ec;
    // An error while walking ends the loop and keeps the names gathered so far.
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->path().extension() != ".json") continue;
        // Exceptions are switched off here, so malformed JSON comes back as a discarded value and
        // the file is skipped. Its names are then missing from the set.
        const json j = json::parse(ReadAll(it->path()), nullptr, false);
        if (j.is_discarded()) continue;
        CollectNames(j, names);
        // A template file is named after its root; the game names its instances "Root(Clone)".
        if (j.is_object() && j.contains("name") && j["name"].is_string())
            names.insert(j["name"].get<std::string>() + "(Clone)");
    }
    return names;
}

// A trailing '_' or '.' marks a key the script finishes at run time, such as
// "TutorialStage1.Stage_1.Text_".
bool IsKeyPrefix(const std::string& key) { return !key.empty() && (key.back() == '_' || key.back() == '.'); }

}  // namespace

TutorialLookups ReadTutorialLookups(const std::string& scriptsFolder) {
    // The patterns are raw strings with the delimiter "re" because they contain )" themselves,
    // which would end a plain raw string early.
    TutorialLookups out;
    // A text key names a tutorial table: "Tutorial.", "TutorialStage1.", "TutorialStages2to5." ...
    static const std::regex text(R"re("(Tutorial[A-Za-z0-9]*\.[A-Za-z0-9_.]+)")re");
    // Lookups by name or path, and the watched taps.
    static const std::regex find(R"re(\b(?:Find|FindAll|FindChild)\(\s*"([^"]+)")re");
    // The name has to be the last argument, directly before the closing bracket. Excluding ';'
    // keeps a match from running on into a later statement.
    static const std::regex tap(R"re(\bTapAs\([^;]*?,\s*"([^"]+)"\s*\))re");
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(scriptsFolder, ec)) {
        if (entry.path().extension() != ".cpp") continue;
        const std::string source = ReadAll(entry.path());
        for (std::sregex_iterator m(source.begin(), source.end(), text), end; m != end; ++m) {
            const std::string key = (*m)[1].str();
            (IsKeyPrefix(key) ? out.textPrefixes : out.texts).insert(key);
        }
        // Both patterns capture the name in group 1, so one loop serves them.
        for (const std::regex* r : {&find, &tap})
            for (std::sregex_iterator m(source.begin(), source.end(), *r), end; m != end; ++m)
                out.objects.insert((*m)[1].str());
    }
    return out;
}

void CheckTutorialScripts(const std::string& scriptsFolder, const std::string& localizationFolder,
                          const std::string& layoutsFolder, ValidationReport& report) {
    // Leaves before the content is read, so a tree without scripts adds no errors.
    if (!fs::is_directory(scriptsFolder)) return;
    const TutorialLookups lookups = ReadTutorialLookups(scriptsFolder);
    const std::set<std::string> keys = ReadTextKeys(localizationFolder);
    const std::set<std::string> names = ReadObjectNames(layoutsFolder);
    for (const std::string& key : lookups.texts)
        if (!keys.count(key))
            report.errors.push_back({localizationFolder, key, "the tutorial shows this text, no table holds it"});
    for (const std::string& prefix : lookups.textPrefixes) {
        // Keys are sorted, so those starting with the prefix follow directly from lower_bound and
        // looking at the first is enough. One matching key satisfies the prefix; gaps in a
        // numbered series are not noticed.
        auto it = keys.lower_bound(prefix);
        if (it == keys.end() || it->compare(0, prefix.size(), prefix) != 0)
            report.errors.push_back({localizationFolder, prefix + "*", "the tutorial shows these texts, no table holds one"});
    }
    for (const std::string& path : lookups.objects) {
        std::stringstream parts(path);
        std::string part;
        // Each part of a path is looked up by itself. "EpisodeController/Levels" passes when both
        // names exist anywhere in the layouts, even if one is not the other's child. Empty parts,
        // as from a leading '/', are skipped, and the first unknown part ends the path with a
        // single error.
        while (std::getline(parts, part, '/')) {
            if (part.empty() || names.count(part)) continue;
            report.errors.push_back({layoutsFolder, path, "the tutorial looks up \"" + part + "\", no layout has it"});
            break;
        }
    }
}

void CheckTutorialScripts(const ContentPaths& paths, ValidationReport& report) {
    // assets/localization -> the source tree's root, which holds tutorial/ and assets/layouts/.
    fs::path localization = fs::path(paths.localization).lexically_normal();
    // "src/assets/localization/" has an empty filename, so its first parent_path only drops the
    // slash. Without this step the two parents taken below would stop at "src/assets" instead of
    // "src".
    if (localization.filename().empty()) localization = localization.parent_path();
    const fs::path root = localization.parent_path().parent_path();
    CheckTutorialScripts((root / "tutorial").string(), paths.localization, (root / "assets" / "layouts").string(),
                         report);
}

}  // namespace runemarch::content
