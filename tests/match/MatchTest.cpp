// The match on duplicate deals: its arithmetic, its deals, its counting on stacked deals, the
// pairing seen in the event log, the split over processes, and the arguments it refuses.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/SaveFolder.h"
#include "app/driver/Match.h"
#include "cards/BadakClosedSlot.h"
#include "round/RoundFixture.h"

namespace {

namespace fs = std::filesystem;

// Checks the match in two ways: by calling its functions on hand-made tallies, deals and shares,
// and by running the built program and reading its output, rounds file and event log. Small
// readers pull single values out of the log lines so that the counted results can be compared with
// what was logged. A pair is one deal played twice with the lead swapped, and its two rounds stand
// next to each other in the file. Loops therefore step by two, or take index / 2 as the pair and
// index % 2 as the leg.
const std::string kProgram = std::string(GOSTOP_BINARY_DIR) + "gostop";

// A folder that lives as long as the object. The path ends in a slash so that file names can be
// appended directly, and stays empty when the folder could not be made. Do not copy it, since each
// copy would remove the folder.
struct TempDir {
    std::string path;
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "gostop-match-test-XXXXXX").string();
        // mkdtemp writes the chosen name over the X letters, so it needs a writable buffer with
        // its own closing zero.
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data())) path = std::string(buf.data()) + "/";
    }
    ~TempDir() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};

