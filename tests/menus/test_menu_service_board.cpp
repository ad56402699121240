// The desktop panels of the game service: what they list from the desktop provider's file,
// and that the settings open them only when the desktop provider answers the Java layer.
#include <algorithm>
#include <set>

#include "MenuTestSupport.h"
#include "platform/desktop/DesktopGameService.h"
#include "platform/desktop/DesktopJavaLayer.h"
#include "popups/CPopup_LevelUp.h"
#include "popups/CPopup_NewRecord.h"
#include "popups/CPopup_ServiceBoard.h"
#include "popups/CPopup_Setup.h"

using namespace menutest;

namespace {

// Talks to the provider object directly, with no popup and no Java layer. All six boards are
// listed in the order of their ids, a dash standing for one without a report.
TEST(ServiceBoardRows, LeaderBoardsListAllSixAchievementsListWhatWasReported) {
    DesktopGameService service;
    service.submitLeaderBoard(2, 41);
    service.submitLeaderBoard(3, 57);
    service.submitLeaderBoard(5, 12345);
    service.reportAchievement(8, 4);
    service.reportAchievement(10, 7); // more than the goal
    service.reportAchievement(99, 2); // not one of the desktop's
    service.unlockAchievement(3);
    const auto boards = CPopup_ServiceBoard::RowsFor(CPopup_ServiceBoard::kLeaderBoards, service);
    ASSERT_EQ(boards.size(), 6u);
    // Ids count from 1 and the array from 0: the reports for boards 2, 3 and 5 appear at places 1,
    // 2 and 4. Each value carries the unit of its board, and 12345 is grouped by ten thousands.
    const std::pair<const char*, const char*> expected[] = {
        {"레벨", "-"},
        {"승리", "41승"},
        {"게임 수", "57회"},
        {"최고 획득 금액", "-"},
        {"최고 획득 점수", "1만 2345점"},
        {"최고 재산", "-"},
    };
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(boards[i].name, expected[i].first) << "board " << i + 1;
        EXPECT_EQ(boards[i].value, expected[i].second) << "board " << i + 1;
    }
    const auto achievements = CPopup_ServiceBoard::RowsFor(CPopup_ServiceBoard::kAchievements, service);
    ASSERT_EQ(achievements.size(), CPopup_ServiceBoard::Achievements().size() + 1) << "every one, and the unknown";
    struct Expect {
        int id;
        const char* name;
        const char* what;
        const char* value;
        bool done;
    };
    // A finished achievement shows a fixed word in place of its count, whether it was unlocked
    // outright (3) or reported past its goal (10). The unknown 99 has no goal, so its bare count
    // is shown and it does not count as done.
    const Expect rows[] = {
        {1, "첫 승리", "한 판 이기기", "0 / 1", false},     {3, "첫 고", "고 외치기", "달성", true},
        {8, "10승", "모두 10판 이기기", "4 / 10", false},   {10, "3연승", "세 판 내리 이기기", "달성", true},
        {53, "100판", "모두 100판 치기", "0 / 100", false}, {99, "업적 99", "", "2", false},
    };
    for (const Expect& e : rows) {
        // Rows are looked up by id, which leaves their order in the list free.
        auto row = std::find_if(achievements.begin(), achievements.end(), [&](const auto& r) { return r.id == e.id; });
        ASSERT_NE(row, achievements.end()) << e.id;
        EXPECT_EQ(row->name, e.name) << e.id;
        EXPECT_EQ(row->what, e.what) << e.id;
        EXPECT_EQ(row->value, e.value) << e.id;
        EXPECT_EQ(row->done, e.done) << e.id;
    }
}

// The table must hold ids 1 to 55 without a gap and without a double. A goal of at least 1 keeps
// an achievement from being complete before anything was reported.
TEST(ServiceBoardRows, EveryAchievementTheGameReportsHasANameAndAGoal) {
    std::set<int> ids;
    for (const auto& a : CPopup_ServiceBoard::Achievements()) {
        // insert() reports false in second when the id was already there.
        EXPECT_TRUE(ids.insert(a.id).second) << "twice: " << a.id;
        EXPECT_NE(std::string(a.name), "") << a.id;
        EXPECT_NE(std::string(a.what), "") << a.id;
        EXPECT_GE(a.goal, 1) << a.id;
    }
    for (int id = 1; id <= 55; ++id)
        EXPECT_TRUE(ids.count(id)) << "the game reports " << id;
}

