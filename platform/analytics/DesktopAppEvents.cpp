/*
 * Turns events into JSON lines on the calling thread and leaves the file work to one worker.
 * Enqueue puts lines on a bounded queue under the mutex and wakes Run, which takes the whole queue
 * as a batch, writes it unlocked and then advances the counter Flush waits on. A write failure is
 * stored as text, which a later LogAppEvent reports once. ReadEvents parses such a file back into
 * events.
 */
#include "platform/analytics/DesktopAppEvents.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/system/Log.h"

namespace runemarch::platform::analytics {
namespace {

using Json = nlohmann::ordered_json;

std::string UtcNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    // The remainder is the part below one second: 1714555800123 ms gives 123, printed after the
    // seconds.
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    const std::time_t t = system_clock::to_time_t(now);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[80];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    return buf;
}

// Keeps the number kind: an integer 12 is dumped as 12 and a double as 12.0, which lets ReadEvents
// restore the same alternative.
Json ToJson(const ParamValue& v) {
    if (const auto* i = std::get_if<int64_t>(&v)) return *i;
    if (const auto* d = std::get_if<double>(&v)) return *d;
    return std::get<std::string>(v);
}

}  // namespace

DesktopAppEvents::DesktopAppEvents(std::filesystem::path dataDir, uint64_t maxBytes)
    : dir_(std::move(dataDir)), maxBytes_(maxBytes == 0 ? kDefaultMaxBytes : maxBytes) {
    // Started in the body, once all members exist, since Run uses the mutex and queue at once.
    worker_ = std::thread([this] { Run(); });
}

DesktopAppEvents::~DesktopAppEvents() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void DesktopAppEvents::Init(std::function<void()> onReady) {
    initialized_ = true;
    if (onReady) onReady();
}

void DesktopAppEvents::ActivateApp() {
    Json j;
    j["time"] = UtcNow();
    j["type"] = "activate";
    Enqueue(j.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void DesktopAppEvents::LogAppEvent(const std::string& name, std::optional<double> valueToSum, const Params& params) {
    ReportWriteErrors();
    Json j;
    j["time"] = UtcNow();
    j["type"] = "event";
    j["name"] = name;
    if (valueToSum) j["valueToSum"] = *valueToSum;
    Json p = Json::object();
    for (const auto& [k, v] : params) p[k] = ToJson(v);
    j["params"] = std::move(p);
    // Invalid UTF-8 in a card name must not throw out of the frame: it is replaced.
    Enqueue(j.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void DesktopAppEvents::Enqueue(std::string line) {
    {
        std::lock_guard lock(mutex_);
        // A dropped line is not added to enqueued_, so Flush does not wait for it.
        if (queue_.size() >= kMaxQueuedLines) {
            ++dropped_;
            return;
        }
        queue_.push_back(std::move(line));
        ++enqueued_;
    }
    wake_.notify_one();
}

void DesktopAppEvents::Flush() {
    std::unique_lock lock(mutex_);
    // The target is fixed on entry, so lines queued during the wait do not prolong it.
    const uint64_t target = enqueued_;
    drained_.wait(lock, [&] { return written_ >= target || stop_; });
}

uint64_t DesktopAppEvents::DroppedLines() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

void DesktopAppEvents::ReportWriteErrors() {
    std::string error;
    {
        std::lock_guard lock(mutex_);
        if (writeError_.empty() || writeErrorReported_) return;
        writeErrorReported_ = true;
        error = writeError_;
    }
    system::LogWarning("Analytics: cannot write the event log (" + error + "); events are dropped");
}

void DesktopAppEvents::Run() {
    std::ofstream out;
    uint64_t size = 0;
    bool opened = false;
    auto open = [&]() {
        std::error_code ec;
        std::filesystem::create_directories(dir_, ec);
        out.open(LogPath(), std::ios::binary | std::ios::app);
        size = std::filesystem::file_size(LogPath(), ec);
        // On failure file_size returns the largest value, which would upset the limit check. On
        // success the size includes bytes from earlier runs.
        if (ec) size = 0;
        opened = static_cast<bool>(out);
    };
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        // Stopping alone does not end the loop; lines still queued are written first.
        if (queue_.empty() && stop_) break;
        std::deque<std::string> batch;
        // Swapping empties the queue in one step, so the lock is not held during disk work and
        // Enqueue stays quick.
        batch.swap(queue_);
        lock.unlock();

        std::string error;
        for (const auto& line : batch) {
            if (!opened) open();
            // The 1 is for the newline. With a limit of 100 and 90 bytes written, a 9-byte line
            // still fits and a 10-byte one rotates. An empty file is never rotated, so a line
            // longer than the limit gets written anyway.
            if (opened && size > 0 && size + line.size() + 1 > maxBytes_) {
                // Rotate: the current file becomes the one old file kept.
                out.close();
                std::error_code ec;
                std::filesystem::rename(LogPath(), RotatedPath(), ec);
                if (ec) error = "rotate: " + ec.message();
                opened = false;
                open();
            }
            if (!opened) {
                error = "cannot open " + LogPath().string();
                continue;
            }
            out << line << '\n';
            size += line.size() + 1;
        }
        if (opened) out.flush();
        if (opened && !out) {
            error = "write failed";
            // Closing lets the next line try a fresh open.
            out.close();
            opened = false;
        }

        lock.lock();
        // Counts the whole batch, including lines that failed, so Flush still returns when the
        // disk cannot be written.
        written_ += batch.size();
        if (!error.empty() && writeError_.empty()) writeError_ = error;
        drained_.notify_all();
    }
    written_ = enqueued_;
    drained_.notify_all();
}

std::vector<AppEvent> DesktopAppEvents::ReadEvents(const std::filesystem::path& file) {
    std::vector<AppEvent> events;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // With exceptions off, a broken line yields a discarded value, which the next check skips.
        Json j = Json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object() || j.value("type", "") != "event") continue;
        AppEvent e;
        e.name = j.value("name", "");
        if (auto it = j.find("valueToSum"); it != j.end() && it->is_number()) e.valueToSum = it->get<double>();
        if (auto it = j.find("params"); it != j.end() && it->is_object()) {
            for (auto p = it->begin(); p != it->end(); ++p) {
                // Integers are tested first because is_number is true for them too.
                if (p->is_number_integer()) e.params[p.key()] = p->get<int64_t>();
                else if (p->is_number()) e.params[p.key()] = p->get<double>();
                else if (p->is_string()) e.params[p.key()] = p->get<std::string>();
            }
        }
        events.push_back(std::move(e));
    }
    return events;
}

}  // namespace runemarch::platform::analytics
