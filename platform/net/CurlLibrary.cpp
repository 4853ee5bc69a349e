#include "platform/net/CurlLibrary.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>
#include <string>

namespace runemarch::platform::net {
namespace {

// The run-time name of the libcurl 4 ABI (every libcurl since 7.16).
constexpr const char* kLibraryName = "libcurl.so.4";

std::atomic<bool> g_opened{false};
std::string g_failure;  // written once inside the call_once, read after it

template <typename F>
bool Bind(void* lib, const char* name, F& out) {
    out = reinterpret_cast<F>(dlsym(lib, name));
    return out != nullptr;
}

const CurlApi* Open() {
    static CurlApi api{};
    void* lib = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* why = dlerror();
        g_failure = std::string("the network library cannot be opened: ") + (why ? why : kLibraryName);
        return nullptr;
    }
    const bool all = Bind(lib, "curl_global_init", api.global_init) && Bind(lib, "curl_easy_init", api.easy_init) &&
                     Bind(lib, "curl_easy_setopt", api.easy_setopt) &&
                     Bind(lib, "curl_easy_perform", api.easy_perform) &&
                     Bind(lib, "curl_easy_getinfo", api.easy_getinfo) &&
                     Bind(lib, "curl_easy_strerror", api.easy_strerror) &&
                     Bind(lib, "curl_easy_cleanup", api.easy_cleanup) && Bind(lib, "curl_url", api.url) &&
                     Bind(lib, "curl_url_set", api.url_set) && Bind(lib, "curl_url_get", api.url_get) &&
                     Bind(lib, "curl_url_cleanup", api.url_cleanup) && Bind(lib, "curl_free", api.free);
    if (!all) {
        g_failure = std::string("the network library ") + kLibraryName + " is too old (it lacks the URL calls)";
        dlclose(lib);
        return nullptr;
    }
    if (api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        g_failure = "the network library could not start";
        return nullptr;  // stays open: a half-started libcurl is not unloaded
    }
    // Opened for the rest of the process: libcurl's TLS libraries do not take being unloaded.
    g_opened = true;
    return &api;
}

}  // namespace

const CurlApi* Curl() {
    static std::once_flag once;
    static const CurlApi* api = nullptr;
    std::call_once(once, [] { api = Open(); });
    return api;
}

const std::string& CurlFailure() {
    Curl();
    return g_failure;
}

bool CurlOpened() { return g_opened; }

}  // namespace runemarch::platform::net
