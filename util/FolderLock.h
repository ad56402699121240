// An exclusive lock on a folder for as long as the object lives: flock on a lock file in the
// folder, so it is released however the process ends and a second process cannot take it.
#pragma once
#include <memory>
#include <string>

class FolderLock {
  public:
    static constexpr const char* kFileName = "gostop.lock";

    enum class Result {
        Locked, // `out` holds the lock
        Busy,   // another holder has it
        Failed, // the lock file could not be opened or locked; `why` says so
    };
    // `folder` ends with a slash or not.
    static Result Acquire(const std::string& folder, std::unique_ptr<FolderLock>& out, std::string* why = nullptr);

    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

  private:
    explicit FolderLock(int fd) : m_fd(fd) {}
    int m_fd;
};
