/*
 * Collects the text files under a folder tree into memory as name and contents pairs. Paths are
 * gathered and sorted first, then read one by one, and the results are sorted again by name. The
 * first sort decides which of several files with one name wins, the second fixes the order callers
 * see.
 */
#include "platform/assets/TextResources.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "platform/system/Log.h"

namespace runemarch::platform::assets {

namespace fs = std::filesystem;

std::vector<TextResource> LoadTextResources(const std::string& folder) {
    static constexpr std::array<std::string_view, 9> kTextExtensions = {
        ".txt", ".csv", ".json", ".xml", ".yaml", ".yml", ".html", ".htm", ".bytes"};
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        system::LogWarning("Text resources folder " + folder + " is missing");
        return {};
    }
    std::vector<fs::path> files;
    // The error-code overloads keep a failed step from throwing. A failure ends the walk, and the
    // files found up to then are still loaded.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string ext = it->path().extension().string();
        // The extension is lowercased, so "A.TXT" matches; the cast to unsigned char keeps tolower
        // defined for bytes above 127.
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (std::find(kTextExtensions.begin(), kTextExtensions.end(), ext) != kTextExtensions.end())
            files.push_back(it->path());
    }
    if (ec) system::LogWarning("Text resources folder " + folder + " could not be read completely");
    std::sort(files.begin(), files.end());

    std::vector<TextResource> out;
    std::set<std::string> seen;
    for (const fs::path& file : files) {
        std::string name = file.stem().string();
        // The stem alone is compared, so "items.csv" and "items.json" in one folder collide too,
        // and the .csv is kept because it sorts first.
        if (!seen.insert(name).second) {
            system::LogWarning("Text resource " + file.string() + " has the same name as another and is skipped");
            continue;
        }
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            system::LogError("Text resource " + file.string() + " cannot be read");
            continue;
        }
        std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (contents.size() >= 3 && contents.compare(0, 3, "\xEF\xBB\xBF") == 0) contents.erase(0, 3);
        out.push_back({std::move(name), std::move(contents)});
    }
    // Path order is not name order: "a/zeta.txt" is read before "b/alpha.txt", yet alpha must come
    // first in the result.
    std::sort(out.begin(), out.end(), [](const TextResource& a, const TextResource& b) { return a.name < b.name; });
    return out;
}

}  // namespace runemarch::platform::assets
