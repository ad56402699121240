// Turns on a table laid by hand: the last card, junk collection, the choice between two floor
// cards and card 33, the decision after a turn, penalties and the multiplier of drawn rounds.
#include "RoundFixture.h"

namespace roundtest {
namespace {

using Kind = RoundEventKind;

// Lets a test start from a table laid out by Stage, so that late or rare positions are reached at
// once. Table lists, in this order, the user's hand, the computer's hand, the floor, the next
// cards of the deck, the user's pile and the computer's pile. Some tests then call GameTurnStart
// and let whole turns run; others plant scores and counts after Stage and call CheckGameOver,
// GameTurnEnd or a penalty check directly. Popup answers are queued before the flow is started.
// Results are read from rec, snaps, the players' managers and the scene.
class TableRulesTest : public RoundTest {};

// --- the last card ---------------------------------------------------------------------------

struct LastCardCase {
    const char* name;
    Table table;
    std::vector<int> pile;  // the user's pile after the turn
    std::vector<int> stays; // still on the floor
    bool lastCardStuck;
};

// A hand of one card makes the play the user's last. In the first case 1 goes on 2 and 3 is
// turned, normally a stuck; here he takes 1 and 2 at once, 3 stays without an owner and the stuck
// count does not move. In the third, 1 takes 2 and the turned 14 takes 13, so the floor is bare,
// yet no sweep is reported.
TEST_F(TableRulesTest, LastCardOwesNothingAndAStuckOnItTakesTwoCards) {
    const std::vector<LastCardCase> cases = {
        {"stuck on the last card: floor card and played card taken, turned card stays",
         {{1}, {20, 24}, {2, 13}, {3, 45, 46}, {}, {43}},
         {1, 2},
         {3},
         true},
        {"a bonus card in that slot goes first and owes nothing",
         {{1}, {20, 24}, {2, 13}, {49, 3, 45, 46}, {}, {43}},
         {1, 2, 49},
         {3},
         true},
        {"a clean sweep with the last card is no sweep",
         {{1}, {20, 24}, {2, 13}, {14, 45, 46}, {}, {43}},
         {1, 2, 13, 14},
         {},
         false},
    };
    for (const LastCardCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Stage(c.table);
        userCards = {1};
        flow.GameTurnStart();
        ASSERT_TRUE(RunTurns(1));
        const Snapshot& s = snaps.at(0);
        EXPECT_EQ(s.pile[1], c.pile);
        for (int n : c.stays)
            EXPECT_GE(PlaceIn(s, n), 0) << n;
        EXPECT_EQ(rec.Has(1, Kind::LastCardStuck), c.lastCardStuck);
        EXPECT_FALSE(rec.Has(1, Kind::Stuck));
        EXPECT_FALSE(rec.Has(1, Kind::CleanSweep));
        EXPECT_EQ(M(1)->m_iBBukCount, 0);
        EXPECT_EQ(s.steal, 0);
        // The computer's pile holds junk 43 in each case, so a debt would show up here as a theft;
        // an empty pile would hide it.
        EXPECT_TRUE(rec.stolen.empty());
        for (int owner : s.owner)
            EXPECT_EQ(owner, Slot::kNone);
    }
}

// The user's 1 and his turned 45 match nothing, and neither does the computer's 20; its turned 46
// takes 45. With both hands empty, 47 and 48 follow into the computer's pile.
TEST_F(TableRulesTest, LastPlayerOfTheRoundCollectsTheDeck) {
    // The user leads with his last card; the computer's last card ends the round, and what
    // is left in the deck goes to it.
    Stage({{1}, {20}, {13}, {45, 46, 47, 48}, {}, {}});
    userCards = {1};
    flow.GameTurnStart();
    ASSERT_TRUE(RunRound());
    EXPECT_TRUE(Holds(PileCards(0), {47, 48}));
    EXPECT_FALSE(Holds(PileCards(1), {47}));
    const std::vector<std::pair<int, int>> turned = {{1, 45}, {0, 46}, {0, 47}, {0, 48}};
    EXPECT_EQ(rec.turned, turned) << "the collected cards are turned over one by one";
    EXPECT_EQ(slots->GetDeck()->GetCardCount(), 0);
    // A result of 9 names neither player: the round is drawn.
    EXPECT_EQ(rec.decided, std::vector<int>{9});
}

// --- junk owed ---------------------------------------------------------------------------------

struct JunkCase {
    const char* name;
    std::vector<int> floor, deckTop, comPile;
    std::vector<int> stolen; // in order
    // Positive when there was nothing to take, negative when the card taken was worth more than
    // the debt.
    int debtLeft;
};

// The debt comes from the user's single turn: 1 closes month 1 if 2, 3 and 4 lie there, the turned
// 6 closes month 2 if 5, 7 and 8 do, and the emptied floor adds one. A single junk settles 1, the
// double 42 settles 2 and 51 settles 3. A card worth exactly the debt goes first; for a debt of 2
// without a double, 51 is left alone and two singles go.
TEST_F(TableRulesTest, JunkOwedIsCollectedByTheBestFittingCards) {
    const std::vector<JunkCase> cases = {
        // Four-card place (1) and a clean sweep (1): debt 2.
        {"debt 2: no double junk, so two single ones", {2, 3, 4, 5}, {6}, {51, 43, 44}, {43, 44}, 0},
        {"debt 2 with a double junk: the double settles it", {2, 3, 4, 5}, {6}, {43, 42, 44}, {42}, 0},
        // Only the sweep: debt 1.
        {"debt 1 and only a double junk: taken, no change given", {2, 5}, {6}, {42}, {42}, -1},
        // Two four-card places and the sweep: debt 3.
        {"debt 3: the triple first", {2, 3, 4, 5, 7, 8}, {6}, {42, 43, 51}, {51}, 0},
        {"no junk to give: the debt is dropped", {2, 3, 4, 5}, {6}, {41}, {}, 2},
    };
    for (const JunkCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Stage({{1, 20}, {24, 28}, c.floor, c.deckTop, {}, c.comPile});
        userCards = {1};
        flow.GameTurnStart();
        ASSERT_TRUE(RunTurns(1));
        EXPECT_TRUE(rec.Has(1, Kind::CleanSweep));
        std::vector<int> stolen;
        for (const auto& s : rec.stolen) {
            EXPECT_EQ(s[0], 0);
            EXPECT_EQ(s[1], 1);
            stolen.push_back(s[2]);
        }
        EXPECT_EQ(stolen, c.stolen);
        // The third case ends at 1 - 2 = -1, since the double is the only junk there is.
        EXPECT_EQ(snaps.at(0).steal, c.debtLeft);
        for (int n : c.stolen) {
            EXPECT_TRUE(Holds(snaps[0].pile[1], {n}));
            EXPECT_FALSE(Holds(snaps[0].pile[0], {n}));
        }
    }
}

// --- two floor cards of a month, card 33 ------------------------------------------------------

struct ChoiceCase {
    const char* name;
    int player;
    bool autoPlay;
    std::vector<int> floor; // A then B
    int played;
    // Answer 1 takes A, the first floor card, and 0 takes B, the second. The queue is empty where
    // no popup may appear.
    std::deque<int> answers; // for the card-choice popup
    int taken;
    bool popup;
};

// The played card matches two floor cards of its month. In these cases the popup comes only when
// the user himself chooses between a bright and a junk. Between two junk cards the game picks for
// him, the double if there is one and otherwise the second. Auto-play and the computer are not
// asked either.
TEST_F(TableRulesTest, ChoiceBetweenTwoFloorCards) {
    const std::vector<ChoiceCase> cases = {
        {"user answers B", 1, false, {41, 43}, 44, {0}, 43, true},
        {"user answers A", 1, false, {41, 43}, 44, {1}, 41, true},
        {"user in auto-play takes the bright", 1, true, {41, 43}, 44, {}, 41, false},
        {"two junk: the double without asking", 1, false, {43, 42}, 44, {}, 42, false},
        {"two junk of equal value: the second", 1, false, {39, 40}, 37, {}, 40, false},
        {"computer takes the bright", 0, false, {43, 41}, 44, {}, 41, false},
        {"computer takes the bright before a double junk", 0, false, {42, 41}, 43, {}, 41, false},
        {"computer takes a blue ribbon before junk", 0, false, {35, 34}, 36, {}, 34, false},
        {"computer takes a godori bird before a ribbon", 0, false, {14, 13}, 15, {}, 13, false},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        g->m_i현재게임선 = c.player;
        g->m_bAutoPlay = c.autoPlay;
        // Nothing else may touch the choice: the other hand cards are of months 5, 6 and 7 and the
        // turned 17 is of month 5, so only the played card can capture from c.floor. It is
        // inserted at the front of the hand, where the level 1 computer finds it as its first
        // matching card.
        Table t{{20, 24}, {21, 25}, c.floor, {17}, {}, {}};
        (c.player == 1 ? t.userHand : t.comHand).insert((c.player == 1 ? t.userHand : t.comHand).begin(), c.played);
        Stage(t);
        userCards = {c.played};
        floorAnswers = c.answers;
        flow.GameTurnStart();
        ASSERT_TRUE(RunTurns(1));
        const Snapshot& s = snaps.at(0);
        EXPECT_TRUE(Holds(s.pile[c.player], {c.played, c.taken}));
        const int other = c.floor[0] == c.taken ? c.floor[1] : c.floor[0];
        EXPECT_GE(PlaceIn(s, other), 0) << "the other floor card stays";
        EXPECT_EQ(LayerCount("CPopup_Select_Card"), c.popup ? 1 : 0);
    }
}

struct Card33Case {
    const char* name;
    int player;
    bool autoPlay;
    std::deque<int> answers;
    // True when 33 counts as two junk, false when it counts as one animal.
    bool junk;
    bool popup;
};

// 33 takes 34, a ribbon, so the pile's junk and animal counts come from 33 alone: 2 and 0 as
// double junk, 0 and 1 as an animal. The choice is kept on the card itself, where exactly one of
// m_bPee and m_bTen is set.
TEST_F(TableRulesTest, Card33IsDoubleJunkOrAnAnimal) {
    const std::vector<Card33Case> cases = {
        {"user keeps it an animal", 1, false, {0}, false, true},
        {"user makes it double junk", 1, false, {1}, true, true},
        {"user in auto-play: double junk", 1, true, {}, true, false},
        {"computer: double junk", 0, false, {}, true, false},
    };
    for (const Card33Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        g->m_i현재게임선 = c.player;
        g->m_bAutoPlay = c.autoPlay;
        Table t{{20, 24}, {21, 25}, {34}, {17}, {}, {}};
        (c.player == 1 ? t.userHand : t.comHand).insert((c.player == 1 ? t.userHand : t.comHand).begin(), 33);
        Stage(t);
        userCards = {33};
        junkAnswers = c.answers;
        flow.GameTurnStart();
        ASSERT_TRUE(RunTurns(1));
        EXPECT_TRUE(Holds(snaps.at(0).pile[c.player], {33, 34}));
        EXPECT_EQ(LayerCount("CPopup_Select_DPi"), c.popup ? 1 : 0);
        EXPECT_EQ(C(33)->m_bPee, c.junk);
        EXPECT_EQ(C(33)->m_bTen, !c.junk);
        EXPECT_EQ(Pile(c.player)->GetPeeCount(), c.junk ? 2 : 0);
        EXPECT_EQ(Pile(c.player)->GetTenCount(), c.junk ? 0 : 1);
    }
}

// --- the decision after a turn -------------------------------------------------------------

enum class Outcome { Stop, GoPopup, ComGo, Drawn, Pass, ThreeStucks };

// Here userCards and comCards are hand sizes, unlike the fixture's userCards, which lists plays.
// turn is the player whose turn is being judged. The rows spell out the needed scores and the
// stuck count because outcome comes after them and initialization goes by position; who may be
// left out and then stays -1.
struct DecisionCase {
    const char* name;
    int leader, turn, userCards, comCards;
    int userScore, comScore;
    int userNeeded = 7, comNeeded = 7;
    int userStucks = 0;
    Outcome outcome;
    int who = -1; // the winner of a stop, or the player whose turn it becomes
};

// No turn is played: a row plants the position, calls CheckGameOver once and reads which branch it
// took. A third stuck wins even against a score of 9. With both hands empty the leader wins if
// both reached their needed score, 7 against 8 included; otherwise the one who did wins, and if
// nobody did the round is drawn. A leader whose last card brings 7 stops without being offered a
// Go. With cards left, the player to be judged calls Go or Stop at his needed score and passes the
// turn below it.
TEST_F(TableRulesTest, DecisionAfterATurnFollowsTheTableInOrder) {
    const std::vector<DecisionCase> cases = {
        {"leading user's last card with 7: stop, no Go offered", 1, 1, 0, 1, 7, 0, 7, 7, 0, Outcome::Stop, 1},
        {"leading user's last card below 7: the computer plays", 1, 1, 0, 1, 6, 0, 7, 7, 0, Outcome::Pass, 0},
        {"leading computer's last card with 7: stop", 0, 0, 1, 0, 0, 7, 7, 7, 0, Outcome::Stop, 0},
        {"last turn, both reached: the leading user wins", 1, 0, 0, 0, 7, 8, 7, 7, 0, Outcome::Stop, 1},
        {"last turn, both reached: the leading computer wins", 0, 1, 0, 0, 9, 7, 7, 7, 0, Outcome::Stop, 0},
        {"last turn, only the other player reached", 1, 0, 0, 0, 3, 7, 7, 7, 0, Outcome::Stop, 0},
        {"last turn, nobody reached: drawn", 1, 0, 0, 0, 6, 6, 7, 7, 0, Outcome::Drawn},
        {"user reached with cards left: Go or Stop", 1, 1, 5, 6, 7, 0, 7, 7, 0, Outcome::GoPopup},
        {"user below the needed score after a Go", 1, 1, 5, 6, 8, 0, 9, 7, 0, Outcome::Pass, 0},
        {"user at the needed score after a Go", 1, 1, 5, 6, 9, 0, 9, 7, 0, Outcome::GoPopup},
        {"computer reached, user at 3: Go", 1, 0, 5, 5, 3, 7, 7, 7, 0, Outcome::ComGo},
        {"computer reached, user at 5: Stop", 1, 0, 5, 5, 5, 7, 7, 7, 0, Outcome::Stop, 0},
        {"computer below its needed score", 1, 0, 5, 5, 0, 6, 7, 7, 0, Outcome::Pass, 1},
        {"third stuck wins at once, before the score", 1, 1, 5, 5, 0, 9, 7, 7, 3, Outcome::ThreeStucks, 1},
    };
    // The pools share no card with each other, the floor or the deck, so hands of up to ten cards
    // can be cut from their fronts.
    const std::vector<int> userPool = {13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
    const std::vector<int> comPool = {25, 26, 27, 28, 29, 30, 31, 32, 33, 34};
    for (const DecisionCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        g->m_i현재게임선 = c.leader;
        Table t{{}, {}, {45}, {46, 47, 48}, {}, {}};
        t.userHand.assign(userPool.begin(), userPool.begin() + c.userCards);
        t.comHand.assign(comPool.begin(), comPool.begin() + c.comCards);
        Stage(t);
        g->m_iTurn = c.turn;
        M(1)->m_iScore = c.userScore;
        M(0)->m_iScore = c.comScore;
        M(1)->m_iViDuvuScore = c.userNeeded;
        M(0)->m_iViDuvuScore = c.comNeeded;
        M(1)->m_iBBukCount = c.userStucks;
        flow.CheckGameOver();
        switch (c.outcome) {
        // Stopping is a state in between: the winner is already in m_iGameResult, but rec.decided
        // is still empty, as the check after the switch demands.
        case Outcome::Stop:
            EXPECT_EQ(rec.stops, std::vector<int>{c.who});
            EXPECT_EQ(g->m_iGameResult, c.who);
            EXPECT_EQ(flow.GetState(), RoundState::Stopping);
            break;
        case Outcome::GoPopup:
            EXPECT_EQ(LayerCount("CPopup_Select_Go"), 1);
            EXPECT_EQ(flow.GetState(), RoundState::ViDuvuUser);
            break;
        // The rows use a user score of 3 for Go and 5 for Stop. At 4 DecideGo can go either way,
        // so a row with 4 would have no fixed outcome.
        case Outcome::ComGo:
            ASSERT_EQ(rec.goes.size(), 1u);
            EXPECT_EQ(rec.goes[0], (std::vector<int>{0, 1, c.comScore}));
            // A Go sets the needed score to the score at the call plus 2: 7 becomes 9.
            EXPECT_EQ(M(0)->m_iViDuvuScore, c.comScore + 2);
            break;
        // A drawn round is closed within the call itself: the decision and the scene's game over
        // are there without running the flow further.
        case Outcome::Drawn:
            EXPECT_EQ(rec.decided, std::vector<int>{9});
            EXPECT_EQ(testScene->gameOvers, 1);
            break;
        case Outcome::Pass:
            EXPECT_EQ(g->m_iTurn, c.who);
            EXPECT_EQ(flow.GetState(), RoundState::Turn);
            EXPECT_TRUE(rec.stops.empty());
            break;
        case Outcome::ThreeStucks:
            EXPECT_EQ(rec.decided, std::vector<int>{c.who});
            EXPECT_TRUE(g->m_bThreeBBukEnd);
            EXPECT_TRUE(rec.stops.empty());
            break;
        }
        if (c.outcome != Outcome::GoPopup) {
            EXPECT_EQ(LayerCount("CPopup_Select_Go"), 0);
        }
        if (c.outcome != Outcome::ComGo) {
            EXPECT_TRUE(rec.goes.empty());
        }
        if (c.outcome != Outcome::Drawn && c.outcome != Outcome::ThreeStucks) {
            EXPECT_TRUE(rec.decided.empty());
        }
    }
}

// Follows the popup through to its effect, where the table above only checks that it opens. Go at
// 7 points counts one Go, sets the needed score to 7 + 2 = 9 and hands the turn to the computer.
// Stop leaves the Go count at 0 and ends with the user as winner.
TEST_F(TableRulesTest, UsersGoRaisesTheNeededScoreAndPassesTheTurn) {
    for (int answer : {1, 0}) {
        SCOPED_TRACE(answer == 1 ? "Go" : "Stop");
        TearDown();
        SetUp();
        Stage({{13, 14}, {25, 26}, {45}, {46, 47}, {}, {}});
        g->m_iTurn = 1;
        M(1)->m_iScore = 7;
        goAnswers = {answer};
        flow.CheckGameOver();
        // The answers need different waits: after a Go the round continues, so the test waits for
        // the turn to change hands, while a Stop can be run to the round's end.
        if (answer == 1) {
            ASSERT_TRUE(RunUntil([this] { return g->m_iTurn == 0; }, 30));
            EXPECT_EQ(rec.goes, (std::vector<std::vector<int>>{{1, 1, 7}}));
            EXPECT_EQ(M(1)->m_iGoCount, 1);
            EXPECT_EQ(M(1)->m_iViDuvuScore, 9);
            EXPECT_TRUE(g->m_pGameBackground->IsLit(1, GameBackground::kSlotGo));
            EXPECT_EQ(LayerCount("CEffect_Go"), 1);
            EXPECT_TRUE(rec.decided.empty());
        } else {
            ASSERT_TRUE(RunRound(30));
            EXPECT_EQ(rec.stops, std::vector<int>{1});
            EXPECT_EQ(rec.decided, std::vector<int>{1});
            EXPECT_EQ(M(1)->m_iGoCount, 0);
        }
        // Exactly one entry, popup name and answer, shows that the user was asked once.
        EXPECT_EQ(answered, std::vector<std::string>{"CPopup_Select_Go " + std::to_string(answer)});
    }
}

// Up to a user score of 3 the computer goes on, from 5 it stops, and at 4 it decides at random. An
// even chance would give about 100 of 200, and the bounds leave room around that; the fixed seed
// keeps the count from changing between runs.
TEST(ComputerGoOrStop, LooksOnlyAtTheUsersScore) {
    TxUtil::SetRandomSeed(11);
    int goes = 0;
    for (int i = 0; i < 200; ++i)
        goes += ComRules::DecideGo(4);
    EXPECT_GT(goes, 60);
    EXPECT_LT(goes, 140);
    for (int score : {0, 1, 2, 3})
        EXPECT_TRUE(ComRules::DecideGo(score)) << score;
    for (int score : {5, 6, 9, 30})
        EXPECT_FALSE(ComRules::DecideGo(score)) << score;
    // A seed left in place would carry over to tests that run later in the same process.
    TxUtil::ClearRandomSeed();
}

// --- penalties and the multiplier --------------------------------------------------------------

struct PenaltyCase {
    const char* name;
    std::vector<int> winnerPile, loserPile;
    int loserGoes;
    bool gwang, pee, go;
};

// The rows stand on both sides of each limit. Three brights count against none but not against
// one. Ten junk count against seven, but not against eight and not against none at all, and nine
// junk do not count even against one. A Go called by the loser counts with both piles empty.
TEST_F(TableRulesTest, PenaltiesAreMarkedOnTheWouldBeWinner) {
    const std::vector<int> junk10 = {3, 4, 7, 8, 11, 12, 15, 16, 19, 20};
    const std::vector<PenaltyCase> cases = {
        {"three brights against none", {1, 9, 29}, {}, 0, true, false, false},
        {"three brights against one", {1, 9, 29}, {41}, 0, false, false, false},
        {"ten junk against seven", junk10, {23, 24, 27, 28, 31, 32, 35}, 0, false, true, false},
        {"ten junk against eight", junk10, {23, 24, 27, 28, 31, 32, 35, 36}, 0, false, false, false},
        {"ten junk against none", junk10, {}, 0, false, false, false},
        {"nine junk against one", {3, 4, 7, 8, 11, 12, 15, 16, 19}, {23}, 0, false, false, false},
        {"the loser called Go", {}, {}, 1, false, false, true},
        {"all three", {1, 9, 29, 3, 4, 7, 8, 11, 12, 15, 16, 19, 20}, {23}, 2, true, true, true},
    };
    // The rows run for either winner because each has a check of his own: CheckUserBak marks the
    // user's win, CheckComBak the computer's.
    for (int winner : {1, 0}) {
        for (const PenaltyCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (winner == 1 ? ", user wins" : ", computer wins"));
            TearDown();
            SetUp();
            Table t{{45}, {46}, {}, {47}, {}, {}};
            (winner == 1 ? t.userPile : t.comPile) = c.winnerPile;
            (winner == 1 ? t.comPile : t.userPile) = c.loserPile;
            Stage(t);
            // Table has no field for Go calls, so the loser's count is planted after Stage.
            M(1 - winner)->m_iGoCount = c.loserGoes;
            if (winner == 1)
                flow.CheckUserBak();
            else
                flow.CheckComBak();
            GameManager* w = M(winner);
            EXPECT_EQ(w->m_bGwangBak, c.gwang);
            EXPECT_EQ(w->m_bPeeBak, c.pee);
            EXPECT_EQ(w->m_bGoBak, c.go);
            // The marks of the user's win are on side 0, the computer's on side 1.
            const int side = winner == 1 ? 0 : 1;
            GameBackground* board = g->m_pGameBackground;
            EXPECT_EQ(board->IsLit(side, GameBackground::kSlotBakKwang), c.gwang);
            EXPECT_EQ(board->IsLit(side, GameBackground::kSlotBakPee), c.pee);
            EXPECT_EQ(board->IsLit(side, GameBackground::kSlotBakGo), c.go);
            // The penalties multiply: all three give 2 * 2 * 2 = 8, one alone gives 2, none leaves
            // 1.
            const int64_t expected = (c.gwang ? 2 : 1) * (c.pee ? 2 : 1) * (c.go ? 2 : 1);
            EXPECT_EQ(w->m_lScale, expected);
        }
    }
}

// Three brights against none would raise the flag if the check ran, so a false flag means it was
// skipped. Six points without a Go skip it; three points with one Go do not.
TEST_F(TableRulesTest, PenaltyFlagsAreOnlyReEvaluatedAboveSixPointsOrAfterAGo) {
    Stage({{45, 46}, {47, 48}, {}, {13}, {1, 9, 29}, {}});
    g->m_iTurn = 1;
    M(1)->m_iScore = 6;
    flow.GameTurnEnd();
    EXPECT_FALSE(M(1)->m_bGwangBak) << "six points: not evaluated";
    TearDown();
    SetUp();
    Stage({{45, 46}, {47, 48}, {}, {13}, {1, 9, 29}, {}});
    g->m_iTurn = 1;
    M(1)->m_iScore = 3;
    M(1)->m_iGoCount = 1;
    // The needed score stands where a Go at 7 would have put it, and 3 points lie below it, so no
    // Go popup is due.
    M(1)->m_iViDuvuScore = 9;
    flow.GameTurnEnd();
    EXPECT_TRUE(M(1)->m_bGwangBak) << "after a Go it is";
}

// The multiplier is 2 to the power of the drawn rounds, so three in a row give 8. Both players
// carry it from the start of the round, before shakes, bombs or penalties can add to it.
TEST_F(TableRulesTest, EachDrawnRoundBeforeDoublesTheNextRoundsMultiplier) {
    const std::pair<int, int64_t> cases[] = {{0, 1}, {1, 2}, {2, 4}, {3, 8}};
    for (const auto& [drawn, scale] : cases) {
        SCOPED_TRACE(drawn);
        TearDown();
        SetUp();
        // The count has to be set before the round is prepared, since the scale is read right
        // after StartGameReadyEffect with no card played.
        g->m_iNagariCount = drawn;
        NewRound();
        slots->CardShuffle();
        flow.StartGameReadyEffect();
        for (int p : {0, 1}) {
            EXPECT_EQ(M(p)->m_iNagariScale, scale);
            EXPECT_EQ(M(p)->m_lScale, scale);
        }
    }
}

} // namespace
} // namespace roundtest

