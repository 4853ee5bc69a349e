/*
 * Keeps the waiting reminders in scheduled_ and their copy on disk. The constructor chooses the
 * presenter, then loads the file; Send, CancelAllScheduled and Poll change the list and call Save,
 * which goes through WriteAtomically. Poll splits off what is due, saves the rest, then shows each
 * due reminder or logs it. InstallNotificationPump drives Poll from the engine's input phase.
 * Channels are not saved, so each run has to register them before a reminder's channel id finds a
 * match.
 */
#include "platform/notify/DesktopNotifications.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/system/DeviceClock.h"
#include "platform/system/Log.h"

namespace runemarch::platform::notify {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
// A reminder file bigger than this is not ours (the game keeps fifteen or so).
constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;

// Writes a sibling ".tmp" file, syncs it and renames it over the target, so a crash leaves the old
// list or the new one, not a mixture. On failure the target keeps its old content and `error`
// names the step.
bool WriteAtomically(const fs::path& file, const std::string& text, std::string& error) {
    fs::path tmp = file;
    tmp += ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot create " + tmp.string();
        return false;
    }
    size_t done = 0;
    while (done < text.size()) {
        // write may take fewer bytes than asked, so the loop resumes at `done`: of 5000 bytes, a
        // first write of 4096 leaves 904 for the next.
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) {
            ::close(fd);
            error = "cannot write " + tmp.string();
            return false;
        }
        done += static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename, or a power cut could leave the final name on
    // an empty file.
    bool synced = ::fsync(fd) == 0;
    ::close(fd);
    std::error_code ec;
    if (!synced) {
        error = "cannot sync " + tmp.string();
        return false;
    }
    fs::rename(tmp, file, ec);
    if (ec) {
        error = "cannot replace " + file.string() + ": " + ec.message();
        return false;
    }
    return true;
}
}  // namespace

DesktopNotifications::DesktopNotifications(fs::path dataDir, Presenter presenter)
    : dir_(std::move(dataDir)), presenter_(std::move(presenter)) {
    if (!presenter_) {
        // Searched once and copied into the lambda; an empty path makes the presenter return
        // false, which sends each reminder to the log.
        std::string program = FindNotifySend();
        presenter_ = [program](const Notification& n, const Channel* channel) {
            return !program.empty() && RunNotifySend(program, n, channel);
        };
    }
    Load();
}

void DesktopNotifications::RegisterChannel(const Channel& channel) {
    auto it = std::find_if(channels_.begin(), channels_.end(), [&](const Channel& c) { return c.id == channel.id; });
    if (it != channels_.end()) *it = channel;
    else channels_.push_back(channel);
}

void DesktopNotifications::Send(const Notification& notification) {
    scheduled_.push_back(notification);
    Save();
}

void DesktopNotifications::CancelAllScheduled() {
    // With an empty list and no file there is nothing to do; an existing file is still rewritten
    // with an empty list.
    if (scheduled_.empty() && !fs::exists(FilePath())) return;
    scheduled_.clear();
    Save();
}

int DesktopNotifications::Poll(double nowUtc) {
    std::vector<Notification> due;
    // Due entries move to the front, and both groups keep their sending order: at 100.5, fire
    // times 90, 101, 100 become 90, 100 and then 101.
    auto firstLater = std::stable_partition(scheduled_.begin(), scheduled_.end(), [&](const Notification& n) {
        return static_cast<double>(n.fireTimeUtc) <= nowUtc;
    });
    // Copied out first because the erase invalidates firstLater, and because a presenter that
    // calls Send would change scheduled_ during the loop below.
    due.assign(scheduled_.begin(), firstLater);
    if (due.empty()) return 0;
    scheduled_.erase(scheduled_.begin(), firstLater);
    Save();  // dropped before it is shown, so a crash while showing never shows it twice
    for (const Notification& n : due) {
        auto ch = std::find_if(channels_.begin(), channels_.end(), [&](const Channel& c) { return c.id == n.channelId; });
        // Null for an unregistered id. The pointer goes into channels_, so a presenter must not
        // keep it: a later registration can move the elements.
        const Channel* channel = ch != channels_.end() ? &*ch : nullptr;
        if (!presenter_(n, channel)) system::LogInfo("Notification [" + n.channelId + "] " + n.title + ": " + n.text);
    }
    return static_cast<int>(due.size());
}

