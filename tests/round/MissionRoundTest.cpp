// Missions inside rounds: announced after the deal, marked on the cards, followed at every turn
// end with a popup for each newly decided card, and multiplied into the score.
#include "RoundFixture.h"

namespace roundtest {
namespace {

// Plays rounds through the fixture's flow and checks how a mission, or a big game's agreed
// multiplier, reaches the popups, the card marks, the players' multipliers and the payment. One
// test autoplays seeded rounds, one stages a single user turn, and two stack a deck so that four
// of a month end the round early. The game state, the scene and the mission singleton are shared,
// so each table row tears the fixture down and sets it up again before setting its flags. Those
// flags must be in place before the round or turn starts.
class MissionRoundTest : public RoundTest {
  protected:
    MissionManager* mission() { return MissionManager::GetInstance(); }
};

struct RuleCase {
    const char* name;
    bool rule, bigGame;
};

// Runs 3 rule settings over 6 seeds, 18 autoplayed rounds. The turn-end callback counts the turns
// on which the mission changed, and after the round that count must account for every mission
// popup.
TEST_F(MissionRoundTest, WholeSeededRoundsAnnounceAndFollowTheMission) {
    const std::vector<RuleCase> cases = {
        {"mission rule off", false, false},
        {"mission rule on", true, false},
        {"big-game round", true, true},
    };
    int progressPopups = 0; // over the rounds with an ordinary mission
    for (const RuleCase& c : cases) {
        for (int seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
            // GoogleTest calls SetUp once before the test body and TearDown once after it, so a
            // loop that wants a new fixture for each round must tear down first and then set up.
            // The pairs stay balanced at the end.
            TearDown();
            SetUp();
            TxUtil::SetRandomSeed(seed);
            g->m_b미션룰 = c.rule;
            g->m_bBigGame = c.bigGame;
            g->m_iBigGameScale = 3;
            g->m_bAutoPlay = 1;
            // Read before the round starts, as the baseline for the later check that a round with
            // the mission rule adds exactly 1 and a round without it adds nothing.
            const int missionGames = g->m_i미션게임수;
            int changedTurns = 0;
            std::vector<std::string> problems;
            // The callback holds references to locals of this iteration, so it must not fire after
            // the iteration ends. It gathers problems as text, and the test judges them once the
            // round is over.
            rec.onTurnEnd = [&](int p) {
                changedTurns += mission()->m_bChanged;
                const int64_t scale = M(p)->m_lScale;
                // The player's multiplier must contain the mission's as a factor: 12 passes with a
                // mission multiplier of 3, 4 does not. The value 999'999'999'999 is exempt; it is
                // odd, so a mission multiplier of 2 could not divide it.
                if (mission()->m_bActive && scale % mission()->GetScale(p) != 0 && scale != 999'999'999'999LL)
                    problems.push_back("multiplier " + std::to_string(scale) + " lacks the mission's " +
                                       std::to_string(mission()->GetScale(p)));
            };
            NewRound();
            slots->CardShuffle();
            flow.StartGameReadyEffect();
            ASSERT_TRUE(RunRound());
            // The message is evaluated only when the expectation fails, so front() is never called
            // on an empty list.
            EXPECT_TRUE(problems.empty()) << problems.front();
            EXPECT_EQ(mission()->m_bActive, c.rule);
            if (!c.rule) {
                EXPECT_EQ(LayerCount("CPopup_Mission"), 0);
                EXPECT_EQ(g->m_i미션게임수, missionGames);
                EXPECT_EQ(testScene->missionNotices, 0);
                // Without the rule both mission multipliers must be 1, which leaves a product
                // unchanged.
                EXPECT_EQ(mission()->GetScale(0), 1);
                EXPECT_EQ(mission()->GetScale(1), 1);
                continue;
            }
            EXPECT_EQ(g->m_i미션게임수, missionGames + 1);
            EXPECT_EQ(testScene->missionNotices, 1);
            EXPECT_TRUE(testScene->missionBox);
            // One popup announces the mission and each changed turn adds one, so three changed
            // turns make four popups.
            EXPECT_EQ(LayerCount("CPopup_Mission"), 1 + changedTurns);
            if (!c.bigGame) progressPopups += changedTurns;
            if (c.bigGame) {
                EXPECT_EQ(mission()->m_iMissionType, 3);
                EXPECT_EQ(changedTurns, 0) << "a big game shows no mission progress";
                // Both players get the 3 set as the big game's scale above, although no mission
                // card was decided.
                EXPECT_EQ(mission()->GetScale(1), 3);
                EXPECT_EQ(mission()->GetScale(0), 3);
            }
            // Comparing sets over the full deck catches a missing mark as well as a mark on a card
            // outside the mission.
            std::set<int> marked;
            for (Card* card : slots->GetDeck()->GetFullSet())
                if (card->m_bMission) marked.insert(card->m_iCardNum);
            std::set<int> expected(mission()->m_aiMissionCard, mission()->m_aiMissionCard + mission()->m_iCardCount);
            EXPECT_EQ(marked, expected);
        }
    }
    // Keeps the popup count from passing emptily: if no turn ever changed the mission, 1 + 0 would
    // hold in every round.
    EXPECT_GT(progressPopups, 0) << "no round decided a mission card";
}

struct ProgressCase {
    const char* name;
    int type;
    std::vector<int> cards;
    int classScale;
    std::vector<int> comPileBefore; // captured before the turn (checked once)
    bool popup;                     // the turn end shows the progress popup
    int64_t userScale;              // the user's multiplier after the turn
};

// Card 2 is captured in each row, but its worth differs. In the card mission that one card gives 2
// at once; in the class mission the multiplier stays 1 until 2, 6 and 10 are all the user's, then
// becomes the class scale 3. Once the computer holds 6 the class is out of the user's reach, so
// card 2 is still recorded but brings no popup.
TEST_F(MissionRoundTest, TurnEndShowsProgressAndMultipliesTheScore) {
    const std::vector<ProgressCase> cases = {
        {"card mission: the user takes a mission card", 2, {2, 30, 45}, 1, {}, true, 2},
        {"class mission: the user takes one of three", 1, {2, 6, 10}, 3, {}, true, 1},
        {"class mission blocked for the user: no popup", 1, {2, 6, 10}, 3, {6}, false, 1},
        {"class mission: the user completes it", 1, {2, 6, 10}, 3, {}, true, 3},
    };
    for (const ProgressCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Only the completing row expects 3, so it alone starts with 6 and 10 already captured,
        // leaving card 2 as the last one needed.
        std::vector<int> userPile = c.userScale == 3 ? std::vector<int>{6, 10} : std::vector<int>{};
        Stage({{2, 20}, {24, 28}, {3}, {17}, userPile, c.comPileBefore});
        MissionManager* m = mission();
        // The mission is written in by hand, since a staged turn skips the announcement that
        // follows a deal. The card list and its count are filled in before the marks are set.
        m->m_bActive = true;
        m->m_iMissionType = c.type;
        m->m_iClassScale = c.classScale;
        m->m_iCardCount = (int)c.cards.size();
        for (size_t i = 0; i < c.cards.size(); ++i)
            m->m_aiMissionCard[i] = c.cards[i];
        m->SetCardMissionMark();
        // Decides the cards already in the piles before the turn, so that the turn end has only
        // card 2 as news.
        if (!c.comPileBefore.empty() || !userPile.empty()) m->CheckMission();
        testScene->missionBox = true;
        userCards = {2};
        flow.GameTurnStart();
        // Waiting for the computer's turn ensures that the user's turn end, with its popup, has
        // run.
        ASSERT_TRUE(RunUntil([this] { return g->m_iTurn == 0; }, 60));
        EXPECT_EQ(LayerCount("CPopup_Mission"), c.popup ? 1 : 0);
        EXPECT_EQ(M(1)->m_lScale, c.userScale);
        EXPECT_TRUE(testScene->missionBox) << "shown again after the popup";
        // Index 0 is card 2 because every row lists it first.
        EXPECT_EQ(m->m_iCardResult[0], 1) << "card 2 went to the user";
    }
}

} // namespace
} // namespace roundtest

namespace roundtest {
namespace {

struct FourOfAMonthPayCase {
    const char* name;
    bool bigGame;
    int bigGameScale;
    int64_t scale; // the user's multiplier when the round is decided
};

// The user's first turn: bonus card 49 draws 4, the fourth of month 1, and the user stops at
// once, so the round ends before the user's first turn end.
TEST_F(MissionRoundTest, FourOfAMonthInTheFirstTurnPaysTheBigGameMultiplier) {
    // The last row keeps a big-game scale of 4 with the flag off and expects 1, which shows that
    // the scale counts only when the flag is on.
    const std::vector<FourOfAMonthPayCase> cases = {
        {"big game x2", true, 2, 2},
        {"big game x4", true, 4, 4},
        {"big game x80", true, 80, 80},
        {"ordinary mission round", false, 4, 1},
    };
    for (const FourOfAMonthPayCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        g->m_b미션룰 = 1;
        g->m_i조커개수 = 1;
        g->m_bBigGame = c.bigGame;
        g->m_iBigGameScale = c.bigGameScale;
        userCards = {49};
        presidentAnswers = {0};
        StartRound(StackDeck({13, 17, 21, 25, 29, 33, 37, 41}, {1, 2, 3, 49, 14, 18, 22, 26, 30, 34},
                             {15, 19, 23, 27, 31, 35, 39, 43, 47, 48}, {4}, 1, 1));
        ASSERT_TRUE(RunRound());
        ASSERT_EQ(rec.decided, std::vector<int>{1});
        ASSERT_TRUE(g->m_bChongTongEnd);
        EXPECT_TRUE(rec.turnEnds.empty()) << "decided inside the user's first turn";
        EXPECT_EQ(M(1)->m_lScale, c.scale);
        // The computer's money is read before settling, because the payment is checked as the
        // difference.
        const int64_t comBefore = g->m_l컴머니;
        RoundOutcome outcome = M(1)->Outcome();
        g->fn_SettleRound(outcome);
        EXPECT_EQ(g->m_lResultScale, c.scale);
        // The loss is 7 times the multiplier times the stake, so 28 stakes at x4 and 560 at x80,
        // but no more than the computer had.
        EXPECT_EQ(comBefore - g->m_l컴머니, std::min<int64_t>(comBefore, 7 * c.scale * stake));
    }
}

} // namespace
} // namespace roundtest

namespace roundtest {
namespace {

// With four on the floor the leader wins, so the same cards are dealt with either leader. The hand
// row lets the computer lead and still expects the user to win, so there the holder counts and not
// the lead.
struct DealFourCase {
    const char* name;
    int leader;
    std::vector<int> floor, userHand, comHand;
    int winner;
};

// Four of a month found at the deal decides the round before the mission is chosen; the big
// game's multiplier was agreed before the deal and is paid all the same.
TEST_F(MissionRoundTest, FourOfAMonthAtTheDealPaysTheBigGameMultiplier) {
    const std::vector<int> plainFloor = {13, 17, 21, 25, 29, 33, 37, 41};
    const std::vector<int> fourFloor = {1, 2, 3, 4, 13, 17, 21, 25};
    const std::vector<int> user = {14, 18, 22, 26, 30, 34, 38, 42, 45, 46};
    const std::vector<int> userFour = {1, 2, 3, 4, 14, 18, 22, 26, 30, 34};
    const std::vector<int> com = {15, 19, 23, 27, 31, 35, 39, 43, 47, 48};
    const std::vector<DealFourCase> cases = {
        {"on the floor, the user leads", 1, fourFloor, user, com, 1},
        {"on the floor, the computer leads", 0, fourFloor, user, com, 0},
        {"in the user's hand, stopped at once", 0, plainFloor, userFour, com, 1},
    };
    for (const DealFourCase& c : cases)
        for (bool bigGame : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (bigGame ? ", big game x4" : ", ordinary round"));
            TearDown();
            SetUp();
            g->m_b미션룰 = 1;
            g->m_bBigGame = bigGame;
            g->m_iBigGameScale = 4;
            // The same leader goes to the game state and to StackDeck; the two must agree, as the
            // expected winner of the floor rows depends on it.
            g->m_i현재게임선 = c.leader;
            presidentAnswers = {0};
            StartRound(StackDeck(c.floor, c.userHand, c.comHand, {}, 0, c.leader));
            // Only a four in the user's hand brings up the question; the floor rows are decided
            // without one.
            if (c.floor != fourFloor) {
                // The question shows what stopping pays: with the big game's multiplier.
                CPopup_Select_President* asked = nullptr;
                // Searches the scene's children until the popup appears. Success means that asked
                // points to it, so the assertion must come before the multiplier is read.
                ASSERT_TRUE(RunUntil([&] {
                    for (eng::Node* child : scene->getChildren())
                        if ((asked = dynamic_cast<CPopup_Select_President*>(child))) return true;
                    return false;
                }));
                EXPECT_EQ(asked->m_lScale, bigGame ? 4 : 1);
            }
            ASSERT_TRUE(RunRound());
            ASSERT_EQ(rec.decided, std::vector<int>{c.winner});
            ASSERT_TRUE(g->m_bChongTongEnd);
            // No card may have been played, which proves that the deal itself decided the round.
            EXPECT_TRUE(rec.played.empty());
            EXPECT_EQ(M(c.winner)->m_lScale, bigGame ? 4 : 1);
            EXPECT_EQ(LayerCount("CPopup_Mission"), 0) << "decided before the mission is announced";
        }
}

} // namespace
} // namespace roundtest
