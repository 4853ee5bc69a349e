#pragma once
// Process start time and resident memory, read from /proc (Linux), for the start-up figures.
#include <time.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdio>
#include <cstring>

namespace runemarch::platform::system {

// Milliseconds since the kernel started this process (its start time has a clock tick's grain,
// 10 ms: the figure is rounded to it, never early).
inline double MsSinceProcessStart() {
    unsigned long long start = 0;
    if (FILE* f = std::fopen("/proc/self/stat", "r")) {
        char buf[4096];
        size_t n = std::fread(buf, 1, sizeof buf - 1, f);
        std::fclose(f);
        buf[n] = 0;
        // Fields after the command name (which may hold spaces) start past the last ')'.
        const char* p = std::strrchr(buf, ')');
        for (int field = 2; p && field < 22; ++field) p = std::strchr(p + 1, ' ');
        if (p) start = std::strtoull(p + 1, nullptr, 10);
    }
    timespec boot{};
    clock_gettime(CLOCK_BOOTTIME, &boot);
    const double now = boot.tv_sec * 1000.0 + boot.tv_nsec / 1e6;
    return now - double(start) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

inline long ResidentKb() {
    long kb = -1;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, "VmRSS:", 6) == 0) kb = std::strtol(line + 6, nullptr, 10);
        std::fclose(f);
    }
    return kb;
}

// Hands memory the allocator keeps after frees (a scene's build, pixels dropped after upload,
// a worker's decodes) back to the system. Costs about a millisecond; call it between frames,
// not every frame. Does nothing where the C library has no such call.
inline void ReturnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace runemarch::platform::system