void DesktopNotifications::Load() {
    const fs::path file = FilePath();
    std::error_code ec;
    if (!fs::exists(file, ec)) return;
    // Renaming keeps the damaged file from being overwritten by the next Save. If the rename
    // fails, loading still ends with an empty list.
    auto setAside = [&](const std::string& why) {
        system::LogError("Notifications: " + file.string() + ": " + why + "; set aside, starting with none");
        fs::path bad = file;
        bad += ".bad";
        std::error_code ignored;
        fs::rename(file, bad, ignored);
        scheduled_.clear();
    };
    std::uintmax_t size = fs::file_size(file, ec);
    // Tested before reading, so an oversized file is not pulled into memory; exactly 1 MiB still
    // passes.
    if (ec || size > kMaxFileBytes) return setAside("unreadable or too large");
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The last argument turns parse exceptions off; broken text yields a discarded value, which
    // the next check catches.
    json doc = json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("scheduled") || !doc["scheduled"].is_array())
        return setAside("not a reminder list");
    for (const json& e : doc["scheduled"]) {
        // A damaged entry costs only itself.
        if (!e.is_object() || !e.contains("fireTime") || !e["fireTime"].is_number_integer()) continue;
        Notification n;
        n.title = e.value("title", std::string());
        n.text = e.value("text", std::string());
        n.smallIcon = e.value("icon", std::string());
        n.channelId = e.value("channel", std::string());
        n.fireTimeUtc = e["fireTime"].get<int64_t>();
        scheduled_.push_back(std::move(n));
    }
}

// A failed write is logged and the list in memory stays in force for this run.
void DesktopNotifications::Save() {
    json list = json::array();
    for (const Notification& n : scheduled_)
        list.push_back({{"title", n.title}, {"text", n.text}, {"icon", n.smallIcon}, {"channel", n.channelId},
                        {"fireTime", n.fireTimeUtc}});
    json doc = {{"version", 1}, {"scheduled", std::move(list)}};
    std::string error;
    if (!WriteAtomically(FilePath(), doc.dump(), error))
        system::LogError("Notifications: the reminders could not be kept: " + error);
}

std::string DesktopNotifications::FindNotifySend() {
    const char* path = std::getenv("PATH");
    if (!path) return {};
    std::stringstream dirs(path);
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (dir.empty()) continue;  // an empty entry would mean the working folder: not trusted
        fs::path candidate = fs::path(dir) / "notify-send";
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return {};
}

bool DesktopNotifications::RunNotifySend(const std::string& program, const Notification& n, const Channel* channel) {
    // Everything is prepared before the fork; the child only execs. The texts go as separate
    // arguments after "--", so nothing in them is read as an option or by a shell.
    std::vector<std::string> args = {program, "--app-name=Runemarch"};
    if (channel && !channel->name.empty()) args.push_back("--category=" + channel->id);
    args.push_back("--");
    args.push_back(n.title.empty() ? std::string("Runemarch") : n.title);
    args.push_back(n.text);
    std::vector<char*> argv;
    // argv points into the strings of args, so args must not change from here to the exec.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    // The child exits right after its own fork, so the wait below is short and reaps it, and the
    // orphaned grandchild is reaped by the system. Between fork and exec both make plain system
    // calls and allocate nothing, because another thread may have held the allocator's lock at the
    // fork.
    pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        // The grandchild runs notify-send, so the game never has to wait for it.
        pid_t runner = ::fork();
        if (runner == 0) {
            int devnull = ::open("/dev/null", O_RDWR);
            if (devnull >= 0) {
                ::dup2(devnull, 0);
                ::dup2(devnull, 1);
                ::dup2(devnull, 2);
            }
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::_exit(runner < 0 ? 1 : 0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The status tells whether the second fork worked; how notify-send itself ends is not reported
    // here.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The handler captures both arguments by reference, so they must outlive it, or it must be removed
// first.
uint64_t InstallNotificationPump(engine::Engine& engine, DesktopNotifications& scheduler) {
    auto nextPoll = std::make_shared<double>(-1.0);
    return engine.AddPhaseHandler(engine::Phase::Input, [&engine, &scheduler, nextPoll] {
        // Pacing follows engine time while due times follow the device clock: after a poll at
        // 12.3, the next comes on the first frame at 13.3 or later.
        if (engine.unscaledTime() < *nextPoll) return;
        *nextPoll = engine.unscaledTime() + 1.0;
        scheduler.Poll(system::DeviceClock::Current().NowUtcSeconds());
    });
}

}  // namespace runemarch::platform::notify
