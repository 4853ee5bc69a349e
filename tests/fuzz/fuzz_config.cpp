// A configuration asset file. The first byte picks which of the game's own files the rest
// replaces, so references into the other files resolve and the checks run deep.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "FuzzSupport.h"
#include "data/ConfigJson.h"
#include "data/ScriptableObjectsLoader.h"

namespace {
std::vector<runemarch::ConfigFile> RealFiles() {
    std::vector<runemarch::ConfigFile> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(RUNEMARCH_SOURCE_DIR "/assets/config", ec)) {
        if (e.path().extension() != ".json") continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        files.push_back({e.path().filename().string(), ss.str()});
    }
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    return files;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    runemarch::fuzz::QuietLog();
    static const std::vector<runemarch::ConfigFile> real = RealFiles();
    if (size < 1 || real.empty()) return 0;
    std::vector<runemarch::ConfigFile> files = real;
    files[data[0] % files.size()].text.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    runemarch::ConfigReadResult read = runemarch::ReadConfigFiles(files);
    if (read.ok()) (void)runemarch::CheckRoutedConfig(read.assets->Objects(), true);
    return 0;
}
