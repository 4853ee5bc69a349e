#pragma once
// One copy of the game per data folder: a lock on "runemarch.lock" inside it, held for the life
// of the object (the executable keeps it for the whole run). The system drops the lock when the
// process ends in any way, a kill included, so a crashed copy never blocks the next start.
// The file holds the holder's process id, for the message a second copy gives.
#include <filesystem>
#include <memory>
#include <string>

namespace runemarch::platform::prefs {

class DataDirLock {
public:
    static constexpr const char* kFileName = "runemarch.lock";

    // The lock, or null with `error` saying why (another copy holds it, naming its process id
    // and the folder; or the lock file cannot be made).
    static std::unique_ptr<DataDirLock> Acquire(const std::filesystem::path& dataDir, std::string* error);
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

private:
    explicit DataDirLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace runemarch::platform::prefs
