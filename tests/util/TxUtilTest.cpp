/*
 * Exercises the shared utilities: saving and loading files, scrambling, random draws, text
 * formatting, dates and sound. Most of it concerns SaveFile, which writes a temporary file beside
 * the target and renames it over the old one, so tests check both the content and the names left
 * in the folder. A fault hook fails or records the single write steps. The writable path, the
 * hook, the durable and reuse switches, the random seed and the sound observer outlive a test, so
 * each test that changes one sets it back for those that follow.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/FileUtils.h"
#include "util/TxUtil.h"

namespace fs = std::filesystem;

namespace {

// Gives a test an empty folder as the writable path, so a listing shows exactly what the code
// under test left there.
class WritableFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = "/tmp/txutil-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        // File names are appended straight to this path, so it has to end in a slash.
        m_dir = pattern + "/";
        m_saved = eng::FileUtils::getInstance().getWritablePath();
        eng::FileUtils::getInstance().setWritablePath(m_dir);
    }
    void TearDown() override {
        eng::FileUtils::getInstance().setWritablePath(m_saved);
        fs::remove_all(m_dir);
    }
    // The order of a directory listing is unspecified. Tests that expect several names sort them
    // or put them in a set.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(m_dir))
            names.push_back(e.path().filename().string());
        return names;
    }
    // A missing file and an empty one both come back as an empty vector. The buffer from LoadFile
    // belongs to the caller and is released with free, which accepts null.
    std::vector<unsigned char> Read(const std::string& name) {
        unsigned char* data = nullptr;
        long size = -1;
        TxUtil::LoadFile(name.c_str(), &data, &size);
        std::vector<unsigned char> out;
        if (data) out.assign(data, data + size);
        std::free(data);
        return out;
    }
    std::string m_dir, m_saved;
};

TEST_F(WritableFolder, SaveThenLoadGivesTheSameBytesAndLeavesNoTemporaryFile) {
    std::vector<unsigned char> bytes = {1, 2, 3, 0, 255, 7};
    ASSERT_TRUE(TxUtil::SaveFile("a.bin", bytes.data(), static_cast<long>(bytes.size())));
    EXPECT_EQ(Read("a.bin"), bytes);
    EXPECT_EQ(Entries(), std::vector<std::string>{"a.bin"});
    // Overwriting replaces the whole content.
    std::vector<unsigned char> shorter = {9};
    // One byte over six: a write that failed to cut the old content would leave a tail of five
    // bytes.
    ASSERT_TRUE(TxUtil::SaveFile("a.bin", shorter.data(), 1));
    EXPECT_EQ(Read("a.bin"), shorter);
    EXPECT_EQ(Entries(), std::vector<std::string>{"a.bin"});
}

TEST_F(WritableFolder, SaveRefusesNoDataAndKeepsTheOldFileWhenTheWriteFails) {
    unsigned char one = 1;
    EXPECT_FALSE(TxUtil::SaveFile("a.bin", nullptr, 4));
    EXPECT_FALSE(TxUtil::SaveFile("a.bin", &one, 0));
    EXPECT_TRUE(Entries().empty());

    // Every step can fail as the system makes it fail: a full disk at each step, a read-only or
    // failing device, a rename refused.
    using Step = TxUtil::WriteStep;
    // Pairs the step that fails with the errno it reports. The later the step, the more is on disk
    // by then: at Rename the temporary file is complete and still has to go.
    struct Case {
        Step step;
        int code;
    } cases[] = {
        {Step::Create, ENOSPC}, {Step::Create, EACCES}, {Step::Create, EROFS}, {Step::Write, ENOSPC},
        {Step::Write, EIO},     {Step::Sync, ENOSPC},   {Step::Sync, EIO},     {Step::Close, ENOSPC},
        {Step::Close, EIO},     {Step::Rename, EIO},    {Step::Rename, EXDEV},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(TxUtil::WriteStepName(c.step)) + ": " + std::strerror(c.code));
        std::vector<unsigned char> old = {4, 5, 6};
        // Also shows that the failure of the previous case doesn't hinder the next save.
        ASSERT_TRUE(TxUtil::SaveFile("a.bin", old.data(), 3));
        // The hook is asked at each step. A nonzero answer makes that step fail with this errno,
        // and 0 lets it run for real.
        TxUtil::SetWriteFaultForTests([&](Step s) { return s == c.step ? c.code : 0; });
        std::vector<unsigned char> fresh = {7, 7, 7, 7};
        TxUtil::WriteError error;
        EXPECT_FALSE(TxUtil::SaveFile("a.bin", fresh.data(), 4, &error));
        // The hook refers to locals of this loop pass, so it must be gone before the pass ends;
        // the next case's first save also has to succeed.
        TxUtil::SetWriteFaultForTests({});
        EXPECT_EQ(Read("a.bin"), old);
        EXPECT_EQ(Entries(), std::vector<std::string>{"a.bin"}) << "the temporary file is removed";
        EXPECT_EQ(error.step, c.step);
        EXPECT_EQ(error.code, c.code);
        // The error names the target the caller asked for, not the temporary file that was being
        // written.
        EXPECT_EQ(error.file, m_dir + "a.bin");
        EXPECT_NE(error.Text().find(m_dir + "a.bin"), std::string::npos) << error.Text();
        EXPECT_NE(error.Text().find(std::strerror(c.code)), std::string::npos) << error.Text();
    }
}

TEST_F(WritableFolder, WithoutAWritableFolderNothingIsWrittenAnywhere) {
    const fs::path cwd = fs::current_path();
    // With an empty folder path the name would become the relative "a.bin". Working inside m_dir
    // makes such a stray file show up in Entries.
    fs::current_path(m_dir);
    eng::FileUtils::getInstance().setWritablePath("");
    unsigned char one = 1;
    TxUtil::WriteError error;
    EXPECT_FALSE(TxUtil::SaveFile("a.bin", &one, 1, &error));
    // Both paths are restored before the checks, so a failing check can't leave them changed.
    eng::FileUtils::getInstance().setWritablePath(m_dir);
    fs::current_path(cwd);
    EXPECT_EQ(error.code, ENOENT);
    EXPECT_TRUE(Entries().empty()) << "not in the working folder either";
}

TEST_F(WritableFolder, EachWriteHasATemporaryFileOfItsOwnAndAStaleOneDoesNotBlockIt) {
    // What a crashed writer or another copy of the game may leave where a shared fixed name was.
    fs::create_directory(m_dir + "a.bin.tmp");
    std::vector<std::string> temps;
    // At the Write step the temporary file has been created but not yet renamed, so a listing
    // taken here reveals its name. The hook answers 0 and disturbs nothing.
    TxUtil::SetWriteFaultForTests([&](TxUtil::WriteStep s) {
        if (s == TxUtil::WriteStep::Write)
            for (const std::string& name : Entries())
                if (name != "a.bin" && name != "a.bin.tmp") temps.push_back(name);
        return 0;
    });
    std::vector<unsigned char> bytes = {1, 2, 3};
    EXPECT_TRUE(TxUtil::SaveFile("a.bin", bytes.data(), 3));
    EXPECT_TRUE(TxUtil::SaveFile("a.bin", bytes.data(), 2));
    TxUtil::SetWriteFaultForTests({});
    EXPECT_EQ(Read("a.bin"), std::vector<unsigned char>({1, 2}));
    ASSERT_EQ(temps.size(), 2u);
    EXPECT_NE(temps[0], temps[1]);
    for (const std::string& t : temps) {
        // rfind with position 0 matches only at the start, which makes it a prefix test.
        EXPECT_EQ(t.rfind("a.bin.", 0), 0u) << t << " lies beside its file";
        EXPECT_TRUE(TxUtil::IsTemporaryName(t)) << t;
    }
}

TEST_F(WritableFolder, ATemporaryNameTakenByAnotherFileIsSkippedAndThatFileIsNeverRemoved) {
    std::vector<unsigned char> old = {4, 5, 6};
    ASSERT_TRUE(TxUtil::SaveFile("a.bin", old.data(), 3));
    // Every name this process could try next, taken (by a writer of an earlier run, say).
    const std::string stem = m_dir + "a.bin." + std::to_string(getpid()) + "-";
    // The number moves on from write to write within the process, so the block has to reach well
    // past the writes of earlier tests and the retries of one save.
    constexpr int kTaken = 5000;
    for (int n = 0; n < kTaken; ++n)
        std::fclose(std::fopen((stem + std::to_string(n) + ".tmp").c_str(), "wb"));
    std::vector<unsigned char> fresh = {1};
    TxUtil::WriteError error;
    EXPECT_FALSE(TxUtil::SaveFile("a.bin", fresh.data(), 1, &error));
    EXPECT_EQ(error.step, TxUtil::WriteStep::Create);
    // A taken name is passed over rather than opened, and the save gives up with EEXIST once its
    // tries are used up.
    EXPECT_EQ(error.code, EEXIST);
    EXPECT_EQ(Read("a.bin"), old);
    // The 5000 blockers and a.bin make 5001. Cleaning up after a failure may remove only a file
    // that this save created itself.
    EXPECT_EQ(Entries().size(), kTaken + 1u) << "none of the other files was removed";
    for (int n = 0; n < kTaken; ++n)
        fs::remove(stem + std::to_string(n) + ".tmp");
    // The same save works once the names are free, so the earlier failure left nothing behind that
    // blocks it.
    EXPECT_TRUE(TxUtil::SaveFile("a.bin", fresh.data(), 1));
    EXPECT_EQ(Read("a.bin"), fresh);
}

TEST_F(WritableFolder, TwoProcessesWritingOneFileNeverLeaveItShortOrMixed) {
    // Each content is one repeated letter, so a short file or a blend of the two equals neither
    // vector.
    const std::vector<unsigned char> a(4096, 'a'), b(4096, 'b');
    for (bool durable : {true, false}) {
        SCOPED_TRACE(durable ? "durable writes" : "writes without a sync");
        // Set before the fork, so both children inherit the mode.
        TxUtil::SetDurableWrites(durable);
        // Puts a whole file in place first, so that a read before the first child's rename finds
        // valid content.
        ASSERT_TRUE(TxUtil::SaveFile("a.bin", a.data(), static_cast<long>(a.size())));
        std::vector<pid_t> writers;
        for (const auto* content : {&a, &b}) {
            pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                for (int i = 0; i < 400; ++i)
                    TxUtil::SaveFile("a.bin", content->data(), static_cast<long>(content->size()));
                // The child must not return into the test framework, where it would run the
                // remaining tests and remove the folder.
                _exit(0);
            }
            writers.push_back(pid);
        }
        int bad = 0, reads = 0;
        // waitpid with WNOHANG gives 0 while a child still runs. For one that has ended it gives
        // the pid, and -1 when asked again, so both count as finished.
        auto running = [&] {
            for (pid_t pid : writers)
                if (waitpid(pid, nullptr, WNOHANG) == 0) return true;
            return false;
        };
        // The second condition guarantees one read even if both writers end before the loop
        // starts.
        while (running() || reads == 0) {
            std::vector<unsigned char> now = Read("a.bin");
            ++reads;
            // A read during a replacement sees the old file or the new one, because the rename
            // switches the name in a single step.
            if (now != a && now != b) ++bad;
        }
        for (pid_t pid : writers)
            waitpid(pid, nullptr, 0);
        EXPECT_EQ(bad, 0) << "of " << reads << " reads";
        const std::vector<unsigned char> last = Read("a.bin");
        EXPECT_TRUE(last == a || last == b);
        EXPECT_EQ(Entries(), std::vector<std::string>{"a.bin"});
    }
    TxUtil::SetDurableWrites(true);
}

TEST_F(WritableFolder, AReplacementLeavesOnlyTheNewFileAndNeverReplacesAFolder) {
    struct Case {
        const char* name;
        bool durable;
        int before; // 0 nothing, 1 an older file, 2 a folder of that name
    };
    const Case cases[] = {
        {"first write, no sync", false, 0}, {"over a file, no sync", false, 1}, {"over a folder, no sync", false, 2},
        {"first write, synced", true, 0},   {"over a file, synced", true, 1},   {"over a folder, synced", true, 2},
    };
    const std::vector<unsigned char> older = {1, 2, 3}, newer = {9, 8};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all clears a file as well as the folder left by an earlier case, and accepts that
        // nothing is there.
        fs::remove_all(m_dir + "a.bin");
        if (c.before == 1) {
            ASSERT_TRUE(TxUtil::SaveFile("a.bin", older.data(), 3));
        }
        if (c.before == 2) fs::create_directory(m_dir + "a.bin");
        TxUtil::SetDurableWrites(c.durable);
        TxUtil::WriteError error;
        const bool written = TxUtil::SaveFile("a.bin", newer.data(), 2, &error);
        TxUtil::SetDurableWrites(true);
        // Holds in the folder cases too, since the folder itself bears the name a.bin.
        EXPECT_EQ(Entries(), std::vector<std::string>{"a.bin"}) << "no temporary file is left";
        if (c.before == 2) {
            EXPECT_FALSE(written);
            // The temporary file lies beside the target and can be written in full. Only moving it
            // onto a folder is refused, so the error has to name that step.
            EXPECT_EQ(error.step, TxUtil::WriteStep::Rename);
            EXPECT_TRUE(fs::is_directory(m_dir + "a.bin")) << "the folder stays where it was";
        } else {
            EXPECT_TRUE(written);
            EXPECT_EQ(Read("a.bin"), newer);
        }
    }
}

TEST_F(WritableFolder, WithoutDurableWritesNothingIsSyncedAndTheFileIsStillReplacedWhole) {
    std::vector<TxUtil::WriteStep> steps;
    // Used purely as a recorder: by answering 0 it lets each step go ahead.
    TxUtil::SetWriteFaultForTests([&](TxUtil::WriteStep s) {
        steps.push_back(s);
        return 0;
    });
    using Step = TxUtil::WriteStep;
    std::vector<unsigned char> bytes = {5, 6};
    // Relies on the earlier tests having switched durable writes back on.
    ASSERT_TRUE(TxUtil::DurableWrites()) << "durable by default";
    EXPECT_TRUE(TxUtil::SaveFile("a.bin", bytes.data(), 2));
    EXPECT_EQ(steps, std::vector<Step>({Step::Create, Step::Write, Step::Sync, Step::Close, Step::Rename}));
    steps.clear();
    TxUtil::SetDurableWrites(false);
    EXPECT_TRUE(TxUtil::SaveFile("a.bin", bytes.data(), 1));
    TxUtil::SetDurableWrites(true);
    TxUtil::SetWriteFaultForTests({});
    // Only Sync drops out. Writing aside and renaming stay, so readers still never meet a
    // half-written file.
    EXPECT_EQ(steps, std::vector<Step>({Step::Create, Step::Write, Step::Close, Step::Rename}));
    EXPECT_EQ(Read("a.bin"), std::vector<unsigned char>({5}));
    EXPECT_EQ(Entries(), std::vector<std::string>{"a.bin"});
}

// A simulation's writes go into the older copy the last replacement swapped out: every write
// still reads back exactly, longer or shorter than the copy it went into.
TEST_F(WritableFolder, ReusedOlderCopiesGiveEachWriteItsOwnBytesAndGoWhenReuseEnds) {
    TxUtil::SetDurableWrites(false);
    TxUtil::SetReuseReplacedFiles(true);
    // The inode number identifies the file behind a name. 0 stands for a missing file and, in
    // spare, for no older copy yet.
    auto inode = [&](const std::string& name) {
        struct stat st {};
        return stat((m_dir + name).c_str(), &st) == 0 ? st.st_ino : 0;
    };
    // From the third write on, each goes into the copy written two before it. The 8 bytes of write
    // 2 land in a file of 5 and the 2 bytes of write 3 in one of 3, so both growing and cutting
    // are covered.
    const std::vector<std::vector<unsigned char>> writes = {
        {1, 2, 3, 4, 5}, {6, 7, 8}, {9, 9, 9, 9, 9, 9, 9, 9}, {4, 2}, {4, 3}, {1, 1, 1, 1, 1, 1}, {7},
    };
    ino_t spare = 0;
    for (size_t i = 0; i < writes.size(); ++i) {
        SCOPED_TRACE("write " + std::to_string(i));
        ASSERT_TRUE(TxUtil::SaveFile("a.bin", writes[i].data(), static_cast<long>(writes[i].size())));
        EXPECT_EQ(Read("a.bin"), writes[i]);
        // The first older copy appears after write 1, so write 2 is the first one checked here.
        if (spare != 0) {
            EXPECT_EQ(inode("a.bin"), spare) << "written into a new file, not the older copy";
        }
        std::vector<std::string> spares;
        for (const std::string& name : Entries())
            if (name != "a.bin") spares.push_back(name);
        // The first write replaces nothing; from then on exactly one replaced copy is kept, not a
        // growing pile.
        ASSERT_EQ(spares.size(), i == 0 ? 0u : 1u);
        if (i == 0) continue;
        EXPECT_TRUE(TxUtil::IsTemporaryName(spares[0])) << spares[0];
        EXPECT_EQ(Read(spares[0]), writes[i - 1]) << "the older copy is the last write's";
        // The next write must turn this very file into a.bin, which shows as the same inode under
        // the new name.
        spare = inode(spares[0]);
    }
    // Ending reuse also deletes the kept copy, so only a.bin remains.
    TxUtil::SetReuseReplacedFiles(false);
    TxUtil::SetDurableWrites(true);
    EXPECT_EQ(Entries(), std::vector<std::string>{"a.bin"});
    EXPECT_EQ(Read("a.bin"), writes.back());
}

TEST_F(WritableFolder, AKeptCopyThatGotAnotherNameOrWentAwayIsNotWrittenInto) {
    const std::vector<unsigned char> a = {1, 1, 1}, b = {2, 2}, c = {3, 3, 3, 3};
    for (bool linked : {true, false}) {
        SCOPED_TRACE(linked ? "linked elsewhere" : "removed");
        TxUtil::SetDurableWrites(false);
        TxUtil::SetReuseReplacedFiles(true);
        ASSERT_TRUE(TxUtil::SaveFile("a.bin", a.data(), 3));
        ASSERT_TRUE(TxUtil::SaveFile("a.bin", b.data(), 2));
        std::string spare;
        for (const std::string& name : Entries())
            if (TxUtil::IsTemporaryName(name)) spare = name;
        ASSERT_FALSE(spare.empty()) << "the older copy is kept";
        // A hard link gives the same file a second name. Writing into the kept copy would then
        // change what "backup" holds, so the save must notice and use a new file.
        if (linked)
            ASSERT_EQ(link((m_dir + spare).c_str(), (m_dir + "backup").c_str()), 0);
        else
            fs::remove(m_dir + spare);
        EXPECT_TRUE(TxUtil::SaveFile("a.bin", c.data(), 4));
        EXPECT_EQ(Read("a.bin"), c);
        if (linked) {
            EXPECT_EQ(Read("backup"), a) << "another name of the copy keeps its bytes";
        }
        TxUtil::SetReuseReplacedFiles(false);
        TxUtil::SetDurableWrites(true);
        std::vector<std::string> left = Entries();
        // Sorted because the listing has no fixed order.
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, linked ? std::vector<std::string>({"a.bin", "backup"}) : std::vector<std::string>{"a.bin"});
        // Clears the link for the next pass; with no such file it does nothing.
        fs::remove(m_dir + "backup");
    }
}

TEST_F(WritableFolder, LeftoverTemporaryFilesAreRecognisedAndRemovedAndNothingElse) {
    // A temporary name needs a nonempty file name, a dot, digits, a dash, digits and then ".tmp"
    // at the very end. "a.1-.tmp" lacks the second number, "a.-1.tmp" the first, and ".1-2.tmp"
    // has no file name in front.
    struct Case {
        const char* name;
        bool temporary;
    } cases[] = {
        {"uZemVizoviZirov.100.4242-0.tmp", true},
        {"gameservice.txt.7-13.tmp", true},
        {"uZemVizoviZirov.100", false},
        {"uZemVizoviZirov.100.tmp", false},
        {"a.1-.tmp", false},
        {"a.-1.tmp", false},
        {"a.1x-2.tmp", false},
        {"a.1-2.tmp.bak", false},
        {".1-2.tmp", false},
        {"uZemVizoviZirov.100.damaged-1766000000", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TxUtil::IsTemporaryName(c.name), c.temporary) << c.name;
        std::FILE* f = std::fopen((m_dir + c.name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    // Two of the names above have the full shape. The loop below checks that precisely those went
    // and the other eight stayed.
    EXPECT_EQ(TxUtil::RemoveLeftoverTemporaries(), 2);
    const std::vector<std::string> entries = Entries();
    const std::set<std::string> left(entries.begin(), entries.end());
    for (const Case& c : cases)
        EXPECT_EQ(left.count(c.name), c.temporary ? 0u : 1u) << c.name;
}

TEST_F(WritableFolder, SaveIntoAReadOnlyFolderFailsAndKeepsTheOldFile) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    std::vector<unsigned char> old = {4, 5, 6};
    ASSERT_TRUE(TxUtil::SaveFile("a.bin", old.data(), 3));
    // Without write permission on the folder no temporary file can be created in it, so the save
    // fails before the old file is touched.
    chmod(m_dir.c_str(), 0555);
    std::vector<unsigned char> fresh = {1};
    EXPECT_FALSE(TxUtil::SaveFile("a.bin", fresh.data(), 1));
    // Needed before teardown as well, which could not delete entries from a read-only folder.
    chmod(m_dir.c_str(), 0755);
    EXPECT_EQ(Read("a.bin"), old);
}

TEST_F(WritableFolder, LoadOfMissingEmptyOrNullArguments) {
    // Starts from a nonnull pointer and a size of 99, so the checks prove that LoadFile resets
    // both when the file is missing.
    unsigned char* data = reinterpret_cast<unsigned char*>(1);
    long size = 99;
    TxUtil::LoadFile("missing", &data, &size);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0);

    fs::path empty = m_dir + "empty";
    {
        FILE* f = std::fopen(empty.c_str(), "wb");
        std::fclose(f);
    }
    TxUtil::LoadFile("empty", &data, &size);
    // The pointer tells an empty file from a missing one, as the size is 0 for both. The caller
    // must free this buffer too.
    EXPECT_NE(data, nullptr) << "an empty file exists and yields a buffer";
    EXPECT_EQ(size, 0);
    std::free(data);

    TxUtil::LoadFile("empty", nullptr, &size); // must not crash
    TxUtil::LoadFile("empty", &data, nullptr);
}

TEST(TxUtilPath, WritableFileKeepsLongPathsWhole) {
    std::string saved = eng::FileUtils::getInstance().getWritablePath();
    eng::FileUtils::getInstance().setWritablePath("/tmp/x/");
    EXPECT_EQ(TxUtil::WritableFile("a.txt"), "/tmp/x/a.txt");
    // A single name of 300 letters is longer than common file systems accept, but only the joined
    // strings are compared here.
    const std::string deep = "/tmp/" + std::string(300, 'd') + "/";
    eng::FileUtils::getInstance().setWritablePath(deep);
    EXPECT_EQ(TxUtil::WritableFile("uZemVizoviZirov.100"), deep + "uZemVizoviZirov.100");
    eng::FileUtils::getInstance().setWritablePath(saved);
}

// A save folder deeper than any fixed buffer: the record goes there and comes back.
TEST(TxUtilPath, SavesAndLoadsInADeepFolder) {
    std::string base = "/tmp/txutil-deep-XXXXXX";
    ASSERT_NE(mkdtemp(base.data()), nullptr);
    std::string deep = base;
    // Six levels of 60 letters, "a" to "f", add 366 characters with their slashes. Each name alone
    // stays short enough to be created for real.
    for (int i = 0; i < 6; ++i)
        deep += "/" + std::string(60, char('a' + i));
    deep += "/";
    ASSERT_TRUE(fs::create_directories(deep));
    std::string saved = eng::FileUtils::getInstance().getWritablePath();
    eng::FileUtils::getInstance().setWritablePath(deep);
    const unsigned char bytes[] = {9, 8, 7};
    EXPECT_TRUE(TxUtil::SaveFile("record", bytes, 3));
    EXPECT_TRUE(fs::exists(deep + "record"));
    unsigned char* data = nullptr;
    long size = 0;
    TxUtil::LoadFile("record", &data, &size);
    // Stops the test on a wrong size, before data[2] is read.
    ASSERT_EQ(size, 3);
    EXPECT_EQ(data[2], 7);
    std::free(data);
    eng::FileUtils::getInstance().setWritablePath(saved);
    fs::remove_all(base);
}

TEST(TxUtilScramble, XorsWithTheFourByteKeyAndUndoesItself) {
    // Eleven bytes are no multiple of the four-byte key, so the last round of the key is cut
    // short: bytes 8 to 10 meet key bytes 0 to 2.
    std::vector<unsigned char> plain(11);
    for (size_t i = 0; i < plain.size(); ++i)
        plain[i] = static_cast<unsigned char>(i * 37);
    std::vector<unsigned char> buf = plain;
    TxUtil::SimpleEncrypt(buf.data(), static_cast<long>(buf.size()));
    for (size_t i = 0; i < buf.size(); ++i)
        EXPECT_EQ(buf[i], plain[i] ^ TxUtil::kScrambleKey[i % 4]) << i;
    EXPECT_NE(buf, plain);
    // A second XOR with the same key cancels the first, so one function serves both directions.
    TxUtil::SimpleEncrypt(buf.data(), static_cast<long>(buf.size()));
    EXPECT_EQ(buf, plain);
}

TEST(TxUtilRandom, RangeIsInclusiveAndCovered) {
    TxUtil::ClearRandomSeed();
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(TxUtil::GetRandom(1, 1), 1);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = TxUtil::GetRandom(0, 15);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 15);
        seen.insert(v);
    }
    // With 2000 draws over 16 values, the chance that a fair generator misses one is negligible.
    EXPECT_EQ(seen.size(), 16u);
    // Bounds in the wrong order are taken as the range 3 to 5.
    int swapped = TxUtil::GetRandom(5, 3);
    EXPECT_TRUE(swapped >= 3 && swapped <= 5);
}

TEST(TxUtilRandom, SeedMakesEveryDrawRepeatable) {
    auto draw = [] {
        std::vector<int> v;
        for (int i = 0; i < 20; ++i)
            v.push_back(TxUtil::GetRandom(0, 1000000));
        // Draws from the shared engine directly as well; the mask keeps the 32-bit output within a
        // nonnegative int.
        v.push_back(static_cast<int>(TxUtil::RandomEngine()() & 0x7fffffff));
        return v;
    };
    TxUtil::SetRandomSeed(42);
    EXPECT_TRUE(TxUtil::IsRandomSeeded());
    std::vector<int> a = draw();
    TxUtil::SetRandomSeed(42);
    std::vector<int> b = draw();
    TxUtil::SetRandomSeed(43);
    std::vector<int> c = draw();
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // The shared engine is the seeded one: drawing from it moves GetRandom along.
    TxUtil::SetRandomSeed(7);
    int first = TxUtil::GetRandom(0, 1 << 30);
    TxUtil::SetRandomSeed(7);
    // Skips 50 engine steps, so the next GetRandom starts from a later state than the first draw
    // did.
    TxUtil::RandomEngine().discard(50);
    int afterDiscard = TxUtil::GetRandom(0, 1 << 30);
    EXPECT_NE(first, afterDiscard);
    TxUtil::ClearRandomSeed();
    EXPECT_FALSE(TxUtil::IsRandomSeeded());
}

// Seeded runs repeat the draws of the standard distribution: the same values from the same
// number of engine steps, over small, wide (rejections are common just above 2^31), negative,
// swapped and full ranges.
TEST(TxUtilRandom, DrawsAsTheStandardDistribution) {
    // The range from -0x40000000 to 0x40000001 holds 2^31 + 2 values. Only one whole copy of it
    // fits into the engine's 2^32 outputs, so nearly half of them are drawn again. The full int
    // range has 2^32 values, a count that no longer fits in 32 bits.
    const std::pair<int, int> ranges[] = {
        {0, 0},
        {1, 1},
        {0, 1},
        {1, 3},
        {1, 48},
        {0, 360},
        {-7, 5},
        {5, -7},
        {100, 150},
        {0, 1 << 30},
        {0, 0x7fffffff},
        {-0x40000000, 0x40000001},
        {-0x7fffffff, 0},
        {INT32_MIN, -1},
        {INT32_MIN + 1, INT32_MAX},
        {INT32_MIN, INT32_MAX},
        {INT32_MAX, INT32_MIN},
        {-1, 0x7ffffffe},
    };
    for (uint64_t seed : {1ull, 3ull, 5ull, 42ull, 0x123456789abcdefull}) {
        TxUtil::SetRandomSeed(seed);
        // A copy taken right after seeding, which then advances on its own, in step with the
        // shared engine.
        std::mt19937 reference = TxUtil::RandomEngine();
        for (int round = 0; round < 400; ++round)
            for (auto [low, high] : ranges) {
                // The standard distribution requires its lower bound first, so swapped pairs are
                // put in order here.
                std::uniform_int_distribution<int> dist(std::min(low, high), std::max(low, high));
                const int want = dist(reference);
                ASSERT_EQ(TxUtil::GetRandom(low, high), want) << "seed " << seed << ", [" << low << ", " << high << "]";
                // Engines are equal only in the same state. This catches a draw that gives the
                // right value after a different number of steps, which would shift all later ones.
                ASSERT_TRUE(TxUtil::RandomEngine() == reference) << "seed " << seed << ": engine steps differ";
            }
    }
    TxUtil::ClearRandomSeed();
}

// Malformed bytes must not stop the count or carry it past the end: "\xE0" announces three bytes,
// but the text ends after it, and it counts as one.
TEST(TxUtilText, CountUtf8Characters) {
    struct Case {
        const char* text;
        int count;
    } cases[] = {
        {"", 0},          {"abc", 3}, {"두고보자", 4}, {"a가", 2}, {"\xF0\x9F\x83\x8F", 1}, // four-byte character
        {"\x80\x80", 2}, // stray continuation bytes count one each
        {"\xE0", 1},     // cut-off lead byte
        {"\xC3\xA9x", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TxUtil::countUtf8Characters(c.text), c.count) << c.text;
}

// Leading spaces and a sign are accepted and reading stops at the first other character, so "
// -7x" gives -7. A number too large for int gives 0, the same as no number at all.
TEST(TxUtilText, StoiAndToString) {
    struct Case {
        const char* text;
        int value;
    } cases[] = {{"42", 42}, {"  -7x", -7}, {"+5", 5}, {"abc", 0}, {"", 0}, {"99999999999", 0}, {"12 34", 12}};
    for (const Case& c : cases)
        EXPECT_EQ(TxUtil::stoi(c.text), c.value) << c.text;
    // Written as a subtraction because 9223372036854775808 doesn't fit in a long long before the
    // minus applies.
    EXPECT_EQ(TxUtil::to_string(-9223372036854775807LL - 1), "-9223372036854775808");
    EXPECT_EQ(TxUtil::to_string(0), "0");
}

// Digits are grouped in fours from the right: 123456789 splits into 1, 2345 and 6789. The limit
// keeps that many nonzero groups from the top and cuts the rest without rounding, so a limit of 2
// gives "1억 2345만". The lowest int64_t is included because its positive counterpart doesn't fit
// the type.
TEST(TxUtilText, GetNumStringKoreanUnits) {
    struct Case {
        int64_t value;
        int limit;
        const char* text;
    } cases[] = {
        {0, 2, "0"},
        {1000, 2, "1000"},
        {9999, 2, "9999"},
        {12345, 2, "1만 2345"},
        {-12345, 2, "-1만 2345"},
        {100000000, 2, "1억"},
        {123456789, 2, "1억 2345만"},
        {123456789, 1, "1억"},
        {123456789, 3, "1억 2345만 6789"},
        {10000500, 2, "1000만 500"},
        {20000000000000LL, 2, "20조"},
        {100000001, 2, "1억 1"}, // zero groups are skipped and not counted
        {12345, 0, ""},
        {-12345, 0, "-"},
        {9223372036854775807LL, 5, "922경 3372조 368억 5477만 5807"},
        {-9223372036854775807LL - 1, 2, "-922경 3372조"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TxUtil::GetNumString(c.value, c.limit), c.text) << c.value;
}

// The same grouping as GetNumString but joined without spaces, with 냥 at the end when the suffix
// is asked for.
TEST(TxUtilText, SetDigitNumTextWithoutSpaces) {
    struct Case {
        int64_t value;
        int limit;
        bool suffix;
        const char* text;
    } cases[] = {
        {123456789, 2, false, "1억2345만"}, {123456789, 2, true, "1억2345만냥"},
        {100000000, 2, false, "1억"},       {10000500, 2, false, "1000만500"},
        {1000, 2, true, "1000냥"},          {0, 2, false, "0"},
        {123456789, 1, false, "1억"},       {1200000000000LL, 2, false, "1조2000억"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TxUtil::SetDigitNumText(c.value, 1, c.limit, c.suffix, 1), c.text) << c.value;
    // A 0 as second argument turns the units off: all digits appear and the limit of 2 has no
    // effect.
    EXPECT_EQ(TxUtil::SetDigitNumText(123456789, 0, 2, false, 1), "123456789");
}

int64_t LocalTime(int dayOffset, int hour) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // mktime brings a day outside the month back into range: three days before the 1st gives day
    // -2, which becomes a date in the previous month.
    tm.tm_mday += dayOffset;
    tm.tm_hour = hour;
    tm.tm_min = 0;
    tm.tm_sec = 0;
    // Lets mktime work out whether daylight saving time applies on that date.
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

// Calendar days count, not elapsed hours. Seen from noon today, 21:00 yesterday gives 1 though
// only some 15 hours have passed, and 23:00 today is still 0 though it lies ahead. Two or more
// days back give 2, and tomorrow gives -1.
TEST(TxUtilTime, DailyCheck) {
    const int64_t now = LocalTime(0, 12);
    struct Case {
        int64_t t;
        int result;
    } cases[] = {
        {LocalTime(-1, 21), 1}, {LocalTime(-1, 0), 1},  {LocalTime(0, 8), 0},   {LocalTime(0, 0), 0},
        {LocalTime(0, 23), 0},  {LocalTime(-3, 12), 2}, {LocalTime(-2, 23), 2}, {LocalTime(1, 1), -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TxUtil::getDailyChk(c.t, now), c.result) << c.t;
    // Without a second argument the current time is used.
    EXPECT_EQ(TxUtil::getDailyChk(std::time(nullptr) - 86400 * 3), 2);
}

TEST(TxUtilTime, HoursMinutesSeconds) {
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds. Hours don't wrap at a day, so 90000
    // seconds give 25.
    EXPECT_EQ(TxUtil::GetHour(3725), 1);
    EXPECT_EQ(TxUtil::GetMinuteS(3725), 2);
    EXPECT_EQ(TxUtil::GetSecondS(3725), 5);
    EXPECT_EQ(TxUtil::GetHour(90000), 25);
    int h = TxUtil::GetCurrentHour();
    EXPECT_TRUE(h >= 0 && h <= 23);
}

TEST(TxUtilSound, PlayEffHonoursTheSwitchAndJoinsThePath) {
    std::vector<std::string> played;
    // The observer receives the path of each sound the engine is told to play, so the test needs
    // no ears.
    eng::AudioEngine::setPlayObserver([&](const std::string& path, bool) { played.push_back(path); });
    // With the switch off, -1 comes back and the engine is never reached.
    EXPECT_EQ(TxUtil::PlayEff("sounds/", "eff_talk.mp3", false, false), -1);
    EXPECT_TRUE(played.empty());
    TxUtil::PlayEff("sounds/", "eff_talk.mp3", true, false);
    EXPECT_EQ(played, std::vector<std::string>{"sounds/eff_talk.mp3"});
    // The observer refers to the local list, so it has to be removed before the test returns.
    eng::AudioEngine::setPlayObserver(nullptr);
}

} // namespace
