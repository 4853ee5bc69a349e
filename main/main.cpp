// The runemarch executable: picks backends and runs the frame loop.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/system/Log.h"

namespace {
void PrintHelp() {
    std::puts(
        "runemarch - a collectible card battler\n"
        "\n"
        "  --headless        run without a window\n"
        "  --frames N        stop after N frames\n"
        "  --screenshot FILE render the last frame off-screen to a PNG and exit\n"
        "  --data-dir DIR    where the profile and logs live (default $XDG_DATA_HOME/runemarch)\n"
        "  --help            this text");
}
}  // namespace

int main(int argc, char** argv) {
    bool headless = false;
    long frames = -1;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            PrintHelp();
            return 0;
        } else if (a == "--headless") {
            headless = true;
        } else if (a == "--frames" && i + 1 < argc) {
            frames = std::strtol(argv[++i], nullptr, 10);
        } else {
            std::fprintf(stderr, "runemarch: unknown option %s (see --help)\n", a.c_str());
            return 2;
        }
    }
    (void)headless;
    runemarch::platform::engine::Engine engine;
    if (frames < 0) frames = 300;
    for (long f = 0; f < frames && !engine.quitRequested(); ++f) engine.Tick(1.0 / 60.0);
    return 0;
}