namespace roundtest {
namespace {

// --- combinations and warnings --------------------------------------------------------------

struct CombinationCase {
    const char* name;
    Table table;
    std::vector<int> plays;
    // Flags raised before the turn, as if the display had come earlier in the round.
    std::vector<GameManager::ShownFlag> alreadyShown;
    std::vector<int> announced; // CEffect_Popup kinds for the user, in order
    std::vector<int> warned;    // CEffect_Alert kinds for the user
};

// One turn completes a set or brings it one card short. 9 joins two brights in the pile: with 45
// among them the kind is 14, otherwise 15. When 29 and the turned 41 both come in, the pile goes
// from two brights to four and only 16 is announced, without 15 on the way. Two cards of a set
// bring a warning, unless the opponent holds the third, as with 30 in the computer's pile.
TEST_F(TableRulesTest, CombinationsAndWarningsAreShownOncePerRound) {
    const std::vector<CombinationCase> cases = {
        {"three brights with the rain bright", {{9, 20}, {24, 28}, {10}, {17}, {45, 1}, {}}, {9}, {}, {14}, {}},
        {"three brights without it", {{9, 20}, {24, 28}, {10}, {17}, {29, 1}, {}}, {9}, {}, {15}, {}},
        {"straight from two to four brights", {{29, 20}, {24, 28}, {31, 43}, {41}, {1, 9}, {}}, {29}, {}, {16}, {}},
        {"already shown: nothing",
         {{9, 20}, {24, 28}, {10}, {17}, {29, 1}, {}},
         {9},
         {GameManager::kShownGwang3},
         {},
         {}},
        {"godori birds", {{30, 20}, {24, 28}, {31}, {17}, {5, 13}, {}}, {30}, {}, {21}, {}},
        {"red-poem ribbons", {{10, 20}, {24, 28}, {11}, {17}, {2, 6}, {}}, {10}, {}, {18}, {}},
        {"two godori birds, the opponent has none: warning",
         {{13, 20}, {24, 28}, {15}, {17}, {5}, {}},
         {13},
         {},
         {},
         {4}},
        {"two godori birds, the opponent holds the third: no warning",
         {{13, 20}, {24, 28}, {15}, {17}, {5}, {30}},
         {13},
         {},
         {},
         {}},
        {"two blue ribbons: warning", {{34, 20}, {24, 28}, {35}, {17}, {22}, {}}, {34}, {}, {}, {2}},
        {"warning already shown: nothing",
         {{34, 20}, {24, 28}, {35}, {17}, {22}, {}},
         {34},
         {GameManager::kAlertChungDan},
         {},
         {}},
    };
    for (const CombinationCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Stage(c.table);
        // m_bShown is what limits a display to once per round: a raised flag silences an
        // announcement and a warning alike.
        for (GameManager::ShownFlag f : c.alreadyShown)
            M(1)->m_bShown[f] = true;
        userCards.assign(c.plays.begin(), c.plays.end());
        flow.GameTurnStart();
        ASSERT_TRUE(RunTurns(1));
        // Kinds below 14 are other announcements, such as the stuck ones from 6 to 10, and are
        // left out of the comparison.
        std::vector<int> announced, warned;
        for (const auto& [who, kind] : testScene->announcements)
            if (who == 1 && kind >= 14) announced.push_back(kind);
        for (const auto& [who, kind] : testScene->alerts)
            if (who == 1) warned.push_back(kind);
        EXPECT_EQ(announced, c.announced);
        EXPECT_EQ(warned, c.warned);
    }
}

} // namespace
} // namespace roundtest