// A file that cannot be opened reads as an empty text, so a missing output fails the check that
// looks into it.
std::string slurp(const std::string& path) {
    std::ifstream f(path);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// Runs the program; its exit code, standard output and error.
int run(const std::string& args, std::string* out = nullptr, std::string* err = nullptr) {
    // Holds the captured output of this one run; both files are read before the folder goes away
    // at return.
    TempDir io;
    const std::string o = io.path + "out.txt", e = io.path + "err.txt";
    // The arguments pass through the shell unquoted, so a value containing a space would be split
    // into two.
    const int status =
        std::system((kProgram + " --assets " + GOSTOP_ASSET_DIR + " " + args + " >" + o + " 2>" + e).c_str());
    if (out) *out = slurp(o);
    if (err) *err = slurp(e);
    // -1 stands for a command that did not exit normally, which keeps it apart from the exit codes
    // the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Writes cards in the form --deck is given, for example 44, 2 and 42 as "44,2,42"; an empty list
// gives an empty text.
std::string joined(const std::vector<int>& cards) {
    std::string s;
    for (int n : cards)
        s += (s.empty() ? "" : ",") + std::to_string(n);
    return s;
}

// The heap that deals these cards whichever seat leads: the deal is by role (the seat that
// does not lead receives first), so the leading hand goes to the seat that leads.
std::vector<int> stackedHeap(const std::vector<int>& floor, const std::vector<int>& lead,
                             const std::vector<int>& other) {
    return roundtest::StackDeck(floor, lead, other, {});
}

// --- one JSON line of the event log, read just enough -----------------------------------------

std::string field(const std::string& line, const std::string& key) {
    // The value comes back as raw text, so strings keep their quotes and callers compare with the
    // quotes included. A missing key gives an empty text.
    const std::string tag = "\"" + key + "\":";
    size_t at = line.find(tag);
    if (at == std::string::npos) return "";
    at += tag.size();
    size_t end = at;
    // Commas inside a list do not end the value: from "floor":[1,2,3],"x":4 the whole [1,2,3] is
    // returned, because the depth is back at zero only after the closing bracket. Strings are not
    // treated specially, so one holding a comma would be cut there.
    int depth = 0;
    for (; end < line.size(); ++end) {
        const char c = line[end];
        if (c == '[') ++depth;
        if (c == ']') --depth;
        if (depth == 0 && (c == ',' || c == '}')) break;
    }
    return line.substr(at, end - at);
}

// A missing or non-numeric value makes stoll throw, which fails the test instead of passing as
// zero.
long long number(const std::string& line, const std::string& key) { return std::stoll(field(line, key)); }

std::vector<int> sortedList(const std::string& text) {
    std::vector<int> cards;
    std::string digits;
    // The added comma ends the last number, which would otherwise stay in digits. "[12,3]" gives 3
    // and 12.
    for (char c : text + ",") {
        if (c >= '0' && c <= '9') {
            digits += c;
        } else if (!digits.empty()) {
            cards.push_back(std::stoi(digits));
            digits.clear();
        }
    }
    // Sorted because the tests ask which cards a hand holds, not in what order they were dealt.
    std::sort(cards.begin(), cards.end());
    return cards;
}

// The raw log lines of one round. The deal and end lines stay empty when the round never logged
// them.
struct LoggedRound {
    std::string start, deal, end;
};

std::vector<LoggedRound> loggedRounds(const std::string& path) {
    std::vector<LoggedRound> rounds;
    std::istringstream in(slurp(path));
    for (std::string line; std::getline(in, line);) {
        const std::string event = field(line, "event");
        // A start line opens a new round, and the later lines are put on the latest one.
        if (event == "\"round_start\"") rounds.push_back({line, "", ""});
        // Lines before the first round have nowhere to go, and back() on an empty vector would be
        // undefined.
        if (rounds.empty()) continue;
        if (event == "\"deal\"") rounds.back().deal = line;
        if (event == "\"round_end\"") rounds.back().end = line;
    }
    return rounds;
}

// The tally written as a rounds file at `path`, and read back into `back`.
bool WriteAndReadBack(const std::string& path, const match::Tally& t, match::Tally& back, std::string& error) {
    // The unnamed stream is closed at the end of this statement, so the text is on disk before it
    // is read back.
    std::ofstream(path) << match::RoundsFileText(t);
    return match::ReadRoundsFile(path, back, error);
}

// --- arithmetic -------------------------------------------------------------------------------

TEST(MatchArithmetic, PerRoundMeanAndIntervalTakeThePairAsTheUnit) {
    struct Case {
        // Each entry is the sum of a pair's two rounds, hence the halving to a value per round.
        // The two rounds share their cards and are not independent, so the spread is taken between
        // pairs.
        std::vector<double> pairSums;
        double value, low, high;
        // Needs at least two pairs. A single pair summing to 4 still gives the value 2, but no
        // spread and so no interval.
        bool known;
    } cases[] = {
        // mean 3, sd 1.5811, se 0.7071: (3 -+ 1.96 x 0.7071) / 2
        {{1, 2, 3, 4, 5}, 1.5, 0.807048, 2.192952, true},
        // mean 0, sd 2.8284, se 2
        {{-2, 2}, 0, -1.959964, 1.959964, true},
        // every pair alike: no spread
        {{6, 6, 6}, 3, 3, 3, true},
        {{4}, 2, 0, 0, false},
        {{}, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        const match::Interval i = match::PerRoundInterval(c.pairSums);
        SCOPED_TRACE(::testing::PrintToString(c.pairSums));
        EXPECT_NEAR(i.value, c.value, 1e-6);
        EXPECT_EQ(i.known, c.known);
        // Without an interval the bounds have no meaning, so the zeros in the table are not
        // compared.
        if (!c.known) continue;
        EXPECT_NEAR(i.low, c.low, 1e-5);
        EXPECT_NEAR(i.high, c.high, 1e-5);
    }
}

TEST(MatchArithmetic, WinShareIsTheRatioOverPairsWithItsIntervalClamped) {
    struct Case {
        // One entry per pair: rounds A won, and rounds that were not drawn. The share is total
        // wins over total decided, and a pair's residual is its wins minus share times decided.
        // With n pairs the standard error is sqrt(n/(n-1) x sum of squared residuals) / total
        // decided.
        std::vector<int> wins, decided;
        double value, low, high;
        // False when no round was decided, where the share would divide by zero, and also for a
        // single pair, whose value 0.5 still stands.
        bool known;
    } cases[] = {
        // each pair split one-one: the hand decided, no spread between pairs
        {{1, 1, 1, 1}, {2, 2, 2, 2}, 0.5, 0.5, 0.5, true},
        // p 0.5, residuals 1 -1 0 0: sqrt(4/3 x 2) / 8 = 0.2041, x 1.96 = 0.4001
        {{2, 0, 1, 1}, {2, 2, 2, 2}, 0.5, 0.099922, 0.900078, true},
        // p 2/3, residuals 2/3 2/3 -4/3: sqrt(3/2 x 8/3) / 6 = 1/3, x 1.96: the top is clamped
        {{2, 2, 0}, {2, 2, 2}, 2.0 / 3, 0.013345, 1.0, true},
        // a drawn round leaves one decided round in its pair; residuals 0.4 -1.2 0.8:
        // sqrt(3/2 x 2.24) / 5 x 1.96 = 0.7185 each way, clamped at both ends
        {{1, 0, 2}, {1, 2, 2}, 0.6, 0.0, 1.0, true},
        {{0, 0}, {0, 0}, 0, 0, 0, false},
        {{1}, {2}, 0.5, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.wins) + " of " + ::testing::PrintToString(c.decided));
        const match::Interval i = match::RatioInterval(c.wins, c.decided);
        EXPECT_NEAR(i.value, c.value, 1e-6);
        EXPECT_EQ(i.known, c.known);
        if (!c.known) continue;
        EXPECT_NEAR(i.low, c.low, 1e-5);
        EXPECT_NEAR(i.high, c.high, 1e-5);
    }
}

// --- names, seats and deals -------------------------------------------------------------------

TEST(MatchPolicies, NamesLevelsAndPairings) {
    // Case does not matter, and Korean names are accepted too. -1 means unknown: the top level is
    // called EXPERT and has no LEVEL3 spelling, and a longer word that merely starts with a name
    // is refused.
    const std::map<std::string, int> levels = {
        {"LEVEL0", 0}, {"level1", 1}, {"Level2", 2}, {"EXPERT", 3},  {"BASIC", 0}, {"normal", 2},
        {"기본", 0},   {"보통", 2},   {"고수", 3},   {"LEVEL3", -1}, {"", -1},     {"EXPERTS", -1},
    };
    for (const auto& [name, level] : levels)
        EXPECT_EQ(match::PolicyLevel(name), level) << name;

    // Names come back as typed, so "basic" is not turned into capitals. A missing side, an unknown
    // level and a third part are refused.
    struct Case {
        const char* text;
        bool ok;
        const char *a, *b;
    } cases[] = {
        {"EXPERT:LEVEL2", true, "EXPERT", "LEVEL2"},
        {"basic:NORMAL", true, "basic", "NORMAL"},
        {"EXPERT", false, "", ""},
        {"EXPERT:LEVEL9", false, "", ""},
        {":LEVEL2", false, "", ""},
        {"LEVEL0:LEVEL1:LEVEL2", false, "", ""},
    };
    for (const Case& c : cases) {
        // Fresh strings for each case, so an error left by an earlier one cannot satisfy the
        // check.
        std::string a, b, error;
        EXPECT_EQ(match::ParsePairing(c.text, a, b, error), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(a, c.a);
            EXPECT_EQ(b, c.b);
        } else {
            EXPECT_FALSE(error.empty()) << c.text;
        }
    }
    // The expert takes the computer's seat, where it decides every choice.
    EXPECT_EQ(match::SeatOfA(3, 2), 0);
    // The arguments are the levels of A and B; the result is 0 for the computer's seat and 1 for
    // the user's. A moves to seat 1 only when B alone is the expert, and with two experts A keeps
    // seat 0.
    EXPECT_EQ(match::SeatOfA(2, 0), 0);
    EXPECT_EQ(match::SeatOfA(2, 3), 1);
    EXPECT_EQ(match::SeatOfA(3, 3), 0);
}

TEST(MatchDeals, EachPairIsAFullShuffleOfItsSeedAndNumberAlone) {
    for (int jokers = 0; jokers <= 3; ++jokers) {
        // The cards in play depend on the joker count, so the expected deck is built anew for each
        // count.
        std::vector<int> full = BadakClosedSlot::DeckNumbers(jokers);
        std::sort(full.begin(), full.end());
        std::set<std::vector<int>> heaps;
        int leaders[2] = {0, 0};
        for (long long pair = 1; pair <= 40; ++pair) {
            const match::Deal d = match::MakeDeal(7, pair, jokers);
            std::vector<int> sorted = d.heap;
            std::sort(sorted.begin(), sorted.end());
            // Sorted, the heap must equal the sorted deck, which proves that no card is lost,
            // doubled or foreign.
            ASSERT_EQ(sorted, full) << "pair " << pair << " with " << jokers << " jokers";
            // Dealing again in the middle of the loop must give the same heap. Split runs and runs
            // that start at a later pair depend on a deal needing nothing from the pairs before
            // it.
            EXPECT_EQ(match::MakeDeal(7, pair, jokers).heap, d.heap) << "the same pair deals the same";
            // Fatal on failure, because the value is used as an index into leaders on the next
            // line.
            ASSERT_TRUE(d.firstLeader == 0 || d.firstLeader == 1);
            ++leaders[d.firstLeader];
            heaps.insert(d.heap);
        }
        EXPECT_EQ(heaps.size(), 40u) << "every pair its own deal";
        // A loose bound, far below the 20 of 40 an even chance would give. It catches a leader
        // that is stuck on one seat, and the fixed seed makes the outcome repeatable.
        EXPECT_GT(leaders[0], 5);
        EXPECT_GT(leaders[1], 5);
        EXPECT_NE(match::MakeDeal(8, 1, jokers).heap, match::MakeDeal(7, 1, jokers).heap);
    }
}

// --- counting -----------------------------------------------------------------------------------

TEST(MatchCounting, SummaryCountsRoundsAndPairsOnlyWhenBothRoundsWerePlayed) {
    match::Tally t;
    t.nameA = "EXPERT";
    t.nameB = "LEVEL2";
    // The rows below read pair, leg, outcome, points, money, stake, with outcome 1 for a win of A,
    // 0 for a draw and -1 for a loss. Three pairs are asked for but only two are complete, so the
    // third pair's win counts among the wins but not in the averages.
    t.pairsAsked = 3;
    // pair 1: A wins both (+5 and +3 points, +10 and +6 money at stake 2); pair 2: a drawn
    // round and a loss; pair 3: only its first round (a stalled run).
    t.rounds = {
        {1, 0, 1, 5, 10, 2}, {1, 1, 1, 3, 6, 2}, {2, 0, 0, 0, 0, 2}, {2, 1, -1, -4, -8, 2}, {3, 0, 1, 9, 18, 2}};
    // Decision times in nanoseconds, one list per kind of decision. All four together are 0.5, 1,
    // 2 and 3 ms, and the expected median 1.00 shows that an even count takes the lower middle
    // value. Only two lists are filled, so the rounds file gets two time lines.
    t.times = {{1000000, 3000000, 2000000}, {}, {}, {500000}};
    const std::string text = t.Text();
    // With pair 3 counted, the share would be 3 of 4 instead of 2 of 3. Money is divided by the
    // stake first: 16 and -8 at stake 2 become 8 and -4, and their sum over four rounds is 1.
    for (const char* line : {
             "pairs of deals: 2\n",
             "rounds played: 5\n",
             "EXPERT wins: 3\n",
             "EXPERT losses: 1\n",
             "drawn rounds: 1 (20.0 %)\n",
             // pairs 1 and 2 only: 2 wins of 3 decided
             "EXPERT win share of decided rounds: 66.7 %",
             // pair sums 8 and -4 points, 8 and -4 stakes: 1 a round
             "EXPERT points per round: +1.00",
             "EXPERT money per round, in stakes: +1.00",
             "expert decision time: 4 decisions, median 1.00 ms, p95 3.00 ms, max 3.00 ms\n",
             "  card: 3 decisions, median 2.00 ms",
             "  go/stop: 1 decision, median 0.50 ms",
         })
        EXPECT_NE(text.find(line), std::string::npos) << "missing '" << line << "' in\n" << text;

    // The rounds file gives back the same rounds and times.
    TempDir dir;
    const std::string path = dir.path + "rounds.txt";
    match::Tally back;
    std::string error;
    ASSERT_TRUE(WriteAndReadBack(path, t, back, error)) << error;
    // The rounds file carries rounds and times only, so the names and the number of pairs asked
    // are copied over before the two summaries are compared.
    back.nameA = t.nameA;
    back.nameB = t.nameB;
    back.pairsAsked = t.pairsAsked;
    EXPECT_EQ(back.Text(), text);
    // Opened for appending, which keeps the good lines and puts one with a word in place of a
    // number after them.
    std::ofstream(path, std::ios::app) << "R 4 0 one\n";
    EXPECT_FALSE(match::ReadRoundsFile(path, back, error));
    EXPECT_NE(error.find(":11:"), std::string::npos) << error; // after 3 comments, 5 rounds, 2 times
}

// Four of a month on the floor: the leader wins at once with 7 points. Played both ways, each
// side wins the round it leads, so A wins one round of each pair, loses one, and comes out even.
TEST(MatchCounting, AStackedDealThatTheLeaderWinsAtOnceSplitsEveryPair) {
    TempDir dir;
    // Cards 1 to 4 are the four of one month. The hands are given by role, so the same heap works
    // whichever seat leads.
    const std::vector<int> heap = stackedHeap({1, 2, 3, 4, 6, 10, 14, 18}, {5, 9, 13, 17, 21, 25, 29, 33, 37, 41},
                                              {22, 26, 30, 34, 38, 42, 45, 46, 47, 7});
    std::string out, err;
    // Jokers and missions are switched off so that nothing changes the score or multiplies the
    // payment, and --deck gives each pair the same heap. The rounds file is needed for the exact
    // results, as the printed summary holds only averages.
    ASSERT_EQ(run("--headless --match LEVEL2:LEVEL0 --deals 3 --seed 5 --set m_i조커개수=0 --set m_b미션룰=0 --deck " +
                      joined(heap) + " --pairs " + dir.path + "rounds.txt --save-dir " + dir.path + "save",
                  &out, &err),
              0)
        << err;
    match::Tally t;
    std::string error;
    ASSERT_TRUE(match::ReadRoundsFile(dir.path + "rounds.txt", t, error)) << error;
    ASSERT_EQ(t.rounds.size(), 6u);
    for (size_t i = 0; i < t.rounds.size(); i += 2) {
        // The two rounds of a pair stand next to each other. What A wins in one it must lose in
        // the other, so outcome, points and money each add up to zero.
        const match::RoundResult &x = t.rounds[i], &y = t.rounds[i + 1];
        EXPECT_EQ(x.pair, y.pair);
        EXPECT_EQ(x.outcome + y.outcome, 0) << "pair " << x.pair;
        EXPECT_NE(x.outcome, 0);
        EXPECT_EQ(std::abs(x.points), 7);
        EXPECT_EQ(x.points + y.points, 0);
        // Money carries A's sign: at a stake of 10 the round is worth 70 to A when it wins and -70
        // when it loses.
        EXPECT_EQ(x.money, 7 * x.stake * x.outcome) << "seven stakes, no multiplier";
        EXPECT_EQ(x.money + y.money, 0);
    }
    // Three wins in six rounds make 50.0 %, and the equal gains and losses cancel to +0.00.
    // Neither side is the expert here, so there are no decision times to show.
    for (const char* line :
         {"pairs of deals: 3\n", "LEVEL2 wins: 3\n", "LEVEL2 losses: 3\n", "drawn rounds: 0 (0.0 %)\n",
          "LEVEL2 win share of decided rounds: 50.0 %", "LEVEL2 points per round: +0.00",
          "LEVEL2 money per round, in stakes: +0.00", "expert decision time: none"})
        EXPECT_NE(out.find(line), std::string::npos) << "missing '" << line << "' in\n" << out;
}

// A deal that neither side can win with level 1 (the first matching card, nothing at random):
// every round of the match is drawn, and nothing is paid.
TEST(MatchCounting, ADrawnDealIsCountedDrawnInBothRounds) {
    // The exact order of all 48 cards matters here, so it is written out as a heap and not built
    // from hands.
    const std::vector<int> heap = {44, 2,  42, 35, 25, 31, 20, 45, 32, 26, 28, 29, 7,  6,  40, 4,
                                   3,  24, 14, 46, 38, 19, 48, 39, 5,  1,  16, 27, 15, 22, 9,  47,
                                   18, 34, 41, 21, 37, 10, 30, 13, 33, 17, 11, 8,  43, 12, 23, 36};
    TempDir dir;
    std::string out, err;
    ASSERT_EQ(run("--headless --match LEVEL1:LEVEL1 --deals 2 --seed 8 --set m_i조커개수=0 --set m_b미션룰=0 --deck " +
                      joined(heap) + " --pairs " + dir.path + "rounds.txt --save-dir " + dir.path + "save",
                  &out, &err),
              0)
        << err;
    // With no decided round there is nothing to divide by, so the share is printed as none, while
    // points and money still have a mean of zero.
    for (const char* line : {"pairs of deals: 2\n", "rounds played: 4\n", "LEVEL1 wins: 0\n", "LEVEL1 losses: 0\n",
                             "drawn rounds: 4 (100.0 %)\n", "LEVEL1 win share of decided rounds: none",
                             "LEVEL1 points per round: +0.00", "LEVEL1 money per round, in stakes: +0.00"})
        EXPECT_NE(out.find(line), std::string::npos) << "missing '" << line << "' in\n" << out;
    match::Tally t;
    std::string error;
    ASSERT_TRUE(match::ReadRoundsFile(dir.path + "rounds.txt", t, error)) << error;
    ASSERT_EQ(t.rounds.size(), 4u);
    // Comparing the three values as one list prints them together on failure.
    for (const match::RoundResult& r : t.rounds)
        EXPECT_EQ(std::vector<long long>({r.outcome, r.points, r.money}), std::vector<long long>({0, 0, 0}));
}

// A balance given with --set is where every round starts, and a payment it cannot cover is cut
// short as in play: the computer holding 30 pays 30 of the 70 it owes.
TEST(MatchCounting, ABalanceSetForTheMatchStartsEveryRoundAndLimitsWhatIsPaid) {
    TempDir dir;
    // The heap in which the leader wins at once with 7 points, used again so that what is owed is
    // known.
    const std::vector<int> heap = stackedHeap({1, 2, 3, 4, 6, 10, 14, 18}, {5, 9, 13, 17, 21, 25, 29, 33, 37, 41},
                                              {22, 26, 30, 34, 38, 42, 45, 46, 47, 7});
    std::string out, err;
    ASSERT_EQ(run("--headless --match LEVEL2:LEVEL0 --deals 2 --seed 5 --set m_i조커개수=0 --set m_b미션룰=0 --set "
                  "m_l컴머니=30 --deck " +
                      joined(heap) + " --pairs " + dir.path + "rounds.txt --save-dir " + dir.path + "save",
                  &out, &err),
              0)
        << err;
    match::Tally t;
    std::string error;
    ASSERT_TRUE(match::ReadRoundsFile(dir.path + "rounds.txt", t, error)) << error;
    ASSERT_EQ(t.rounds.size(), 4u);
    for (const match::RoundResult& r : t.rounds) {
        ASSERT_NE(r.outcome, 0);
        // A sits in the computer's seat, so when it loses it can pay only its 30, and when it wins
        // the user pays the full seven stakes. Seeing exactly -30 in each lost round also shows
        // that the balance is put back: carried over, it would be empty or larger by then.
        EXPECT_EQ(r.money, r.outcome > 0 ? 7 * r.stake : -30) << "pair " << r.pair << " round " << r.leg + 1;
    }
}

// --- the pairing --------------------------------------------------------------------------------

TEST(MatchPairing, BothRoundsOfAPairDealTheSameCardsWithTheHandsAndTheLeadSwapped) {
    TempDir dir;
    const std::string events = dir.path + "events.jsonl", rounds = dir.path + "rounds.txt";
    std::string out, err;
    // Six pairs, so that the big game that comes with every third pair is seen twice.
    ASSERT_EQ(run("--headless --match EXPERT:LEVEL0 --deals 6 --seed 11 --events " + events + " --pairs " + rounds +
                      " --save-dir " + dir.path + "save",
                  &out, &err),
              0)
        << err;
    const std::vector<LoggedRound> logged = loggedRounds(events);
    ASSERT_EQ(logged.size(), 12u);
    match::Tally t;
    std::string error;
    ASSERT_TRUE(match::ReadRoundsFile(rounds, t, error)) << error;
    ASSERT_EQ(t.rounds.size(), 12u);

    // Gathers one heap text per pair; a repeated deal would leave fewer than six.
    std::set<std::string> heaps;
    int bigGames = 0;
    for (size_t i = 0; i < logged.size(); i += 2) {
        const LoggedRound &x = logged[i], &y = logged[i + 1];
        SCOPED_TRACE("pair " + std::to_string(i / 2 + 1));
        ASSERT_FALSE(x.deal.empty());
        ASSERT_FALSE(y.deal.empty());
        EXPECT_EQ(field(x.start, "heap"), field(y.start, "heap"));
        EXPECT_EQ(field(x.deal, "floor"), field(y.deal, "floor"));
        // The leader is a seat, 0 or 1, so a sum of 1 means that the two rounds had different
        // leaders.
        EXPECT_EQ(number(x.start, "leader") + number(y.start, "leader"), 1) << "each seat leads once";
        // The hands are compared crosswise: what the user held in the first round the computer
        // holds in the second, and the other way round.
        EXPECT_EQ(sortedList(field(x.deal, "user_hand")), sortedList(field(y.deal, "com_hand")));
        EXPECT_EQ(sortedList(field(x.deal, "com_hand")), sortedList(field(y.deal, "user_hand")));
        // The same mission, and for a big game (every third pair) the same multiplier offered.
        EXPECT_EQ(field(x.end, "mission"), field(y.end, "mission"));
        // The value is compared as raw text. The multiplier is checked only for this kind of
        // mission.
        if (field(x.end, "mission") == "3") {
            EXPECT_EQ(field(x.end, "mission_user_scale"), field(y.end, "mission_user_scale"));
            bigGames += 1;
        }
        heaps.insert(field(x.start, "heap"));
    }
    EXPECT_EQ(bigGames, 2) << "pairs 3 and 6 are big games";
    EXPECT_EQ(heaps.size(), 6u) << "every pair its own deal";

    // Every round starts from the same balances and stake, and the counted result is the logged
    // one from the side of A (the expert, in the computer's seat).
    const std::string stake = field(logged[0].start, "stake");
    // One balance is enough, since both seats are checked to start from this same amount in each
    // round.
    const long long balance = number(logged[0].start, "com_money");
    for (size_t i = 0; i < logged.size(); ++i) {
        SCOPED_TRACE("round " + std::to_string(i + 1));
        EXPECT_EQ(field(logged[i].start, "stake"), stake);
        EXPECT_EQ(number(logged[i].start, "com_money"), balance);
        EXPECT_EQ(number(logged[i].start, "user_money"), balance);
        // The log gives the winner's seat, or 9 for a drawn round. A is in seat 0, so 0 is a win
        // for A and the other seat a loss.
        const long long result = number(logged[i].end, "result");
        const match::RoundResult& r = t.rounds[i];
        EXPECT_EQ(r.outcome, result == 9 ? 0 : result == 0 ? 1 : -1);
        // The log gives the score without a sign; the outcome adds it and turns a drawn round into
        // 0.
        EXPECT_EQ(r.points, r.outcome * number(logged[i].end, "score"));
        EXPECT_EQ(r.money, number(logged[i].end, "com_money") - balance);
        EXPECT_EQ(std::to_string(r.stake), stake);
    }
}

// A split match makes the save folder it is given, as a split run of rounds does.
TEST(MatchPairing, ASplitRunMakesTheSaveFolderItIsGiven) {
    TempDir dir;
    // Several missing levels deep, so making only the last folder would not be enough.
    const std::string folder = dir.path + "not/made/yet";
    std::string out, err;
    ASSERT_EQ(run("--headless --match LEVEL1:LEVEL0 --deals 2 --seed 3 --jobs 2 --save-dir " + folder, &out, &err), 0)
        << err;
    // Confirms that the run really was split, since otherwise the folder check would prove nothing
    // about jobs.
    EXPECT_NE(out.find("jobs: 2\n"), std::string::npos) << out;
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST(MatchPairing, ASplitRunPlaysTheSameDealsAsOneProcess) {
    TempDir dir;
    std::string out, err;
    // The reference run in one process. The split run must repeat its seed and number of deals,
    // and differs only in --jobs.
    ASSERT_EQ(run("--headless --match LEVEL1:LEVEL0 --deals 9 --seed 3 --pairs " + dir.path + "one.txt", &out, &err), 0)
        << err;
    ASSERT_EQ(run("--headless --match LEVEL1:LEVEL0 --deals 9 --seed 3 --jobs 4 --pairs " + dir.path + "split.txt",
                  &out, &err),
              0)
        << err;
    EXPECT_NE(out.find("jobs: 4\n"), std::string::npos) << out;
    match::Tally one, split;
    std::string error;
    ASSERT_TRUE(match::ReadRoundsFile(dir.path + "one.txt", one, error)) << error;
    ASSERT_TRUE(match::ReadRoundsFile(dir.path + "split.txt", split, error)) << error;
    ASSERT_EQ(one.rounds.size(), 18u);
    ASSERT_EQ(split.rounds.size(), one.rounds.size());
    // Compared by position, so the merged file must also be in pair order, whichever job finished
    // first.
    for (size_t i = 0; i < one.rounds.size(); ++i) {
        const match::RoundResult &a = one.rounds[i], &b = split.rounds[i];
        EXPECT_EQ(std::vector<long long>({a.pair, a.leg, a.outcome, a.points, a.money}),
                  std::vector<long long>({b.pair, b.leg, b.outcome, b.points, b.money}))
            << "round " << i + 1;
    }
    // A later part of the sequence on its own plays those same pairs.
    ASSERT_EQ(run("--headless --match LEVEL1:LEVEL0 --deals 2 --from-deal 5 --seed 3 --pairs " + dir.path + "part.txt",
                  &out, &err),
              0)
        << err;
    match::Tally part;
    ASSERT_TRUE(match::ReadRoundsFile(dir.path + "part.txt", part, error)) << error;
    // Pairs 5 and 6, two rounds each.
    ASSERT_EQ(part.rounds.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        // Pair 5 begins at index 8 of the whole run, as the four pairs before it take two rounds
        // each.
        EXPECT_EQ(part.rounds[i].pair, one.rounds[8 + i].pair);
        EXPECT_EQ(part.rounds[i].money, one.rounds[8 + i].money);
    }
}

// --- what the expert read carries over within blocks ------------------------------------------

TEST(MatchBlocks, TheReadingIsForgottenAtEachBlocksStartAndAtTheRunsFirstRound) {
    // With blocks of 20, pairs 1, 21 and 41 start one, and only their first leg forgets. A run's
    // first round forgets wherever it lies, as pair 7 shows. Block length 1 forgets at each pair's
    // first leg, and 0 means no carrying over, so even a second leg forgets.
    struct Case {
        long long pair;
        int leg;
        bool runsFirst;
        long long block;
        bool forgets;
    } cases[] = {
        {1, 0, true, 20, true},   {1, 1, false, 20, false},  {2, 0, false, 20, false}, {20, 1, false, 20, false},
        {21, 0, false, 20, true}, {21, 1, false, 20, false}, {41, 0, false, 20, true}, {7, 0, true, 20, true},
        {3, 0, false, 1, true},   {3, 1, false, 1, false},   {3, 1, false, 0, true},   {1, 0, true, 0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(match::ForgetsReadingBefore(c.pair, c.leg, c.runsFirst, c.block), c.forgets)
            << "pair " << c.pair << " leg " << c.leg << " block " << c.block;
}

TEST(MatchBlocks, JobsAreCutOnlyWhereABlockStarts) {
    using Shares = std::vector<std::pair<long long, long long>>;
    // The even cut moves back to the start of its block. For pairs 1 to 7 with blocks of 3, starts
    // are 1, 4 and 7, so the shares are 3 and 4. Pairs 5 to 14 with blocks of 4 have starts at 5,
    // 9 and 13, and the even cut at 10 moves to 9. Block length 0 allows a cut anywhere: nine
    // pairs over four jobs start at 1, 3, 5 and 7, and the last job takes the remainder.
    struct Case {
        long long first, pairs, jobs, block;
        Shares shares;
    } cases[] = {
        {1, 2000, 4, 20, {{1, 500}, {501, 500}, {1001, 500}, {1501, 500}}},
        {1, 9, 4, 0, {{1, 2}, {3, 2}, {5, 2}, {7, 3}}},
        {1, 7, 2, 3, {{1, 3}, {4, 4}}},          // the even cut at 4.5 moves to the block at 4
        {1, 9, 4, 20, {{1, 9}}},                 // one block: one job
        {5, 10, 2, 4, {{5, 4}, {9, 6}}},         // a run from the middle of a block
        {1, 10, 3, 4, {{1, 4}, {5, 4}, {9, 2}}}, //
        {1, 3, 8, 1, {{1, 1}, {2, 1}, {3, 1}}},  // no more jobs than pairs
    };
    for (const Case& c : cases) {
        const Shares got = match::JobShares(c.first, c.pairs, c.jobs, c.block);
        EXPECT_EQ(got, c.shares) << c.first << "+" << c.pairs << " over " << c.jobs << " in blocks of " << c.block;
        // Walks the shares in order: each must begin where the one before ended and hold at least
        // one pair, and the last must end with the run. No pair is then skipped or played twice.
        long long next = c.first;
        for (const auto& [first, count] : got) {
            EXPECT_EQ(first, next);
            EXPECT_GT(count, 0);
            next += count;
        }
        EXPECT_EQ(next, c.first + c.pairs);
    }
}

// Each round's plays and answers as the event log tells them, by pair and leg.
std::map<std::pair<long long, long long>, std::string> playsByRound(const std::string& path) {
    std::map<std::pair<long long, long long>, std::string> rounds;
    // The round the following lines belong to. It changes at each match_round line, which
    // therefore has to come before the plays it announces.
    std::pair<long long, long long> at{0, 0};
    std::istringstream in(slurp(path));
    for (std::string line; std::getline(in, line);) {
        const std::string event = field(line, "event");
        if (event == "\"match_round\"") at = {number(line, "pair"), number(line, "leg")};
        // Drops what stands before the event key, so that runs can be compared by the plays alone.
        // The search includes the comma, so the key must not be the first in its line.
        if (event == "\"play\"" || event == "\"go\"" || event == "\"stop\"" || event == "\"capture\"")
            rounds[at] += line.substr(line.find(",\"event\"")) + "\n";
    }
    return rounds;
}

// The expert keeps what it read of its opponent over a block's rounds: a run that starts in the
// middle of a block plays otherwise than the whole, one that starts on a block plays the same,
// and a run split over jobs plays what one process does.
TEST(MatchBlocks, TheExpertPlaysABlockAlikeInAPartAndInTheWhole) {
    TempDir dir;
    std::string out, err;
    // Shared by the runs below, so that they differ only in the pairs they play and in how the
    // work is split. With blocks of 3, the six pairs fall into 1 to 3 and 4 to 6.
    const std::string match = "--headless --match EXPERT:LEVEL0 --seed 11 --block 3 ";
    const std::string whole = dir.path + "whole.jsonl";
    ASSERT_EQ(
        run(match + "--deals 6 --events " + whole + " --pairs " + dir.path + "whole.txt --save-dir " + dir.path + "s1",
            &out, &err),
        0)
        << err;
    EXPECT_NE(out.find("reading: the expert keeps what it read of its opponent from round to round within blocks "
                       "of 3 deal pairs, forgotten at each block's start\n"),
              std::string::npos)
        << out;
    const auto all = playsByRound(whole);
    ASSERT_EQ(all.size(), 12u);

    // Pair 4 starts the second block, while pair 5 lies inside it.
    const std::string onBlock = dir.path + "on.jsonl", inBlock = dir.path + "in.jsonl";
    ASSERT_EQ(run(match + "--deals 3 --from-deal 4 --events " + onBlock + " --save-dir " + dir.path + "s2", &out, &err),
              0)
        << err;
    // Starting at pair 5, the expert has read nothing yet, whereas in the whole run it has already
    // played both rounds of pair 4.
    ASSERT_EQ(run(match + "--deals 1 --from-deal 5 --events " + inBlock + " --save-dir " + dir.path + "s3", &out, &err),
              0)
        << err;
    const auto on = playsByRound(onBlock), in = playsByRound(inBlock);
    ASSERT_EQ(on.size(), 6u);
    // The plays have to agree line for line in all six rounds; at() throws if the whole run lacks
    // one of them.
    for (const auto& [round, plays] : on)
        EXPECT_EQ(plays, all.at(round)) << "pair " << round.first << " leg " << round.second;
    ASSERT_EQ(in.size(), 2u);
    // Both legs are joined before comparing, because a difference in either one is enough.
    EXPECT_NE(in.at({5, 0}) + in.at({5, 1}), all.at({5, 0}) + all.at({5, 1}))
        << "what was read in pair 4 changes how pair 5 is played";

    // Three jobs are asked for, but a job cannot start inside a block, so the two blocks allow
    // only two.
    ASSERT_EQ(run(match + "--deals 6 --jobs 3 --pairs " + dir.path + "split.txt", &out, &err), 0) << err;
    EXPECT_NE(out.find("jobs: 2\n"), std::string::npos) << "two blocks, two jobs\n" << out;
    match::Tally a, b;
    std::string error;
    ASSERT_TRUE(match::ReadRoundsFile(dir.path + "whole.txt", a, error)) << error;
    ASSERT_TRUE(match::ReadRoundsFile(dir.path + "split.txt", b, error)) << error;
    ASSERT_EQ(b.rounds.size(), a.rounds.size());
    for (size_t i = 0; i < a.rounds.size(); ++i) {
        const match::RoundResult &x = a.rounds[i], &y = b.rounds[i];
        EXPECT_EQ(std::vector<long long>({x.pair, x.leg, x.outcome, x.points, x.money}),
                  std::vector<long long>({y.pair, y.leg, y.outcome, y.points, y.money}))
            << "round " << i + 1;
    }
}

// The expert's view of its opponent as each round starts: unknown (an even chance) at a block's
// start, a player of random cards after it has seen one play, whichever seat each side takes.
TEST(MatchBlocks, WhatTheExpertReadFollowsItsOpponentAcrossSeats) {
    // With alternating seats the expert changes place between the pairs of a block. What it read
    // must stay with the opponent and not with the seat.
    for (const std::string seat : {"computer", "alternate"}) {
        SCOPED_TRACE(seat);
        TempDir dir;
        const std::string events = dir.path + "events.jsonl";
        std::string out, err;
        // Blocks of two pairs make four rounds each, so rounds 1 and 5 of the eight start a block.
        ASSERT_EQ(run("--headless --match EXPERT:LEVEL0 --seed 8 --deals 4 --block 2 --seat " + seat + " --events " +
                          events + " --save-dir " + dir.path + "save",
                      &out, &err),
                  0)
            << err;
        std::vector<double> read;
        std::istringstream in(slurp(events));
        for (std::string line; std::getline(in, line);)
            if (field(line, "event") == "\"match_round\"") read.push_back(std::stod(field(line, "read_random")));
        ASSERT_EQ(read.size(), 8u);
        for (size_t i = 0; i < read.size(); ++i) {
            // At a block's start the value is set, not computed from play, so it must be exactly
            // one half. Afterwards only a lower bound is asked, as the figure depends on the cards
            // seen.
            if (i % 4 == 0)
                EXPECT_DOUBLE_EQ(read[i], 0.5) << "round " << i + 1 << " starts a block";
            else
                EXPECT_GT(read[i], 0.8) << "round " << i + 1;
        }
    }
}

// --- the seats --------------------------------------------------------------------------------

// The match's own line before each round: A's seat and the levels set in the two seats.
struct SeatLine {
    // seatA is 0 when A has the computer's seat and 1 when it has the user's.
    long long pair = 0, leg = 0, seatA = 0, comLevel = 0, userLevel = 0;
};

std::vector<SeatLine> seatLines(const std::string& path) {
    std::vector<SeatLine> lines;
    // Gives one entry per round in log order, so its index matches that of the rounds read by
    // loggedRounds.
    std::istringstream in(slurp(path));
    for (std::string line; std::getline(in, line);)
        if (field(line, "event") == "\"match_round\"")
            lines.push_back({number(line, "pair"), number(line, "leg"), number(line, "seat_a"),
                             number(line, "com_level"), number(line, "user_level")});
    return lines;
}

// Each round puts A where --seat says, sets the levels of both seats to match, and counts the
// round from that seat: the result and the balance of A's seat.
TEST(MatchSeats, EachRoundSetsTheSeatsAsTheOptionSaysAndCountsFromAsSeat) {
    // The first two cases leave the seat to the levels, which puts a lone expert in the computer's
    // seat. The others name the seat, and the option wins even when that puts the expert in the
    // user's place.
    struct Case {
        std::string pairing, seat;
        int levelA, levelB;
        std::vector<int> seatOfPair; // pairs 1..4
        std::string header;
    } cases[] = {
        {"LEVEL2:LEVEL0", "", 2, 0, {0, 0, 0, 0}, "(LEVEL2 in the computer's seat, LEVEL0 in the user's)"},
        {"LEVEL0:EXPERT", "", 0, 3, {1, 1, 1, 1}, "(LEVEL0 in the user's seat, EXPERT in the computer's)"},
        {"LEVEL0:EXPERT",
         "--seat computer",
         0,
         3,
         {0, 0, 0, 0},
         "(LEVEL0 in the computer's seat, EXPERT in the user's)"},
        {"LEVEL2:LEVEL0", "--seat user", 2, 0, {1, 1, 1, 1}, "(LEVEL2 in the user's seat, LEVEL0 in the computer's)"},
        {"LEVEL2:LEVEL0",
         "--seat alternate",
         2,
         0,
         {0, 1, 0, 1},
         "(LEVEL2 in the computer's seat in odd pairs and the user's in even pairs, LEVEL0 in the other)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pairing + " " + c.seat);
        TempDir dir;
        const std::string events = dir.path + "events.jsonl", rounds = dir.path + "rounds.txt";
        std::string out, err;
        ASSERT_EQ(run("--headless --match " + c.pairing + " --deals 4 --seed 17 " + c.seat + " --events " + events +
                          " --pairs " + rounds + " --save-dir " + dir.path + "save",
                      &out, &err),
                  0)
            << err;
        EXPECT_NE(out.find(c.header), std::string::npos) << out;
        // Compares two truths: the seat figures must be printed when the seats alternate and must
        // be absent when A keeps one seat.
        EXPECT_EQ(out.find("seat: ") != std::string::npos, c.seat == "--seat alternate") << out;
        const std::vector<SeatLine> seats = seatLines(events);
        const std::vector<LoggedRound> logged = loggedRounds(events);
        match::Tally t;
        std::string error;
        ASSERT_TRUE(match::ReadRoundsFile(rounds, t, error)) << error;
        ASSERT_EQ(seats.size(), 8u);
        ASSERT_EQ(logged.size(), 8u);
        ASSERT_EQ(t.rounds.size(), 8u);
        for (size_t i = 0; i < 8; ++i) {
            SCOPED_TRACE("round " + std::to_string(i + 1));
            // Rounds 0 and 1 belong to the first pair, 2 and 3 to the second, so both legs of a
            // pair share a seat.
            const int seat = c.seatOfPair[i / 2];
            EXPECT_EQ(seats[i].pair, long(i / 2 + 1));
            EXPECT_EQ(seats[i].leg, long(i % 2));
            EXPECT_EQ(seats[i].seatA, seat);
            // The levels follow the sides: whichever seat A has gets A's level, and the other seat
            // gets B's.
            EXPECT_EQ(seats[i].comLevel, seat == 0 ? c.levelA : c.levelB);
            EXPECT_EQ(seats[i].userLevel, seat == 1 ? c.levelA : c.levelB);
            const match::RoundResult& r = t.rounds[i];
            EXPECT_EQ(r.seatA, seat);
            const long long result = number(logged[i].end, "result");
            // The log names the winner's seat, so a win for A is a result equal to A's seat in
            // this round; 9 is a draw.
            EXPECT_EQ(r.outcome, result == 9 ? 0 : result == seat ? 1 : -1);
            // The gain is read from the balance of A's own seat, which changes from pair to pair
            // when the seats alternate.
            const char* balance = seat == 0 ? "com_money" : "user_money";
            EXPECT_EQ(r.money, number(logged[i].end, balance) - number(logged[i].start, balance));
        }
    }
}

TEST(MatchSeats, AlternatingSeatsSplitOverJobsPlayTheSameRoundsAsOneProcess) {
    TempDir dir;
    std::string one, split, err;
    // Ends in the folder path, so each run adds its file name first and any further options after
    // it.
    const std::string args = "--headless --match LEVEL1:LEVEL0 --deals 7 --seed 4 --seat alternate --pairs " + dir.path;
    ASSERT_EQ(run(args + "one.txt", &one, &err), 0) << err;
    ASSERT_EQ(run(args + "split.txt --jobs 3", &split, &err), 0) << err;
    match::Tally a, b;
    std::string error;
    ASSERT_TRUE(match::ReadRoundsFile(dir.path + "one.txt", a, error)) << error;
    ASSERT_TRUE(match::ReadRoundsFile(dir.path + "split.txt", b, error)) << error;
    ASSERT_EQ(a.rounds.size(), 14u);
    ASSERT_EQ(b.rounds.size(), a.rounds.size());
    for (size_t i = 0; i < a.rounds.size(); ++i) {
        const match::RoundResult &x = a.rounds[i], &y = b.rounds[i];
        EXPECT_EQ(std::vector<long long>({x.pair, x.leg, x.seatA, x.outcome, x.points, x.money}),
                  std::vector<long long>({y.pair, y.leg, y.seatA, y.outcome, y.points, y.money}))
            << "round " << i + 1;
        // The seat depends on the pair's number in the whole match, odd for the computer's and
        // even for the user's. A job that counted from its own first pair could seat A wrongly.
        EXPECT_EQ(x.seatA, x.pair % 2 == 1 ? 0 : 1);
    }
    // The same summary but for the wall time and the jobs.
    auto figures = [](const std::string& text) {
        std::string kept;
        std::istringstream in(text);
        // Drops the lines that begin with these words, as the time taken and the number of jobs
        // rightly differ between the two runs.
        for (std::string line; std::getline(in, line);)
            if (line.rfind("wall seconds", 0) != 0 && line.rfind("jobs", 0) != 0) kept += line + "\n";
        return kept;
    };
    EXPECT_EQ(figures(split), figures(one));
    EXPECT_NE(one.find("LEVEL1 win share of decided rounds in the user's seat: "), std::string::npos) << one;
}

// With both seats played, the summary gives A's win share and money in each seat over that
// seat's pairs; the rounds file keeps each round's seat, and an older file without the seats
// reads as the tally's one seat.
TEST(MatchSeats, TheSummaryGivesEachSeatsShareAndTheFileKeepsTheSeats) {
    match::Tally t;
    t.nameA = "EXPERT";
    t.nameB = "LEVEL2";
    // Stands for alternating seats. The last number in each row below is the seat A had in that
    // round.
    t.seatMode = 2;
    t.pairsAsked = 4;
    // In the computer's seat (pairs 1, 3): 3 wins of 4. In the user's (2, 4): 1 win, a drawn
    // round, 2 losses.
    t.rounds = {{1, 0, 1, 5, 10, 1, 0}, {1, 1, 1, 3, 6, 1, 0},    {2, 0, 0, 0, 0, 1, 1},    {2, 1, -1, -4, -8, 1, 1},
                {3, 0, 1, 2, 4, 1, 0},  {3, 1, -1, -2, -4, 1, 0}, {4, 0, -1, -1, -2, 1, 1}, {4, 1, 1, 1, 2, 1, 1}};
    const std::string text = t.Text();
    // Overall A wins 4 of 7 decided rounds, or 57.1 %. By seat that is 3 of 4 and 1 of 3, since
    // the drawn round in pair 2 is left out. Each seat's money is averaged over its own four
    // rounds: 16 / 4 and -8 / 4.
    for (const char* line : {
             "EXPERT win share of decided rounds: 57.1 %",
             "EXPERT win share of decided rounds in the computer's seat: 75.0 %",
             ", 2 pairs\n",
             // pair sums 16 and 0 stakes over 4 rounds
             "EXPERT money per round in the computer's seat, in stakes: +4.00",
             "EXPERT win share of decided rounds in the user's seat: 33.3 %",
             // pair sums -8 and 0
             "EXPERT money per round in the user's seat, in stakes: -2.00",
         })
        EXPECT_NE(text.find(line), std::string::npos) << "missing '" << line << "' in\n" << text;

    TempDir dir;
    const std::string path = dir.path + "rounds.txt";
    match::Tally back;
    std::string error;
    ASSERT_TRUE(WriteAndReadBack(path, t, back, error)) << error;
    ASSERT_EQ(back.rounds.size(), t.rounds.size());
    for (size_t i = 0; i < t.rounds.size(); ++i)
        EXPECT_EQ(back.rounds[i].seatA, t.rounds[i].seatA) << "round " << i + 1;

    // Opening the file again empties it. These rows have six numbers and no seat.
    std::ofstream(path) << "R 1 0 1 5 10 1\nR 1 1 -1 -5 -10 1\n";
    match::Tally old;
    // Set to the user's seat before reading, so that the result shows the tally's own seat filling
    // the gap and not a zero.
    old.seatA = 1;
    ASSERT_TRUE(match::ReadRoundsFile(path, old, error)) << error;
    ASSERT_EQ(old.rounds.size(), 2u);
    EXPECT_EQ(old.rounds[0].seatA, 1);
    EXPECT_EQ(old.rounds[1].seatA, 1);
    // A seat other than 0 or 1, a number too many, and a word in place of the seat.
    for (const char* bad : {"R 1 0 1 5 10 1 2\n", "R 1 0 1 5 10 1 0 0\n", "R 1 0 1 5 10 1 user\n"}) {
        std::ofstream(path) << bad;
        match::Tally wrong;
        EXPECT_FALSE(match::ReadRoundsFile(path, wrong, error)) << bad;
    }
}

// --- refusals -----------------------------------------------------------------------------------

// A match is a headless simulation of twice its pairs in rounds, and never opens the player's
// record.
TEST(MatchArguments, AMatchRunsHeadlessOnATemporaryRecord) {
    // --headless is left out on purpose of the check below: asking for a match must select that
    // backend by itself.
    const char* argv[] = {"gostop", "--match", "EXPERT:BASIC", "--deals", "3"};
    RunSettings s;
    std::string error;
    ASSERT_EQ(CommandLine::Parse(int(std::size(argv)), argv, s, error), CommandLine::Result::Run) << error;
    EXPECT_EQ(s.kind, eng::BackendKind::Headless);
    // Three pairs, each played twice.
    EXPECT_EQ(s.rounds, 6);
    EXPECT_EQ(s.matchA, "EXPERT");
    EXPECT_EQ(s.matchB, "BASIC");
    EXPECT_FALSE(SaveFolder::UsesPlayerRecord(s));
}

TEST(MatchArguments, WrongOnesAreRefusedWithTwoBeforeAnythingStarts) {
    TempDir dir;
    // One path for all cases, and never created by the test, so finding it after a run means that
    // the program made it.
    const std::string save = dir.path + "save";
    // The second text is what the message must mention, so that the user learns which argument was
    // wrong.
    struct Case {
        std::string args, named;
    } cases[] = {
        {"--match EXPERT:LEVEL9 --deals 5", "LEVEL9"},
        {"--match EXPERT --deals 5", "A:B"},
        {"--match EXPERT:LEVEL2 --deals 0", "--deals"},
        {"--match EXPERT:LEVEL2 --deals -3", "--deals"},
        {"--match EXPERT:LEVEL2 --deals many", "--deals"},
        {"--match EXPERT:LEVEL2", "--deals"},
        {"--deals 5", "--match"},
        {"--from-deal 2", "--match"},
        {"--seat user", "--match"},
        {"--block 5", "--match"},
        {"--match EXPERT:LEVEL2 --deals 5 --block -1", "--block"},
        {"--match EXPERT:LEVEL2 --deals 5 --seat sideways", "--seat"},
        {"--match EXPERT:LEVEL2 --deals 5 --seat", "--seat"},
        {"--match EXPERT:LEVEL2 --deals 5 --seat Computer", "--seat"},
        {"--match EXPERT:LEVEL2 --deals 5 --from-deal 0", "--from-deal"},
        {"--match EXPERT:LEVEL2 --deals 5 --rounds 10", "--rounds"},
        {"--match EXPERT:LEVEL2 --deals 5 --com-level 2", "--com-level"},
        {"--match EXPERT:LEVEL2 --deals 5 --user-level 2", "--user-level"},
        {"--match EXPERT:LEVEL2 --deals 5 --pairs " + dir.path + "no-folder/rounds.txt", "--pairs"},
        {"--match EXPERT:LEVEL2 --deals 5 --jobs 2 --events " + dir.path + "events.jsonl", "--events"},
    };
    for (const Case& c : cases) {
        std::string err;
        // A bare --seat in the table is followed by the --save-dir added here, so the next option
        // must not be accepted as its value.
        EXPECT_EQ(run("--headless " + c.args + " --save-dir " + save, nullptr, &err), 2) << c.args;
        EXPECT_NE(err.find(c.named), std::string::npos) << c.args << ": " << err;
        EXPECT_FALSE(fs::exists(save)) << c.args << ": a refused match made its save folder";
    }
}

} // namespace
