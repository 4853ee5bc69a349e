#pragma once
// Text resources by folder: every text file of a resources folder (and its sub-folders), named by
// file name without extension, sorted by name. The localization tables are read this way.
#include <string>
#include <vector>

namespace runemarch::platform::assets {

struct TextResource {
    std::string name;      // file name without extension
    std::string contents;  // the file's bytes as they are (a leading UTF-8 byte-order mark removed)
};

// Files ending in .txt, .csv, .json, .xml, .yaml, .yml, .html, .htm or .bytes count as text. Two files
// of one name in different sub-folders: the first by path is kept and the other is logged. A
// missing folder gives an empty list (and a log line).
std::vector<TextResource> LoadTextResources(const std::string& folder);

}  // namespace runemarch::platform::assets
