#pragma once
// The game's log. Programmer errors go here with their exact texts; tests capture it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace runemarch::platform::system {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

const char* LogLevelName(LogLevel level);

// Where log lines go. The default sink writes to stderr for Warning and above and
// to stdout otherwise; SetLogSink replaces it (nullptr restores the default).
using LogSink = std::function<void(LogLevel, std::string_view)>;
void SetLogSink(LogSink sink);
void SetMinLogLevel(LogLevel level);

void Log(LogLevel level, std::string_view message);
inline void LogDebug(std::string_view m) { Log(LogLevel::Debug, m); }
inline void LogInfo(std::string_view m) { Log(LogLevel::Info, m); }
inline void LogWarning(std::string_view m) { Log(LogLevel::Warning, m); }
inline void LogError(std::string_view m) { Log(LogLevel::Error, m); }

// Collects log lines while alive (for tests); restores the previous sink on destruction.
class LogCapture {
public:
    struct Line { LogLevel level; std::string text; };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<Line>& Lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    size_t Count(std::string_view fragment) const;
    void Clear() { lines_.clear(); }
private:
    std::vector<Line> lines_;
    LogSink previous_;
};

}  // namespace runemarch::platform::system
