// The window's renderer: the software one with no graphics hardware, the accelerated one with it,
// and whatever the player names.
#include <gtest/gtest.h>

#include "platform/render/WindowRenderer.h"

namespace runemarch::platform::render {
namespace {

// Runs ChooseWindowRenderer over a table of hosts and checks the order of its decision: a renderer
// asked for by name comes first, and only then does the hardware count, where OpenGL forced onto
// the CPU is the same as no GPU.
TEST(WindowRendererTest, ChoosesBySomeoneAskingThenByTheHardware) {
    struct Case {
        const char* what;
        RenderHost host;
        WindowRenderer renderer;
        // True in exactly the rows that expect Software: the window's framebuffer then has to be
        // shown without OpenGL.
        bool framebufferWithoutGl;
    };
    const Case cases[] = {
        {"a GPU: the accelerated renderer, SDL's window surface untouched", {true, "", false},
         WindowRenderer::Accelerated, false},
        {"no GPU: the software renderer, the window shown without OpenGL", {false, "", false},
         WindowRenderer::Software, true},
        {"OpenGL forced onto the CPU counts as no GPU", {true, "", true}, WindowRenderer::Software, true},
        {"a named renderer is left to SDL even without a GPU", {false, "opengl", false},
         WindowRenderer::Accelerated, false},
        {"a named renderer wins over forced software OpenGL", {true, "opengles2", true},
         WindowRenderer::Accelerated, false},
        {"asking for software (any case) gets it with a GPU too", {true, "Software", false},
         WindowRenderer::Software, true},
    };
    for (const Case& c : cases) {
        const RendererChoice choice = ChooseWindowRenderer(c.host);
        EXPECT_EQ(choice.renderer, c.renderer) << c.what;
        EXPECT_EQ(choice.framebufferWithoutGl, c.framebufferWithoutGl) << c.what;
        // Every choice has to explain itself, whichever branch made it; c.what names the row when
        // a check fails.
        EXPECT_FALSE(choice.reason.empty()) << c.what;
    }
}

}  // namespace
}  // namespace runemarch::platform::render
