// The built program ends when the player quits from the title and after a cloud record was
// applied from the settings: before later frames are drawn, with the record written.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "MenuTestSupport.h"

using namespace menutest;

namespace {

const std::string kProgram = std::string(GOSTOP_BINARY_DIR) + "gostop";

int run(const std::string& args, std::string* errOut) {
    const std::string errFile =
        (std::filesystem::temp_directory_path() / ("gostop-menus-stderr-" + std::to_string(getpid()) + ".txt"))
            .string();
    const int status = std::system((kProgram + " " + args + " >/dev/null 2>" + errFile).c_str());
    std::ifstream f(errFile);
    errOut->assign(std::istreambuf_iterator<char>(f), {});
    std::remove(errFile.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool readRecord(const std::string& path, SaveRecord* out) {
    std::ifstream f(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), {});
    return G::UnscrambleImage(bytes, out);
}

void writeScript(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

class Program : public ::testing::Test {
  protected:
    // A save folder with a record, as a first launch leaves it.
    void SetUp() override {
        std::string err;
        ASSERT_EQ(run("--headless --for 2 --save-dir " + dir.path, &err), 0) << err;
        ASSERT_TRUE(dir.has(G::kSaveFileName));
    }
    TempDir dir;
};

// A run asked for a picture at `seconds` that ends before: the picture is missing and the
// program says why (and exits with 1 for the missing picture).
void expectEndedBefore(const std::string& args, const std::string& late, const std::string& seconds) {
    std::string err;
    EXPECT_EQ(run(args + " --shot " + late + "@" + seconds, &err), 1) << err;
    EXPECT_FALSE(std::filesystem::exists(late));
    EXPECT_NE(err.find("ended before"), std::string::npos) << err;
}

TEST_F(Program, QuittingFromTheTitleSavesAndEnds) {
    // The quit button of the quit popup: the box (840 x 640) centred at (480, 920).
    writeScript(dir.path + "quit.txt", "wait 3\nback\nwait 1\ntouch 662 736\n");
    const std::string args = "--save-dir " + dir.path + " --script " + dir.path + "quit.txt";
    expectEndedBefore("--offscreen " + args, dir.path + "late.png", "20");
    std::string err;
    EXPECT_EQ(run("--headless " + args + " --set m_i고=77 --for 30", &err), 0) << err;
    SaveRecord record;
    ASSERT_TRUE(readRecord(dir.path + G::kSaveFileName, &record));
    EXPECT_EQ(record.m_i고, 77) << "the record is written when quitting";
}

TEST_F(Program, StayingOnTheTitleKeepsTheAppRunning) {
    // The close button of the quit popup, then nothing more.
    writeScript(dir.path + "stay.txt", "wait 3\nback\nwait 1\ntouch 850 1190\n");
    const std::string late = dir.path + "late.png";
    std::string err;
    EXPECT_EQ(
        run("--offscreen --save-dir " + dir.path + " --script " + dir.path + "stay.txt --shot " + late + "@6", &err), 0)
        << err;
    EXPECT_TRUE(std::filesystem::exists(late));
}

TEST_F(Program, ApplyingACloudRecordFromTheSettingsEnds) {
    // The cloud copy: a record of level 7 written by one driven round in another folder.
    TempDir other;
    std::string err;
    ASSERT_EQ(run("--headless --rounds 1 --seed 3 --save-dir " + other.path + " --set m_i유저레벨=7", &err), 0) << err;
    std::filesystem::create_directories(dir.path + "cloud");
    std::filesystem::copy_file(other.path + G::kSaveFileName, dir.path + "cloud/" + G::kSaveFileName);
    eng::FileUtils::getInstance().setWritablePath(dir.path);

    // Title, loading, the game; the menu button, the load button of the settings page at its
    // top (page height 2192 less the part above the screen: 3018 + 160 - 1600), then the load
    // screen's accept button (box 840 x 1080 centred at (480, 800)).
    writeScript(dir.path + "load.txt",
                "wait 3\ntouch 480 800\nwait 9\ntouch 480 744\nwait 1\ntouch 746 614\nwait 1\ntouch 662 396\n");
    expectEndedBefore("--offscreen --seed 5 --save-dir " + dir.path + " --script " + dir.path + "load.txt",
                      dir.path + "late.png", "30");
    SaveRecord record;
    ASSERT_TRUE(readRecord(dir.path + G::kSaveFileName, &record));
    EXPECT_EQ(record.m_i유저레벨, 7) << "the cloud record replaced the local one";
}

} // namespace
