// A localization table's CSV text, read and then used as the game uses it.
#include "FuzzSupport.h"
#include "app/LocalizationManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using runemarch::LocalizationManager;
    runemarch::fuzz::QuietLog();
    LocalizationManager::Reset();
    LocalizationManager::ReadTable("Fuzz", runemarch::fuzz::Text(data, size));
    LocalizationManager::AutoLanguage();
    for (const auto& [name, table] : LocalizationManager::Dictionary()) {
        (void)table;
        (void)LocalizationManager::Localize(name + ".Title", std::vector<std::string>{"a", "b"});
    }
    (void)LocalizationManager::Format(runemarch::fuzz::Text(data, size), std::vector<std::string>{"x"});
    LocalizationManager::Reset();
    return 0;
}
