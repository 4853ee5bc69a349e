// A layout file: parsed, checked and built into objects on a headless engine.
#include <vector>

#include "FuzzSupport.h"
#include "platform/engine/Engine.h"
#include "platform/ui/LayoutFile.h"
#include "platform/ui/UiSystem.h"

namespace ui = runemarch::platform::ui;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    runemarch::fuzz::QuietLog();
    // Never destroyed: the engine's tables are statics that may be gone at exit.
    static runemarch::platform::engine::Engine& engine = *new runemarch::platform::engine::Engine;
    static const bool registered = [] {
        ui::RegisterUiComponents();
        return true;
    }();
    (void)registered;
    std::vector<std::string> errors;
    auto layout = ui::ParseLayout(std::string(runemarch::fuzz::Text(data, size)), "fuzz.json", "Fuzz", errors);
    if (!layout) return 0;
    engine.BeginBuild();
    auto built = layout->BuildWithErrors(nullptr);
    engine.EndBuild();
    for (auto* root : built.roots) engine.Destroy(root);
    engine.Tick(1.0 / 60);
    return 0;
}
