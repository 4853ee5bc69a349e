/*
 * Sends each log line either to an installed sink or, when there is none, to the standard streams
 * after a level check.
 */
#include "platform/system/Log.h"

#include <cstdio>

namespace runemarch::platform::system {
namespace {
LogSink& Sink() {
    static LogSink sink;
    return sink;
}
LogLevel& MinLevel() {
    static LogLevel level = LogLevel::Info;
    return level;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

void SetLogSink(LogSink sink) { Sink() = std::move(sink); }
void SetMinLogLevel(LogLevel level) { MinLevel() = level; }

void Log(LogLevel level, std::string_view message) {
    // A sink receives every level, because the minimum level is applied only to the default output
    // below.
    if (Sink()) {
        Sink()(level, message);
        return;
    }
    if (level < MinLevel()) return;
    FILE* out = level >= LogLevel::Warning ? stderr : stdout;
    // The explicit length is needed because a view need not end in a null character.
    std::fprintf(out, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()), message.data());
}

LogCapture::LogCapture() {
    previous_ = Sink();
    // The sink holds this object's address, so the capture must stay in place while installed.
    // Nested captures must end in reverse order, or an older sink is put back too early.
    Sink() = [this](LogLevel level, std::string_view text) { lines_.push_back({level, std::string(text)}); };
}

LogCapture::~LogCapture() { Sink() = std::move(previous_); }

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

size_t LogCapture::Count(std::string_view fragment) const {
    size_t n = 0;
    for (const auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace runemarch::platform::system
