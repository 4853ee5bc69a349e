/*
 * Carries the game's requests to the process and desktop around it, keeping hooks, handlers and
 * last requested values in one shared state object. An address is checked first, then goes to the
 * hook if one is set, otherwise to a detached launcher process. Quit and frame-rate requests are
 * stored before their handler is called, so a handler can already read the new value. Installing a
 * handler later does not replay an earlier request. No lock guards the state.
 */
#include "platform/system/Application.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <vector>

#include "platform/system/Log.h"

namespace runemarch::platform::system {
namespace {
// The member defaults are the start state, because Reset simply assigns a fresh object. A field
// added here is therefore reset with the rest.
struct AppState {
    OpenUrlHook urlHook;
    std::string launcher = "xdg-open";
    std::function<void()> quitHandler;
    bool quitRequested = false;
    int frameRate = -1;
    std::function<void(int)> frameRateHandler;
    std::function<void(ForcedCrash)> crashHandler;
};
AppState& State() {
    static AppState s;
    return s;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// The launcher's full path: as given when it holds a '/', else the first executable on PATH.
std::string ResolveProgram(const std::string& program) {
    if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0 ? program : "";
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        const size_t colon = dirs.find(':');
        // Without a colon the count is npos, which takes the whole remainder. An empty entry means
        // the current directory, so "/usr/bin::/bin" tries "./" second.
        const std::string_view dir = dirs.substr(0, colon);
        std::string candidate(dir.empty() ? std::string_view(".") : dir);
        candidate += '/';
        candidate += program;
        struct stat st {};
        // Directories can carry execute permission too, so the regular-file test keeps a folder of
        // the same name from being chosen.
        if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
            return candidate;
        // Must come before the step below: npos + 1 wraps to 0, which would remove nothing and
        // search the last entry forever.
        if (colon == std::string_view::npos) break;
        dirs.remove_prefix(colon + 1);
    }
    return "";
}

// Runs the launcher with the address as its single argument: no shell, so nothing in the
// address is ever interpreted. A double fork leaves no child for us to reap.
bool LaunchDesktop(const std::string& url) {
    const std::string program = ResolveProgram(State().launcher);
    if (program.empty()) {
        LogWarning("OpenURL: no launcher \"" + State().launcher + "\" found");
        return false;
    }
    // Everything the child needs is prepared before fork: after it only async-signal-safe calls.
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>(url.c_str()), nullptr};
    // Close-on-exec keeps this descriptor from leaking into the launcher, while the copies dup2
    // puts on the standard streams do not inherit the flag.
    const int devnull = open("/dev/null", O_RDWR | O_CLOEXEC);
    const pid_t child = fork();
    if (child < 0) {
        if (devnull >= 0) close(devnull);
        LogWarning("OpenURL: fork failed");
        return false;
    }
    if (child == 0) {
        // A new session detaches the launcher from the game's terminal and its signals.
        setsid();
        const pid_t grandchild = fork();
        // The middle process leaves at once, so the wait below is short and the grandchild is
        // adopted by the system. Its exit code tells the parent whether the second fork worked.
        // _exit skips exit handlers and does not flush stdio buffers copied from the game.
        if (grandchild != 0) _exit(grandchild < 0 ? 1 : 0);
        if (devnull >= 0) {
            dup2(devnull, STDIN_FILENO);
            dup2(devnull, STDOUT_FILENO);
            dup2(devnull, STDERR_FILENO);
        }
        // Returns only on failure. The 127 never reaches the game, so a true result means the
        // grandchild was forked, not that a browser opened.
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    if (devnull >= 0) close(devnull);
    int status = 0;
    // A signal can interrupt the wait, which is then simply repeated. Any other failure leaves
    // status at 0, which reads as a clean exit.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        LogWarning("OpenURL: could not start the launcher");
        return false;
    }
    return true;
}
}  // namespace

bool IsOpenableUrl(std::string_view url) {
    size_t rest;
    if (StartsWithNoCase(url, "https://")) rest = 8;
    else if (StartsWithNoCase(url, "http://")) rest = 7;
    else return false;
    for (char c : url) {
        // Where char is signed, bytes from 0x80 up would be negative and count as control
        // characters. As unsigned values they pass.
        const unsigned char u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;
    }
    // A host must follow the scheme.
    const size_t end = url.find_first_of("/?#", rest);
    std::string_view authority = url.substr(rest, end == std::string_view::npos ? std::string_view::npos : end - rest);
    const size_t at = authority.rfind('@');
    if (at != std::string_view::npos) authority.remove_prefix(at + 1);
    return !authority.empty() && authority[0] != ':';
}

bool OpenURL(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        LogWarning("OpenURL: refused \"" + std::string(url.substr(0, 200)) + "\" (only http and https addresses are opened)");
        return false;
    }
    // An owned copy gives the launcher the null-terminated text it needs, which a view does not
    // promise.
    const std::string u(url);
    if (State().urlHook) return State().urlHook(u);
    return LaunchDesktop(u);
}

void SetOpenUrlHook(OpenUrlHook hook) { State().urlHook = std::move(hook); }
void SetUrlLauncherProgram(std::string program) { State().launcher = program.empty() ? "xdg-open" : std::move(program); }

const char* ForcedCrashName(ForcedCrash kind) {
    switch (kind) {
        case ForcedCrash::FatalError: return "FatalError";
        case ForcedCrash::Abort: return "Abort";
        case ForcedCrash::AccessViolation: return "AccessViolation";
        case ForcedCrash::PureVirtualFunction: return "PureVirtualFunction";
    }
    // Reached only by a value outside the enum. ForceCrash also ends such a value with abort, so
    // name and effect agree.
    return "Abort";
}

void Application::Quit() {
    State().quitRequested = true;
    if (State().quitHandler) State().quitHandler();
    else LogInfo("Application.Quit requested");
}
void Application::SetQuitHandler(std::function<void()> handler) { State().quitHandler = std::move(handler); }
bool Application::quitRequested() { return State().quitRequested; }

void Application::SetTargetFrameRate(int fps) {
    // Zero and negative rates are all stored as -1, and the handler receives that stored value. It
    // runs on each call, even when the rate stays the same.
    State().frameRate = fps <= 0 ? -1 : fps;
    if (State().frameRateHandler) State().frameRateHandler(State().frameRate);
}
int Application::targetFrameRate() { return State().frameRate; }
void Application::SetFrameRateHandler(std::function<void(int)> handler) { State().frameRateHandler = std::move(handler); }

void Application::ForceCrash(ForcedCrash kind) {
    LogError(std::string("Forced crash: ") + ForcedCrashName(kind));
    if (State().crashHandler) {
        State().crashHandler(kind);
        return;
    }
    switch (kind) {
        // If a signal handler catches this and returns, control leaves the switch and reaches the
        // abort below.
        case ForcedCrash::AccessViolation: std::raise(SIGSEGV); break;
        // Needs no break, since terminate does not return.
        case ForcedCrash::PureVirtualFunction: std::terminate();
        case ForcedCrash::FatalError:
        case ForcedCrash::Abort: break;
    }
    std::abort();
}
void Application::SetCrashHandler(std::function<void(ForcedCrash)> handler) { State().crashHandler = std::move(handler); }

void Application::Reset() {
    // Also drops the hooks and handlers and restores the default launcher, so anything installed
    // before must be set again.
    State() = AppState{};
}

}  // namespace runemarch::platform::system
