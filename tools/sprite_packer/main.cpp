// sprite_packer: packs folder trees of PNGs into the sprite bundle `sprite_storage`.
//
//   sprite_packer OUT_FILE ROOT...   every *.png under the roots, named by its path from its root
//                                    without ".png" ("GameIcons/Melee_Fire"); a borders.json in a
//                                    folder gives the slice borders of that folder's pictures
//                                    ({"Panel": [left, bottom, right, top]})
//   sprite_packer --list FILE        prints a bundle's index
//
// A name listed twice (in two roots) or a picture that is not a PNG stops the build.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/assets/AssetBundle.h"
#include "platform/assets/BundleFormat.h"

namespace fs = std::filesystem;
using runemarch::platform::assets::AssetBundle;
using runemarch::platform::assets::BundleWriter;
using runemarch::platform::assets::SpriteBorder;

namespace {

// Replaces the contents of `out` with the file's raw bytes. An empty file counts as a success with
// no bytes; false means the file could not be opened or read.
bool ReadFile(const fs::path& path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// True when any part of the path starts with a dot, so ".cache/a.png" is left out along with
// everything else below that folder. It takes a path relative to the root, so a dotted folder
// above the root does not hide the whole tree.
bool Hidden(const fs::path& relative) {
    for (const auto& part : relative)
        if (!part.empty() && part.string()[0] == '.') return true;
    return false;
}

// Clears `ok` on a bad value but never sets it, so several calls can share one flag and a single
// failure sticks. A number written as 4.0 is refused, since JSON reads it as a float.
uint16_t BorderValue(const nlohmann::json& v, bool& ok) {
    if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > 65535) {
        ok = false;
        return 0;
    }
    return static_cast<uint16_t>(v.get<int64_t>());
}

// Reads a folder's borders.json: picture name (no folder, no extension) -> border.
bool ReadBorders(const fs::path& file, std::map<std::string, SpriteBorder>& out, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!ReadFile(file, bytes)) {
        error = file.string() + " cannot be read";
        return false;
    }
    auto j = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    // A syntax error yields a discarded value, which is not an object either, so both mistakes end
    // here.
    if (!j.is_object()) {
        error = file.string() + " must be a JSON object of picture name to [left, bottom, right, top]";
        return false;
    }
    for (auto& [name, v] : j.items()) {
        bool ok = v.is_array() && v.size() == 4;
        SpriteBorder b;
        // The elements are read only once the array is known to have four, in the order left,
        // bottom, right, top.
        if (ok) b = {BorderValue(v[0], ok), BorderValue(v[1], ok), BorderValue(v[2], ok), BorderValue(v[3], ok)};
        if (!ok) {
            error = file.string() + ": \"" + name + "\" must be four whole numbers from 0 to 65535";
            return false;
        }
        out[name] = b;
    }
    return true;
}

