// The rules of a round, each played out by the program on a stacked deck with a script for
// the user's first plays (auto-play afterwards), checked on the events and money that follow.
// The user leads, the stake is 10 and both start with 1000 unless a case says otherwise.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "Harness.h"

namespace {

// Plays stacked rounds through the program and judges them by the event list that comes back. A
// test fills a Table with floor, hands and deck order, hands it to Play with a short script, and
// then finds the special event it is about by index. That index and the turn ends cut the list
// into ranges, in which the captures, steals and payments are checked. Player 1 is the user and
// player 0 the computer, in the events and in the balance array alike. Each test ends by replaying
// the money of the whole run, so the play that follows the scripted part is checked too.
constexpr int kStake = 10;

bool Contains(const std::vector<int>& v, int card) { return std::find(v.begin(), v.end(), card) != v.end(); }

// The cards a player captured from event `from` up to (not including) event `to`.
std::vector<int> CapturedBetween(const RunResult& r, int player, int from, int to) {
    // A capture event can name several cards. They are joined into one list in event order, so
    // callers can ask for a card without knowing how the captures were split.
    std::vector<int> out;
    // Both ends are clamped: a negative index from a search that found nothing becomes 0, and an
    // end past the list is cut to its size.
    for (int i = std::max(from, 0); i < std::min(to, (int)r.events.size()); ++i)
        if (r.events[i].name == "capture" && r.events[i].Int("player") == player)
            for (int c : r.events[i].Ints("cards"))
                out.push_back(c);
    return out;
}

// Index of the n-th (0-based) turn end.
int TurnEnd(const RunResult& r, int n) {
    // The counter starts at -1 and goes up only on a turn end, because the name is tested first.
    // The first turn end therefore gives 0 and answers n = 0.
    int seen = -1;
    for (int i = 0; i < (int)r.events.size(); ++i)
        if (r.events[i].name == "turn_end" && ++seen == n) return i;
    // With too few turn ends the result is one past the last event, so a range that ends here
    // takes in the rest of the run and comparisons of indices still work.
    return (int)r.events.size();
}

// Event money paid between two event indices, as (payer, payee, amount) lines.
std::vector<std::tuple<int, int, int64_t>> MoneyBetween(const RunResult& r, int from, int to) {
    // Collects payments made during play. What the loser pays at the end of a round is not among
    // them, since that amount is carried by the round_end event itself.
    std::vector<std::tuple<int, int, int64_t>> out;
    for (int i = std::max(from, 0); i < std::min(to, (int)r.events.size()); ++i)
        if (r.events[i].name == "money")
            out.emplace_back((int)r.events[i].Int("payer"), (int)r.events[i].Int("payee"), r.events[i].Int("amount"));
    return out;
}

// Follows the balances through every payment and checks each settlement against
// stake x multiplier x score, limited by what the loser holds.
void ExpectMoneyAccountedFor(const RunResult& r) {
    // Indexed by player number, computer 0 and user 1, so payer, payee and result from the events
    // can be used as indices directly.
    int64_t money[2] = {0, 0};
    int64_t stake = 0;
    int ends = 0;
    for (const Event& e : r.events) {
        // Balances and stake are taken anew at the start of a round, so each round is checked from
        // its own opening figures.
        if (e.name == "round_start") {
            money[1] = e.Int("user_money");
            money[0] = e.Int("com_money");
            stake = e.Int("stake");
        } else if (e.name == "money") {
            // Payments during play move the balances before the settlement. They therefore lower
            // or raise the limit on what the loser can pay at the end.
            money[e.Int("payee")] += e.Int("amount");
            money[e.Int("payer")] -= e.Int("amount");
        } else if (e.name == "round_end") {
            ++ends;
            const int64_t result = e.Int("result");
            int64_t amount = 0;
            // Any other result has no winner: the expected amount stays 0 and the balances must be
            // what the payments during play left.
            if (result == 0 || result == 1) {
                const int loser = 1 - (int)result;
                // With stake 10, multiplier 2 and score 7 the winner is owed 140. A loser who
                // holds 90 pays 90 and ends at 0.
                amount = std::min(stake * e.Int("multiplier") * e.Int("score"), money[loser]);
                money[result] += amount;
                money[loser] -= amount;
            }
            EXPECT_EQ(e.Int("amount"), amount) << "round " << ends;
            EXPECT_EQ(e.Int("user_money"), money[1]) << "round " << ends;
            EXPECT_EQ(e.Int("com_money"), money[0]) << "round " << ends;
        }
    }
    // Without this a run that recorded no round end would pass, since none of the checks in the
    // loop would have been reached.
    EXPECT_GT(ends, 0);
}

// Runs the table and checks what each case relies on: exit code 0 and exactly the number of round
// ends asked for. The checks do not stop the test, so the result is returned even after a failure
// and the caller still has to test its own indices.
RunResult Play(const Table& table, const std::string& script, std::vector<std::string> sets = {}, int rounds = 1) {
    RunSpec spec;
    spec.table = table;
    spec.script = script;
    spec.sets = std::move(sets);
    spec.rounds = rounds;
    RunResult r = RunGostop(spec);
    // Setting SCENARIO_DUMP in the environment prints the events of passing runs too, which helps
    // when a new table is being worked out.
    if (std::getenv("SCENARIO_DUMP")) std::fputs(r.Dump().c_str(), stdout);
    EXPECT_EQ(r.code, 0) << r.Dump();
    EXPECT_EQ((int)r.All("round_end").size(), rounds) << r.Dump();
    return r;
}

// The floor most cases use: one junk card of each month from February to September.
const std::vector<int> kPlainFloor = {7, 11, 15, 19, 23, 27, 31, 35};

// No January card lies on the floor, so the 1 lies alone until the deck turns 3 onto it. Both
// cards must be captured before the turn ends.
TEST(Rules, KissOnTheFirstTurnPaysSevenStakesAndTakesBothCards) {
    Table t;
    t.floor = kPlainFloor;
    t.user = {1};
    t.draws = {3};
    // These are the other two January cards. Kept in the deck, they cannot turn the pair into some
    // other combination.
    t.spare = {2, 4};
    RunResult r = Play(t, "play 1\n");
    const int kiss = r.FindSpecial(1, "kiss");
    ASSERT_GE(kiss, 0) << r.Dump();
    const int end = TurnEnd(r, 0);
    EXPECT_LT(kiss, end);
    auto money = MoneyBetween(r, kiss, end);
    ASSERT_EQ(money.size(), 1u) << r.Dump();
    // The computer pays 7 x 10 = 70 to the user, as the one payment between the special and the
    // end of the turn.
    EXPECT_EQ(money[0], std::make_tuple(0, 1, int64_t(7 * kStake)));
    std::vector<int> got = CapturedBetween(r, 1, 0, end);
    EXPECT_TRUE(Contains(got, 1) && Contains(got, 3)) << r.Dump();
    // Later automatic play may well steal. The check therefore accepts a run with no steal at all
    // or one whose first steal comes after this turn.
    EXPECT_TRUE(r.All("steal").empty() || r.Find("steal") > end) << "the computer had no junk to give";
    ExpectMoneyAccountedFor(r);
}

// The user puts 5 on the floor's 7 and the deck turns 6, which makes three February cards. Nothing
// is captured then, and the 8 in the computer's hand completes the month on the next turn.
TEST(Rules, StuckStaysOnTheFloorAndTheOtherPlayerTakesAllFour) {
    Table t;
    t.floor = kPlainFloor; // 7 is February
    t.user = {5};
    t.com = {8};
    // The deck is used in turn order: 6 for the user, then 45 for the computer. The 45 matches
    // nothing on this floor, so it does not disturb the second turn.
    t.draws = {6, 45};
    RunResult r = Play(t, "play 5\n");
    const int stuck = r.FindSpecial(1, "stuck");
    ASSERT_GE(stuck, 0) << r.Dump();
    const int userEnd = TurnEnd(r, 0), comEnd = TurnEnd(r, 1);
    EXPECT_LT(stuck, userEnd);
    auto money = MoneyBetween(r, stuck, userEnd);
    ASSERT_EQ(money.size(), 1u) << r.Dump();
    EXPECT_EQ(money[0], std::make_tuple(0, 1, int64_t(7 * kStake)));
    for (int c : {5, 6, 7})
        EXPECT_FALSE(Contains(CapturedBetween(r, 1, 0, userEnd), c)) << "card " << c << " stays on the floor";
    // The computer's first matching card is the fourth February card: it takes the pile.
    std::vector<int> com = CapturedBetween(r, 0, userEnd, comEnd);
    for (int c : {5, 6, 7, 8})
        EXPECT_TRUE(Contains(com, c)) << "card " << c << "\n" << r.Dump();
    // A negative index means that there was no such event. Taking a pile which the other player
    // left must not be reported as taking back one's own.
    EXPECT_LT(r.FindSpecial(0, "own_stuck"), 0) << "the computer did not own the stuck";
    ExpectMoneyAccountedFor(r);
}

TEST(Rules, OwnStuckTakenBackOwesTwoJunkAndTheDoubleJunkIsGivenFirst) {
    Table t;
    t.floor = {7, 11, 42, 15, 19, 23, 27, 31};
    t.user = {5, 8};
    t.com = {9};
    // User: 5 onto 7, turns 6 (stuck). Computer: 9 takes 11, turns 41 onto 42. User: 8 takes
    // the stuck back, turns 45 (no match).
    t.draws = {6, 41, 45};
    RunResult r = Play(t, "play 5\nplay 8\n");
    const int stuck = r.FindSpecial(1, "stuck");
    const int own = r.FindSpecial(1, "own_stuck");
    ASSERT_GE(stuck, 0) << r.Dump();
    ASSERT_GE(own, 0) << r.Dump();
    // Turn ends count from 0, so the third turn, the user's second, lies between ends 1 and 2.
    EXPECT_GT(own, TurnEnd(r, 1));
    EXPECT_LT(own, TurnEnd(r, 2));
    std::vector<int> com = CapturedBetween(r, 0, TurnEnd(r, 0), TurnEnd(r, 1));
    // The computer must hold both the single and the double junk by now. Otherwise the choice
    // between them below would prove nothing.
    ASSERT_TRUE(Contains(com, 11) && Contains(com, 42)) << r.Dump();
    // A debt of 2 is paid with the computer's double junk (42), not its single one (11).
    std::vector<Event> steals;
    for (int i = own; i < TurnEnd(r, 2); ++i)
        if (r.events[i].name == "steal") steals.push_back(r.events[i]);
    // One steal event settles the whole debt of 2, because the double junk counts as two. Two
    // events here would mean that the debt was paid card by card.
    ASSERT_EQ(steals.size(), 1u) << r.Dump();
    EXPECT_EQ(steals[0].Int("from"), 0);
    EXPECT_EQ(steals[0].Int("to"), 1);
    EXPECT_EQ(steals[0].Int("card"), 42);
    for (int c : {5, 6, 7, 8})
        EXPECT_TRUE(Contains(CapturedBetween(r, 1, own, TurnEnd(r, 2)), c)) << c;
    ExpectMoneyAccountedFor(r);
}

// The floor holds two March cards, 9 and 10. The user plays 11 and the deck turns 12, so the whole
// month is on the table within one turn and all four cards go to the user.
TEST(Rules, DoublePairOnTheFirstTurnPaysAndTakesFour) {
    Table t;
    t.floor = {9, 10, 15, 19, 23, 27, 31, 35};
    t.user = {11};
    t.draws = {12};
    RunResult r = Play(t, "play 11\n");
    const int dd = r.FindSpecial(1, "double_pair");
    ASSERT_GE(dd, 0) << r.Dump();
    const int end = TurnEnd(r, 0);
    auto money = MoneyBetween(r, dd, end);
    ASSERT_EQ(money.size(), 1u) << r.Dump();
    EXPECT_EQ(money[0], std::make_tuple(0, 1, int64_t(7 * kStake)));
    // The search starts at the special event, so the captures must be recorded after the double
    // pair is announced and before the turn ends.
    std::vector<int> got = CapturedBetween(r, 1, dd, end);
    for (int c : {9, 10, 11, 12})
        EXPECT_TRUE(Contains(got, c)) << c << "\n" << r.Dump();
    ExpectMoneyAccountedFor(r);
}

// The hand has three April cards and the floor the fourth. The script names just 13, yet 14 and 15
// must go down with it.
TEST(Rules, BombPutsThreeDownPaysOnTheFirstTurnAndLeavesTwoBlanks) {
    Table t;
    t.floor = {16, 7, 19, 23, 27, 31, 35, 39};
    t.user = {13, 14, 15};
    t.draws = {45};
    RunResult r = Play(t, "play 13\n");
    const int bomb = r.FindSpecial(1, "bomb");
    ASSERT_GE(bomb, 0) << r.Dump();
    const int end = TurnEnd(r, 0);
    // The cards put down together are recorded as separate play events, one for each card number.
    for (int c : {13, 14, 15})
        EXPECT_FALSE(r.All("play", "card", c).empty()) << c;
    auto money = MoneyBetween(r, bomb, end);
    ASSERT_EQ(money.size(), 1u) << r.Dump();
    EXPECT_EQ(money[0], std::make_tuple(0, 1, int64_t(7 * kStake)));
    std::vector<int> got = CapturedBetween(r, 1, bomb, end);
    for (int c : {13, 14, 15, 16})
        EXPECT_TRUE(Contains(got, c)) << c << "\n" << r.Dump();
    // The two blanks are played later as turns of their own (unless the round ends first).
    EXPECT_LE(r.All("play", "card", 52).size(), 2u);
    ExpectMoneyAccountedFor(r);
}

// All three of the user's set cards are May and the floor has none, so there is nothing to
// capture. The fourth, 20, is kept in the deck, and the turned 45 finds no partner either.
TEST(Rules, ShakeIsAnnouncedWithoutMoneyAndTheCardLiesAlone) {
    Table t;
    t.floor = {7, 11, 15, 23, 27, 31, 35, 39}; // no May
    t.user = {17, 18, 19};
    t.draws = {45};
    t.spare = {20};
    RunResult r = Play(t, "play 17\n");
    const int shake = r.FindSpecial(1, "shake");
    ASSERT_GE(shake, 0) << r.Dump();
    const int end = TurnEnd(r, 0);
    EXPECT_LT(shake, end);
    // The range starts at the first event and not at the shake, so a payment recorded just before
    // the announcement would be caught as well.
    EXPECT_TRUE(MoneyBetween(r, 0, end).empty());
    EXPECT_FALSE(Contains(CapturedBetween(r, 1, 0, end), 17));
    // Only the shaken card went down; the other two stay in the hand.
    int userPlays = 0;
    for (int i = 0; i < end; ++i)
        if (r.events[i].name == "play" && r.events[i].Int("player") == 1) ++userPlays;
    EXPECT_EQ(userPlays, 1);
    const Event end0 = r.All("round_end")[0];
    // The rest of the round is played automatically and either side may win, so the multiplier is
    // looked at only when the user did. Other doublings may come on top, hence the test for an
    // even number: 2, 4 and 6 all pass.
    if (end0.Int("result") == 1) {
        EXPECT_EQ(end0.Int("multiplier") % 2, 0) << "a shake doubles the winner's score";
    }
    ExpectMoneyAccountedFor(r);
}

// Playing 49 must not use up the turn. The next play event has to be the user's again, and the
// bonus card must be captured between the two plays.
TEST(Rules, BonusCardFromTheHandIsFiledAndThePlayerPlaysAgain) {
    Table t;
    t.floor = kPlainFloor;
    t.user = {49};
    RunResult r = Play(t, "play 49\n");
    const int first = r.Find("play");
    // The index is used on the event list right below, so a run without any play has to stop the
    // test here.
    ASSERT_GE(first, 0);
    EXPECT_EQ(r.events[first].Int("player"), 1);
    EXPECT_EQ(r.events[first].Int("card"), 49);
    const int second = r.Find("play", first + 1);
    ASSERT_GE(second, 0);
    EXPECT_EQ(r.events[second].Int("player"), 1) << "the same player plays again\n" << r.Dump();
    EXPECT_TRUE(Contains(CapturedBetween(r, 1, first, second), 49));
    // The first deck card turned after the bonus card must come later than the second play, or not
    // at all.
    const int turned = r.Find("turn", first);
    EXPECT_TRUE(turned < 0 || turned > second) << "no deck card is turned for the bonus card itself";
    EXPECT_TRUE(r.All("steal").empty() || r.Find("steal") > second) << "the computer had no junk yet";
    ExpectMoneyAccountedFor(r);
}

// The user puts 5 on 7 and the deck turns 50, which does not end the turn: 45 is turned next. The
// user then takes 5 and 7 together with the 50.
TEST(Rules, BonusCardFromTheDeckLiesOnThePlayedCardAndIsTakenWithIt) {
    Table t;
    t.floor = kPlainFloor;
    t.user = {5};
    t.draws = {50, 45};
    // With the other two February cards kept in the deck, the pair stays a pair and no stuck or
    // larger capture can come of it.
    t.spare = {6, 8};
    RunResult r = Play(t, "play 5\n");
    const int end = TurnEnd(r, 0);
    std::vector<int> turned;
    for (int i = 0; i < end; ++i)
        if (r.events[i].name == "turn") turned.push_back((int)r.events[i].Int("card"));
    // The whole list is compared, so the order counts and a third card turned in this turn would
    // fail.
    EXPECT_EQ(turned, (std::vector<int>{50, 45})) << "the deck is turned again after the bonus card";
    std::vector<int> got = CapturedBetween(r, 1, 0, end);
    for (int c : {50, 5, 7})
        EXPECT_TRUE(Contains(got, c)) << c << "\n" << r.Dump();
    ExpectMoneyAccountedFor(r);
}

// One way to answer the question put to a player dealt four cards of a month, with the outcome it
// must have. The name ends up in the name of the test.
struct PresidentCase {
    const char* name;
    // The number sent by the script: 0 stops and takes the win, 1 plays on.
    int answer;
    bool roundEndsAtOnce;
};

class FourOfAMonthInHand : public testing::TestWithParam<PresidentCase> {};

// The user holds all of June, 21 to 24, and the floor has none of it. The special must be
// announced whatever the answer, which then decides how the round goes on.
TEST_P(FourOfAMonthInHand, AnswerDecidesBetweenWinningAndPlayingOn) {
    Table t;
    t.floor = {7, 11, 15, 19, 27, 31, 35, 39}; // no June
    t.user = {21, 22, 23, 24};
    RunResult r = Play(t, "answer " + std::to_string(GetParam().answer) + "\n");
    ASSERT_GE(r.FindSpecial(1, "four_of_a_month"), 0) << r.Dump();
    const Event end = r.All("round_end")[0];
    if (GetParam().roundEndsAtOnce) {
        // The win is settled before any card is played, by either player.
        EXPECT_TRUE(r.All("play").empty()) << r.Dump();
        EXPECT_EQ(end.Int("result"), 1);
        EXPECT_EQ(end.Int("score"), 7);
        // A score of 7 at stake 10 gives 70, times the multiplier. The computer's 1000 covers that
        // up to a multiplier of 14, which gives 980.
        EXPECT_EQ(end.Int("amount"), 7 * kStake * end.Int("multiplier"));
    } else {
        // Playing on is shown by at least one card from the user and by two finished turns.
        EXPECT_GE(r.All("play", "player", 1).size(), 1u) << r.Dump();
        EXPECT_GE(r.All("turn_end").size(), 2u);
    }
    ExpectMoneyAccountedFor(r);
}

// The generator turns the case name into the last part of the test name, as in
// Answers/FourOfAMonthInHand.AnswerDecidesBetweenWinningAndPlayingOn/PlayOn. GoogleTest needs
// these names to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Answers, FourOfAMonthInHand,
                         testing::Values(PresidentCase{"StopAndWin", 0, true}, PresidentCase{"PlayOn", 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Rules, FourOfAMonthOnTheFloorWinsForTheLeader) {
    Table t;
    // The computer leads here, so the win must go to player 0. With the usual leader the test
    // could not tell a win for the leader from a win for the user.
    t.leader = 0;
    t.floor = {21, 22, 23, 24, 7, 11, 15, 19};
    RunResult r = Play(t, "");
    ASSERT_GE(r.FindSpecial(0, "four_of_a_month"), 0) << r.Dump();
    const Event end = r.All("round_end")[0];
    EXPECT_EQ(end.Int("result"), 0);
    EXPECT_EQ(end.Int("score"), 7);
    EXPECT_TRUE(r.All("play").empty());
    ExpectMoneyAccountedFor(r);
}

TEST(Rules, CleanSweepTakesOneJunkFromTheOpponent) {
    Table t;
    // Places: January three, February three, March two.
    t.floor = {1, 2, 3, 5, 6, 7, 9, 10};
    t.user = {4, 12};
    t.com = {11};
    // User: 4 takes January, turns 8 onto February. Computer: 11 takes the bright 9, turns 17.
    // User: 12 takes 10, turns 18 onto 17: the floor is empty.
    t.draws = {8, 17, 18};
    RunResult r = Play(t, "play 4\nplay 12\n");
    // The sweep belongs to the user's second turn, when 12 and 18 clear the last two places.
    const int sweep = r.FindSpecial(1, "clean_sweep");
    ASSERT_GE(sweep, 0) << r.Dump();
    EXPECT_GT(sweep, TurnEnd(r, 1));
    EXPECT_LT(sweep, TurnEnd(r, 2));
    std::vector<Event> steals;
    // Counting from the first event shows that the sweep brought the one steal of all three turns,
    // and not just one among several.
    for (int i = 0; i < TurnEnd(r, 2); ++i)
        if (r.events[i].name == "steal") steals.push_back(r.events[i]);
    ASSERT_EQ(steals.size(), 1u) << "nothing to take on the first turn; the sweep takes the computer's 11\n"
                                 << r.Dump();
    // The computer holds 9 and 11 at this point. The 9 is a bright, so 11 is the one junk card it
    // can give.
    EXPECT_EQ(steals[0].Int("card"), 11);
    EXPECT_EQ(steals[0].Int("to"), 1);
    ExpectMoneyAccountedFor(r);
}

// The user's turns are the first, third and fifth of the round, with the computer's between them.
// The three stucks are thus in a row for the user although other turns lie in between.
TEST(Rules, StucksOnTheFirstThreeTurnsPayThenEndTheRound) {
    Table t;
    t.floor = kPlainFloor; // 7 February, 11 March, 15 April
    // Each of these meets one floor card of its month, and the deck then turns another of that
    // month. That leaves three cards lying each time.
    t.user = {5, 9, 13};
    // The fourth card of each month stays in the deck, so nobody can take a stuck pile.
    t.spare = {8, 12, 16};
    // User 6, computer 45, user 10, computer 46, user 14.
    t.draws = {6, 45, 10, 46, 14};
    RunResult r = Play(t, "play 5\nplay 9\nplay 13\n");
    // Three stucks and the closing three_stucks make four specials for the user. Any other special
    // in the round would break the count.
    EXPECT_EQ(r.All("special", "player", 1).size(), 4u) << r.Dump();
    ASSERT_GE(r.FindSpecial(1, "three_stucks"), 0) << r.Dump();
    std::vector<std::tuple<int, int, int64_t>> paid;
    for (const Event& e : r.All("money"))
        paid.emplace_back((int)e.Int("payer"), (int)e.Int("payee"), e.Int("amount"));
    // The first stuck pays 70 and the second 140. The third pays nothing of its own but ends the
    // round, so there are just two payments.
    const std::vector<std::tuple<int, int, int64_t>> expected = {{0, 1, 7 * kStake}, {0, 1, 14 * kStake}};
    EXPECT_EQ(paid, expected) << "a first-turn stuck, then two in a row";
    const Event end = r.All("round_end")[0];
    EXPECT_EQ(end.Int("result"), 1);
    // After paying 210 during play the computer holds 790. The settlement is 210 times the
    // multiplier, so it is paid in full up to a multiplier of 3 and limited to 790 from 4 on.
    EXPECT_EQ(end.Int("score"), 21) << "three stucks on the first three turns";
    EXPECT_EQ(r.All("play", "player", 1).size(), 3u) << "the round ends with the third stuck";
    ExpectMoneyAccountedFor(r);
}

} // namespace
