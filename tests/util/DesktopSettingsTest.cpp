/*
 * Runs the key=value settings store, and the round details choice built on it, against real files
 * in a throwaway folder. The fixture points the process-wide writable path at a fresh folder and
 * drops the values held in memory, so a test starts with nothing stored. Tests store through the
 * setters or put raw text in place, then call Forget so that the getters have to read the file
 * again. Teardown restores the old path and forgets once more, so that no value leaks into the
 * next test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/FileUtils.h"
#include "util/DesktopSettings.h"
#include "util/RoundDetails.h"

namespace fs = std::filesystem;

namespace {

class DesktopSettingsFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "desktop-settings-XXXXXX").string();
        // mkdtemp replaces the X's in the buffer itself, so pattern holds the real folder name
        // from here on.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern + "/";
        m_saved = eng::FileUtils::getInstance().getWritablePath();
        eng::FileUtils::getInstance().setWritablePath(m_dir);
        DesktopSettings::Forget();
    }
    void TearDown() override {
        eng::FileUtils::getInstance().setWritablePath(m_saved);
        DesktopSettings::Forget();
        fs::remove_all(m_dir);
    }
    std::string FileText() const {
        std::ifstream in(m_dir + DesktopSettings::kFileName, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void WriteFile(const std::string& text) const {
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // Forget makes the next Get read it.
        std::ofstream(m_dir + DesktopSettings::kFileName, std::ios::binary) << text;
        DesktopSettings::Forget();
    }
    std::string m_dir, m_saved;
};

TEST_F(DesktopSettingsFolder, ValuesSurviveAFreshReadOfTheFile) {
    EXPECT_EQ(DesktopSettings::Get("window.w", "540"), "540");
    ASSERT_TRUE(DesktopSettings::SetInt("window.w", 612));
    ASSERT_TRUE(DesktopSettings::Set("opponent", "expert"));
    DesktopSettings::Forget();
    EXPECT_EQ(DesktopSettings::GetInt("window.w", 540, 100, 5000), 612);
    EXPECT_EQ(DesktopSettings::Get("opponent"), "expert");
    EXPECT_FALSE(fs::exists(m_dir + DesktopSettings::kFileName + std::string(".tmp")));
}

TEST_F(DesktopSettingsFolder, ADamagedFileMeansTheDefaultsAndKeepsTheLinesThatParse) {
    // The explicit length carries the zero byte through, where a plain literal would end. The 57
    // bytes stop after the carriage return, so the last line has no line feed and must parse all
    // the same.
    WriteFile(std::string("\x01\xff\x00garbage\nno equals sign\nbad key!=1\n=empty\nwindow.h=777\r\n", 57));
    EXPECT_EQ(DesktopSettings::GetInt("window.h", 900, 100, 5000), 777);
    EXPECT_EQ(DesktopSettings::Get("bad key!", "none"), "none");
    EXPECT_EQ(DesktopSettings::Get("no equals sign", "none"), "none");
}

TEST_F(DesktopSettingsFolder, NumbersOutsideTheirRangeOrNotNumbersGiveTheFallback) {
    struct Case {
        const char* stored;
        int expected;
    };
    // The fallback -1 lies outside 0 to 10, so it can't be mistaken for a stored number. Only
    // whole numbers count: "5x" and " 5" are refused rather than read as 5.
    const Case cases[] = {{"5", 5},    {"0", 0},   {"10", 10}, {"11", -1}, {"-1", -1},
                          {"abc", -1}, {"5x", -1}, {"", -1},   {" 5", -1}, {"99999999999", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        WriteFile(std::string("n=") + c.stored + "\n");
        EXPECT_EQ(DesktopSettings::GetInt("n", -1, 0, 10), c.expected);
    }
}

TEST_F(DesktopSettingsFolder, ALineBreakInAValueCannotMakeASecondKey) {
    ASSERT_TRUE(DesktopSettings::Set("name", "a\nfullscreen=1"));
    DesktopSettings::Forget();
    EXPECT_EQ(DesktopSettings::Get("fullscreen", "0"), "0");
    // The line break is dropped and the line splits at its first equals sign, so the rest of the
    // value keeps its own.
    EXPECT_EQ(DesktopSettings::Get("name"), "afullscreen=1");
    EXPECT_FALSE(DesktopSettings::Set("two words", "x"));
}

TEST_F(DesktopSettingsFolder, AFailedWriteIsToldAndTriedAgainWithTheSameValue) {
    eng::FileUtils::getInstance().setWritablePath(m_dir + "missing/");
    fs::remove(m_dir + "missing"); // the folder is gone under the running game
    EXPECT_FALSE(DesktopSettings::Set("details", "0"));
    EXPECT_EQ(DesktopSettings::Get("details"), "0"); // kept in memory
    fs::create_directory(m_dir + "missing");
    // Memory already holds "0" here, so a shortcut for unchanged values would skip the write. The
    // fresh read below proves that it reached the file.
    EXPECT_TRUE(DesktopSettings::Set("details", "0"));
    DesktopSettings::Forget();
    EXPECT_EQ(DesktopSettings::Get("details"), "0");
}

TEST_F(DesktopSettingsFolder, AnotherWritableFolderHasItsOwnValues) {
    ASSERT_TRUE(DesktopSettings::Set("details", "0"));
    fs::create_directory(m_dir + "other");
    eng::FileUtils::getInstance().setWritablePath(m_dir + "other/");
    // No Forget comes before this: the changed path alone must stop the old folder's values from
    // answering.
    EXPECT_EQ(DesktopSettings::Get("details", "1"), "1");
    eng::FileUtils::getInstance().setWritablePath(m_dir);
    EXPECT_EQ(DesktopSettings::Get("details", "1"), "0");
}

TEST_F(DesktopSettingsFolder, TheDetailsChoiceFollowsItsSettingFileAndFolder) {
    EXPECT_TRUE(RoundDetails::Shown()) << "on when nothing is stored";
    ASSERT_TRUE(RoundDetails::SetShown(false));
    EXPECT_FALSE(RoundDetails::Shown());
    ASSERT_TRUE(DesktopSettings::SetInt(RoundDetails::kKey, 1)); // set through the settings alone
    EXPECT_TRUE(RoundDetails::Shown());
    WriteFile("details=0\n"); // another copy of the file, read afresh
    EXPECT_FALSE(RoundDetails::Shown());
    fs::create_directory(m_dir + "other");
    eng::FileUtils::getInstance().setWritablePath(m_dir + "other/");
    EXPECT_TRUE(RoundDetails::Shown()) << "another folder has its own choice";
    eng::FileUtils::getInstance().setWritablePath(m_dir);
    EXPECT_FALSE(RoundDetails::Shown());
}

} // namespace
