// The command line: accepted forms, rejected ones with a message naming the problem, and the
// built program's exit codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "AppTestSupport.h"
#include "app/CommandLine.h"
#include "app/SaveFolder.h"
#include "economy/SaveRecord.h"

namespace {

// Puts a program name in front, since Parse gets its arguments as main does. The vector is taken
// by value, so the insertion leaves the caller's list alone. Unlike main's argv, the array has no
// closing null pointer, so Parse has to go by the count.
CommandLine::Result parse(std::vector<const char*> args, RunSettings& s, std::string& error) {
    args.insert(args.begin(), "gostop");
    return CommandLine::Parse((int)args.size(), args.data(), s, error);
}

// One settings object goes through several parses here, so each step checks the fields its own
// options should have set.
TEST(CommandLineParse, AcceptedForms) {
    RunSettings s;
    std::string error;
    ASSERT_EQ(parse({}, s, error), CommandLine::Result::Run);
    EXPECT_EQ(s.kind, eng::BackendKind::Window);
    EXPECT_EQ(s.width, 540);
    EXPECT_EQ(s.height, 900);
    // A negative time means that no --for was given. It can't be confused with a request, because
    // --for refuses zero and negative numbers.
    EXPECT_LT(s.forSeconds, 0);

    // Mixes both spellings of an option with a value: as the next argument, and after an equals
    // sign.
    ASSERT_EQ(parse({"--headless", "--for", "5", "--save-dir", "/tmp/x", "--assets=/a/b"}, s, error),
              CommandLine::Result::Run)
        << error;
    EXPECT_EQ(s.kind, eng::BackendKind::Headless);
    EXPECT_DOUBLE_EQ(s.forSeconds, 5);
    EXPECT_EQ(s.saveDir, "/tmp/x");
    EXPECT_EQ(s.assetDir, "/a/b");

    ASSERT_EQ(parse({"--shot", "a@b.png@1.5", "--shot=c.png@0", "--size", "270x450"}, s, error),
              CommandLine::Result::Run)
        << error;
    EXPECT_EQ(s.kind, eng::BackendKind::Offscreen) << "pictures need the offscreen backend";
    ASSERT_EQ(s.shots.size(), 2u);
    EXPECT_EQ(s.shots[0].first, "a@b.png");
    EXPECT_DOUBLE_EQ(s.shots[0].second, 1.5);
    EXPECT_EQ(s.shots[1].first, "c.png");
    EXPECT_EQ(s.width, 270);
    EXPECT_EQ(s.height, 450);

    // The second stage: parsed settings become the engine's options. The shots must pass through
    // unchanged, and an explicit size must switch off fitting to the display.
    eng::RunOptions run = CommandLine::ToRunOptions(s);
    EXPECT_EQ(run.title, "고스톱 모라비");
    EXPECT_EQ(run.shots, s.shots);
    EXPECT_EQ(run.windowWidth, 270);
    EXPECT_FALSE(run.fitToDisplay) << "a size given is used as given";
    EXPECT_TRUE(CommandLine::ToRunOptions(RunSettings{}).fitToDisplay) << "else the window fits the display";

    // Help wins even when another valid option comes before it.
    EXPECT_EQ(parse({"--offscreen", "--help"}, s, error), CommandLine::Result::Help);
    EXPECT_NE(CommandLine::Usage().find("--save-dir"), std::string::npos);
}

TEST(CommandLineParse, RejectedFormsNameTheProblem) {
    // Each row pairs arguments with the text its message must contain: the option, the bad value
    // or the expected form. The nan row matters because NaN compares false with every number, so a
    // check for "zero or less" alone would let it through. Some rows hold options that are valid
    // alone and clash only together, such as --headless with --shot.
    struct Case {
        std::vector<const char*> args;
        const char* mentions;
    } cases[] = {
        {{"--fast"}, "--fast"},
        {{"-x"}, "-x"},
        {{"--for"}, "--for"},
        {{"--for", "soon"}, "soon"},
        {{"--for", "0"}, "--for"},
        {{"--for", "-3"}, "--for"},
        {{"--for", "nan"}, "--for"},
        {{"--shot", "pic.png"}, "FILE@SECONDS"},
        {{"--shot", "@2"}, "FILE@SECONDS"},
        {{"--shot", "p.png@x"}, "p.png@x"},
        {{"--headless", "--shot", "p.png@1"}, "--headless"},
        {{"--headless", "--offscreen"}, "--offscreen"},
        {{"--size", "540"}, "WIDTHxHEIGHT"},
        {{"--size", "0x900"}, "0x900"},
        {{"--size", "540x900x3"}, "540x900x3"},
        {{"--size", "99999x900"}, "99999x900"},
        {{"--save-dir", ""}, "--save-dir"},
        {{"--headless=yes"}, "--headless"},
    };
    // Settings and message are fresh for each row, so nothing left by one case can satisfy the
    // next.
    for (const Case& c : cases) {
        RunSettings s;
        std::string error;
        EXPECT_EQ(parse(c.args, s, error), CommandLine::Result::Error) << c.args[0];
        EXPECT_NE(error.find(c.mentions), std::string::npos) << "'" << error << "' should name " << c.mentions;
    }
}

// --set takes only a stored field and a whole number within the field's range.
TEST(CommandLineParse, SetValuesOutsideTheFieldsRangeAreRefused) {
    // The limits belong to the field, not to the number type alone: -1 is refused for m_l유저머니,
    // while -5 is accepted for m_l획득금액. Numbers must be digits throughout, with no leading space
    // or plus sign, but nothing at all after the equals sign is accepted. 2147483647 is the
    // largest 32-bit signed value, and 3000000000 lies beyond it. m_iCrossCheckDate is refused
    // just as an unknown name is.
    struct Case {
        const char* value;
        bool accepted;
    } cases[] = {
        {"m_i유저레벨=abc", false},
        {"m_i유저레벨=99999999999", false},
        {"m_i유저레벨=0", false},
        {"m_i유저레벨=12abc", false},
        {"m_i유저레벨= 7", false},
        {"m_i유저레벨=+7", false},
        {"m_i조커개수=9", false},
        {"m_i조커개수=-1", false},
        {"m_i배경설정=0", false},
        {"m_i배경설정=6", false},
        {"m_i점당판돈=-10", false},
        {"m_i점당판돈=3000000000", false},
        {"m_b미션룰=2", false},
        {"m_l유저머니=-1", false},
        {"m_l유저머니=99999999999999999999", false},
        {"m_iCrossCheckDate=1", false},
        {"m_iNoSuchField=1", false},
        {"m_i유저레벨=2147483647", true},
        {"m_i유저레벨=", true},
        {"m_i조커개수=0", true},
        {"m_i배경설정=5", true},
        {"m_b미션룰=0", true},
        {"m_l유저머니=9000000000000000000", true},
        {"m_l획득금액=-5", true},
        {"m_i게임팁=-1", true},
        {"m_sUID=player one", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        RunSettings s;
        std::string error;
        // The assignment is a single argument, so the space in "m_sUID=player one" needs no
        // quoting.
        const auto result = parse({"--headless", "--set", c.value}, s, error);
        if (c.accepted) {
            EXPECT_EQ(result, CommandLine::Result::Run) << error;
            // An accepted value must also be kept: one --set leaves one entry in the list.
            ASSERT_EQ(s.fields.size(), 1u);
        } else {
            EXPECT_EQ(result, CommandLine::Result::Error);
            // Takes the part before the equals sign, so "m_i조커개수=9" must give a message that
            // contains "m_i조커개수".
            const std::string name = std::string(c.value).substr(0, std::string(c.value).find('='));
            EXPECT_NE(error.find(name), std::string::npos) << error;
        }
    }
    RunSettings s;
    std::string error;
    // 64 bytes is one more than fits. The string needs a name of its own because parse receives
    // only a pointer into it.
    const std::string longUid = "m_sUID=" + std::string(64, 'u');
    EXPECT_EQ(parse({"--set", longUid.c_str()}, s, error), CommandLine::Result::Error) << "the record holds 63 bytes";
}

// What the files and folders the options name must be, checked before the run starts.
TEST(CommandLineFiles, UnusableFilesAndFoldersAreRefused) {
    // dir.path ends in a slash, so names are appended to it directly. Everything made below goes
    // away with it.
    apptest::TempSaveDir dir;
    const std::string folder = dir.path + "a-folder";
    std::filesystem::create_directories(folder);
    const std::string file = dir.path + "a-file.txt";
    // The unnamed stream closes at the end of the statement, so the text is on disk before
    // anything reads it.
    std::ofstream(file) << "auto\n";
    const std::string missing = dir.path + "missing";
    const std::string badScript = dir.path + "bad.script";
    // The first line is a valid action and the second is not, so a check that stopped after one
    // line would miss it.
    std::ofstream(badScript) << "auto\nshuffle the cards\n";
    // Builds "1,2,...,51": an allowed length with no repeats, so the row that uses it can't fail
    // for either of the reasons tested just before it.
    std::string fullDeck = "1";
    for (int n = 2; n <= 51; ++n)
        fullDeck += "," + std::to_string(n);
    // The arguments are std::string here because many paths are known only at run time. The
    // picture at second 5 of a 2-second run is refused because the run would end before it.
    // "1,2,1" is too short as well as repeated, and the repeat must be named.
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    } cases[] = {
        {{"--script", folder}, "--script"},
        {{"--script", missing}, "--script"},
        {{"--assets", missing}, "--assets"},
        {{"--assets", file}, "--assets"},
        {{"--assets", folder}, "--assets"},
        {{"--shot", missing + "/shot.png@1"}, "--shot"},
        {{"--shot", folder + "@1"}, "--shot"},
        {{"--for", "2", "--shot", dir.path + "late.png@5"}, "--shot"},
        {{"--events", missing + "/events.jsonl"}, "--events"},
        {{"--events", folder}, "--events"},
        {{"--save-dir", file}, "--save-dir"},
        {{"--script", badScript}, "unknown action"},
        {{"--deck", "1,2,1"}, "appears twice"},
        {{"--deck", "1,2,3"}, "48 to 51 cards"},
        {{"--set", "m_i조커개수=0", "--deck", fullDeck}, "--deck"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args.back());
        // These pointers borrow from c.args, which outlives both calls below.
        std::vector<const char*> argv;
        for (const std::string& a : c.args)
            argv.push_back(a.c_str());
        RunSettings s;
        std::string error;
        // Parse has to accept the line first. That proves the refusal comes from CheckFiles, which
        // looks at the disk and at how the options fit together.
        ASSERT_EQ(parse(argv, s, error), CommandLine::Result::Run) << error;
        EXPECT_FALSE(CommandLine::CheckFiles(s, error));
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }

    RunSettings s;
    std::string error;
    // Of these, only the script and the assets exist beforehand. The picture and the events file
    // need just an existing parent folder, and the save folder may be new.
    std::vector<std::string> good = {"--script",   file,
                                     "--assets",   GOSTOP_ASSET_DIR,
                                     "--shot",     dir.path + "s.png@1",
                                     "--events",   dir.path + "events.jsonl",
                                     "--save-dir", dir.path + "new-folder"};
    std::vector<const char*> argv;
    for (const std::string& a : good)
        argv.push_back(a.c_str());
    ASSERT_EQ(parse(argv, s, error), CommandLine::Result::Run) << error;
    EXPECT_TRUE(CommandLine::CheckFiles(s, error)) << error;
}

// --- the built program ---------------------------------------------------------------------

TEST(CommandLineSaveFolder, OnlyPlainPlayInTheWindowUsesThePlayersRecord) {
    // The record is used while the run is ordinary play in a window, even if timed or logged.
    // Options that steer the game, another backend or a named save folder turn it off. So --for 5
    // alone keeps the player's record, and --headless --for 2 does not.
    const struct {
        std::vector<const char*> args;
        bool players;
    } cases[] = {
        {{}, true},
        {{"--size", "600x1000"}, true},
        {{"--events", "e.jsonl"}, true},
        {{"--for", "5"}, true},
        {{"--headless", "--rounds", "3"}, false},
        {{"--deck", "1,2,3"}, false},
        {{"--script", "a.script"}, false},
        {{"--seed", "4"}, false},
        {{"--set", "m_i유저레벨=2"}, false},
        {{"--com-level", "1"}, false},
        {{"--headless", "--for", "2"}, false},
        {{"--offscreen", "--shot", "a.png@1"}, false},
        {{"--save-dir", "/tmp/elsewhere"}, false},
    };
    for (const auto& c : cases) {
        RunSettings s;
        std::string error;
        // Only Parse runs, so the files named in the table need not exist, and the three-card
        // deck, which CheckFiles would refuse, gets through.
        ASSERT_EQ(parse(c.args, s, error), CommandLine::Result::Run) << error;
        EXPECT_EQ(SaveFolder::UsesPlayerRecord(s), c.players) << (c.args.empty() ? "(none)" : c.args[0]);
    }
}

// The folder ends in a slash, as the macro requires, so the name follows directly. The macro reads
// the environment, so the tests can be pointed at a copy of the program.
const std::string kProgram = std::string(GOSTOP_BINARY_DIR) + "gostop";

// Runs the program and waits for it to end. The arguments pass through the shell as they are, so a
// space separates them. Standard output is dropped, and standard error goes through a file for
// errOut.
int run(const std::string& args, std::string* errOut = nullptr) {
    // The process id in the name keeps test programs that run at the same time from overwriting
    // each other's file.
    std::string errFile =
        (std::filesystem::temp_directory_path() / ("gostop-test-stderr-" + std::to_string(getpid()) + ".txt")).string();
    int status = std::system((kProgram + " " + args + " >/dev/null 2>" + errFile).c_str());
    if (errOut) {
        std::ifstream f(errFile);
        errOut->assign(std::istreambuf_iterator<char>(f), {});
    }
    std::remove(errFile.c_str());
    // The exit code can be read from the status only after a normal exit; -1 stands for any other
    // end and matches none of the codes expected here.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Wants all 8 bytes of a PNG signature to be present, but compares only the first four: 0x89 and
// the letters PNG. A missing or empty file reads 0 bytes and gives false.
bool isPng(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    char sig[8] = {};
    f.read(sig, 8);
    return f.gcount() == 8 && std::string(sig + 1, 3) == "PNG" && (unsigned char)sig[0] == 0x89;
}

TEST(GostopProgram, OffscreenShotWritesAPicture) {
    apptest::TempSaveDir dir;
    std::string shot = dir.path + "start.png";
    std::string err;
    // No --for is given, so the program has to end by itself once the picture is taken; otherwise
    // this call would not return.
    EXPECT_EQ(run("--offscreen --shot " + shot + "@1 --save-dir " + dir.path, &err), 0) << err;
    EXPECT_TRUE(isPng(shot)) << err;
}

// Exit codes are a contract for scripts: 0 for a finished run or for help, 2 for arguments that
// are refused.
TEST(GostopProgram, HeadlessRunEndsWithZeroAndBadOptionsWithTwo) {
    apptest::TempSaveDir dir;
    std::string err;
    EXPECT_EQ(run("--headless --for 5 --save-dir " + dir.path, &err), 0) << err;
    EXPECT_TRUE(std::filesystem::exists(dir.path + "uZemVizoviZirov.100")) << "the first launch writes a record";
    // Uses the same folder on purpose, so this run starts from the record the first one wrote.
    EXPECT_EQ(run("--headless --for 1 --save-dir " + dir.path, &err), 0) << "a later launch: " << err;

    EXPECT_EQ(run("--no-such-option", &err), 2);
    EXPECT_NE(err.find("--no-such-option"), std::string::npos) << err;
    EXPECT_EQ(run("--for never", &err), 2);
    EXPECT_NE(err.find("never"), std::string::npos) << err;
    EXPECT_EQ(run("--help", &err), 0);
}

// Refused inputs end with 2 before anything starts: no save folder, no record, no picture.
TEST(GostopProgram, RefusedInputsWriteNothing) {
    apptest::TempSaveDir dir;
    // This folder is deliberately not created. Its absence after each run shows that the program
    // stopped before preparing its save folder.
    const std::string save = dir.path + "save";
    const std::string folder = dir.path + "a-folder";
    std::filesystem::create_directories(folder);
    const std::string badScript = dir.path + "bad.script";
    std::ofstream(badScript) << "play 1\nshuffle the cards\n";
    // Covers both stages of refusal: values that Parse rejects, and files or decks that only
    // CheckFiles can judge. An existing but empty assets folder counts as unusable too.
    const std::vector<std::string> cases = {
        "--headless --rounds 2 --set m_i유저레벨=abc",
        "--headless --rounds 2 --set m_i유저레벨=99999999999",
        "--headless --rounds 2 --set m_i조커개수=9",
        "--headless --rounds 2 --script " + folder,
        "--headless --for 1 --assets " + dir.path + "no-assets",
        "--headless --for 1 --assets " + folder,
        "--offscreen --for 2 --shot " + dir.path + "missing/shot.png@1",
        "--headless --rounds 1 --events " + dir.path + "missing/events.jsonl",
        "--headless --rounds 1 --deck 1,1",
        "--headless --rounds 1 --script " + badScript,
    };
    for (const std::string& args : cases) {
        SCOPED_TRACE(args);
        std::string err;
        // The save folder added here is a valid one, so the refusal has to come from the row's own
        // arguments.
        EXPECT_EQ(run(args + " --save-dir " + save, &err), 2) << err;
        EXPECT_NE(err.find("gostop: "), std::string::npos) << err;
        EXPECT_FALSE(std::filesystem::exists(save)) << "nothing is written: " << err;
    }
    // The rows that name a path inside "missing" must not have created that folder either.
    EXPECT_FALSE(std::filesystem::exists(dir.path + "missing"));
}

TEST(GostopProgram, WindowWithoutDisplaySuggestsOffscreenOrHeadless) {
    apptest::TempSaveDir dir;
    // No display of either kind in the child, and the X11 driver: no window can open.
    std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 ";
    // The variables are changed through env for the child alone, so later tests still see the real
    // display. err.txt lies in the temporary folder and is removed with it.
    int status = std::system(
        (noDisplay + kProgram + " --for 1 --save-dir " + dir.path + " >/dev/null 2>" + dir.path + "err.txt").c_str());
    std::ifstream f(dir.path + "err.txt");
    std::string text((std::istreambuf_iterator<char>(f)), {});
    // Stops here after an abnormal end, because WEXITSTATUS has a meaning only after a normal one.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << text;
    EXPECT_NE(text.find("--offscreen"), std::string::npos) << text;
    EXPECT_NE(text.find("--headless"), std::string::npos) << text;
    // Exactly one newline in the whole output: a single finished line, with nothing from a library
    // beside it.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << "one line: " << text;
}

// Wherever no window can be seen (SDL's stand-in drivers, or no display at all), a window run
// says so in one line, ends with 1 and leaves the folder as it was.
TEST(GostopProgram, WindowThatNobodyCanSeeIsRefusedAndWritesNothing) {
    // The first two name SDL drivers that run without showing a window, so opening one may succeed
    // and the program must still refuse. The third takes away both displays and leaves the choice
    // of driver to SDL.
    const char* environments[] = {
        "env SDL_VIDEODRIVER=offscreen ",
        "env SDL_VIDEODRIVER=dummy ",
        "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ",
    };
    for (const char* env : environments) {
        SCOPED_TRACE(env);
        // A new folder for each environment, so a file left by one run can't be blamed on another.
        apptest::TempSaveDir dir;
        // Puts the error file beside the save folder rather than in it, so the folder holds only
        // what the program writes. The path ends in a slash, so parent_path() merely drops that
        // slash and filename() gives the folder's name: "/tmp/gostop-test-ab/" leads to
        // "/tmp/gostop-test-ab-err.txt". The file lies outside what TempSaveDir removes, hence the
        // removal by hand below.
        std::string errFile =
            dir.path + "../" + std::filesystem::path(dir.path).parent_path().filename().string() + "-err.txt";
        int status =
            std::system((env + kProgram + " --for 3 --save-dir " + dir.path + " >/dev/null 2>" + errFile).c_str());
        std::ifstream f(errFile);
        std::string text((std::istreambuf_iterator<char>(f)), {});
        std::remove(errFile.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1) << text;
        EXPECT_NE(text.find("--offscreen"), std::string::npos) << text;
        EXPECT_NE(text.find("--headless"), std::string::npos) << text;
        // Libraries SDL tries may add their own complaints; the game's own word is one line.
        size_t ours = 0, lines = 0;
        // The step of 8 is the length of "gostop: ", so each search starts just past the last
        // match.
        for (size_t at = 0; (at = text.find("gostop: ", at)) != std::string::npos; at += 8)
            ++ours;
        // If the first newline after the message is also the last in the text, nothing follows the
        // message and lines is 1. The 2 only means that more came after it; it is not a count.
        if (size_t at = text.find("gostop: "); at != std::string::npos)
            lines = text.find('\n', at) == text.rfind('\n') ? 1 : 2;
        EXPECT_EQ(ours, 1u) << text;
        EXPECT_EQ(lines, 1u) << "one line, the last: " << text;
        EXPECT_FALSE(std::filesystem::exists(dir.path + "uZemVizoviZirov.100")) << "no record";
        EXPECT_FALSE(std::filesystem::exists(dir.path + "desktop-settings.txt")) << "no window place";
    }
}

TEST(GostopProgram, WindowOpensUnderXvfb) {
    // The virtual X server is optional on a machine, so its absence skips the test instead of
    // failing it.
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    apptest::TempSaveDir dir;
    // With -a, xvfb-run looks for a free display number, so servers already running don't get in
    // the way. The 1024x1024 screen has room for the default 540x900 window.
    std::string cmd = "xvfb-run -a -s '-screen 0 1024x1024x24' " + kProgram + " --for 2 --save-dir " + dir.path +
                      " >/dev/null 2>" + dir.path + "err.txt";
    int status = std::system(cmd.c_str());
    std::ifstream f(dir.path + "err.txt");
    std::string text((std::istreambuf_iterator<char>(f)), {});
    ASSERT_TRUE(WIFEXITED(status));
    // xvfb-run passes on the exit code of the command it ran, so this is the program's own result.
    EXPECT_EQ(WEXITSTATUS(status), 0) << text;
}

// The record file's identity: every write puts a new file in place of the old one.
ino_t recordInode(const std::string& dir) {
    struct stat st {};
    // 0 means that the file could not be examined; the caller checks for it before comparing.
    return ::stat((dir + "uZemVizoviZirov.100").c_str(), &st) == 0 ? st.st_ino : 0;
}

// Waits up to `seconds` for the child; its exit code, -1 if it did not end by itself.
int waitFor(pid_t child, double seconds) {
    // Polls 20 times a second, since each round sleeps 50,000 microseconds: 20 seconds make 400
    // rounds. When they run out, the child is killed and then waited for, so no process is left
    // behind when the test moves on.
    for (int i = 0; i < seconds * 20; ++i) {
        int status = 0;
        // WNOHANG makes waitpid return 0 at once while the child still runs. A child ended by a
        // signal gives -1, just as a timeout does.
        if (::waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        ::usleep(50000);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return -1;
}

TEST(GostopProgram, TheSessionEndingQuitsTheWindowAndWritesTheRecord) {
    // The child opens a real window on the current display, so the test can't run without one.
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    // Both signals must lead to the same orderly end, each tried with its own process and folder.
    for (int sig : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(sig == SIGTERM ? "SIGTERM" : "SIGHUP");
        apptest::TempSaveDir dir;
        std::string err;
        // The short headless run creates the record, so there is an old file to compare with
        // later.
        ASSERT_EQ(run("--headless --for 1 --save-dir " + dir.path, &err), 0) << err; // a record exists
        // Forks directly instead of using run(), because the test needs the child's process id to
        // signal it and must go on while it runs.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child only redirects its output and becomes the program. Should execl fail, _exit
        // ends it with 127 at once, so the copied test program neither carries on with the tests
        // nor runs its exit handlers.
        if (child == 0) {
            std::freopen("/dev/null", "w", stdout);
            std::freopen("/dev/null", "w", stderr);
            ::execl(kProgram.c_str(), kProgram.c_str(), "--save-dir", dir.path.c_str(), (char*)nullptr);
            ::_exit(127);
        }
        ::sleep(3); // the window is up, at the title: nothing writes the record there
        // Taken after the pause, so a write during startup is already included and can't pass for
        // the one at the end.
        const ino_t before = recordInode(dir.path);
        ASSERT_NE(before, 0u);
        ::kill(child, sig);
        // Death by the signal would give -1 here, and so would a program still running after 20
        // seconds.
        EXPECT_EQ(waitFor(child, 20), 0) << "an orderly end, not death by the signal";
        EXPECT_NE(recordInode(dir.path), before) << "the record was written on the way out";
    }
}

// The program's standard output for `args` (stderr dropped) and its exit code.
int runForOutput(const std::string& args, std::string& out) {
    // Here args is a whole shell command, unlike in run(), so callers can put variable assignments
    // in front of the program or start another tool.
    const std::string file =
        (std::filesystem::temp_directory_path() / ("gostop-test-stdout-" + std::to_string(getpid()) + ".txt")).string();
    const int status = std::system((args + " >" + file + " 2>/dev/null").c_str());
    std::ifstream f(file);
    out.assign(std::istreambuf_iterator<char>(f), {});
    std::remove(file.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(GostopProgram, VersionAndHelpNameTheVersionTheSaveFolderAndEverySetField) {
    std::string out;
    ASSERT_EQ(runForOutput(kProgram + " --version", out), 0);
    // regex_match must cover the entire output: one line with a version of three numbers, such as
    // 1.2.3, and nothing after its newline.
    EXPECT_TRUE(std::regex_match(out, std::regex("gostop \\(고스톱 모라비\\) [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << out;

    // The assignment holds for this one command. The made-up folder shows that help works out the
    // save folder from XDG_DATA_HOME rather than printing a fixed path.
    ASSERT_EQ(runForOutput("XDG_DATA_HOME=/some/data " + kProgram + " --help", out), 0);
    EXPECT_NE(out.find("--version"), std::string::npos);
    EXPECT_NE(out.find("/some/data/gostop-morabi/"), std::string::npos) << out;
    int stored = 0;
    // Walks the program's own field table, so a field added there without a line in the help text
    // fails this test.
    for (const S_SAVE_FIELD& f : g_SaveFieldTable) {
        // The spaces on both sides make the whole name match. Without the last one, a name that
        // begins another name would be found in the longer one's line.
        const size_t at = out.find(std::string("  ") + f.name + " ");
        if (f.position == kPosNotStored) {
            EXPECT_EQ(at, std::string::npos) << f.name << " cannot be set";
            continue;
        }
        ++stored;
        ASSERT_NE(at, std::string::npos) << f.name;
        // Cuts out this field's line alone, so a range printed for a neighbour can't satisfy the
        // check.
        const std::string line = out.substr(at, out.find('\n', at) - at);
        // Numeric fields show their limits with two dots between them, so the dots are enough to
        // tell that a range is given.
        const char* range = f.type == kFieldFlag ? "0 or 1" : f.type == kFieldText ? "text" : "..";
        EXPECT_NE(line.find(range), std::string::npos) << line;
    }
    // Keeps the loop from passing without proving anything if the table were empty or nearly all
    // fields were marked as not stored.
    EXPECT_GT(stored, 50);
}

TEST(GostopProgram, InstallPutsTheProgramItsAssetsMenuEntryIconAndMetadataUnderThePrefix) {
    // CMake writes this install script into the build folder, and the install step below can't run
    // without it.
    if (!std::filesystem::exists(std::string(GOSTOP_BINARY_DIR) + "cmake_install.cmake"))
        GTEST_SKIP() << "the program runs from a copy without its build tree";
    apptest::TempSaveDir dir;
    const std::string stage = dir.path + "stage";
    std::string out;
    // DESTDIR is put in front of the prefix, so the files land in stage/opt/gm inside the
    // temporary folder and the real /opt is left alone.
    ASSERT_EQ(runForOutput("DESTDIR=" + stage + " cmake --install " + GOSTOP_BINARY_DIR + " --prefix /opt/gm", out), 0)
        << out;
    const std::string root = stage + "/opt/gm/";
    for (const char* file :
         {"bin/gostop", "share/gostop-morabi/assets/font/font.ttf", "share/gostop-morabi/assets/qmImage/card/01.png",
          "share/applications/gostop-morabi.desktop", "share/icons/hicolor/256x256/apps/gostop-morabi.png",
          "share/metainfo/gostop-morabi.metainfo.xml"})
        EXPECT_TRUE(std::filesystem::exists(root + file)) << file;
    // .stamp must stay out of the installed assets.
    EXPECT_FALSE(std::filesystem::exists(root + "share/gostop-morabi/assets/.stamp"));

    std::ifstream entry(root + "share/applications/gostop-morabi.desktop");
    const std::string text((std::istreambuf_iterator<char>(entry)), {});
    // Each expected line includes its newline, so extra text after the value, such as an argument
    // after Exec=gostop, would fail.
    for (const char* line : {"Exec=gostop\n", "Icon=gostop-morabi\n", "Name=고스톱 모라비\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;

    // The installed program finds its installed assets by itself.
    std::string err;
    const std::string installed = root + "bin/gostop";
    // No --assets is given, so the program has to locate them from where it is installed. The
    // single seeded round makes it play with them before it ends.
    const int status = std::system((installed + " --headless --rounds 1 --seed 3 --save-dir " + dir.path +
                                    "save >/dev/null 2>" + dir.path + "err.txt")
                                       .c_str());
    std::ifstream errFile(dir.path + "err.txt");
    err.assign(std::istreambuf_iterator<char>(errFile), {});
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err;
    // A zero exit code alone is not enough: the complaint about assets must be absent too.
    EXPECT_EQ(err.find("no game assets"), std::string::npos) << err;
    for (const char* check : {"desktop-file-validate ", "appstreamcli validate --no-net "}) {
        // The command's first word is the tool: "appstreamcli validate --no-net " gives
        // "appstreamcli".
        const std::string tool = std::string(check).substr(0, std::string(check).find(' '));
        // The validators are optional; one that is not installed is passed over, and the other is
        // still tried.
        if (std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) != 0) continue;
        const std::string file = tool == "desktop-file-validate" ? "share/applications/gostop-morabi.desktop"
                                                                 : "share/metainfo/gostop-morabi.metainfo.xml";
        // The tool's exit code is ignored and its printed text is judged instead, so remarks below
        // the level of an error don't fail the test.
        runForOutput(check + root + file + " 2>&1", out);
        // Errors only: the id is the program's own name, not a reversed domain.
        EXPECT_EQ(out.find("E: "), std::string::npos) << tool << ": " << out;
        EXPECT_EQ(out.find("error"), std::string::npos) << tool << ": " << out;
    }
}

} // namespace
