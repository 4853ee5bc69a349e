#include "platform/render/WindowRenderer.h"

#include <SDL.h>

#include <cctype>
#include <filesystem>

namespace runemarch::platform::render {
namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Mesa's reading of a yes/no variable: 1, true, yes, y (any case); anything else is no.
bool Truthy(const char* value) {
    if (!value) return false;
    const std::string v = Lower(value);
    return v == "1" || v == "true" || v == "yes" || v == "y";
}

#if defined(__linux__) && !defined(__ANDROID__)
// A GPU shows up as a DRM node (every open driver, and the closed NVIDIA driver's DRM side) or as
// the closed NVIDIA driver's own node.
bool HasGraphicsDeviceNode() {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::exists("/dev/nvidia0", ec)) return true;
    for (fs::directory_iterator it("/dev/dri", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
    }
    return false;
}
#endif

}  // namespace

RendererChoice ChooseWindowRenderer(const RenderHost& host) {
    RendererChoice c;
    if (!host.askedDriver.empty()) {
        if (Lower(host.askedDriver) == "software") {
            c.renderer = WindowRenderer::Software;
            c.framebufferWithoutGl = true;
            c.reason = "the software renderer was asked for";
        } else {
            c.reason = "the \"" + host.askedDriver + "\" renderer was asked for";
        }
        return c;
    }
    if (host.softwareGlForced) {
        c.renderer = WindowRenderer::Software;
        c.framebufferWithoutGl = true;
        c.reason = "OpenGL is set to run on the CPU (LIBGL_ALWAYS_SOFTWARE)";
        return c;
    }
    if (!host.graphicsDevice) {
        c.renderer = WindowRenderer::Software;
        c.framebufferWithoutGl = true;
        c.reason = "no graphics device";
        return c;
    }
    c.reason = "a graphics device is present";
    return c;
}

RenderHost ProbeRenderHost() {
    RenderHost h;
    // SDL_GetHint reads the environment variable of the same name when no hint was set in code.
    if (const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER)) h.askedDriver = asked;
    h.softwareGlForced = Truthy(SDL_getenv("LIBGL_ALWAYS_SOFTWARE"));
#if defined(__linux__) && !defined(__ANDROID__)
    h.graphicsDevice = HasGraphicsDeviceNode();
#endif
    return h;
}

}  // namespace runemarch::platform::render
