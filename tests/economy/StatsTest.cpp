/*
 * Drives the money, achievement and save code of g and checks its outgoing calls as strings such
 * as "SendAchievement(4,1)" in m_calls. Most tests set fields of g, call one reporting method,
 * then look for the strings that must or must not be there. The list grows until a test clears it,
 * so a check covers everything since the last clear. A finished round has to be settled before
 * GooglePlayGameServiceLog reports it; WinRound does this for wins. The last tests cover the cloud
 * save rule, the stored cross cursor and the loading tips.
 */
#include <ctime>
#include <set>

#include "EconomyFixture.h"

namespace {

// Settles a won round of score 1, then overwrites the balance. The order matters: settling first
// and assigning afterwards makes the reported balance exactly userMoney, whatever the round itself
// paid.
void WinRound(G* g, int64_t userMoney) {
    g->m_iGameResult = 1;
    RoundOutcome w;
    w.score = 1;
    w.scale = 1;
    g->fn_SettleRound(w);
    g->m_l유저머니 = userMoney;
}

// The rows 4999 and 5000 pin the first threshold as inclusive: one unit less sends nothing for id
// 4, the exact amount sends it. A higher balance reports the lower thresholds as well.
TEST_F(EconomyTest, MoneyAchievementsReportOnlyReachedThresholds) {
    struct Case {
        int64_t balance;
        std::vector<int> reported, silent;
    } cases[] = {
        {4999, {}, {4, 7}},
        {5000, {4}, {7, 11}},
        {50000, {4, 7}, {11}},
        {10000000000LL, {4, 7, 11, 16, 20, 23, 28, 31, 34, 37, 41, 45, 48, 50, 52, 54}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.balance);
        // Each row starts from a fresh state, so a threshold reached by one balance cannot
        // influence the next.
        g->ResetForTests();
        WinRound(g, c.balance);
        m_calls.clear();
        g->GooglePlayGameServiceLog(100, 1);
        for (int id : c.reported)
            EXPECT_TRUE(Called("SendAchievement(" + std::to_string(id) + ",1)")) << id;
        // The comma ends the id, so a search for 4 does not match 41 or 45, while it still catches
        // a call with any second argument.
        for (int id : c.silent)
            EXPECT_EQ(CountPrefix("SendAchievement(" + std::to_string(id) + ","), 0) << id;
        // get_ach_money answers 1 for a reached threshold and -1 otherwise; an id outside the
        // money achievements also gives -1.
        EXPECT_EQ(g->get_ach_money(4), c.balance >= 5000 ? 1 : -1);
    }
    EXPECT_EQ(g->get_ach_money(1), -1) << "not a money achievement";
}

// Two settled wins build up the streak and win counts before the report. The first argument of the
// report is the length in seconds: 29 still earns achievement 17, 30 no longer does.
TEST_F(EconomyTest, WinReportsLeaderboardsCountersAndMoments) {
    WinRound(g, 2000);
    WinRound(g, 2000);
    g->m_i멍박 = 4;
    g->m_i고박 = 2;
    g->m_i자동치기 = 6;
    g->m_bChongTongEnd = 1;
    m_calls.clear();
    g->GooglePlayGameServiceLog(29, 2);
    const char* expected[] = {
        "SendLeaderBoard(2,2)",    "SendLeaderBoard(3,2)",      "SendLeaderBoard(4,10)", "SendLeaderBoard(5,1)",
        "SendLeaderBoard(6,2010)", "SendAchievement(1,2)",      "SendAchievement(10,2)", "SendAchievement(32,2)",
        "SendAchievement(15)",     "SendAchievement(17)",       "SendAchievement(19)",   "SendAchievement(49,4)",
        "SendAchievement(51,2)",   "SendFBEventPage(game_win)", "SendAchievement(14,6)", "SendAchievement(53,2)",
        "SaveAchievement()",
    };
    for (const char* line : expected)
        EXPECT_TRUE(Called(line)) << line;
    EXPECT_FALSE(Called("SendAchievement(39)"));
    EXPECT_FALSE(Called("SendAchievement(33)"));
    // The save must come last, after all the sends of the report.
    EXPECT_EQ(m_calls.back(), "SaveAchievement()");

    // No new round is settled here; the same win is reported again with other flags, so
    // differences come from the fields and arguments changed below.
    m_calls.clear();
    g->m_bChongTongEnd = 0;
    g->m_bThreeBBukEnd = 1;
    g->m_lSessionPlayTime = 10800;
    g->GooglePlayGameServiceLog(30, 1);
    EXPECT_FALSE(Called("SendAchievement(17)")) << "30 seconds is not a quick win";
    EXPECT_FALSE(Called("SendAchievement(15)"));
    EXPECT_TRUE(Called("SendAchievement(39)"));
    EXPECT_TRUE(Called("SendAchievement(33)"));
}

TEST_F(EconomyTest, LossReportsTheLosingStreakAndBankruptcy) {
    g->m_iGameResult = 0;
    RoundOutcome c;
    c.score = 200;
    c.scale = 1;
    g->fn_SettleRound(c);
    ASSERT_TRUE(g->m_bUserPasan);
    // Set after settling, so the 3 expected with achievement 47 does not depend on what the
    // settlement counted.
    g->m_i유저파산 = 3;
    m_calls.clear();
    // Ten seconds would be a quick win, which makes the missing achievement 17 depend on the lost
    // result alone.
    g->GooglePlayGameServiceLog(10, 1);
    EXPECT_TRUE(Called("SendAchievement(13,1)"));
    EXPECT_TRUE(Called("SendAchievement(35)"));
    EXPECT_TRUE(Called("SendAchievement(47,3)"));
    EXPECT_FALSE(Called("SendAchievement(17)")) << "quick-win only for the user";
    EXPECT_EQ(CountPrefix("SendFBEventPage"), 0);
}

TEST_F(EconomyTest, PerRoundCountersReportOnlyForTheUser) {
    // Kisses: the third and later ones of the user unlock 38.
    for (int i = 0; i < 5; ++i)
        g->fn_ach_kiss(0);
    EXPECT_EQ(g->m_iKissCount, 0);
    g->fn_ach_kiss(1);
    g->fn_ach_kiss(1);
    EXPECT_FALSE(Called("SendAchievement(38)"));
    g->fn_ach_kiss(1);
    g->fn_ach_kiss(1);
    // The third and the fourth kiss each send 38, so it is repeated past the threshold and not
    // limited to one call.
    EXPECT_EQ(CountPrefix("SendAchievement(38)"), 2);

    // Steals add their value: 6 always, 24 from 3, 42 from 7.
    g->fn_ach_steal(0, 5);
    EXPECT_EQ(g->m_iStealCount, 0);
    // The running total goes 2, 3, 7, landing exactly on both thresholds, so each is inclusive.
    g->fn_ach_steal(1, 2);
    EXPECT_TRUE(Called("SendAchievement(6)"));
    EXPECT_FALSE(Called("SendAchievement(24)"));
    g->fn_ach_steal(1, 1);
    EXPECT_TRUE(Called("SendAchievement(24)"));
    EXPECT_FALSE(Called("SendAchievement(42)"));
    g->fn_ach_steal(1, 4);
    EXPECT_TRUE(Called("SendAchievement(42)"));

    for (int i = 0; i < 2; ++i)
        g->fn_ach_bbuk_ja(1);
    EXPECT_FALSE(Called("SendAchievement(46)"));
    g->fn_ach_bbuk_ja(1);
    EXPECT_TRUE(Called("SendAchievement(46)"));

    // The call sends the current value of this statistic as the second argument, and only when the
    // first parameter is 1.
    g->m_i뻑 = 4;
    g->fn_ach_bbuk(0);
    EXPECT_FALSE(Called("SendAchievement(25,4)"));
    g->fn_ach_bbuk(1);
    EXPECT_TRUE(Called("SendAchievement(25,4)"));

    g->fn_ach_init();
    EXPECT_EQ(g->m_iStealCount + g->m_iJaBBukCount + g->m_iKissCount + g->m_iCleanState, 0);
    m_calls.clear();
    g->fn_ach_kiss(1);
    EXPECT_FALSE(Called("SendAchievement(38)")) << "counting starts again each round";
}

// m_iCleanState gates the unlock: in state 0 nothing is sent, in state 1 a user call sends 26 and
// moves on to state 2, and in state 2 a further call is silent.
TEST_F(EconomyTest, CleanSweepUnlocksOnceFromStateOne) {
    g->fn_ach_clean(1);
    EXPECT_TRUE(m_calls.empty());
    g->m_iCleanState = 1;
    g->fn_ach_clean(0);
    EXPECT_TRUE(m_calls.empty());
    g->fn_ach_clean(1);
    g->fn_ach_clean(1);
    EXPECT_EQ(g->m_iCleanState, 2);
    EXPECT_EQ(CountPrefix("SendAchievement(26)"), 1);
}

TEST_F(EconomyTest, GoBrightAndTimeOfDayAchievements) {
    for (int go = 1; go <= 10; ++go)
        g->fn_ach_go(1, go);
    g->fn_ach_go(0, 1);
    // Comparing the whole list shows that ten go counts give exactly four sends, none repeated at
    // a higher count, and that the call for player 0 adds nothing.
    EXPECT_EQ(m_calls, (std::vector<std::string>{"SendAchievement(3)", "SendAchievement(5)", "SendAchievement(22)",
                                                 "SendAchievement(44)"}));
    m_calls.clear();
    g->fn_ach_kwang5(0);
    g->fn_ach_kwang5(1);
    EXPECT_EQ(m_calls, std::vector<std::string>{"SendAchievement(36)"});

    // The rows sit on both sides of each window: 21 is sent at 2 and 4 but not at 1 or 5, and 18
    // at 6 but not at 5 or 7.
    const std::pair<int, std::vector<std::string>> hours[] = {
        {1, {}}, {2, {"SendAchievement(21)"}}, {4, {"SendAchievement(21)"}},
        {5, {}}, {6, {"SendAchievement(18)"}}, {7, {}},
    };
    for (const auto& [hour, calls] : hours) {
        m_calls.clear();
        g->send_start_achivement(hour);
        EXPECT_EQ(m_calls, calls) << "hour " << hour;
    }
}

// With saving enabled, the rows save at session games 1, 5 and 10, but not at 1 when the total is
// only 4. A bankrupt opponent forces a save at game 7, yet not when saving is disabled. Session 0
// is listed because zero is also a multiple of five and must not save.
TEST_F(EconomyTest, AutomaticCloudSaveRule) {
    struct Case {
        bool enabled;
        int total, session;
        bool comPasan, save;
    } cases[] = {
        {true, 5, 1, false, true}, {true, 6, 2, false, false}, {true, 9, 5, false, true},   {true, 20, 10, false, true},
        {true, 20, 7, true, true}, {true, 4, 1, false, false}, {false, 50, 1, true, false}, {true, 20, 0, false, false},
    };
    for (const Case& c : cases) {
        g->m_bAutoCloudSave = c.enabled;
        g->m_i총게임수 = c.total;
        g->m_iSessionGames = c.session;
        g->m_bComPasan = c.comPasan;
        EXPECT_EQ(g->isAutoGoogleSave(), c.save) << c.total << "/" << c.session;
    }
}

TEST_F(EconomyTest, CrossCursorLivesForTheDay) {
    const int64_t now = std::time(nullptr);
    EXPECT_EQ(g->get_cross_save_csr(now), 0);
    // The first read also stamps the date that later reads are compared with.
    EXPECT_EQ(g->m_lCrossDate, now);
    EXPECT_TRUE(g->set_cross_save_csr(4));
    EXPECT_EQ(g->get_cross_save_csr(now + 1), 4);
    // The setter returns true even for a value it does not store, so the result does not tell
    // whether the cursor changed.
    EXPECT_TRUE(g->set_cross_save_csr(-1));
    EXPECT_EQ(g->m_iCrossCsr, 4) << "a negative cursor is not stored";
    // Three days back is another calendar day at whatever hour the test runs, so the read must
    // drop the cursor to 0.
    g->m_lCrossDate = now - 3 * 86400;
    EXPECT_EQ(g->get_cross_save_csr(now), 0);
    EXPECT_EQ(g->m_iCrossCsr, 0);
    g->ResetForTests();
    ASSERT_TRUE(g->Load()) << "storing the cursor wrote the record";
}

TEST_F(EconomyTest, LoadingTips) {
    ASSERT_EQ(G::GameTipCount(), 82);
    // The index starts at -1, and the first call gives the fixed tip 0; later calls draw from 1 to
    // 82, which is why the loop below never expects 0.
    EXPECT_EQ(g->m_i게임팁, -1);
    EXPECT_EQ(g->fn_game_tip(), "\"준비됐나요?\"");
    EXPECT_EQ(g->m_i게임팁, 0);
    EXPECT_EQ(G::GameTipText(1), "\"자동치기는 \n언제든지 실행할 수 \n있습니다!\"");
    EXPECT_EQ(G::GameTipText(82), "\"게임 바탕을 터치 \n하면 미션 내용을 자 \n세히 볼 수 있습니다!\"");
    std::set<int> seen;
    int last = g->m_i게임팁;
    // With 82 tips, the chance that a given one is missing after 3000 draws is about e to the
    // power -36, so the full set can be demanded.
    for (int i = 0; i < 3000; ++i) {
        std::string tip = g->fn_game_tip();
        int n = g->m_i게임팁;
        ASSERT_NE(n, last) << "two tips in a row are never the same";
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 82);
        ASSERT_EQ(tip, G::GameTipText(n));
        seen.insert(n);
        last = n;
    }
    EXPECT_EQ(seen.size(), 82u);
    for (int n = 0; n <= 82; ++n) {
        std::string t = G::GameTipText(n);
        // A lone quote would pass both checks below, and front() on an empty string is undefined,
        // so the size is asserted first.
        ASSERT_GE(t.size(), 2u);
        EXPECT_EQ(t.front(), '"');
        EXPECT_EQ(t.back(), '"');
    }
    EXPECT_EQ(G::GameTipText(83), "");
}

} // namespace
