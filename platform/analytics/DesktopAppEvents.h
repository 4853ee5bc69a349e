#pragma once
// The desktop analytics sink: nothing leaves the machine. Each event (and each activation) is
// appended as one JSON line to analytics.jsonl in the data folder. Lines are written by a worker
// thread so the frame never waits on the disk; when the file passes the size limit it is moved
// to analytics.1.jsonl (replacing the older one) and a new file is begun.
//
//   {"time":"2024-05-01T09:30:00.123Z","type":"event","name":"Stage_start",
//    "valueToSum":12.0,"params":{"Deck_power":310,"Stage":"01"}}
//   {"time":"...","type":"activate"}
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/analytics/AppEvents.h"

namespace runemarch::platform::analytics {

class DesktopAppEvents : public AppEventsService {
public:
    static constexpr uint64_t kDefaultMaxBytes = 4ull * 1024 * 1024;
    // Lines waiting for the disk beyond this are dropped (and counted) rather than kept.
    static constexpr size_t kMaxQueuedLines = 20000;

    explicit DesktopAppEvents(std::filesystem::path dataDir, uint64_t maxBytes = kDefaultMaxBytes);
    // Writes what is still queued, then stops the worker.
    ~DesktopAppEvents() override;
    DesktopAppEvents(const DesktopAppEvents&) = delete;
    DesktopAppEvents& operator=(const DesktopAppEvents&) = delete;

    // Ready at once: the callback runs inside the call.
    void Init(std::function<void()> onReady) override;
    bool IsInitialized() const override { return initialized_; }
    void ActivateApp() override;
    void LogAppEvent(const std::string& name, std::optional<double> valueToSum, const Params& params) override;

    // Blocks until every line given so far is on disk (tests, quitting).
    void Flush();

    std::filesystem::path LogPath() const { return dir_ / "analytics.jsonl"; }
    std::filesystem::path RotatedPath() const { return dir_ / "analytics.1.jsonl"; }
    uint64_t DroppedLines() const;

    // Reads the events of a log file back (tests); activation lines and broken lines are skipped.
    static std::vector<AppEvent> ReadEvents(const std::filesystem::path& file);

private:
    void Enqueue(std::string line);
    void Run();
    void ReportWriteErrors();

    std::filesystem::path dir_;
    uint64_t maxBytes_;
    bool initialized_ = false;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable drained_;
    std::deque<std::string> queue_;
    uint64_t enqueued_ = 0;
    uint64_t written_ = 0;
    uint64_t dropped_ = 0;
    std::string writeError_;  // set by the worker, logged by the main thread
    bool writeErrorReported_ = false;
    bool stop_ = false;
    std::thread worker_;
};

}  // namespace runemarch::platform::analytics
