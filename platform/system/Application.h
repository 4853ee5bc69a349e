#pragma once
// What the game asks of the application around it: open a web page, quit, the frame rate it
// wants, and a forced crash for checking crash reports. The executable wires these to the real
// window and loop; tests install recording hooks.
#include <functional>
#include <string>
#include <string_view>

namespace runemarch::platform::system {

// Whether a text is a web address the game may hand to the desktop: http or https, a host, and
// no spaces or control characters.
bool IsOpenableUrl(std::string_view url);

// Opens a web address in the desktop's browser. Only http and https addresses are opened; any
// other is refused and logged. Returns whether the address was handed on.
bool OpenURL(std::string_view url);

// Replaces how OpenURL hands an accepted address on (tests record it; nullptr restores the
// desktop launcher). The hook sees only addresses that passed IsOpenableUrl.
using OpenUrlHook = std::function<bool(const std::string& url)>;
void SetOpenUrlHook(OpenUrlHook hook);
// The program the desktop launcher runs with the address as its one argument ("xdg-open";
// a bare name is looked up on PATH).
void SetUrlLauncherProgram(std::string program);

enum class ForcedCrash { FatalError = 0, Abort = 1, AccessViolation = 2, PureVirtualFunction = 3 };
const char* ForcedCrashName(ForcedCrash kind);

class Application {
public:
    // Asks the application to quit; the executable's handler ends the main loop.
    static void Quit();
    static void SetQuitHandler(std::function<void()> handler);
    static bool quitRequested();

    // Frames per second the game asks for (-1: the platform's default); the loop reads it.
    static void SetTargetFrameRate(int fps);
    static int targetFrameRate();
    // Told whenever the frame rate changes (the executable forwards it to the engine).
    static void SetFrameRateHandler(std::function<void(int)> handler);

    // Ends the process the way the kind of crash would (logged first). A handler, when set,
    // is called instead (tests).
    static void ForceCrash(ForcedCrash kind);
    static void SetCrashHandler(std::function<void(ForcedCrash)> handler);

    // Back to the state at start (tests).
    static void Reset();
};

}  // namespace runemarch::platform::system
