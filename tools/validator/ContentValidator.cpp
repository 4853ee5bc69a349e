// The validator's driver: the report's texts, then one run of the checker. It loads the
// configuration through the game's own loader (a broken file stops here, with its file and
// field), reads the sprite manifest and the text tables, and calls each content family (see
// Checker.h for which file holds which).
#include "tools/validator/ContentValidator.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "data/CardData.h"
#include "data/GameSetting.h"
#include "data/ScriptableObjectsLoader.h"
#include "tools/validator/Checker.h"

namespace runemarch::content {

namespace fs = std::filesystem;
using json = nlohmann::json;
using GS = GameSetting;

// Runs the whole content check and turns its findings into text. A run loads the configuration,
// fills the sprite and text sets, then passes through the content checks, which all add to one
// report. A configuration that fails to load ends the run with that single error, because the
// checks need filled registries. Findings are rendered as file, field and message, and searches in
// the report work on that rendered form.
std::string Finding::Text() const {
    std::string t = file + ": ";
    if (!field.empty()) t += field + ": ";
    return t + message;
}

ContentPaths ContentPaths::InSourceTree(const std::string& root) {
    return {root + "/assets/config", root + "/assets/localization", root + "/assets/sprites/manifest.json"};
}

// The needle may match the file, the field or the message, or span them, as in "coinsCost: must".
// Warnings are not searched.
bool ValidationReport::HasError(const std::string& needle) const {
    for (const Finding& f : errors)
        if (f.Text().find(needle) != std::string::npos) return true;
    return false;
}

std::string ValidationReport::Text() const {
    std::string t;
    for (const Finding& f : errors) t += "error: " + f.Text() + "\n";
    for (const Finding& f : warnings) t += "warning: " + f.Text() + "\n";
    return t;
}

// Reads each asset's file once and caches the result by the asset's address. A file that cannot be
// opened or parsed is cached as an empty object, so lookups with a default still work. The
// reference stays valid as more assets are added, since map entries do not move. The asset must
// not be null.
const json& Checker::Raw(const ConfigAsset* a) {
    auto it = raw.find(a);
    if (it != raw.end()) return it->second;
    json j = json::object();
    std::ifstream in(a->sourceFile, std::ios::binary);
    if (in) {
        std::stringstream s;
        s << in.rdbuf();
        j = json::parse(s.str(), nullptr, false);
        if (j.is_discarded()) j = json::object();
    }
    return raw.emplace(a, std::move(j)).first->second;
}

void Checker::ReadSprites() {
    std::ifstream in(paths.spriteManifest, std::ios::binary);
    std::stringstream s;
    if (in) s << in.rdbuf();
    const json m = json::parse(s.str(), nullptr, false);
    // A file that could not be opened also ends here, because empty text is not valid JSON. The
    // sprite set then stays empty, so later sprite lookups fail as well.
    if (m.is_discarded() || !m.is_object()) {
        Error(paths.spriteManifest, "", "cannot be read as JSON");
        return;
    }
    if (auto cp = m.find("cardPortraits"); cp != m.end() && cp->contains("cards"))
        for (const json& c : (*cp)["cards"])
            if (c.contains("image") && c["image"].is_string()) sprites.insert(c["image"].get<std::string>());
    if (auto sets = m.find("iconSets"); sets != m.end())
        for (const json& set : *sets) {
            const std::string folder = set.value("folder", "");
            for (const json& i : set.value("icons", json::array()))
                if (i.contains("name") && i["name"].is_string())
                    sprites.insert(folder.empty() ? i["name"].get<std::string>() : folder + "/" + i["name"].get<std::string>());
        }
    // Pictures named in full ("Backgrounds/Cellars", "UI/Panel"): scenery, panels, buttons, backs, ribbons.
    for (const char* section : {"scenery", "panels", "buttons", "backs", "ribbons"})
        if (auto list = m.find(section); list != m.end() && list->is_array())
            for (const json& e : *list)
                if (e.contains("name") && e["name"].is_string()) sprites.insert(e["name"].get<std::string>());
}

void Checker::ReadTexts() {
    std::error_code ec;
    // With the error code given, a folder that cannot be opened yields no entries instead of
    // throwing, and the error is reported after the loop.
    for (const auto& entry : fs::directory_iterator(paths.localization, ec)) {
        if (entry.path().extension() != ".csv") continue;
        const std::string table = entry.path().stem().string();
        std::ifstream in(entry.path(), std::ios::binary);
        std::string line;
        bool header = true;
        while (std::getline(in, line)) {
            // Binary mode keeps the carriage return of Windows line ends, which would otherwise
            // make a blank line look filled.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty()) continue;
            if (header) {
                header = false;
                continue;
            }
            const std::string key = line.substr(0, line.find(','));
            // The file's name becomes the prefix: the row "Desc.Bomb,..." in Item.csv gives
            // "Item.Desc.Bomb". A row without a comma is taken whole as the key.
            texts.insert(table + "." + key);
        }
    }
    if (ec) Error(paths.localization, "", "cannot be read: " + ec.message());
}

std::vector<CardData*> Checker::AllCards() const {
    std::vector<CardData*> out;
    for (auto* list : {GS::HeroesData(), GS::UnitsData(), GS::BossesData(), GS::TransformationsData()})
        if (list) out.insert(out.end(), list->begin(), list->end());
    return out;
}

void Checker::Run() {
    // Clearing first keeps definitions from an earlier load out of this run.
    ResetConfigRegistries();
    if (auto error = LoadConfigFolderIntoRegistries(paths.config)) {
        report.errors.push_back({error->file, error->field, error->message});
        return;
    }
    // Both sets must be filled before the checks, or every required picture and text would be
    // reported as absent.
    ReadSprites();
    ReadTexts();
    CheckCards();
    CheckChains();
    CheckItems();
    CheckCampaign();
    CheckEconomy();
    CheckSummoning();
    CheckTutorial();
    // Last: it plays on the real game, which loads the configuration again for itself.
    CheckFirstBattle();
}

ValidationReport ValidateContent(const ContentPaths& paths, const ValidationOptions& options) {
    // The checker keeps references to both arguments, which is sound because it lives only within
    // this call; the report is returned by value.
    Checker c(paths, options);
    c.Run();
    return c.report;
}

}  // namespace runemarch::content
