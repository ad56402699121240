// The program and its save folder: simulations keep away from the player's record, one folder
// serves one running game, a failed save is told and ends a run without a window with an error,
// and a damaged record is named.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/driver/GameDriver.h"
#include "economy/G.h"
#include "util/FolderLock.h"
#include "util/TxUtil.h"

namespace fs = std::filesystem;

// Runs the program against folders made for each test and checks the exit code, the messages and
// the files left behind. Runs that depend on environment, user or a second process start the real
// program as a child. Runs that need a failing write call GostopMain inside the test process,
// where a hook sees the steps of a record write and can return an error code for one. The hook and
// the game's single instance are shared by the whole test process, so a run inside it resets the
// instance first and removes the hook afterwards.
extern char** environ;

namespace {

// The program name is appended directly, so the directory macro has to end with a slash. The asset
// directory is used in the same way further down.
const std::string kProgram = std::string(GOSTOP_BINARY_DIR) + "gostop";
const std::string kRecord = "uZemVizoviZirov.100";

// Wraps a text in single quotes for the shell. A quote inside closes the quoted part, adds an
// escaped quote and opens a new part, so it's becomes 'it'\''s'.
std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// A file that cannot be opened reads as an empty string. Comparing a record with its expected
// bytes therefore also fails when the record has been deleted.
std::string readFile(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// Replaces what the file held. The folder has to exist already.
void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary);
    f << bytes;
}

// Gives the bare names in one folder without going into subfolders. Lock files and temporary files
// are included, so comparing with an exact set finds anything left behind.
std::set<std::string> listing(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}

// A record-sized file no fresh game writes.
std::string playersRecord() {
    // The bytes follow a fixed rule, 3, 10, 17 and so on, wrapping at 256: byte 37 is 262 and is
    // stored as 6. Calling the function again gives the same content, so the tests compare against
    // a new call instead of keeping a copy.
    std::string bytes(1348, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7 + 3);
    return bytes;
}

struct Result {
    // Stays -1 when there is no normal exit, which no expected code equals.
    int code = -1;
    std::string out, err;
};

// Runs the program through the shell: `prefix` goes before it (environment, wrappers).
Result runProgram(const fs::path& scratch, const std::string& prefix, const std::vector<std::string>& args) {
    // The prefix goes in unquoted because it may consist of several words, such as env with its
    // settings. Program and arguments are quoted one by one.
    std::string cmd = prefix + " " + quote(kProgram);
    for (const std::string& a : args)
        cmd += " " + quote(a);
    // Input comes from /dev/null, so the program cannot wait for the terminal. Output goes to two
    // fixed files that the next run overwrites, so runs sharing a scratch folder must come one
    // after the other.
    cmd += " >" + quote((scratch / "out").string()) + " 2>" + quote((scratch / "err").string()) + " </dev/null";
    Result r;
    int status = std::system(cmd.c_str());
    // std::system returns a wait status and not the exit code, so the code has to be taken out of
    // it.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = readFile(scratch / "out");
    r.err = readFile(scratch / "err");
    return r;
}