int List(const std::string& path) {
    std::string error;
    auto bundle = AssetBundle::LoadFromFile(path, &error);
    if (!bundle) return 1;
    for (const auto& e : bundle->entries()) {
        std::printf("%-48s %10llu bytes", e.name.c_str(), static_cast<unsigned long long>(e.size));
        if (!e.border.empty()) std::printf("  border %u %u %u %u", e.border.left, e.border.bottom, e.border.right, e.border.top);
        std::printf("\n");
    }
    std::printf("%zu entries\n", bundle->entries().size());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Tested before the packing arguments, because otherwise "--list FILE" would be taken as an
    // output file and a root.
    if (argc == 3 && std::string(argv[1]) == "--list") return List(argv[2]);
    if (argc < 3) {
        std::fprintf(stderr, "usage: sprite_packer OUT_FILE ROOT... | sprite_packer --list FILE\n");
        return 2;
    }
    const std::string outPath = argv[1];
    // One writer and one origin map serve all the roots, so a name clash between two roots is
    // noticed.
    BundleWriter writer;
    std::map<std::string, std::string> origin;  // name -> file, for duplicate messages
    for (int r = 2; r < argc; ++r) {
        fs::path root = argv[r];
        std::error_code ec;
        if (!fs::is_directory(root, ec)) {
            std::fprintf(stderr, "sprite_packer: %s is not a folder\n", root.string().c_str());
            return 1;
        }
        // Pictures are only collected during the walk and packed afterwards, since a folder's
        // borders.json may turn up after its pictures.
        std::vector<fs::path> pngs;
        // Created anew for each root: a borders.json applies to pictures of its own root, even
        // when another root has a folder of the same name.
        std::map<std::string, std::map<std::string, SpriteBorder>> borders;  // folder -> name -> border
        // The error_code overloads do not throw; a failure to open or advance ends the loop and is
        // reported by the check after it.
        for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
            fs::path rel = it->path().lexically_relative(root);
            if (Hidden(rel) || !it->is_regular_file(ec)) continue;
            if (it->path().filename() == "borders.json") {
                std::string error;
                // Indexing creates the folder's table on first use and ReadBorders fills it in
                // place. The key is empty for a borders.json directly in the root.
                if (!ReadBorders(it->path(), borders[rel.parent_path().generic_string()], error)) {
                    std::fprintf(stderr, "sprite_packer: %s\n", error.c_str());
                    return 1;
                }
            } else if (it->path().extension() == ".png") {
                pngs.push_back(it->path());
            }
        }
        if (ec) {
            std::fprintf(stderr, "sprite_packer: %s cannot be read: %s\n", root.string().c_str(), ec.message().c_str());
            return 1;
        }
        // Directory order is unspecified, so sorting makes the order of adding depend on the paths
        // alone.
        std::sort(pngs.begin(), pngs.end());
        for (const fs::path& file : pngs) {
            fs::path rel = file.lexically_relative(root);
            std::string folder = rel.parent_path().generic_string();
            std::string stem = rel.stem().string();
            // For root "art", the file art/GameIcons/Melee_Fire.png becomes
            // "GameIcons/Melee_Fire", and art/Logo.png becomes plain "Logo". The folder comes from
            // generic_string, so names use forward slashes on every platform.
            std::string name = folder.empty() ? stem : folder + "/" + stem;
            std::vector<uint8_t> bytes;
            if (!ReadFile(file, bytes)) {
                std::fprintf(stderr, "sprite_packer: %s cannot be read\n", file.string().c_str());
                return 1;
            }
            // Stays at its default when the folder has no borders.json or the file does not list
            // this picture.
            SpriteBorder border;
            auto f = borders.find(folder);
            if (f != borders.end()) {
                auto b = f->second.find(stem);
                if (b != f->second.end()) border = b->second;
            }
            std::string error;
            if (!writer.Add(name, std::move(bytes), border, &error)) {
                // An earlier file under the same name is added to the message, so both sides of a
                // clash are shown.
                auto prev = origin.find(name);
                std::fprintf(stderr, "sprite_packer: %s: %s%s%s\n", file.string().c_str(), error.c_str(),
                             prev != origin.end() ? " (also " : "",
                             prev != origin.end() ? (prev->second + ")").c_str() : "");
                return 1;
            }
            // Recorded only after Add succeeds; recorded earlier, a clash would name the new file
            // as its own rival.
            origin[name] = file.string();
        }
        // Runs once this root's pictures are in the origin map. A border without a picture is only
        // a warning, so a leftover entry does not stop the build.
        for (const auto& [folder, table] : borders)
            for (const auto& [stem, b] : table) {
                std::string name = folder.empty() ? stem : folder + "/" + stem;
                if (!origin.count(name))
                    std::fprintf(stderr, "sprite_packer: warning: borders.json of \"%s\" names \"%s\", which has no picture\n",
                                 folder.c_str(), stem.c_str());
            }
    }
    std::string error;
    // The output is written only after every root has been packed, so an earlier failure returns
    // before the output path is touched.
    if (!writer.WriteFile(outPath, &error)) {
        std::fprintf(stderr, "sprite_packer: %s\n", error.c_str());
        return 1;
    }
    // Read it back with the game's own reader, so a bundle the game would refuse never ships.
    if (!AssetBundle::LoadFromFile(outPath, &error)) {
        std::fprintf(stderr, "sprite_packer: the written bundle does not read back: %s\n", error.c_str());
        return 1;
    }
    std::printf("sprite_packer: %zu pictures into %s\n", writer.size(), outPath.c_str());
    return 0;
}
