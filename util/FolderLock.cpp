#include "util/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

FolderLock::Result FolderLock::Acquire(const std::string& folder, std::unique_ptr<FolderLock>& out, std::string* why) {
    out.reset();
    std::string path = folder;
    if (!path.empty() && path.back() != '/') path += '/';
    path += kFileName;
    // A folder where nothing can be created may still hold the lock file of an earlier run.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    const int createError = errno;
    if (fd < 0 && (createError == EACCES || createError == EROFS)) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // The reason the file could not be made tells more than its absence.
        if (why) *why = path + ": " + std::strerror(createError);
        return Result::Failed;
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int code = errno;
        ::close(fd);
        if (code == EWOULDBLOCK) return Result::Busy;
        if (why) *why = path + ": " + std::strerror(code);
        return Result::Failed;
    }
    out.reset(new FolderLock(fd));
    return Result::Locked;
}

FolderLock::~FolderLock() { ::close(m_fd); }
