// The opponent strength chosen on the desktop sets the computer's level for each round; a
// level forced for a simulation wins over it, and without a choice nothing changes.
#include <filesystem>
#include <fstream>

#include "RoundFixture.h"
#include "round/Opponent.h"
#include "util/DesktopSettings.h"

namespace roundtest {
namespace {

class OpponentStrengthTest : public RoundTest {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "opponent-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern + "/";
        m_saved = eng::FileUtils::getInstance().getWritablePath();
        eng::FileUtils::getInstance().setWritablePath(m_dir);
        DesktopSettings::Forget();
        RoundTest::SetUp();
    }
    void TearDown() override {
        RoundTest::TearDown();
        Opponent::SetUserAutoLevel(-1);
        eng::FileUtils::getInstance().setWritablePath(m_saved);
        DesktopSettings::Forget();
        std::filesystem::remove_all(m_dir);
    }
    void WriteSettings(const std::string& text) {
        std::ofstream(m_dir + DesktopSettings::kFileName) << text;
        DesktopSettings::Forget();
    }
    std::string m_dir, m_saved;
};

TEST_F(OpponentStrengthTest, TheStoredChoiceSetsTheComputersLevelAtTheRoundStart) {
    struct Case {
        const char* file; // the settings file's text, null for none
        int forced;       // a simulation's --com-level, -1 for none
        int level;
    } cases[] = {
        {nullptr, -1, 0},
        {"opponent=basic\n", -1, 0},
        {"opponent=normal\n", -1, 2},
        {"opponent=normal\n", 1, 1},
        {"opponent=expert\n", -1, 3},
        {"opponent=expert\n", 0, 0},
        {"opponent=NORMAL\n", -1, 0}, // unknown name: the default
        {"\x01\xfe damaged\nopponent\n", -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "no file");
        std::filesystem::remove(m_dir + DesktopSettings::kFileName);
        if (c.file) WriteSettings(c.file);
        DesktopSettings::Forget();
        GameMain::SetForcedComLevel(c.forced);
        testScene->gameOvers = 0;
        NewRound();
        EXPECT_EQ(g->m_iComLevel, 0) << "each new round starts at level 0";
        slots->CardShuffle();
        flow.StartGameReadyEffect();
        EXPECT_EQ(g->m_iComLevel, c.level);
        ASSERT_TRUE(RunRound());
    }
}

TEST_F(OpponentStrengthTest, TheUserAutoPlayFollowsTheExpertChoiceUnlessASimulationSetsIt) {
    struct Case {
        const char* file;
        int forced; // --user-level, -1 for none
        int level;
    } cases[] = {
        {"opponent=basic\n", -1, 2}, {"opponent=normal\n", -1, 2}, {"opponent=expert\n", -1, 3},
        {"opponent=expert\n", 1, 1}, {"opponent=basic\n", 3, 3},   {"opponent=basic\n", 9, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " forced " + std::to_string(c.forced));
        WriteSettings(c.file);
        Opponent::SetUserAutoLevel(c.forced);
        EXPECT_EQ(Opponent::UserAutoLevel(), c.level);
    }
}

// The choice is asked at every auto-played turn; each change of it or of the folder is seen.
TEST_F(OpponentStrengthTest, TheChoiceFollowsItsSettingAndFolder) {
    EXPECT_EQ(Opponent::Stored(), Opponent::Strength::Basic) << "nothing stored";
    ASSERT_TRUE(Opponent::Store(Opponent::Strength::Expert));
    EXPECT_EQ(Opponent::Stored(), Opponent::Strength::Expert);
    ASSERT_TRUE(DesktopSettings::Set(Opponent::kSettingKey, "normal")); // through the settings alone
    EXPECT_EQ(Opponent::Stored(), Opponent::Strength::Normal);
    WriteSettings("opponent=expert\n"); // another copy of the file, read afresh
    EXPECT_EQ(Opponent::Stored(), Opponent::Strength::Expert);
    std::filesystem::create_directory(m_dir + "other");
    eng::FileUtils::getInstance().setWritablePath(m_dir + "other/");
    EXPECT_EQ(Opponent::Stored(), Opponent::Strength::Basic) << "another folder has its own choice";
    eng::FileUtils::getInstance().setWritablePath(m_dir);
    EXPECT_EQ(Opponent::Stored(), Opponent::Strength::Expert);
}

} // namespace
} // namespace roundtest
