// Whole rounds: Go and Stop, drawn rounds, penalties, three stucks, the stuck on the last
// card, missions, bankruptcy and level-up, checked on the events of seeded and stacked runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

#include "Harness.h"

namespace {

// The events of one round.
struct Round {
    std::vector<Event> events;
    // The pointer leads into this round's own events, so it is valid only while the Round lives
    // unchanged. A round that was cut short gives null.
    const Event* End() const {
        for (const Event& e : events)
            if (e.name == "round_end") return &e;
        return nullptr;
    }
    int Count(const std::string& kind, int player) const {
        int n = 0;
        for (const Event& e : events)
            if (e.name == "special" && e.Text("kind") == kind && e.Int("player") == player) ++n;
        return n;
    }
    bool Has(const std::string& kind) const { return Count(kind, 0) + Count(kind, 1) > 0; }
};

// Each round_start opens a new round. Events before the first one are dropped, and whatever
// follows a round_end stays with the round it ended.
std::vector<Round> SplitRounds(const RunResult& r) {
    std::vector<Round> rounds;
    for (const Event& e : r.events) {
        if (e.name == "round_start") rounds.emplace_back();
        if (!rounds.empty()) rounds.back().events.push_back(e);
    }
    return rounds;
}

// How much a captured card counts as junk: two for the doubles, three for card 51, one for the
// plain ones and nothing for the rest. Card 33 is counted here as a double, so the animal count in
// the penalty test has to leave it out.
int JunkValue(int card) {
    if (card == 33 || card == 42 || card == 48 || card == 49 || card == 50) return 2;
    if (card == 51) return 3;
    static const std::set<int> plain = {3,  4,  7,  8,  11, 12, 15, 16, 19, 20, 23,
                                        24, 27, 28, 31, 32, 35, 36, 39, 40, 43, 44};
    return plain.count(card) ? 1 : 0;
}

// The captured piles at the end of a round, following captures and stolen junk.
std::set<int> PileAtEnd(const Round& round, int player) {
    std::set<int> pile;
    for (const Event& e : round.events) {
        if (e.name == "capture" && e.Int("player") == player)
            for (int c : e.Ints("cards"))
                pile.insert(c);
        // Events are replayed in order, since a card can be captured first and stolen later. One
        // steal adds to the taker's pile and removes from the giver's, so the two players' piles
        // agree although each is built by its own call.
        if (e.name == "steal") {
            if (e.Int("to") == player) pile.insert((int)e.Int("card"));
            if (e.Int("from") == player) pile.erase((int)e.Int("card"));
        }
    }
    return pile;
}

int CountOf(const std::set<int>& pile, std::initializer_list<int> cards) {
    int n = 0;
    for (int c : cards)
        n += (int)pile.count(c);
    return n;
}

// Same bookkeeping as the rules cases: every settlement is stake x multiplier x score,
// limited by what the loser holds after the round's event money.
void ExpectSettlements(const RunResult& r) {
    // Indexed by player number: 0 is the computer and 1 the user. Both are read anew at each
    // round_start, because a bankrupt side comes back with other money than it ended with.
    int64_t money[2] = {0, 0}, stake = 0;
    int n = 0;
    for (const Event& e : r.events) {
        if (e.name == "round_start") {
            money[1] = e.Int("user_money");
            money[0] = e.Int("com_money");
            stake = e.Int("stake");
        } else if (e.name == "money") {
            // Payments during the round are booked first, so the limit at round_end uses what the
            // loser holds by then.
            money[e.Int("payee")] += e.Int("amount");
            money[e.Int("payer")] -= e.Int("amount");
        } else if (e.name == "round_end") {
            ++n;
            const int64_t result = e.Int("result");
            int64_t amount = 0;
            // With stake 10, multiplier 2 and score 7 the sum is 140, but a loser holding 100 pays
            // 100. Other results, such as 9 for a draw, must move nothing.
            if (result == 0 || result == 1)
                amount = std::min(stake * e.Int("multiplier") * e.Int("score"), money[1 - result]);
            // A failed assertion leaves this helper only; the calling test goes on with its next
            // line.
            ASSERT_EQ(e.Int("amount"), amount) << "round " << n;
            if (result == 0 || result == 1) {
                money[result] += amount;
                money[1 - result] -= amount;
            }
            ASSERT_EQ(e.Int("user_money"), money[1]) << "round " << n;
            ASSERT_EQ(e.Int("com_money"), money[0]) << "round " << n;
        }
    }
}

// Plays rounds as the seed deals them, without a stacked deck. Counting the round_end events
// catches a run that stopped early, which the exit code alone might not show. Setting
// SCENARIO_DUMP prints the events, which helps when looking for a new seed.
RunResult Seeded(uint64_t seed, int rounds, const std::string& script = "", std::vector<std::string> sets = {}) {
    RunSpec spec;
    spec.stacked = false;
    spec.seed = seed;
    spec.rounds = rounds;
    spec.script = script;
    spec.sets = std::move(sets);
    RunResult r = RunGostop(spec);
    if (std::getenv("SCENARIO_DUMP")) std::fputs(r.Dump().c_str(), stdout);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ((int)r.All("round_end").size(), rounds) << r.err;
    return r;
}

// --- Go and Stop -----------------------------------------------------------------------------

struct GoCase {
    uint64_t seed;
    bool goFirst;
};

class GoStop : public testing::TestWithParam<GoCase> {};

TEST_P(GoStop, GoRaisesTheNeededScoreByTwoAndStopSettlesTheScore) {
    const GoCase c = GetParam();
    // Answer 1 chooses Go and answer 0 chooses Stop. The first script goes once and stops at the
    // next question; the second stops at once.
    RunResult r = Seeded(c.seed, 1, c.goFirst ? "auto\nanswer 1\nanswer 0\n" : "auto\nanswer 0\n");
    std::vector<Event> decisions;
    // The computer decides on Go and Stop as well, so only the user's decisions are kept.
    for (const Event& e : r.events)
        if ((e.name == "go" || e.name == "stop") && e.Int("player") == 1) decisions.push_back(e);
    ASSERT_FALSE(decisions.empty()) << r.Dump();
    const Event end = r.All("round_end")[0];
    if (c.goFirst) {
        ASSERT_EQ(decisions.size(), 2u) << r.Dump();
        EXPECT_EQ(decisions[0].name, "go");
        EXPECT_EQ(decisions[0].Int("count"), 1);
        EXPECT_GE(decisions[0].Int("score"), 7);
        EXPECT_EQ(decisions[1].name, "stop");
        // After a Go at 7 points the next question may come at 9 at the earliest.
        EXPECT_GE(decisions[1].Int("score"), decisions[0].Int("score") + 2) << "the next decision waits for 2 more";
        // The score of the round is the one at the Stop; the multiplier is reported apart and
        // enters only in the settlement.
        EXPECT_EQ(end.Int("score"), decisions[1].Int("score"));
    } else {
        ASSERT_EQ(decisions.size(), 1u) << r.Dump();
        EXPECT_EQ(decisions[0].name, "stop");
        EXPECT_GE(decisions[0].Int("score"), 7);
        EXPECT_EQ(end.Int("score"), decisions[0].Int("score"));
        EXPECT_FALSE(end.Flag("go_bak"));
    }
    EXPECT_EQ(end.Int("result"), 1);
    ExpectSettlements(r);
}

INSTANTIATE_TEST_SUITE_P(Seeds, GoStop,
                         testing::Values(GoCase{3, true}, GoCase{4, true}, GoCase{5, true}, GoCase{3, false},
                                         GoCase{4, false}),
                         [](const auto& info) {
                             // Test names must be unique, and seeds 3 and 4 are used both ways, so
                             // the name carries the choice too: GoThenStopSeed3 and StopSeed3.
                             return std::string(info.param.goFirst ? "GoThenStop" : "Stop") + "Seed" +
                                    std::to_string(info.param.seed);
                         });

// --- drawn rounds --------------------------------------------------------------------------

TEST(Rounds, DrawnRoundMovesNoMoneyAndDoublesTheNextRound) {
    // Both seeds have a drawn first round, reported as result 9, and a decided second one. A
    // change to the deal or to how either side plays can break that, and then other seeds must be
    // found.
    for (uint64_t seed : {23u, 50u}) {
        RunResult r = Seeded(seed, 2);
        std::vector<Event> ends = r.All("round_end");
        ASSERT_EQ(ends.size(), 2u);
        EXPECT_EQ(ends[0].Int("result"), 9) << "seed " << seed;
        EXPECT_EQ(ends[0].Int("amount"), 0);
        ASSERT_NE(ends[1].Int("result"), 9);
        // Other doublings may be part of the same multiplier, so the test asks for an even number
        // and not for exactly 2.
        EXPECT_EQ(ends[1].Int("multiplier") % 2, 0) << "seed " << seed << ": the drawn round doubles the next";
        ExpectSettlements(r);
    }
}

// --- a long seeded run: penalties, three stucks, the last card's stuck --------------------------

class SeededRun : public testing::Test {
  protected:
    // The 90 rounds are played once and shared by the tests of this suite, which must therefore
    // only read them. SplitRounds copies the events, so the two objects do not depend on each
    // other.
    static void SetUpTestSuite() {
        s_run = new RunResult(Seeded(7, 90));
        s_rounds = new std::vector<Round>(SplitRounds(*s_run));
    }
    static void TearDownTestSuite() {
        delete s_run;
        delete s_rounds;
    }
    static RunResult* s_run;
    static std::vector<Round>* s_rounds;
};
RunResult* SeededRun::s_run = nullptr;
std::vector<Round>* SeededRun::s_rounds = nullptr;

TEST_F(SeededRun, EverySettlementIsStakeTimesMultiplierTimesScore) { ExpectSettlements(*s_run); }

// Works out each penalty anew from the replayed piles and the Go events, then compares it with the
// flag the program reported.
TEST_F(SeededRun, PenaltyFlagsFollowThePilesAndTheGoesAndDoubleTheMultiplier) {
    std::map<std::string, int> seen;
    int checked = 0;
    for (size_t i = 0; i < s_rounds->size(); ++i) {
        const Round& round = (*s_rounds)[i];
        const Event* end = round.End();
        ASSERT_NE(end, nullptr);
        const int winner = (int)end->Int("result");
        if (winner != 0 && winner != 1) continue;
        // A third stuck or four of a month can end a round whatever the piles hold, so the pile
        // rules are not tested on such rounds.
        if (round.Has("four_of_a_month") || round.Has("three_stucks")) continue;
        ++checked;
        const int loser = 1 - winner;
        const std::set<int> w = PileAtEnd(round, winner), l = PileAtEnd(round, loser);
        int wJunk = 0, lJunk = 0;
        for (int c : w)
            wJunk += JunkValue(c);
        for (int c : l)
            lJunk += JunkValue(c);
        const int wBright = CountOf(w, {1, 9, 29, 41, 45}), lBright = CountOf(l, {1, 9, 29, 41, 45});
        const int wAnimal = CountOf(w, {5, 13, 17, 21, 25, 30, 37, 46}); // 33 is junk under auto-play
        bool loserWent = false;
        for (const Event& e : round.events)
            if (e.name == "go" && e.Int("player") == loser) loserWent = true;
        const std::string at = "round " + std::to_string(i + 1);
        EXPECT_EQ(end->Flag("gwang_bak"), wBright >= 3 && lBright == 0) << at;
        // Junk is compared by value, not by number of cards. With 12 for the winner, a loser with
        // 7 is penalised, but one with 8 is not, and neither is one with none at all.
        EXPECT_EQ(end->Flag("pee_bak"), wJunk >= 10 && lJunk >= 1 && lJunk <= 7)
            << at << " junk " << wJunk << "/" << lJunk;
        EXPECT_EQ(end->Flag("go_bak"), loserWent) << at;
        EXPECT_EQ(end->Flag("mung_bak"), wAnimal >= 7) << at;
        // Each flag doubles, so two flags demand a multiple of 4. The remainder is tested because
        // the multiplier can hold more, such as the doubling after a drawn round.
        int64_t factor = 1;
        for (const char* flag : {"gwang_bak", "pee_bak", "go_bak", "mung_bak"})
            if (end->Flag(flag)) {
                factor *= 2;
                ++seen[flag];
            }
        EXPECT_EQ(end->Int("multiplier") % factor, 0) << at;
    }
    // Guards against a test that passes by skipping: more than 50 of the 90 rounds must be
    // compared, and each flag must have been set at least once.
    EXPECT_GT(checked, 50);
    for (const char* flag : {"gwang_bak", "pee_bak", "go_bak", "mung_bak"})
        EXPECT_GT(seen[flag], 0) << flag << " never came up in this run";
}

TEST_F(SeededRun, ThirdStuckEndsTheRoundForThatPlayer) {
    int found = 0;
    for (const Round& round : *s_rounds) {
        for (int p : {0, 1}) {
            if (round.Count("three_stucks", p) == 0) continue;
            ++found;
            EXPECT_EQ(round.Count("stuck", p), 3);
            const Event* end = round.End();
            // The player who was stuck three times is the winner here, not the loser.
            EXPECT_EQ(end->Int("result"), p);
            EXPECT_TRUE(end->Int("score") == 7 || end->Int("score") == 21) << end->Int("score");
        }
    }
    EXPECT_GT(found, 0);
}

TEST_F(SeededRun, StuckOnTheLastCardTakesTheTwoAndLeavesTheTurnedCard) {
    int found = 0;
    for (const Round& round : *s_rounds) {
        for (size_t i = 0; i < round.events.size(); ++i) {
            const Event& e = round.events[i];
            if (e.name != "special" || e.Text("kind") != "last_card_stuck") continue;
            ++found;
            const int p = (int)e.Int("player");
            int played = -1, turned = -1;
            // Walks back from the special event to the play that began the turn, so both cards
            // belong to the same turn. The condition tests j before lowering it, which keeps the
            // unsigned index from wrapping below 0.
            for (size_t j = i; j-- > 0;) {
                const Event& b = round.events[j];
                // Going backwards, the first turn event met is the latest one; the test for a
                // negative value keeps an earlier one from replacing it.
                if (b.name == "turn" && turned < 0) turned = (int)b.Int("card");
                if (b.name == "play") {
                    played = (int)b.Int("card");
                    break;
                }
            }
            ASSERT_GT(played, 0);
            ASSERT_GT(turned, 0);
            std::vector<int> taken;
            // Collects what this player captures from the special event up to the end of the turn;
            // later captures would blur the result.
            for (size_t j = i; j < round.events.size() && round.events[j].name != "turn_end"; ++j)
                if (round.events[j].name == "capture" && round.events[j].Int("player") == p)
                    for (int c : round.events[j].Ints("cards"))
                        taken.push_back(c);
            EXPECT_NE(std::find(taken.begin(), taken.end(), played), taken.end()) << "the played card is taken";
            EXPECT_EQ(std::find(taken.begin(), taken.end(), turned), taken.end()) << "the turned card stays";
            // Cards of one month share (n - 1) / 4: 21 to 24 all give 5. Exactly two of the played
            // card's month may be taken, the played card and one partner, since the turned card
            // stays behind.
            EXPECT_EQ(std::count_if(taken.begin(), taken.end(),
                                    [&](int c) { return c <= 48 && (c - 1) / 4 == (played - 1) / 4; }),
                      2);
            for (size_t j = i; j < round.events.size() && round.events[j].name != "turn_end"; ++j)
                EXPECT_FALSE(round.events[j].name == "special" && round.events[j].Text("kind") == "stuck")
                    << "no stuck is counted on the last card";
        }
    }
    EXPECT_GT(found, 0);
}

// --- missions -------------------------------------------------------------------------------

TEST(Rounds, EachMissionKindMultipliesTheWinnerThatEarnedIt) {
    // The set switches the mission rule on, as RunGostop starts with it off. The run must be long
    // enough for all three kinds to turn up in decided rounds.
    RunResult r = Seeded(11, 60, "", {"m_b미션룰=1"});
    std::set<int64_t> kinds;
    int earned = 0;
    for (const Event& e : r.All("round_end")) {
        const int64_t kind = e.Int("mission"), result = e.Int("result");
        ASSERT_GE(kind, 0);
        ASSERT_LE(kind, 3);
        // Kind 0 is a round without a mission, and a drawn round has no winner whose multiplier
        // could be checked.
        if (kind == 0 || (result != 0 && result != 1)) continue;
        kinds.insert(kind);
        // Each side has a scale of its own, and only the winner's may enter the multiplier. A
        // scale of 1 would divide anything, so just larger ones count as earned.
        const int64_t scale = e.Int(result == 1 ? "mission_user_scale" : "mission_com_scale");
        if (scale > 1) {
            ++earned;
            EXPECT_EQ(e.Int("multiplier") % scale, 0) << "mission " << kind << " scale " << scale;
        }
    }
    EXPECT_EQ(kinds, (std::set<int64_t>{1, 2, 3}));
    EXPECT_GT(earned, 0);
    ExpectSettlements(r);
}

// --- bankruptcy and level-up ------------------------------------------------------------------

TEST(Rounds, BankruptingTheComputerLevelsUpAndBringsANewOpponent) {
    Table t;
    // The floor is named in full and avoids the month of cards 21 to 24, so no filler card can
    // change the setup and the user's four stay together in the hand.
    t.floor = {7, 11, 15, 19, 27, 31, 35, 39};
    t.user = {21, 22, 23, 24}; // four of a month: stop and win 7 points
    RunSpec spec;
    spec.table = t;
    spec.script = "answer 0\n";
    // The sum must be small enough for the settlement to exceed it; otherwise the computer would
    // keep money and neither the limit nor the level-up would show.
    spec.sets = {"m_l컴머니=30"};
    // The second round is needed because the new stake and the new opponent's money first appear
    // in its round_start.
    spec.rounds = 2;
    RunResult r = RunGostop(spec);
    ASSERT_EQ(r.code, 0) << r.Dump();
    std::vector<Event> ends = r.All("round_end"), starts = r.All("round_start");
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[0].Int("result"), 1);
    EXPECT_EQ(ends[0].Int("amount"), 30) << "no more than the computer holds";
    EXPECT_EQ(ends[0].Int("com_money"), 0);
    EXPECT_EQ(ends[0].Int("level"), 2);
    EXPECT_GT(starts[1].Int("stake"), starts[0].Int("stake")) << "a higher level plays for more";
    EXPECT_GT(starts[1].Int("com_money"), 0) << "a new opponent with fresh money";
    EXPECT_EQ(starts[1].Int("user_money"), ends[0].Int("user_money"));
    ExpectSettlements(r);
}

TEST(Rounds, BankruptUserIsRefilledAndKeepsTheLevel) {
    Table t;
    t.leader = 0; // the computer leads and wins by four of a month on the floor
    // The four of one month fill the floor's first places, and the other four cards come from four
    // different months, so no second group forms.
    t.floor = {21, 22, 23, 24, 7, 11, 15, 19};
    RunSpec spec;
    spec.table = t;
    spec.sets = {"m_l유저머니=40"};
    spec.rounds = 2;
    RunResult r = RunGostop(spec);
    ASSERT_EQ(r.code, 0) << r.Dump();
    std::vector<Event> ends = r.All("round_end"), starts = r.All("round_start");
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[0].Int("result"), 0);
    EXPECT_EQ(ends[0].Int("amount"), 40);
    EXPECT_EQ(ends[0].Int("user_money"), 0);
    // Losing everything costs the user no level, so the next round has to be played for the same
    // stake.
    EXPECT_EQ(ends[0].Int("level"), 1);
    EXPECT_GT(starts[1].Int("user_money"), 0) << "refilled";
    EXPECT_EQ(starts[1].Int("stake"), starts[0].Int("stake"));
    ExpectSettlements(r);
}

} // namespace
