// A process writing the record is killed outright: at random moments while it writes one
// record after another, and at every system call of a single write. Each time the file left
// behind must be the old record or the new one, whole, and the game must start from it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "economy/G.h"
#include "engine/FileUtils.h"
#include "util/TxUtil.h"

namespace {

namespace fs = std::filesystem;

// Record k differs from every other one at the start, in the middle and at the end of the
// image, so a file mixing two writes never passes for either.
void makeVersion(G* g, int k) {
    g->ResetForTests();
    g->m_l누적획득금액 = 1000003LL * k;
    g->m_l유저머니 = 5000 + k;
    g->m_i총게임수 = k;
    const std::string id = "version-" + std::to_string(k);
    std::memset(g->m_sUID, 0, sizeof g->m_sUID);
    std::memcpy(g->m_sUID, id.data(), id.size());
}

std::vector<uint8_t> versionImage(G* g, int k) {
    makeVersion(g, k);
    return std::vector<uint8_t>(g->RecordBytes(), g->RecordBytes() + kSaveRecordSize);
}

class RecordKill : public testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = fs::temp_directory_path().string() + "/gostop-crash-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern + "/";
        m_kept = eng::FileUtils::getInstance().getWritablePath();
        eng::FileUtils::getInstance().setWritablePath(m_dir);
        g = G::GetInstance();
    }
    void TearDown() override {
        eng::FileUtils::getInstance().setWritablePath(m_kept);
        g->ResetForTests();
        fs::remove_all(m_dir);
    }

    // Writes record k the way the game does and checks that it reads back.
    void writeVersion(int k) {
        makeVersion(g, k);
        ASSERT_TRUE(g->WriteRecord());
    }

    // Loads the file as the game does at start and answers which record it holds, or -1
    // (with a failure) if it is none of those allowed or not whole.
    int loadedVersion(const std::vector<int>& allowed, const std::string& when) {
        g->ResetForTests();
        if (!g->Load()) {
            ADD_FAILURE() << when << ": the game could not load the record";
            return -1;
        }
        std::vector<uint8_t> loaded(g->RecordBytes(), g->RecordBytes() + kSaveRecordSize);
        const int k = g->m_i총게임수;
        for (int a : allowed) {
            if (a != k) continue;
            std::vector<uint8_t> want = versionImage(g, k);
            // The version stamp is the program's own.
            std::memcpy(want.data() + offsetof(SaveRecord, m_iSaveVer),
                        loaded.data() + offsetof(SaveRecord, m_iSaveVer), sizeof(int32_t));
            if (want == loaded) return k;
            ADD_FAILURE() << when << ": record " << k << " is not whole";
            return -1;
        }
        ADD_FAILURE() << when << ": the file holds record " << k << ", expected one of the last two";
        return -1;
    }

    // Kills the write of record 1 at each of its `stops` system calls in turn, `prepare` having
    // set the folder up each time, and counts the kills that left the old and the new record.
    void killAtEachStop(int stops, const std::function<void()>& prepare, int& sawOld, int& sawNew);

    std::string m_dir, m_kept;
    G* g = nullptr;
};

TEST_F(RecordKill, KilledAtRandomMomentsTheRecordIsTheOldOrTheNewOne) {
    constexpr int kKills = 120;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Each kill comes after 0, 1 or 2 writes the child has finished, somewhere within the
    // write that follows, however long a write takes on this disk.
    const auto t0 = std::chrono::steady_clock::now();
    for (int k = 0; k < 5; ++k)
        writeVersion(0);
    double perWrite = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / 5;
    std::uniform_int_distribution<int> writesFirst(0, 2);
    std::uniform_real_distribution<double> within(0, 1.5);

    int next = 1, killedWhileWriting = 0, landedOnNew = 0;
    for (int round = 0; round < kKills; ++round) {
        writeVersion(next - 1);
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const int first = next;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Record after record, each one told to the parent once the write has returned.
            close(pipeEnds[0]);
            for (int k = first;; ++k) {
                makeVersion(g, k);
                if (!g->WriteRecord()) _exit(3);
                if (write(pipeEnds[1], &k, sizeof k) != sizeof k) _exit(4);
            }
        }
        close(pipeEnds[1]);
        int done = first - 1, k = 0;
        auto last = std::chrono::steady_clock::now();
        for (int n = writesFirst(random); n > 0 && read(pipeEnds[0], &k, sizeof k) == sizeof k; --n) {
            const auto now = std::chrono::steady_clock::now();
            if (done >= first)
                perWrite = 0.8 * perWrite + 0.2 * std::chrono::duration<double, std::micro>(now - last).count();
            last = now;
            done = k;
        }
        usleep(static_cast<useconds_t>(within(random) * perWrite));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended by itself: " << status;
        while (read(pipeEnds[0], &k, sizeof k) == sizeof k)
            done = k;
        close(pipeEnds[0]);

        const int found = loadedVersion({done, done + 1}, "kill " + std::to_string(round));
        if (found < 0) return;
        killedWhileWriting += done >= first;
        landedOnNew += found == done + 1;
        next = found + 1;
    }
    // The kills fell among the writes, not only before the first one.
    EXPECT_GT(killedWhileWriting, kKills / 3);
    EXPECT_GT(next, kKills);
    (void)landedOnNew;

    // The game itself starts from what the last kill left and plays on with it.
    const int last = next - 1;
    const std::string command = std::string(GOSTOP_BINARY_DIR) + "gostop --headless --rounds 2 --seed 3 --save-dir '" +
                                m_dir + "' --assets '" + GOSTOP_ASSET_DIR + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    g->ResetForTests();
    ASSERT_TRUE(g->Load());
    EXPECT_STREQ(g->m_sUID, ("version-" + std::to_string(last)).c_str());
    EXPECT_GT(g->m_i총게임수, last) << "the rounds were not added to the record they started from";
}