// The money achievements say the balance at which the game reports them.
TEST(ServiceBoardRows, TheMoneyAchievementsNameTheBalanceTheGameChecks) {
    // The limit belongs to the reward: for id 4 a balance of 4999 gives -1 and 5000 gives 1. The
    // same amount, formatted by the game, must stand in the description.
    const std::pair<int, int64_t> money[] = {{4, 5000}, {11, 1000000}, {41, 100000000}, {54, 10000000000LL}};
    G* g = G::GetInstance();
    for (const auto& [id, balance] : money) {
        g->m_l유저머니 = balance - 1;
        EXPECT_EQ(g->get_ach_money(id), -1) << id;
        g->m_l유저머니 = balance;
        EXPECT_EQ(g->get_ach_money(id), 1) << id;
        const std::string what = CPopup_ServiceBoard::FindAchievement(id)->what;
        EXPECT_NE(what.find(g->fn_MoneyString(balance)), std::string::npos) << what;
    }
}

// Runs the real settings and notices over the desktop Java layer in place of the recording one, so
// that reports and panels meet in the same provider.
class DesktopBoards : public MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // Set after the base set-up, so that this layer is the one in force during the test.
        JavaLayer::Set(std::make_unique<DesktopJavaLayer>());
    }
    CPopup_Setup* openSetup() {
        auto* setup = CPopup_Setup::create([](int) {});
        show(setup);
        step();
        // Lets the slide-in finish; until then the panel takes no input.
        advance(0.25f);
        return setup;
    }
    void press(CPopup_Setup* setup, int tag) {
        eng::Node* button = setup->ButtonForTag(tag);
        // A button's height on the screen is its height on the page plus the offset. One at 2000
        // on the page gets the offset -1200 and stands at 800, the middle of the screen.
        setup->m_pScroll->setContentOffset(eng::Vec2(0, 800 - button->getPositionY()));
        tap(button);
    }
};

TEST_F(DesktopBoards, TheSettingsShowWhatTheDesktopProviderKept) {
    // What the game reported through the Java layer ends in the provider's file as the round
    // settles (its games-played board), and shows on the boards at once.
    JNI_Google::GetInstance()->SendLeaderBoard(2, 41);
    JNI_Google::GetInstance()->SendAchievement(3);
    JNI_Google::GetInstance()->SendAchievement(14, 2);
    advance(1.0f / 60);
    EXPECT_FALSE(dir.has(DesktopGameService::kFileName)) << "no write before the round settles";
    // The report for this board marks the round as settled. The file still appears only with the
    // next frame, so that several reports of one frame share a single write.
    JNI_Google::GetInstance()->SendLeaderBoard(DesktopJavaLayer::kGamesPlayedBoard, 1);
    EXPECT_FALSE(dir.has(DesktopGameService::kFileName)) << "one write for the frame's calls, not one each";
    advance(1.0f / 60);
    ASSERT_TRUE(dir.has(DesktopGameService::kFileName));

    CPopup_Setup* setup = openSetup();
    press(setup, CPopup_Setup::kLeaderBoards);
    auto* boards = dynamic_cast<CPopup_ServiceBoard*>(setup->getChildByName("CPopup_ServiceBoard"));
    ASSERT_NE(boards, nullptr);
    // While a board is open the settings are in the child state, and the back key closes the board
    // alone.
    EXPECT_EQ(setup->m_iState, CPopup_Setup::kStateChild);
    EXPECT_NE(LabelWithText(boards, "순위"), nullptr);
    EXPECT_NE(LabelWithText(boards, "41승"), nullptr);
    advance(0.25f);
    backKey();
    advance(0.25f);
    EXPECT_EQ(setup->getChildByName("CPopup_ServiceBoard"), nullptr);
    EXPECT_EQ(setup->m_iState, 1);

    // The second report replaces the first: 2 and then 4 must show as 4 of 10, not 6. The panel
    // reads it although no round has settled since.
    JNI_Google::GetInstance()->SendAchievement(14, 4); // in the next round, not written yet
    press(setup, CPopup_Setup::kAchievements);
    boards = dynamic_cast<CPopup_ServiceBoard*>(setup->getChildByName("CPopup_ServiceBoard"));
    ASSERT_NE(boards, nullptr);
    EXPECT_NE(LabelWithText(boards, "업적"), nullptr);
    // Number 3 is the one that is finished; 14 is still on its way and does not enter this count.
    EXPECT_NE(LabelWithText(boards, "달성한 업적 1개"), nullptr);
    EXPECT_NE(LabelWithText(boards, "첫 고"), nullptr);
    EXPECT_NE(LabelWithText(boards, "자동치기 10판"), nullptr);
    EXPECT_NE(LabelWithText(boards, "자동치기로 10판 끝내기"), nullptr);
    EXPECT_NE(LabelWithText(boards, "4 / 10"), nullptr);
    advance(0.25f);
    tap(boards->m_pBackButton);
    advance(0.25f);
    EXPECT_EQ(setup->m_iState, 1);
}

