// Whole rounds on random seeded decks: each ends, every card is in exactly one place at every
// turn end, and money moves between the players only by the event money reported.
#include "RoundFixture.h"

namespace roundtest {
namespace {

class WholeRoundTest : public RoundTest, public ::testing::WithParamInterface<int> {};

TEST_P(WholeRoundTest, EndsWithEveryCardInOnePlaceAndMoneyOnlyFromEvents) {
    const int seed = GetParam();
    TxUtil::SetRandomSeed(seed);
    g->m_i조커개수 = seed % 4;
    g->m_i현재게임선 = seed % 2;
    g->m_bAutoPlay = 1;
    GameMain::SetForcedComLevel(seed % 3);
    std::vector<std::string> problems;
    rec.onTurnEnd = [&](int p) {
        const std::string why = slots->CheckCards(g->m_i조커개수);
        if (!why.empty()) problems.push_back("after a turn of " + std::to_string(p) + ": " + why);
        if (g->fn_GetUserMoney() < 0 || g->fn_GetComMoney() < 0) problems.push_back("negative balance");
    };
    NewRound();
    slots->CardShuffle();
    flow.StartGameReadyEffect();
    ASSERT_TRUE(RunRound()) << "round stalled in state " << (int)flow.GetState();
    EXPECT_TRUE(problems.empty()) << problems.front();
    ASSERT_EQ(rec.decided.size(), 1u);
    const int result = rec.decided[0];
    EXPECT_TRUE(result == 0 || result == 1 || result == 9) << result;
    EXPECT_EQ(g->m_iGameResult, result);
    EXPECT_EQ(flow.GetState(), RoundState::Over);
    EXPECT_EQ(testScene->gameOvers, 1);
    if (result == 9) {
        EXPECT_EQ(Hand(0)->GetCardCount(), 0);
        EXPECT_EQ(Hand(1)->GetCardCount(), 0);
    } else if (!g->m_bChongTongEnd && !g->m_bThreeBBukEnd) {
        // A win by the score: the winner has reached his needed score, which is at least 7.
        EXPECT_GE(M(result)->m_iScore, M(result)->m_iViDuvuScore);
        EXPECT_GE(M(result)->m_iViDuvuScore, 7);
    }
    int64_t toUser = 0;
    for (const auto& m : rec.money)
        toUser += m[1] == 1 ? m[2] : -m[2];
    EXPECT_EQ(g->fn_GetUserMoney() - userMoney0, toUser);
    EXPECT_EQ(g->fn_GetComMoney() - comMoney0, -toUser);
}

INSTANTIATE_TEST_SUITE_P(Seeds, WholeRoundTest, ::testing::Range(1, 201));

} // namespace
} // namespace roundtest

namespace roundtest {
namespace {

class ConsecutiveRoundsTest : public RoundTest {};

// The game scene keeps one set of round objects and resets them between rounds; each round
// must start from the whole deck with nothing left over from the last one. Without the
// settlement, money moves only by event money, so the two balances keep their sum.
TEST_F(ConsecutiveRoundsTest, ThousandRoundsOnOneSetOfRoundObjects) {
    TxUtil::SetRandomSeed(2024);
    g->m_bAutoPlay = 1;
    g->m_b미션룰 = 1;
    const int64_t total = g->fn_GetUserMoney() + g->fn_GetComMoney();
    std::vector<std::string> problems;
    auto check = [&](const std::string& where) {
        const std::string why = slots->CheckCards(g->m_i조커개수);
        if (!why.empty()) problems.push_back(where + ": " + why);
        const int64_t user = g->fn_GetUserMoney(), com = g->fn_GetComMoney();
        if (user < 0 || com < 0 || user + com != total)
            problems.push_back(where + ": balances " + std::to_string(user) + ", " + std::to_string(com));
    };
    int drawn = 0;
    for (int round = 0; round < 1000 && problems.empty(); ++round) {
        const std::string name = "round " + std::to_string(round);
        SCOPED_TRACE(name);
        rec = Recorder();
        testScene->gameOvers = 0;
        int turns = 0;
        rec.onTurnEnd = [&](int p) { check(name + ", turn " + std::to_string(++turns) + " of " + std::to_string(p)); };
        g->m_i조커개수 = round % 4;
        GameMain::SetForcedComLevel(round % 3);
        NewRound();
        for (int p : {0, 1}) {
            ASSERT_EQ(Hand(p)->GetCardCount(), 0);
            ASSERT_TRUE(Pile(p)->GetAllCards().empty());
        }
        ASSERT_EQ(Floor()->GetCardCount(), 0);
        slots->CardShuffle();
        flow.StartGameReadyEffect();
        ASSERT_EQ(M(1)->m_iNagariScale, int64_t(1) << g->m_iNagariCount);
        ASSERT_TRUE(RunRound()) << "stalled in state " << (int)flow.GetState();
        ASSERT_EQ(rec.decided.size(), 1u);
        // What the scene does with the outcome: drawn rounds in a row, the next leader.
        if (rec.decided[0] == 9) {
            ++drawn;
            g->m_iNagariCount += 1;
        } else {
            g->m_iNagariCount = 0;
            g->m_i현재게임선 = rec.decided[0];
        }
    }
    EXPECT_TRUE(problems.empty()) << problems.front();
    RecordProperty("drawn_rounds", drawn);
}

} // namespace
} // namespace roundtest

namespace roundtest {
namespace {

class DrawnRoundTest : public RoundTest {};

// Drawn rounds are rare, so the seeds are searched for them; each found must be a proper
// drawn round, and the round after it is played for double.
TEST_F(DrawnRoundTest, NobodyReachedWithTheLastCardAndTheNextRoundIsDoubled) {
    int found = 0;
    for (int seed = 1; seed <= 600 && found < 3; ++seed) {
        TearDown();
        SetUp();
        TxUtil::SetRandomSeed(seed);
        g->m_bAutoPlay = 1;
        GameMain::SetForcedComLevel(seed % 3);
        NewRound();
        slots->CardShuffle();
        flow.StartGameReadyEffect();
        ASSERT_TRUE(RunRound()) << "seed " << seed;
        if (rec.decided.at(0) != 9) continue;
        ++found;
        SCOPED_TRACE("seed " + std::to_string(seed));
        EXPECT_EQ(g->m_iGameResult, 9);
        EXPECT_TRUE(rec.stops.empty());
        EXPECT_EQ(testScene->gameOvers, 1);
        for (int p : {0, 1}) {
            EXPECT_EQ(Hand(p)->GetCardCount(), 0);
            EXPECT_LT(M(p)->m_iScore, M(p)->m_iViDuvuScore);
        }
        EXPECT_EQ(slots->GetDeck()->GetCardCount(), 0);
        EXPECT_EQ(slots->CheckCards(g->m_i조커개수), "");

        // The scene counts the drawn round; the next round's multipliers double.
        g->m_iNagariCount += 1;
        rec = Recorder();
        snaps.clear();
        rec.onTurnEnd = [this](int p) { snaps.push_back(Snap(p)); };
        NewRound();
        slots->CardShuffle();
        flow.StartGameReadyEffect();
        ASSERT_TRUE(RunTurns(2));
        for (int p : {0, 1}) {
            EXPECT_EQ(M(p)->m_iNagariScale, 2);
            EXPECT_EQ(M(p)->m_lScale % 2, 0);
        }
        g->m_iNagariCount = 0;
    }
    EXPECT_GT(found, 0) << "no drawn round among the seeds";
}

} // namespace
} // namespace roundtest