// The writer stops at the entry and at the exit of each of its system calls in turn and is
// killed there; one pass first counts the stops of a whole write.
class SyscallSteps {
  public:
    // Starts the writer, stopped before it writes record `k`.
    explicit SyscallSteps(G* g, int k) {
        m_child = fork();
        if (m_child == 0) {
            if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(5);
            raise(SIGSTOP);
            makeVersion(g, k);
            _exit(g->WriteRecord() ? 0 : 3);
        }
        int status = 0;
        m_ok = m_child > 0 && waitpid(m_child, &status, 0) == m_child && WIFSTOPPED(status);
        if (m_ok) m_ok = ptrace(PTRACE_SETOPTIONS, m_child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL) == 0;
        if (!m_ok && m_child > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 5) m_refused = true;
    }
    ~SyscallSteps() {
        if (m_child > 0 && !m_ended) {
            kill(m_child, SIGKILL);
            waitpid(m_child, nullptr, 0);
        }
    }
    bool ok() const { return m_ok; }
    bool refused() const { return m_refused; }

    // Runs to the next system-call stop; false once the writer has ended.
    bool step() {
        int status = 0;
        if (ptrace(PTRACE_SYSCALL, m_child, nullptr, nullptr) != 0) return false;
        while (waitpid(m_child, &status, 0) == m_child) {
            if (WIFEXITED(status) || WIFSIGNALED(status)) {
                m_ended = true;
                m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                return false;
            }
            if (WIFSTOPPED(status) && WSTOPSIG(status) == (SIGTRAP | 0x80)) return true;
            // Any other stop (a signal): pass it on and keep going.
            if (ptrace(PTRACE_SYSCALL, m_child, nullptr, WSTOPSIG(status)) != 0) return false;
        }
        return false;
    }
    void killNow() {
        kill(m_child, SIGKILL);
        waitpid(m_child, nullptr, 0);
        m_ended = true;
    }
    int exitCode() const { return m_exitCode; }

  private:
    pid_t m_child = -1;
    bool m_ok = false, m_refused = false, m_ended = false;
    int m_exitCode = -1;
};

void RecordKill::killAtEachStop(int stops, const std::function<void()>& prepare, int& sawOld, int& sawNew) {
    for (int at = 0; at < stops; ++at) {
        prepare();
        SyscallSteps writer(g, 1);
        ASSERT_TRUE(writer.ok());
        for (int n = 0; n < at && writer.step(); ++n) {
        }
        writer.killNow();
        const int found =
            loadedVersion({0, 1}, "killed at stop " + std::to_string(at) + " of " + std::to_string(stops));
        if (found < 0) break;
        (found == 0 ? sawOld : sawNew)++;
    }
}

