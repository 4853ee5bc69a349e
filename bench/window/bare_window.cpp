// The yardstick for the game's start-up and memory: a bare SDL2 window of the game's size,
// cleared and shown. Prints the time from process start to the first frame shown and, after
// `frames` more frames, the resident memory.
//
//   bench_bare_window [frames] [software]     (default 120 frames)
//
// By default the window gets SDL's accelerated renderer, as a plain SDL2 program's would (OpenGL,
// emulated on the CPU where there is no GPU). "software" gives it SDL's software renderer with the
// window shown without OpenGL, as the game's window gets on a machine without a GPU: the floor of
// what any window costs on that path.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/system/ProcessStats.h"

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 120;
    const bool software = argc > 2 && std::strcmp(argv[2], "software") == 0;
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    for (int i = 0; i <= frames; ++i) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        SDL_SetRenderDrawColor(renderer, 16, 24, 42, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        if (i == 0) std::printf("first frame %.1f ms after process start\n", runemarch::platform::system::MsSinceProcessStart());
        SDL_Delay(16);
    }
    std::printf("resident %ld KB after %d frames\n", runemarch::platform::system::ResidentKb(), frames);
    std::fflush(stdout);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
