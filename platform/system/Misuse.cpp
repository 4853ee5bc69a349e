#include "platform/system/Misuse.h"

#include <cstdio>
#include <cstdlib>

#include "platform/system/Log.h"

namespace runemarch::platform::system {
namespace {
MisuseTrap*& Trap() {
    static MisuseTrap* trap = nullptr;
    return trap;
}
}  // namespace

void Misuse(std::string_view message) {
    const std::string line = "Misuse: " + std::string(message);
    LogError(line);
    if (MisuseTrap* trap = Trap()) {
        trap->reports_.emplace_back(message);
        return;
    }
#ifndef NDEBUG
    // The log may be captured by a test: the reason a program stopped must still be seen.
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    std::abort();
#endif
}

bool MisuseStops() {
#ifdef NDEBUG
    return false;
#else
    return Trap() == nullptr;
#endif
}

MisuseTrap::MisuseTrap() : previous_(Trap()) { Trap() = this; }

MisuseTrap::~MisuseTrap() { Trap() = previous_; }

bool MisuseTrap::Caught(std::string_view fragment) const {
    for (const std::string& r : reports_)
        if (r.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace runemarch::platform::system
