/*
 * Takes an exclusive flock and ties it to the life of an object. Acquire opens the file, tries the
 * lock without waiting, then writes its process id and hands over the descriptor. When the lock is
 * taken, it reads the holder's id for the error text. The file stays behind after release; the
 * lock counts, not the file's presence.
 */
#include "platform/prefs/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace runemarch::platform::prefs {

std::unique_ptr<DataDirLock> DataDirLock::Acquire(const std::filesystem::path& dataDir, std::string* error) {
    const std::filesystem::path file = dataDir / kFileName;
    // No O_TRUNC, as the lock is not held yet and truncating would wipe a running holder's id.
    // O_CLOEXEC stops programs the game starts from inheriting the descriptor and keeping the lock
    // alive.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error) *error = "cannot create the lock file " + file.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, since pread and close may overwrite errno.
        const int err = errno;
        char buf[32] = {};
        const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
        std::string holder = n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
        while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
        ::close(fd);
        if (error) {
            if (err == EWOULDBLOCK)
                *error = "another copy of the game is already running on " + dataDir.string() +
                         (holder.empty() ? "" : " (process " + holder + ")") +
                         "; close it first: two copies would write over each other's progress";
            else
                *error = "cannot lock " + file.string() + ": " + std::strerror(err);
        }
        return nullptr;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Cleared first so a shorter id leaves no old digits: 432 written over 98765 would leave a
    // stray 5. A failure is tolerated, as the id serves just the message.
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t w = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
    return std::unique_ptr<DataDirLock>(new DataDirLock(fd));
}

DataDirLock::~DataDirLock() {
    if (fd_ >= 0) ::close(fd_);  // closing drops the lock
}

}  // namespace runemarch::platform::prefs
