// The save-folder lock: one holder at a time, across processes, released however the holder ends.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "util/FolderLock.h"

namespace fs = std::filesystem;

namespace {

class LockFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "folderlock-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // The result of a lock attempt made by another process.
    FolderLock::Result TryInChild() {
        pid_t pid = fork();
        if (pid == 0) {
            std::unique_ptr<FolderLock> lock;
            // _exit skips the test framework's cleanup and the destructors, so the child can't
            // remove the parent's folder. The result travels back as the exit status.
            _exit(static_cast<int>(FolderLock::Acquire(m_dir, lock)));
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return static_cast<FolderLock::Result>(WEXITSTATUS(status));
    }
    std::string m_dir;
};

TEST_F(LockFolder, OneHolderAtATimeInThisProcessAndAnother) {
    std::unique_ptr<FolderLock> first, second;
    ASSERT_EQ(FolderLock::Acquire(m_dir, first), FolderLock::Result::Locked);
    EXPECT_TRUE(fs::exists(fs::path(m_dir) / FolderLock::kFileName));
    // The trailing slash is another spelling of the same folder and must still meet the first
    // lock.
    EXPECT_EQ(FolderLock::Acquire(m_dir + "/", second), FolderLock::Result::Busy);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(TryInChild(), FolderLock::Result::Busy);
    first.reset();
    // The child has ended by the time this returns, and its lock with it, so the next line can
    // take the folder.
    EXPECT_EQ(TryInChild(), FolderLock::Result::Locked);
    EXPECT_EQ(FolderLock::Acquire(m_dir, second), FolderLock::Result::Locked);
}

TEST_F(LockFolder, AKilledHolderLeavesTheFolderFree) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t pid = fork();
    if (pid == 0) {
        std::unique_ptr<FolderLock> lock;
        // The byte tells the parent that the attempt is over. Without it the parent could try
        // first and take the free folder itself.
        const char byte = FolderLock::Acquire(m_dir, lock) == FolderLock::Result::Locked ? 'y' : 'n';
        (void)!write(ready[1], &byte, 1);
        // Keeps the holder alive, with the lock in hand, until the signal comes.
        pause();
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, 'y');
    std::unique_ptr<FolderLock> lock;
    EXPECT_EQ(FolderLock::Acquire(m_dir, lock), FolderLock::Result::Busy);
    kill(pid, SIGKILL);
    // kill returns before the process is gone; waiting for its end keeps the next attempt from
    // racing it.
    waitpid(pid, nullptr, 0);
    EXPECT_EQ(FolderLock::Acquire(m_dir, lock), FolderLock::Result::Locked);
    close(ready[0]);
    close(ready[1]);
}

TEST_F(LockFolder, AMissingFolderFailsWithTheReason) {
    std::unique_ptr<FolderLock> lock;
    std::string why;
    EXPECT_EQ(FolderLock::Acquire(m_dir + "/none", lock, &why), FolderLock::Result::Failed);
    EXPECT_NE(why.find("/none/"), std::string::npos) << why;
    EXPECT_NE(why.find("No such file"), std::string::npos) << why;
}

} // namespace