// Gives each test a new folder of its own and removes it afterwards. Tests place their save
// folders under the root, while captured output goes to scratch, where it cannot show up in a
// listing of a save folder.
class SaveFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "gostop-savefolder-XXXXXX").string();
        // mkdtemp writes the final name over the X characters, so it needs a buffer it can change.
        // The string holds the real path only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        fs::create_directories(m_root / "scratch");
    }
    void TearDown() override {
        std::error_code ec;
        // A test may have taken write permission away, and a folder without it cannot be emptied.
        // The owner's rights are therefore restored before removal, and the error codes keep a
        // failure here from throwing.
        fs::permissions(m_root, fs::perms::owner_all, fs::perm_options::add, ec);
        // A folder gets its rights back in the loop body, before the next increment goes into it.
        for (auto it = fs::recursive_directory_iterator(m_root, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->is_directory(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(m_root, ec);
    }
    // Adds the asset folder after the caller's arguments, so the test cases list just the options
    // they are about.
    Result Run(const std::vector<std::string>& args, const std::string& prefix = "") {
        std::vector<std::string> all = args;
        all.push_back("--assets");
        all.push_back(GOSTOP_ASSET_DIR);
        return runProgram(m_root / "scratch", prefix, all);
    }
    fs::path m_root;
};

// Every event inotify reports on the watched folders.
class Watch {
  public:
    // Non-blocking, so that Events can read until the queue is empty and return instead of
    // waiting. The descriptor is closed on exec and does not reach the programs started meanwhile.
    Watch() : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
    ~Watch() { close(m_fd); }
    // A watch covers one folder and not its subfolders, so each folder has to be added by itself
    // and must exist by then. The mask includes opening and reading, so even a look at the folder
    // is seen.
    void Add(const fs::path& dir) { m_names[inotify_add_watch(m_fd, dir.c_str(), IN_ALL_EVENTS)] = dir.string(); }
    std::vector<std::string> Events() {
        std::vector<std::string> out;
        std::vector<char> buffer(64 * 1024);
        // One read can return many events. The loop ends when read gives 0 or, with the queue
        // empty, -1.
        for (ssize_t n; (n = read(m_fd, buffer.data(), buffer.size())) > 0;) {
            for (char* p = buffer.data(); p < buffer.data() + n;) {
                auto* e = reinterpret_cast<inotify_event*>(p);
                // The length is 0 when the event concerns the watched folder itself, and no name
                // follows the header then.
                out.push_back(m_names[e->wd] + "/" + (e->len ? e->name : "") + " mask " + std::to_string(e->mask));
                // Entries vary in size, because the name with its padding follows the header. A
                // 16-byte header with a 16-byte name field moves the pointer on by 32.
                p += sizeof(inotify_event) + e->len;
            }
        }
        return out;
    }

  private:
    int m_fd;
    std::map<int, std::string> m_names;
};

// Builds 1,2,3 and so on up to 51, each number once. The comma is left out while the text is still
// empty.
std::string fullDeck() {
    std::string s;
    for (int n = 1; n <= 51; ++n)
        s += (s.empty() ? "" : ",") + std::to_string(n);
    return s;
}

// Both places where the player's data could be found hold a known record, and each kind of run is
// tried with and without XDG_DATA_HOME. None of the runs names a save folder, so they must keep
// their files in a folder of their own under TMPDIR.
TEST_F(SaveFolder, RunsThatAreNotPlayInTheWindowNeverOpenThePlayersRecord) {
    const fs::path home = m_root / "home", xdg = home / "xdg", tmp = m_root / "tmp", shots = m_root / "shots";
    const fs::path inXdg = xdg / "gostop-morabi", inHome = home / ".local/share/gostop-morabi";
    for (const fs::path& d : {inXdg, inHome, tmp, shots})
        fs::create_directories(d);
    writeFile(inXdg / kRecord, playersRecord());
    writeFile(inHome / kRecord, playersRecord());
    writeFile(m_root / "wait.script", "wait 1\n");
    // The picture goes outside the watched folders. That it exists at the end shows that the
    // offscreen run really drew something.
    const std::string shot = (shots / "a.png").string() + "@0.5";

    const std::vector<std::vector<std::string>> cases = {
        {"--headless", "--rounds", "2", "--seed", "1"},
        {"--headless", "--rounds", "1", "--deck", fullDeck()},
        {"--headless", "--rounds", "1", "--set", "m_b미션룰=0"},
        {"--headless", "--for", "3", "--script", (m_root / "wait.script").string()},
        {"--offscreen", "--for", "1", "--seed", "4", "--shot", shot},
        {"--headless", "--for", "2"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        for (bool withXdg : {true, false}) {
            std::string what = withXdg ? "with XDG_DATA_HOME:" : "without XDG_DATA_HOME:";
            for (const std::string& a : cases[i])
                what += " " + a;
            SCOPED_TRACE(what);
            // Created after the test has written the records and anew for each run, so the queue
            // holds nothing but what happens from here on.
            Watch watch;
            // The parent folders are watched as well, so a new folder made beside the expected one
            // would also be noticed.
            for (const fs::path& d : {inXdg, inHome, xdg, home / ".local/share"})
                watch.Add(d);
            // The variable may be set where the suite runs, so leaving it out is not enough and
            // env -u removes it. HOME points into the test folder in both cases.
            const std::string env =
                std::string(withXdg ? "env XDG_DATA_HOME=" + quote(xdg.string()) : "env -u XDG_DATA_HOME") +
                " HOME=" + quote(home.string()) + " TMPDIR=" + quote(tmp.string());
            Result r = Run(cases[i], env);
            EXPECT_EQ(r.code, 0) << r.err;
            // The events must be collected before the checks below. Those read the same files and
            // list the same folders, which would add events of their own.
            const std::vector<std::string> events = watch.Events();
            EXPECT_TRUE(events.empty()) << "the player's folders were touched " << events.size()
                                        << " times, first: " << (events.empty() ? std::string() : events.front());
            EXPECT_TRUE(readFile(inXdg / kRecord) == playersRecord()) << "the record changed";
            EXPECT_TRUE(readFile(inHome / kRecord) == playersRecord()) << "the record changed";
            EXPECT_EQ(listing(inXdg), std::set<std::string>{kRecord});
            EXPECT_EQ(listing(inHome), std::set<std::string>{kRecord});
            EXPECT_EQ(listing(tmp), std::set<std::string>{}) << "the run's own folder is removed at the end";
        }
    }
    // The first case played on a fresh record, not on the player's money.
    EXPECT_TRUE(fs::exists(shots / "a.png"));
}

TEST_F(SaveFolder, ALockedFolderRefusesEveryRunWithoutAWindowAndNothingIsWritten) {
    const fs::path save = m_root / "save";
    fs::create_directories(save);
    writeFile(save / kRecord, playersRecord());
    std::unique_ptr<FolderLock> held;
    // The test itself takes the lock and keeps it while the programs run, so they meet a folder in
    // use without a second game being needed.
    ASSERT_EQ(FolderLock::Acquire(save.string(), held), FolderLock::Result::Locked);
    const std::vector<std::vector<std::string>> cases = {
        {"--headless", "--rounds", "1", "--seed", "1"},
        {"--headless", "--for", "1"},
        {"--offscreen", "--for", "1"},
    };
    // Taken by value, because the save folder is added to the list for this run.
    for (std::vector<std::string> args : cases) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        args.push_back("--save-dir");
        args.push_back(save.string());
        Result r = Run(args);
        // A run without a window reports a folder in use with 2, which sets it apart from the 1 of
        // a failed save.
        EXPECT_EQ(r.code, 2) << r.err;
        EXPECT_NE(r.err.find("already running"), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("rounds played"), std::string::npos) << r.out;
        // The lock file is there because the test holds the lock. Nothing else may have joined the
        // record.
        EXPECT_EQ(listing(save), (std::set<std::string>{kRecord, FolderLock::kFileName}));
        EXPECT_TRUE(readFile(save / kRecord) == playersRecord()) << "the record changed";
    }
}

TEST_F(SaveFolder, ASecondGameOnTheFolderOfARunningOneIsRefusedAndTheFolderIsFreeWhenItEnds) {
    const fs::path save = m_root / "save";
    // So many rounds keep the first game running while the others are tried against it; the test
    // kills it and does not wait for its end. The argument array below points into these strings,
    // so they must stay unchanged until the program has been started.
    std::vector<std::string> args = {kProgram, "--headless", "--rounds",    "1000000",  "--seed",
                                     "5",      "--save-dir", save.string(), "--assets", GOSTOP_ASSET_DIR};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only standard output is dropped. Error messages of the first game still appear in the output
    // of the test.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // The first game, ended however the test ends.
    struct Child {
        pid_t pid = 0;
        // The kill is followed by a wait, so the process is really gone when this returns. Setting
        // the pid back to 0 makes a second call, such as the one from the destructor, do nothing.
        void Kill() {
            if (pid > 0) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
            pid = 0;
        }
        ~Child() { Kill(); }
    } first;
    // posix_spawn does not pass on the environment by itself, so it is handed over explicitly.
    ASSERT_EQ(posix_spawn(&first.pid, kProgram.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);

    // Wait until the first game holds the folder. Its record shows that it does: a probe taken
    // earlier could hold the lock at the moment the game starts and send it away.
    for (int i = 0; i < 3000 && !fs::exists(save / kRecord); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::unique_ptr<FolderLock> probe;
    // Waits at most 3000 x 10 ms, about 30 seconds. Busy then proves that the first game holds the
    // folder; without that the refusals below would have no meaning.
    ASSERT_EQ(FolderLock::Acquire(save.string(), probe), FolderLock::Result::Busy)
        << "the first game never locked its folder";

    Result second = Run({"--headless", "--rounds", "1", "--save-dir", save.string()});
    EXPECT_EQ(second.code, 2) << second.err;
    EXPECT_NE(second.err.find("already running"), std::string::npos) << second.err;
    // The message must name the folder, so that the player can tell which one is in use.
    EXPECT_NE(second.err.find(save.string()), std::string::npos) << second.err;

    // A second window says so on stderr and in the window, then ends without writing. The
    // suite's own virtual display serves when there is one: starting another races with the
    // other tests' displays.
    const char* display = std::getenv("DISPLAY");
    // An empty DISPLAY counts as none.
    const bool haveDisplay = display && *display;
    // Without a display and without xvfb-run the window part is left out and the rest of the test
    // still runs.
    if (haveDisplay || std::system("command -v xvfb-run >/dev/null 2>&1") == 0) {
        Result window = Run({"--for", "2", "--save-dir", save.string()},
                            haveDisplay ? "" : "xvfb-run -a -s '-screen 0 1024x1024x24'");
        // A game with a window ends with 1 here, unlike the 2 of a run without one.
        EXPECT_EQ(window.code, 1) << window.err;
        EXPECT_NE(window.err.find("already running"), std::string::npos) << window.err;
    }

    // SIGKILL gives the first game no chance to tidy up. The next run must find the folder free
    // all the same and clear any temporary file a save was in the middle of.
    first.Kill();
    Result after = Run({"--headless", "--rounds", "1", "--seed", "2", "--save-dir", save.string()});
    EXPECT_EQ(after.code, 0) << after.err;
    for (const std::string& name : listing(save))
        EXPECT_FALSE(TxUtil::IsTemporaryName(name)) << name << " left by the killed game is cleared";
}

TEST_F(SaveFolder, ASimulationWhoseLastSaveFailedEndsWithAnErrorAndTheReason) {
    using Step = TxUtil::WriteStep;
    // One kind of failure: the step that fails, the error code it gives and whether later writes
    // fail as well. The exit code depends on the last save, so a failure made good by a later
    // write ends with 0.
    struct Case {
        const char* how;
        Step step;
        int code;
        bool everyWrite; // else only the first write fails
        int exitCode;
    } cases[] = {
        {"a full disk at every write", Step::Write, ENOSPC, true, 1},
        {"a failing device at every close", Step::Close, EIO, true, 1},
        {"the first rename fails, later ones work", Step::Rename, EIO, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Each case gets a folder named after its description, so no record from an earlier case
        // is found there.
        const fs::path save = m_root / c.how;
        const std::string saveDir = save.string();
        const char* argv[] = {"gostop", "--headless", "--rounds",      "2",        "--seed",
                              "1",      "--save-dir", saveDir.c_str(), "--assets", GOSTOP_ASSET_DIR};
        // The cases share one process, so the game's single instance has to be put back to its
        // start before the next run.
        G::GetInstance()->ResetForTests();
        int writes = 0;
        // Called for the steps of a write; 0 lets a step go on and any other value makes it fail
        // with that error. Create begins a write, so the counter stays at 1 through all steps of
        // the first. With the rename case, the first rename gives EIO and the second, at count 2,
        // gives 0.
        TxUtil::SetWriteFaultForTests([&](Step s) {
            if (s == Step::Create) ++writes;
            return s == c.step && (c.everyWrite || writes == 1) ? c.code : 0;
        });
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int code = GostopMain(int(std::size(argv)), argv);
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        // The hook refers to the counter and the case by reference, so it has to be gone before
        // they are. The captured output was taken back first, so that failures below can be
        // printed.
        TxUtil::SetWriteFaultForTests({});
        EXPECT_EQ(code, c.exitCode) << out << err;
        // With a single write there would be no later save to succeed, and the rename case could
        // not show a recovery.
        EXPECT_GE(writes, 2) << "the run writes the record more than once";
        // Messages give the full path of the record and the system's text for the error, so both
        // are built here in the same form.
        const std::string reason = (save / kRecord).string() + ": " + std::strerror(c.code);
        EXPECT_NE(err.find("cannot save the record: " + reason), std::string::npos) << err;
        // When every write fails, the closing report on standard output repeats the reason. After
        // a recovery that report must be missing, and standard error says that the record was
        // saved again.
        if (c.everyWrite) {
            EXPECT_NE(out.find("last save failed: " + reason), std::string::npos) << out;
            EXPECT_EQ(err.find("saved again"), std::string::npos) << err;
        } else {
            EXPECT_EQ(out.find("last save failed"), std::string::npos) << out;
            EXPECT_NE(err.find("saved again"), std::string::npos) << err;
        }
    }
}

// The program in this process, with every record write seen (and maybe failed) by `fault`.
Result runInProcess(std::vector<std::string> args, TxUtil::WriteFault fault) {
    // The list is this function's own copy. All additions come before the pointers are taken
    // below, since adding a string can move the others.
    args.insert(args.begin(), "gostop");
    args.push_back("--assets");
    args.push_back(GOSTOP_ASSET_DIR);
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    G::GetInstance()->ResetForTests();
    TxUtil::SetWriteFaultForTests(std::move(fault));
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Result r;
    r.code = GostopMain(int(argv.size()), argv.data());
    r.out = testing::internal::GetCapturedStdout();
    r.err = testing::internal::GetCapturedStderr();
    // The hook may refer to variables of the calling test, so it must not stay in place after the
    // return. An empty function removes it.
    TxUtil::SetWriteFaultForTests({});
    return r;
}

TEST_F(SaveFolder, TheAppWithoutAWindowWhoseLastSaveFailedEndsWithAnErrorAndTheReason) {
    const fs::path save = m_root / "save";
    // This run goes by time and not by rounds, so it takes the path of the normal app without a
    // window. The failure at its end is looked for on standard error, while a simulation reports
    // it on standard output.
    Result r = runInProcess({"--headless", "--for", "5", "--save-dir", save.string()},
                            [](TxUtil::WriteStep s) { return s == TxUtil::WriteStep::Write ? ENOSPC : 0; });
    EXPECT_EQ(r.code, 1) << r.err;
    const std::string reason = (save / kRecord).string() + ": " + std::strerror(ENOSPC);
    EXPECT_NE(r.err.find("the last save failed: " + reason), std::string::npos) << r.err;
    // The write fails before the finished file can take the record's name, so no partial record
    // may appear under it.
    EXPECT_FALSE(fs::exists(save / kRecord));
}

TEST_F(SaveFolder, ASimulationSkipsTheSyncAndOtherRunsKeepIt) {
    // The two runs by rounds, one with a given save folder and one without, must not sync. The run
    // by time must.
    const struct {
        std::vector<std::string> args;
        bool synced;
    } cases[] = {
        {{"--headless", "--rounds", "2", "--seed", "1", "--save-dir", (m_root / "a").string()}, false},
        {{"--headless", "--rounds", "1", "--seed", "1"}, false},
        {{"--headless", "--for", "5", "--save-dir", (m_root / "b").string()}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[1] + " " + c.args[2]);
        int writes = 0, syncs = 0;
        Result r = runInProcess(c.args, [&](TxUtil::WriteStep s) {
            // Each comparison adds 1 or 0, so the hook just counts, and it always returns 0 to let
            // the step go on.
            writes += s == TxUtil::WriteStep::Create;
            syncs += s == TxUtil::WriteStep::Sync;
            return 0;
        });
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_GE(writes, 1);
        // Ties the two counts together: three writes need three syncs when syncing is on, and none
        // at all in a simulation.
        EXPECT_EQ(syncs, c.synced ? writes : 0) << writes << " writes";
        // The setting belongs to the process, so a simulation that left it off would change the
        // runs after it.
        EXPECT_TRUE(TxUtil::DurableWrites()) << "durable again after the run";
    }
}

// The older copies a simulation writes into while it runs are gone when it ends, from the
// program and from a run inside the process alike.
TEST_F(SaveFolder, ASimulationLeavesOnlyItsFilesAndNoOlderCopies) {
    // The same rounds and seed are played into two folders, once by the real program and once in
    // this process, so the end of both can be compared by one set of checks.
    const fs::path a = m_root / "a", b = m_root / "b";
    Result program = Run({"--headless", "--rounds", "4", "--seed", "3", "--save-dir", a.string()});
    ASSERT_EQ(program.code, 0) << program.err;
    Result inProcess = runInProcess({"--headless", "--rounds", "4", "--seed", "3", "--save-dir", b.string()}, {});
    ASSERT_EQ(inProcess.code, 0) << inProcess.err;
    for (const fs::path& dir : {a, b}) {
        SCOPED_TRACE(dir.string());
        const std::set<std::string> names = listing(dir);
        // Other files, such as the lock file, may stay. The record must be there and no temporary
        // name beside it.
        EXPECT_EQ(names.count(kRecord), 1u);
        for (const std::string& name : names)
            EXPECT_FALSE(TxUtil::IsTemporaryName(name)) << name;
    }
}

TEST_F(SaveFolder, AReadOnlySaveFolderIsToldAndTheRecordStaysAsItWas) {
    const fs::path save = m_root / "save";
    fs::create_directories(save);
    writeFile(save / kRecord, playersRecord());
    // Root ignores permissions: the program then runs as nobody.
    std::string prefix;
    if (geteuid() == 0) {
        prefix = "setpriv --reuid=65534 --regid=65534 --clear-groups";
        // mkdtemp makes the folder for its owner alone, so another user could not even enter it to
        // reach the save folder.
        fs::permissions(m_root, fs::perms::all);
        fs::permissions(m_root / "scratch", fs::perms::all);
        // Tried as that user beforehand: the program must be executable and the font and the
        // record readable. If not, the run would fail for reasons that have nothing to do with the
        // save folder, and the test is skipped.
        const std::string check = prefix + " test -x " + quote(kProgram) + " -a -r " +
                                  quote(std::string(GOSTOP_ASSET_DIR) + "font/font.ttf") + " -a -r " +
                                  quote((save / kRecord).string());
        if (std::system(check.c_str()) != 0) GTEST_SKIP() << "nobody cannot run the program from here";
    }
    // Reading and entering stay allowed, so the record can be loaded but no file created, renamed
    // or removed. This has to come after the record is written.
    fs::permissions(save, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    Result r = Run({"--headless", "--rounds", "1", "--seed", "1", "--save-dir", save.string()}, prefix);
    // The code is 1 and not 2: a lock file that cannot be made does not stop the run. The round is
    // played and the failed save at the end gives the error.
    EXPECT_EQ(r.code, 1) << r.out << r.err;
    const std::string reason = (save / kRecord).string() + ": " + std::strerror(EACCES);
    EXPECT_NE(r.out.find("last save failed: " + reason), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("cannot save the record: " + reason), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(std::string(FolderLock::kFileName) + ": " + std::strerror(EACCES)), std::string::npos)
        << "the lock file cannot be made either: " << r.err;
    EXPECT_TRUE(readFile(save / kRecord) == playersRecord()) << "the record changed";
    // Neither a lock file nor a temporary copy may have been left in the folder.
    EXPECT_EQ(listing(save), std::set<std::string>{kRecord});
}

TEST_F(SaveFolder, ARecordTooShortIsKeptAsideAndItsNewNameIsTold) {
    const fs::path save = m_root / "save";
    fs::create_directories(save);
    // 100 bytes, far below the 1348 of a full record, so the file cannot be read as one.
    writeFile(save / kRecord, std::string(100, 'x'));
    Result r = Run({"--headless", "--rounds", "1", "--seed", "1", "--save-dir", save.string()});
    EXPECT_EQ(r.code, 0) << r.err;
    std::string kept;
    for (const std::string& name : listing(save))
        if (name.rfind(kRecord + ".damaged-", 0) == 0) kept = name;
    ASSERT_FALSE(kept.empty()) << r.err;
    // The damaged file is kept byte for byte, and the message on standard error has to give its
    // new name so that the player can find it.
    EXPECT_EQ(readFile(save / kept), std::string(100, 'x'));
    EXPECT_NE(r.err.find(kept), std::string::npos) << r.err;
    EXPECT_EQ(fs::file_size(save / kRecord), 1348u) << "a fresh record beside it";
}

} // namespace