namespace roundtest {
namespace {

// --- stuck announcements ------------------------------------------------------------------

struct StuckAnnouncementCase {
    // turnCount is the number of turns the user has behind him, so 0 means this is his first.
    int stucksBefore, turnCount;
    int announcement;
    int units;      // event money, 0 for none
    int moneyPopup; // CPopup_GetMoney kind, 0 for none
    bool wins;      // the round ends at once with the user's win
};

// The play is the same in each case, 1 onto 2 with 3 turned, so only the planted counts choose the
// outcome. When stucks before equal turns before, each turn so far was a stuck: kinds 7, 8 and 9,
// with 7 and 14 units for the first two. Otherwise a first or second stuck is kind 6 and pays
// nothing, and a third is kind 10. The third wins either way.
TEST_F(TableRulesTest, StuckAnnouncementsByCountAndTurn) {
    const std::vector<StuckAnnouncementCase> cases = {
        {0, 0, 7, 7, 1, false}, {0, 3, 6, 0, 0, false}, {1, 1, 8, 14, 2, false},
        {1, 4, 6, 0, 0, false}, {2, 2, 9, 0, 6, true},  {2, 5, 10, 0, 7, true},
    };
    for (const StuckAnnouncementCase& c : cases) {
        SCOPED_TRACE("stucks before " + std::to_string(c.stucksBefore) + ", turn " + std::to_string(c.turnCount));
        TearDown();
        SetUp();
        Stage({{1, 20}, {24, 28}, {2}, {3, 17}, {}, {}});
        M(1)->m_iBBukCount = c.stucksBefore;
        M(1)->m_iTurnCount = c.turnCount;
        userCards = {1};
        flow.GameTurnStart();
        ASSERT_TRUE(RunTurns(1));
        std::vector<int> announced;
        for (const auto& [who, kind] : testScene->announcements)
            if (who == 1 && kind != CEffect_Popup::kStop) announced.push_back(kind);
        EXPECT_EQ(announced, std::vector<int>{c.announcement});
        EXPECT_EQ(M(1)->m_iBBukCount, c.stucksBefore + 1);
        if (c.units) {
            EXPECT_EQ(rec.money, std::vector<std::vector<int64_t>>{Money(0, 1, c.units)});
        } else {
            EXPECT_TRUE(rec.money.empty());
        }
        // The popup is checked apart from the money because a third stuck opens one, kind 6 or 7,
        // while no event money moves.
        if (c.moneyPopup) {
            EXPECT_EQ(testScene->moneyPopups, (std::vector<std::pair<int, int>>{{1, c.moneyPopup}}));
        } else {
            EXPECT_TRUE(testScene->moneyPopups.empty());
        }
        if (c.wins) {
            EXPECT_EQ(rec.decided, std::vector<int>{1});
            EXPECT_TRUE(g->m_bThreeBBukEnd);
            EXPECT_TRUE(rec.Has(1, RoundEventKind::ThreeStucks));
        } else {
            EXPECT_TRUE(rec.decided.empty());
            EXPECT_GE(PlaceIn(snaps.at(0), 3), 0) << "the stuck pile stays on the floor";
        }
    }
}

} // namespace
} // namespace roundtest

