// The command line: accepted forms, rejected ones with a message naming the problem, and the
// built program's exit codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "AppTestSupport.h"
#include "app/CommandLine.h"
#include "app/SaveFolder.h"

namespace {

CommandLine::Result parse(std::vector<const char*> args, RunSettings& s, std::string& error) {
    args.insert(args.begin(), "gostop");
    return CommandLine::Parse((int)args.size(), args.data(), s, error);
}

TEST(CommandLineParse, AcceptedForms) {
    RunSettings s;
    std::string error;
    ASSERT_EQ(parse({}, s, error), CommandLine::Result::Run);
    EXPECT_EQ(s.kind, eng::BackendKind::Window);
    EXPECT_EQ(s.width, 540);
    EXPECT_EQ(s.height, 900);
    EXPECT_LT(s.forSeconds, 0);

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

    eng::RunOptions run = CommandLine::ToRunOptions(s);
    EXPECT_EQ(run.title, "CZemViZoviZirov");
    EXPECT_EQ(run.shots, s.shots);
    EXPECT_EQ(run.windowWidth, 270);

    EXPECT_EQ(parse({"--offscreen", "--help"}, s, error), CommandLine::Result::Help);
    EXPECT_NE(CommandLine::Usage().find("--save-dir"), std::string::npos);
}

TEST(CommandLineParse, RejectedFormsNameTheProblem) {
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
    for (const Case& c : cases) {
        RunSettings s;
        std::string error;
        EXPECT_EQ(parse(c.args, s, error), CommandLine::Result::Error) << c.args[0];
        EXPECT_NE(error.find(c.mentions), std::string::npos) << "'" << error << "' should name " << c.mentions;
    }
}

// --- the built program ---------------------------------------------------------------------

TEST(CommandLineSaveFolder, OnlyPlainPlayInTheWindowUsesThePlayersRecord) {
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
        ASSERT_EQ(parse(c.args, s, error), CommandLine::Result::Run) << error;
        EXPECT_EQ(SaveFolder::UsesPlayerRecord(s), c.players) << (c.args.empty() ? "(none)" : c.args[0]);
    }
}

const std::string kProgram = std::string(GOSTOP_BINARY_DIR) + "gostop";

int run(const std::string& args, std::string* errOut = nullptr) {
    std::string errFile =
        (std::filesystem::temp_directory_path() / ("gostop-test-stderr-" + std::to_string(getpid()) + ".txt")).string();
    int status = std::system((kProgram + " " + args + " >/dev/null 2>" + errFile).c_str());
    if (errOut) {
        std::ifstream f(errFile);
        errOut->assign(std::istreambuf_iterator<char>(f), {});
    }
    std::remove(errFile.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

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
    EXPECT_EQ(run("--offscreen --shot " + shot + "@1 --save-dir " + dir.path, &err), 0) << err;
    EXPECT_TRUE(isPng(shot)) << err;
}

TEST(GostopProgram, HeadlessRunEndsWithZeroAndBadOptionsWithTwo) {
    apptest::TempSaveDir dir;
    std::string err;
    EXPECT_EQ(run("--headless --for 5 --save-dir " + dir.path, &err), 0) << err;
    EXPECT_TRUE(std::filesystem::exists(dir.path + "uZemVizoviZirov.100")) << "the first launch writes a record";
    EXPECT_EQ(run("--headless --for 1 --save-dir " + dir.path, &err), 0) << "a later launch: " << err;

    EXPECT_EQ(run("--no-such-option", &err), 2);
    EXPECT_NE(err.find("--no-such-option"), std::string::npos) << err;
    EXPECT_EQ(run("--for never", &err), 2);
    EXPECT_NE(err.find("never"), std::string::npos) << err;
    EXPECT_EQ(run("--help", &err), 0);
}

TEST(GostopProgram, WindowWithoutDisplaySuggestsOffscreenOrHeadless) {
    apptest::TempSaveDir dir;
    // No display of either kind in the child, and the X11 driver: no window can open.
    std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 ";
    int status = std::system(
        (noDisplay + kProgram + " --for 1 --save-dir " + dir.path + " >/dev/null 2>" + dir.path + "err.txt").c_str());
    std::ifstream f(dir.path + "err.txt");
    std::string text((std::istreambuf_iterator<char>(f)), {});
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << text;
    EXPECT_NE(text.find("--offscreen"), std::string::npos) << text;
    EXPECT_NE(text.find("--headless"), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << "one line: " << text;
}

TEST(GostopProgram, WindowOpensUnderXvfb) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    apptest::TempSaveDir dir;
    std::string cmd = "xvfb-run -a -s '-screen 0 1024x1024x24' " + kProgram + " --for 2 --save-dir " + dir.path +
                      " >/dev/null 2>" + dir.path + "err.txt";
    int status = std::system(cmd.c_str());
    std::ifstream f(dir.path + "err.txt");
    std::string text((std::istreambuf_iterator<char>(f)), {});
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << text;
}

} // namespace
