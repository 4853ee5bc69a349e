#pragma once
// Which of SDL's renderers draws the window, decided before any is made.
//
// With graphics hardware the window gets SDL's accelerated renderer (OpenGL and the like). On a
// machine with none (a server, a container, a virtual display) that renderer is OpenGL emulated
// on the CPU: its libraries take some 100 ms to load and 45 MB to run, and draw no better than
// SDL's own software renderer, which needs no OpenGL at all. So there the window gets the software
// renderer, with the window's pixels shown straight from memory: left alone, SDL would put even
// the software renderer's picture on an OpenGL texture (its "framebuffer acceleration") and load
// the whole OpenGL stack anyway.
//
// A player's or tester's own choice wins: SDL_RENDER_DRIVER (or the render-driver hint) names
// the renderer, and SDL_FRAMEBUFFER_ACCELERATION is never overridden when set.
#include <string>

namespace runemarch::platform::render {

enum class WindowRenderer {
    Accelerated,  // SDL's first working renderer that is not the software one (a named one when asked)
    Software,     // SDL's software renderer, the window's pixels shown without OpenGL
};

// What the machine offers, as far as can be told without loading a graphics library.
struct RenderHost {
    bool graphicsDevice = true;  // a GPU device node exists (Linux: /dev/dri, /dev/nvidia0); elsewhere assumed
    std::string askedDriver;     // SDL_RENDER_DRIVER or the render-driver hint, empty when not set
    bool softwareGlForced = false;  // LIBGL_ALWAYS_SOFTWARE is set (OpenGL would run on the CPU anyway)
};

struct RendererChoice {
    WindowRenderer renderer = WindowRenderer::Accelerated;
    // Whether to tell SDL to show the window's pixels without an OpenGL texture.
    bool framebufferWithoutGl = false;
    std::string reason;  // for the log
};

RendererChoice ChooseWindowRenderer(const RenderHost& host);

// Reads this machine's RenderHost (device nodes, environment, SDL hints). Cheap: a few stats.
RenderHost ProbeRenderHost();

}  // namespace runemarch::platform::render
