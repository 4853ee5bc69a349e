// The sprite bundle file as the reader meets it on disk.
#include <vector>

#include "FuzzSupport.h"
#include "platform/assets/AssetBundle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    runemarch::fuzz::QuietLog();
    std::string error;
    auto bundle = runemarch::platform::assets::AssetBundle::LoadFromMemory(std::vector<uint8_t>(data, data + size),
                                                                           &error, "fuzz");
    if (!bundle) return 0;
    for (const std::string& name : bundle->SectionNames("")) (void)bundle->ReadBytes(name);
    return 0;
}