TEST_F(RecordKill, KilledAtEachSystemCallOfAWriteTheRecordIsTheOldOrTheNewOne) {
    // A window's writes sync; a simulation's swap the new file in without a sync.
    for (bool durable : {true, false}) {
        SCOPED_TRACE(durable ? "durable writes" : "writes without a sync");
        TxUtil::SetDurableWrites(durable);
        writeVersion(0);
        int stops = 0;
        {
            SyscallSteps whole(g, 1);
            if (whole.refused()) {
                TxUtil::SetDurableWrites(true);
                GTEST_SKIP() << "this system does not let a test trace its own child";
            }
            ASSERT_TRUE(whole.ok());
            while (whole.step())
                ++stops;
            ASSERT_EQ(whole.exitCode(), 0);
        }
        ASSERT_EQ(loadedVersion({1}, "a whole write"), 1);
        // Open, write, (sync,) close and the replacing at the least, each stopped at entry and exit.
        ASSERT_GE(stops, durable ? 10 : 8);

        int sawOld = 0, sawNew = 0;
        ASSERT_NO_FATAL_FAILURE(killAtEachStop(
            stops, [&] { writeVersion(0); }, sawOld, sawNew));
        // Early kills keep the old record and the last ones find the new one in place.
        EXPECT_GT(sawOld, 0);
        EXPECT_GT(sawNew, 0);
    }
    TxUtil::SetDurableWrites(true);
}

// A simulation writes the record into the older copy its last write swapped out; killed at
// any system call of such a write, the record is still the old one or the new one.
TEST_F(RecordKill, KilledAtEachSystemCallOfAWriteIntoTheOlderCopyTheRecordIsTheOldOrTheNewOne) {
    TxUtil::SetDurableWrites(false);
    TxUtil::SetReuseReplacedFiles(true);
    const std::string record = m_dir + G::kSaveFileName;
    auto inode = [](const std::string& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
    };
    // Two writes: the second keeps the first one's file, which the next write goes into.
    auto twoWrites = [&] {
        writeVersion(0);
        writeVersion(0);
        ino_t spare = 0;
        for (const auto& e : fs::directory_iterator(m_dir))
            if (TxUtil::IsTemporaryName(e.path().filename().string())) spare = inode(e.path().string());
        return spare;
    };
    int stops = 0;
    {
        const ino_t spare = twoWrites();
        ASSERT_NE(spare, 0u) << "no older copy kept";
        SyscallSteps whole(g, 1);
        if (whole.refused()) {
            TxUtil::SetReuseReplacedFiles(false);
            TxUtil::SetDurableWrites(true);
            GTEST_SKIP() << "this system does not let a test trace its own child";
        }
        ASSERT_TRUE(whole.ok());
        while (whole.step())
            ++stops;
        ASSERT_EQ(whole.exitCode(), 0);
        EXPECT_EQ(inode(record), spare) << "the write made a new file instead";
    }
    ASSERT_EQ(loadedVersion({1}, "a whole write"), 1);
    ASSERT_GE(stops, 8);
    int sawOld = 0, sawNew = 0;
    ASSERT_NO_FATAL_FAILURE(killAtEachStop(
        stops, [&] { twoWrites(); }, sawOld, sawNew));
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0);
    TxUtil::SetReuseReplacedFiles(false);
    TxUtil::SetDurableWrites(true);
}

// The game itself, playing rounds in a save folder, killed at random moments and started again
// there each time: every start finds a whole record and goes on from it.
TEST_F(RecordKill, TheGameKilledWhilePlayingStartsAgainFromItsRecord) {
    constexpr int kKills = 12;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pause(0, 300); // milliseconds after its first write

    const std::string gostop = std::string(GOSTOP_BINARY_DIR) + "gostop";
    int gamesBefore = 0, killedPlaying = 0;
    const std::string record = m_dir + G::kSaveFileName;
    auto lastWrite = [&] {
        std::error_code ec;
        return fs::last_write_time(record, ec);
    };
    fs::file_time_type written = lastWrite();
    for (int round = 0; round < kKills; ++round) {
        const std::string runSeed = std::to_string(round + 1);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            freopen("/dev/null", "w", stdout);
            execl(gostop.c_str(), "gostop", "--headless", "--rounds", "100000", "--seed", runSeed.c_str(), "--save-dir",
                  m_dir.c_str(), "--assets", GOSTOP_ASSET_DIR, static_cast<char*>(nullptr));
            _exit(127);
        }
        // However slow the start, the kill falls after this run has written the record once.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (lastWrite() == written && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        written = lastWrite();
        std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended by itself with " << status;

        g->ResetForTests();
        ASSERT_TRUE(g->Load()) << "kill " << round << ": the record is not whole";
        // Every settled round counts once as a game and once as a win or a loss.
        EXPECT_EQ(g->m_i총게임수, g->m_i승리 + g->m_i패배) << "kill " << round;
        EXPECT_GE(g->m_i총게임수, gamesBefore) << "kill " << round << ": the game did not go on from its record";
        killedPlaying += g->m_i총게임수 > gamesBefore;
        gamesBefore = g->m_i총게임수;
    }
    EXPECT_GT(killedPlaying, kKills / 2) << "most kills should fall while rounds are being played";
}

} // namespace