namespace roundtest {
namespace {

struct MidRoundPresidentCase {
    const char* name;
    bool alreadyPlayedOn; // the user chose to play on at the start
    // Empty where the popup must not appear.
    std::deque<int> answers;
    bool popup, wins;
};

// The draw for a bonus card goes into the hand and can complete a month in the middle of a turn.
// Stopping wins there and then. Playing on sets m_bChongTongGo and the turn continues with 20; the
// same flag, set beforehand, keeps the question from being asked.
TEST_F(TableRulesTest, CardDrawnForABonusCardCanCompleteFourOfAMonth) {
    const std::vector<MidRoundPresidentCase> cases = {
        {"stop and win", false, {0}, true, true},
        {"play on", false, {1}, true, false},
        {"played on before: not asked again", true, {}, false, false},
    };
    for (const MidRoundPresidentCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The user plays bonus card 49 and draws 4, the fourth of month 1.
        Stage({{49, 1, 2, 3, 20}, {24, 28}, {13}, {4, 17, 18}, {}, {}});
        M(1)->m_bChongTongGo = c.alreadyPlayedOn;
        userCards = {49, 20};
        presidentAnswers = c.answers;
        flow.GameTurnStart();
        ASSERT_TRUE(RunTurns(1, 60));
        EXPECT_EQ(LayerCount("CPopup_Select_President"), c.popup ? 1 : 0);
        if (c.wins) {
            EXPECT_EQ(rec.decided, std::vector<int>{1});
            EXPECT_TRUE(rec.turnEnds.empty()) << "the round ends inside the turn";
            EXPECT_EQ(g->m_iChongTongMonth, 1);
            // Read from the live hand, since snaps are taken at turn ends and this round had none.
            EXPECT_TRUE(Holds(HandCards(1), {1, 2, 3, 4}));
        } else {
            EXPECT_TRUE(rec.decided.empty());
            EXPECT_TRUE(M(1)->m_bChongTongGo);
            EXPECT_FALSE(g->m_bChongTongEnd);
            // One turn end covers both plays, 49 and 20: the bonus play does not close the turn.
            ASSERT_EQ(snaps.size(), 1u);
            EXPECT_TRUE(Holds(snaps[0].pile[1], {49}));
            EXPECT_TRUE(Holds(snaps[0].hand[1], {1, 2, 3, 4})) << "the user played 20 after the draw";
        }
    }
}

} // namespace
} // namespace roundtest
