/*
 * Checks how G computes, moves and limits money, from plain arithmetic up to a settled round and a
 * level-up. The TEST cases call static functions with fixed tables; the TEST_F cases write into
 * the shared record through g, run one operation and read the fields back. For a round,
 * m_iGameResult names the winner (1 the user, 0 the computer) and must be set before
 * fn_SettleRound gets the RoundOutcome. That call pays from one balance into the other and then
 * shows in counters, streaks, records and bankruptcy flags. Because g is a single instance, loops
 * that need a clean record call ResetForTests for each case.
 */
#include <climits>
#include <filesystem>
#include <set>

#include "EconomyFixture.h"

namespace {

constexpr int64_t kCeil = G::kMoneyCeiling;

// A negative start counts as 0, so -10 plus 5 gives 5 and not -5. An amount of 0 or less adds
// nothing, and a start already above the ceiling is brought down to it.
TEST(Money, SaturatingArithmetic) {
    struct Case {
        int64_t x, a, expected;
    } adds[] = {
        {0, 5, 5}, {-10, 5, 5}, {kCeil - 5, 5, kCeil}, {kCeil - 5, 6, kCeil}, {kCeil, 1, kCeil}, {INT64_MAX, 1, kCeil},
        {7, 0, 7}, {7, -3, 7},
    };
    for (const Case& c : adds)
        EXPECT_EQ(G::SaturatingAdd(c.x, c.a), c.expected) << c.x << "+" << c.a;
    // The product is about 7e21, beyond 64 bits, so it has to be limited before or while it is
    // formed. The next case is near 2 to the power 189, which even a 128-bit intermediate could
    // not hold.
    EXPECT_EQ(G::SaturatingProduct(1000000000, 999999999999LL, 7), kCeil);
    EXPECT_EQ(G::SaturatingProduct(INT64_MAX, INT64_MAX, INT64_MAX), kCeil);
    // Saturation keeps the sign: a negative product stops at minus the ceiling.
    EXPECT_EQ(G::SaturatingProduct(-INT64_MAX, INT64_MAX, 1), -kCeil);
    EXPECT_EQ(G::SaturatingProduct(10, 3, 7), 210);
}

// The pairs sit around the steps of the stake, for example 200 at level 13 and 300 at level 14. Up
// to level 9 the stake is ten times the level; further on each listed stake is one digit followed
// by zeros. From level 325 it stays at 1000000000.
TEST(Money, StakeByLevel) {
    const std::pair<int, int64_t> cases[] = {
        {1, 10},          {9, 90},          {10, 100},        {11, 100},        {12, 200},         {13, 200},
        {14, 300},        {26, 900},        {27, 900},        {28, 1000},       {30, 1000},        {31, 2000},
        {52, 9000},       {54, 9000},       {55, 10000},      {58, 10000},      {59, 20000},       {87, 90000},
        {90, 90000},      {91, 100000},     {95, 100000},     {131, 900000},    {135, 900000},     {136, 1000000},
        {184, 9000000},   {189, 9000000},   {190, 10000000},  {246, 90000000},  {252, 90000000},   {253, 100000000},
        {309, 800000000}, {316, 800000000}, {317, 900000000}, {324, 900000000}, {325, 1000000000}, {5000, 1000000000},
    };
    for (auto [level, stake] : cases)
        EXPECT_EQ(G::fn_get_seedmoney(level), stake) << "level " << level;
}

// The refill grows tenfold at the same levels where the stake reaches a new power of ten: 10, 28,
// 55, 91, 136, 190, 253 and 325. It equals 100 times that power, so level 28 with stake 1000 gets
// 100000. A change to one table must keep the other in step.
TEST(Money, RefillByLevel) {
    const std::pair<int, int64_t> cases[] = {
        {1, 1000},
        {9, 1000},
        {10, 10000},
        {27, 10000},
        {28, 100000},
        {54, 100000},
        {55, 1000000},
        {90, 1000000},
        {91, 10000000},
        {135, 10000000},
        {136, 100000000},
        {189, 100000000},
        {190, 1000000000},
        {252, 1000000000},
        {253, 10000000000LL},
        {324, 10000000000LL},
        {325, 100000000000LL},
        {9999, 100000000000LL},
    };
    for (auto [level, money] : cases)
        EXPECT_EQ(G::fn_get_user_refill(level), money) << "level " << level;
}

TEST_F(EconomyTest, NewOpponentBalanceIsADrawFromTheLevelListTimesTheStake) {
    struct Case {
        int level;
        std::set<int64_t> multiples;
    } cases[] = {
        {1, {100, 200, 300, 500}},
        {20, {200, 300, 500, 700, 1000}},
        {100, {1000, 2000, 3000, 4000, 5000}},
        {300, {2000, 3000, 5000, 7000, 10000, 20000}},
        {400, {3000, 5000, 10000, 20000, 30000, 50000}},
    };
    for (const Case& c : cases) {
        g->m_i유저레벨 = c.level;
        g->m_i점당판돈 = G::fn_get_seedmoney(c.level);
        // Comparing the whole set checks both directions: no draw outside the list, and no entry
        // of the list that 300 draws fail to reach.
        std::set<int64_t> seen;
        for (int i = 0; i < 300; ++i) {
            g->fn_init_com_money();
            // Checked before the division below, which would silently drop a remainder and let a
            // wrong balance pass as a listed multiple.
            ASSERT_EQ(g->m_l컴머니 % g->m_i점당판돈, 0);
            seen.insert(g->m_l컴머니 / g->m_i점당판돈);
        }
        EXPECT_EQ(seen, c.multiples) << "level " << c.level;
    }
}

// Follows four figures at once: the balance, the net result since the last reset (m_l획득금액), the
// running totals of gains and losses, and the highest balance so far, which a later loss does not
// lower.
TEST_F(EconomyTest, UserMoneyBookkeeping) {
    g->m_l유저머니 = 1000;
    g->fn_AddUserMoney(500);
    EXPECT_EQ(g->m_l유저머니, 1500);
    EXPECT_EQ(g->m_l획득금액, 500);
    EXPECT_EQ(g->m_l누적획득금액, 500);
    EXPECT_EQ(g->m_l최고유저머니, 1500);
    // Zero and negative amounts are ignored, so a gain cannot be used to take money away.
    g->fn_AddUserMoney(0);
    g->fn_AddUserMoney(-50);
    EXPECT_EQ(g->m_l유저머니, 1500);

    // The balance stops at 0, but the books take the full 2000 asked for, not the 1500 held: the
    // net result goes from 500 to 500 - 2000 = -1500. The transfer functions limit the amount to
    // the payer's balance first.
    g->fn_DelUserMoney(2000);
    EXPECT_EQ(g->m_l유저머니, 0);
    EXPECT_EQ(g->m_l획득금액, -1500);
    EXPECT_EQ(g->m_l누적잃은금액, 2000);
    EXPECT_EQ(g->m_l최고유저머니, 1500);
    // A negative balance is lifted to 0 by the call, and the loss total stays at 2000.
    g->m_l유저머니 = -5;
    g->fn_DelUserMoney(10);
    EXPECT_EQ(g->m_l유저머니, 0);
    EXPECT_EQ(g->m_l누적잃은금액, 2000) << "an empty balance pays nothing";

    g->m_l유저머니 = -300; // a negative balance counts as 0
    g->fn_AddUserMoney(100);
    EXPECT_EQ(g->m_l유저머니, 100);
}

TEST_F(EconomyTest, MoneyStopsAtTheCeiling) {
    g->m_l유저머니 = kCeil - 10;
    g->m_l누적획득금액 = kCeil - 1;
    g->fn_AddUserMoney(INT64_MAX);
    EXPECT_EQ(g->m_l유저머니, kCeil);
    EXPECT_EQ(g->m_l누적획득금액, kCeil);
    EXPECT_EQ(g->m_l최고유저머니, kCeil);
    // Remembered instead of written as a number, because the point is only that the next gain
    // leaves it unchanged.
    const int64_t gained = g->m_l획득금액;
    g->fn_AddUserMoney(5);
    EXPECT_EQ(g->m_l유저머니, kCeil);
    EXPECT_EQ(g->m_l획득금액, gained) << "a balance at the ceiling receives nothing";

    g->m_l컴머니 = kCeil - 1;
    g->fn_AddComMoney(100);
    EXPECT_EQ(g->m_l컴머니, kCeil);
    // Taking exactly what is held leaves 0, and taking more from an empty balance keeps it there.
    g->fn_DelComMoney(kCeil + 0);
    EXPECT_EQ(g->m_l컴머니, 0);
    g->fn_DelComMoney(5);
    EXPECT_EQ(g->m_l컴머니, 0);
}

// Both transfer functions return what really moved, which is the smaller of the amount asked for
// and the payer's balance. Callers need that return value, since the request may have been cut.
TEST_F(EconomyTest, TransfersNeverTakeMoreThanThePayerHolds) {
    g->m_l유저머니 = 1000;
    g->m_l컴머니 = 300;
    EXPECT_EQ(g->fn_GetableMoney(500), 300);
    EXPECT_EQ(g->fn_AddUserWinMoney(500), 300);
    EXPECT_EQ(g->m_l유저머니, 1300);
    EXPECT_EQ(g->m_l컴머니, 0);
    // The computer is empty after the first transfer, so nothing more moves; a negative request
    // also gives 0 instead of reversing the direction.
    EXPECT_EQ(g->fn_AddUserWinMoney(500), 0);
    EXPECT_EQ(g->fn_AddUserWinMoney(-5), 0);

    EXPECT_EQ(g->fn_AddComWinMoney(2000), 1300);
    EXPECT_EQ(g->m_l유저머니, 0);
    EXPECT_EQ(g->m_l컴머니, 1300);
    // The net result books the amounts moved, 300 won and 1300 lost, not the 500 and 2000 that
    // were asked for.
    EXPECT_EQ(g->m_l획득금액, 300 - 1300);
    EXPECT_EQ(g->m_l누적잃은금액, 1300);
    EXPECT_EQ(g->fn_AddComWinMoney(10), 0);
    EXPECT_TRUE(g->fn_CheckUserPasan());
    EXPECT_FALSE(g->fn_CheckComPasan());
}

TEST_F(EconomyTest, EventMoneyAndRecoverMoney) {
    g->m_i점당판돈 = 90;
    // The points times the stake: 7 * 90 = 630.
    EXPECT_EQ(g->get_event_money(7), 630);
    EXPECT_EQ(g->get_event_money(14), 1260);
    // 21 * 1000000000 does not fit in 32 bits, so this fails if the product is formed in int.
    g->m_i점당판돈 = 1000000000;
    EXPECT_EQ(g->get_event_money(21), 21000000000LL);

    g->m_l유저머니 = 11;
    g->m_l컴머니 = 22;
    g->fn_SaveRecoverMoney();
    // Both balances are wiped so that the values checked below can only come from the stored copy.
    g->m_l유저머니 = g->m_l컴머니 = 0;
    g->fn_GiveRecoverMoney();
    EXPECT_EQ(g->m_l유저머니, 11);
    EXPECT_EQ(g->m_l컴머니, 22);
    g->m_iComLevel = 3;
    g->fn_set_com_difficult();
    EXPECT_EQ(g->m_iComLevel, 0);
}

// ---- Settlement ----

RoundOutcome Winner(int score, int64_t scale, int turns = 5) {
    // The penalty flags keep their defaults. The default of five turns stays clear of turn 3,
    // where an end by m_bThreeBBukEnd is scored differently.
    RoundOutcome o;
    o.score = score;
    o.scale = scale;
    o.turnCount = turns;
    return o;
}

TEST_F(EconomyTest, NewPlayerWinsSeventyAndTheLeadPasses) {
    g->m_iGameResult = 1;
    g->m_i현재게임선 = 0;
    // Score 7 times scale 1 times the starting stake of 10 gives 70, moved from the computer's
    // 1000 to the user's 1000.
    RoundOutcome w = Winner(7, 1);
    g->fn_SettleRound(w);
    EXPECT_EQ(g->m_l유저머니, 1070);
    EXPECT_EQ(g->m_l컴머니, 930);
    EXPECT_EQ(g->m_l게임결과획득머니, 70);
    EXPECT_EQ(g->m_lResultScore, 7);
    EXPECT_EQ(g->m_lResultScale, 1);
    EXPECT_EQ(g->m_lResultPoint, 7);
    // The winner decides this field: 1 after a user win, 0 after a computer win. It was set to 0
    // above so the change is visible.
    EXPECT_EQ(g->m_i현재게임선, 1);
    EXPECT_TRUE(g->m_bUserWin);
    EXPECT_FALSE(g->m_bComWin);
    EXPECT_FALSE(g->m_bComPasan);
    EXPECT_EQ(g->m_i총게임수, 1);
    EXPECT_EQ(g->m_i레벨게임수, 1);
    EXPECT_EQ(g->m_iSessionGames, 1);
    EXPECT_EQ(g->m_i승리, 1);
    EXPECT_EQ(g->m_i레벨승리, 1);
    EXPECT_EQ(g->m_i연승, 1);
    EXPECT_EQ(g->m_i최다연승, 1);
    // First win ever: records stored, no record popups.
    EXPECT_EQ(g->m_l최고획득금액, 70);
    EXPECT_EQ(g->m_l최고획득점수, 7);
    EXPECT_FALSE(g->m_bNewRecordMoney);
    EXPECT_FALSE(g->m_bNewRecordScore);
}

// A stake read from a record below 1 plays as the smallest stake instead of moving nothing;
// the record keeps what it holds until the next level-up sets the stake anew.
TEST_F(EconomyTest, AStakeBelowOneFromTheRecordPlaysAsOne) {
    for (int64_t stake : {int64_t{-10}, int64_t{0}, int64_t{INT64_MIN}}) {
        SCOPED_TRACE(stake);
        g->ResetForTests();
        // Written after the reset, which would otherwise put the default stake of 10 back.
        g->m_i점당판돈 = stake;
        g->m_iGameResult = 1;
        RoundOutcome w = Winner(7, 1);
        g->fn_SettleRound(w);
        // The score of 7 is multiplied by an effective stake of 1, while the field itself still
        // holds the odd value at the end.
        EXPECT_EQ(g->m_l게임결과획득머니, 7);
        EXPECT_EQ(g->m_l유저머니, 1007);
        EXPECT_EQ(g->m_l컴머니, 993);
        EXPECT_EQ(g->get_event_money(7), 7);
        EXPECT_EQ(g->fn_SeedString(), "1냥");
        EXPECT_EQ(g->m_i점당판돈, stake);
    }
}

TEST_F(EconomyTest, LaterRecordsRaiseTheirFlags) {
    g->m_iGameResult = 1;
    RoundOutcome first = Winner(7, 1);
    g->fn_SettleRound(first);
    // Worth 30 against the stored record of 70, so neither flag may rise, although the round still
    // adds to the streak.
    RoundOutcome smaller = Winner(3, 1);
    g->fn_SettleRound(smaller);
    EXPECT_FALSE(g->m_bNewRecordMoney);
    EXPECT_FALSE(g->m_bNewRecordScore);
    RoundOutcome bigger = Winner(8, 2);
    g->fn_SettleRound(bigger);
    EXPECT_TRUE(g->m_bNewRecordMoney);
    EXPECT_TRUE(g->m_bNewRecordScore);
    // 8 * 2 * 10 = 160. The score record takes score times scale, 16, and not the bare score of 8.
    EXPECT_EQ(g->m_l최고획득금액, 160);
    EXPECT_EQ(g->m_l최고획득점수, 16);
    EXPECT_EQ(g->m_i연승, 3);
    EXPECT_EQ(g->m_i최다연승, 3);
}

TEST_F(EconomyTest, WinWorthMoreThanTheComputerHoldsTakesItAll) {
    g->m_iGameResult = 1;
    g->m_l컴머니 = 500;
    // Worth 20 * 4 * 10 = 800, but the computer holds only 500, so 500 moves and its balance
    // reaches 0, which sets the bankruptcy flag.
    RoundOutcome w = Winner(20, 4);
    g->fn_SettleRound(w);
    EXPECT_EQ(g->m_l게임결과획득머니, 500);
    EXPECT_EQ(g->m_l컴머니, 0);
    EXPECT_EQ(g->m_l유저머니, 1500);
    EXPECT_TRUE(g->m_bComPasan);
    EXPECT_FALSE(g->m_bUserPasan);
}

TEST_F(EconomyTest, ChongtongAndThirdStuckFixTheScore) {
    // The incoming score of 12 survives only when neither flag is set. m_bChongTongEnd fixes it at
    // 7; m_bThreeBBukEnd gives 21 on turn 3 exactly and 7 on the turns before and after it.
    struct Case {
        bool chongtong, threeBbuk;
        int turns, score;
    } cases[] = {
        {true, false, 5, 7}, {false, true, 3, 21}, {false, true, 2, 7}, {false, true, 4, 7}, {false, false, 3, 12},
    };
    for (const Case& c : cases) {
        g->ResetForTests();
        g->m_iGameResult = 1;
        g->m_bChongTongEnd = c.chongtong;
        g->m_bThreeBBukEnd = c.threeBbuk;
        RoundOutcome w = Winner(12, 1, c.turns);
        g->fn_SettleRound(w);
        // The outcome is passed by reference and the fixed score is written back into it, so the
        // caller sees the score that was paid.
        EXPECT_EQ(w.score, c.score);
        EXPECT_EQ(g->m_lResultScore, c.score);
        // Even 21 points cost only 210, well below the computer's 1000, so the limit on the
        // payer's balance plays no part here.
        EXPECT_EQ(g->m_l게임결과획득머니, 10 * c.score);
    }
}

TEST_F(EconomyTest, ComputerWinCountsLossesAndBankruptcy) {
    g->m_iGameResult = 1;
    RoundOutcome w = Winner(7, 1);
    g->fn_SettleRound(w);
    g->m_iGameResult = 0;
    // Set directly, past the bookkeeping, so the net result still stands at 70 from the first
    // round. The loss is worth 10 * 10 * 10 = 1000 but is cut to these 600.
    g->m_l유저머니 = 600;
    RoundOutcome c = Winner(10, 10);
    g->fn_SettleRound(c);
    EXPECT_TRUE(g->m_bComWin);
    EXPECT_FALSE(g->m_bUserWin);
    EXPECT_EQ(g->m_l게임결과획득머니, 600);
    EXPECT_EQ(g->m_l유저머니, 0);
    EXPECT_EQ(g->m_l컴머니, 930 + 600);
    EXPECT_TRUE(g->m_bUserPasan);
    EXPECT_EQ(g->m_i현재게임선, 0);
    EXPECT_EQ(g->m_i연승, 0);
    EXPECT_EQ(g->m_i연패, 1);
    EXPECT_EQ(g->m_i패배, 1);
    EXPECT_EQ(g->m_i레벨패배, 1);
    // The loss ends the current streak, but the best streak keeps its 1.
    EXPECT_EQ(g->m_i최다연승, 1);
    EXPECT_EQ(g->m_l획득금액, 70 - 600);
    EXPECT_EQ(g->m_l누적잃은금액, 600);
    EXPECT_EQ(g->m_i총게임수, 2);
}

// The same call is made for both winners: the flags raise the counters after a user win, and after
// a computer win the counters stay where they were.
TEST_F(EconomyTest, PenaltyFlagsCountOnlyForTheUsersWins) {
    RoundOutcome w = Winner(7, 2);
    w.gwangBak = w.peeBak = true;
    g->m_iGameResult = 1;
    g->fn_SettleRound(w);
    EXPECT_EQ(g->m_i광박, 1);
    EXPECT_EQ(g->m_i피박, 1);
    EXPECT_EQ(g->m_i고박, 0);
    EXPECT_EQ(g->m_i멍박, 0);
    RoundOutcome c = Winner(7, 2);
    c.goBak = c.mungBak = true;
    g->m_iGameResult = 0;
    g->fn_SettleRound(c);
    EXPECT_EQ(g->m_i고박, 0);
    EXPECT_EQ(g->m_i멍박, 0);
}

TEST_F(EconomyTest, DrawnRoundIsNotSettled) {
    // A result that is neither 0 nor 1 means no winner.
    g->m_iGameResult = 9;
    g->m_bUserWin = 1;
    // Taken after m_bUserWin was set. The call clears that flag and the images still match, so the
    // flag lives outside the saved record.
    const std::vector<uint8_t> before = Image();
    RoundOutcome w = Winner(7, 1);
    g->fn_SettleRound(w);
    EXPECT_EQ(Image(), before);
    EXPECT_FALSE(g->m_bUserWin);
    EXPECT_EQ(g->m_iSessionGames, 0);
}

TEST_F(EconomyTest, HugeSettlementSaturatesInsteadOfOverflowing) {
    g->m_iGameResult = 1;
    g->m_i점당판돈 = 1000000000;
    g->m_l컴머니 = kCeil;
    g->m_l유저머니 = 0;
    // About 2e30 at this stake, and already 2e21 for score times scale alone, so both the payment
    // and m_lResultPoint have to saturate.
    RoundOutcome w = Winner(2000000000, 999999999999LL);
    g->fn_SettleRound(w);
    EXPECT_EQ(g->m_l게임결과획득머니, kCeil);
    EXPECT_EQ(g->m_l유저머니, kCeil);
    EXPECT_EQ(g->m_l컴머니, 0);
    EXPECT_EQ(g->m_lResultPoint, kCeil);
    EXPECT_TRUE(g->m_bComPasan);

    // The loser's side of a huge loss.
    g->m_iGameResult = 0;
    // One below the ceiling, so the computer can take in just 1 of what the user pays. The user is
    // still emptied in full.
    g->m_l컴머니 = kCeil - 1;
    RoundOutcome c = Winner(2000000000, 999999999999LL);
    g->fn_SettleRound(c);
    EXPECT_EQ(g->m_l컴머니, kCeil);
    EXPECT_EQ(g->m_l유저머니, 0);
    EXPECT_GE(g->m_l획득금액, -kCeil);
}

TEST_F(EconomyTest, NothingToPayMarksBankruptcyOfAnEmptyLoser) {
    g->m_iGameResult = 1;
    // An empty computer pays 0 and is still marked bankrupt, because the flag follows the balance
    // after the round and not the size of the payment.
    g->m_l컴머니 = 0;
    RoundOutcome w = Winner(7, 1);
    g->fn_SettleRound(w);
    EXPECT_EQ(g->m_l게임결과획득머니, 0);
    EXPECT_TRUE(g->m_bComPasan);
    EXPECT_EQ(g->m_l최고획득금액, 0);
    g->m_iGameResult = 0;
    g->m_l유저머니 = 500;
    // The opposite case: a score of 0 also moves nothing, but the user keeps 500 and so is not
    // bankrupt.
    RoundOutcome zero = Winner(0, 1);
    g->fn_SettleRound(zero);
    EXPECT_EQ(g->m_l유저머니, 500);
    EXPECT_FALSE(g->m_bUserPasan);
}

// ---- Level-up ----

TEST_F(EconomyTest, LevelUpRaisesTheStakeResetsLevelCountersAndWrites) {
    struct Case {
        int from;
        int64_t stakeBefore, stakeAfter;
    } cases[] = {{9, 90, 100}, {11, 100, 200}, {1, 10, 20}};
    // Levels 9 and 11 sit right before a step of the stake table, and level 1 is the start of the
    // game.
    for (const Case& c : cases) {
        g->ResetForTests();
        g->m_i유저레벨 = c.from;
        g->m_i점당판돈 = G::fn_get_seedmoney(c.from);
        EXPECT_EQ(g->m_i점당판돈, c.stakeBefore);
        g->m_i레벨게임수 = 5;
        g->m_i레벨승리 = 3;
        g->m_i레벨패배 = 2;
        g->m_l획득금액 = 999;
        m_calls.clear();
        // Removed so that a file found afterwards can only have been written by the level-up
        // itself.
        std::filesystem::remove(SavePath());
        EXPECT_TRUE(g->fn_user_levelup());
        EXPECT_EQ(g->m_i유저레벨, c.from + 1);
        EXPECT_EQ(g->m_i점당판돈, c.stakeAfter);
        // The opponent gets a new balance drawn with the new stake: a whole multiple of it, and at
        // least 100 times.
        EXPECT_EQ(g->m_l컴머니 % c.stakeAfter, 0);
        EXPECT_GE(g->m_l컴머니, 100 * c.stakeAfter);
        EXPECT_EQ(g->m_i레벨게임수 + g->m_i레벨승리 + g->m_i레벨패배, 0);
        EXPECT_EQ(g->m_l획득금액, 0);
        EXPECT_TRUE(std::filesystem::exists(SavePath()));
        const std::string level = std::to_string(c.from + 1);
        EXPECT_TRUE(Called("SendLeaderBoard(1," + level + ")"));
        EXPECT_TRUE(Called("SendAchievement(55," + level + ")"));
        // Seven achievement calls in all, counted so that one added or lost by accident shows up.
        EXPECT_EQ(CountPrefix("SendAchievement("), 7);
        EXPECT_TRUE(Called("SendFBEventPage(level_up," + level + ")"));
    }
}

// A record's level outside 1..INT32_MAX: the level-up goes on from level 1, or stays at the top.
TEST_F(EconomyTest, LevelUpFromALevelOutsideItsRange) {
    // Levels below 1 count as 1 and rise to 2, with a stake of 20. At INT32_MAX the level stays
    // put, since adding 1 would overflow, and the stake is the highest one.
    struct Case {
        int32_t from, to;
        int64_t stake;
    } cases[] = {{0, 2, 20}, {-5, 2, 20}, {INT32_MIN, 2, 20}, {INT32_MAX, INT32_MAX, 1000000000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        g->ResetForTests();
        g->m_i유저레벨 = c.from;
        g->fn_user_levelup();
        EXPECT_EQ(g->m_i유저레벨, c.to);
        EXPECT_EQ(g->m_i점당판돈, c.stake);
    }
}

// Level 30 lies in the band from 28 to 54, so an empty balance is filled to 100000.
TEST_F(EconomyTest, BankruptcyRefillByLevel) {
    g->m_i유저레벨 = 30;
    g->m_l유저머니 = 0;
    g->fn_init_user_money();
    EXPECT_EQ(g->m_l유저머니, 100000);
}

// ---- Texts ----

TEST_F(EconomyTest, MoneyTexts) {
    // Digits are grouped by four with the units 만 (10^4), 억 (10^8) and 조 (10^12). Groups of zero
    // are left out, and no more than the two highest groups are shown: 123456789 becomes 1억 2345만냥
    // and its last 6789 is dropped. The text rounds down, so it must not be read back as an
    // amount.
    const std::pair<int64_t, const char*> cases[] = {
        {12345, "1만 2345냥"}, {100000000, "1억냥"}, {123456789, "1억 2345만냥"}, {10000500, "1000만 500냥"},
        {1000, "1000냥"},      {0, "0냥"},           {-12345, "-1만 2345냥"},     {20000000000000LL, "20조냥"},
    };
    for (auto [value, text] : cases)
        EXPECT_EQ(g->fn_MoneyString(value), text);
    g->m_l유저머니 = 12345;
    g->m_l컴머니 = 930;
    g->m_i점당판돈 = 100000000;
    EXPECT_EQ(g->fn_UserMoneyString(), "1만 2345냥");
    EXPECT_EQ(g->fn_ComMoneyString(), "930냥");
    EXPECT_EQ(g->fn_SeedString(), "1억냥");
}

TEST(Money, PowerOfTwo) {
    // Negative exponents give 1, the same as 0. From 31 on the result is held at INT32_MAX,
    // because 2^31 no longer fits in a signed 32-bit int.
    const std::pair<int, int> cases[] = {{-3, 1},       {0, 1},          {1, 2},         {3, 8},
                                         {30, 1 << 30}, {31, INT32_MAX}, {40, INT32_MAX}};
    for (auto [n, v] : cases)
        EXPECT_EQ(G::GetToThePowerOf(n), v) << n;
}

} // namespace