// With nothing reported the panel shows a hint in place of rows, and the heading still counts
// zero.
TEST_F(DesktopBoards, AnEmptyServiceSaysSo) {
    CPopup_Setup* setup = openSetup();
    press(setup, CPopup_Setup::kAchievements);
    auto* boards = setup->getChildByName("CPopup_ServiceBoard");
    ASSERT_NE(boards, nullptr);
    EXPECT_NE(LabelWithText(boards, "아직 기록이 없습니다"), nullptr);
    EXPECT_NE(LabelWithText(boards, "달성한 업적 0개"), nullptr);
}

} // namespace

namespace {

// Each notice has to open the leader boards on top of itself with its own board picked out, and
// take input again once they close.
TEST_F(DesktopBoards, TheRankingButtonsOfTheNoticesOpenTheirBoardMarked) {
    JNI_Google::GetInstance()->SendLeaderBoard(4, 777);
    struct Case {
        const char* name;
        std::function<NoticePopup*()> make;
        int board;
    };
    // The number at the end is the board to be marked: level-up leads to 1, and the two kinds of
    // new record, 0 and 1, lead to 4 and 5.
    const Case cases[] = {
        {"level-up", [] { return CPopup_LevelUp::create([](int) {}); }, 1},
        {"best amount", [] { return CPopup_NewRecord::create(0, [](int) {}); }, 4},
        {"best score", [] { return CPopup_NewRecord::create(1, [](int) {}); }, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NoticePopup* notice = c.make();
        ASSERT_NE(notice, nullptr);
        show(notice);
        advance(0.5f);
        ASSERT_EQ(notice->m_iState, 1);
        tap(notice->m_pRankingButton);
        auto* boards = dynamic_cast<CPopup_ServiceBoard*>(notice->getChildByName("CPopup_ServiceBoard"));
        ASSERT_NE(boards, nullptr);
        EXPECT_EQ(boards->m_iKind, CPopup_ServiceBoard::kLeaderBoards);
        EXPECT_EQ(boards->m_iFocusBoard, c.board);
        auto* label = LabelWithText(boards, CPopup_ServiceBoard::LeaderBoardName(c.board));
        ASSERT_NE(label, nullptr);
        // Any board other than the asked one serves for the comparison, so board 2 stands in when
        // the asked one is 1.
        auto* other = LabelWithText(boards, CPopup_ServiceBoard::LeaderBoardName(c.board == 1 ? 2 : 1));
        ASSERT_NE(other, nullptr);
        // The two colours are told apart by their blue part alone; a marking that kept the same
        // blue would not be seen here.
        EXPECT_NE(label->getTextColor().b, other->getTextColor().b) << "the asked board stands out";
        tap(notice->m_pCloseButton); // the board is on top: the notice stays
        EXPECT_NE(notice->m_iState, 1);
        advance(0.25f);
        backKey();
        advance(0.25f);
        EXPECT_EQ(notice->getChildByName("CPopup_ServiceBoard"), nullptr);
        EXPECT_EQ(notice->m_iState, 1) << "the notice takes input again";
        // Takes the notice off the scene, so that the next case opens without it.
        notice->removeFromParent();
    }
}

} // namespace
