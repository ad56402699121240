/*
 * Plays two policies against each other over numbered pairs of deals and turns the rounds into a
 * summary with 95 % intervals. In a single process the driver calls Play::BeforeRound to set up a
 * round, OnRoundStart reseeds the generator, OnRoundEnd appends a result to the tally, and Finish
 * writes and prints it. RunJobs instead cuts the pairs into shares, runs one child per share and
 * reads their rounds files back into one Tally. Both ways give the same rounds because deals,
 * seats and random draws come from the seed and the pair number, not from how many rounds a
 * process has played.
 */
#include "app/driver/Match.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "app/driver/GameDriver.h"
#include "app/driver/JobSplit.h"
#include "cards/BadakClosedSlot.h"
#include "cards/Card.h"
#include "cards/CardSlotManager.h"
#include "economy/G.h"
#include "round/ComExpert.h"
#include "round/DecisionTimes.h"
#include "round/GameMain.h"
#include "round/Opponent.h"
#include "util/TxUtil.h"

namespace match {

namespace {

// Both sides start every round with this many stakes, so no payment is ever cut short by a
// balance and the money of different rounds adds up.
constexpr int64_t kBalanceStakes = 1000000000;
// Two-sided 95 % point of the normal distribution.
constexpr double kZ95 = 1.959963984540054;

struct PolicyName {
    const char* name;
    int level;
};

// Names here must be in upper case, because PolicyLevel upper-cases what it looks up and then
// compares exactly. Level 3 is the one the rest of the file tests for when it decides about seats
// and reading.
constexpr PolicyName kPolicies[] = {
    {"LEVEL0", 0}, {"LEVEL1", 1}, {"LEVEL2", 2}, {"EXPERT", 3}, {"BASIC", 0},
    {"NORMAL", 2}, {"기본", 0},   {"보통", 2},   {"고수", 3},
};

// The SplitMix64 step. Unsigned wraparound is part of it, and each operation is reversible, so
// different inputs never give the same output. Changing it changes every deal and draw that
// belongs to a given seed.
uint64_t mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

// The seed of the game's random draws in both rounds of a pair (the mission, a coin toss, the
// expert's samples), set once the round's heap is laid, so both rounds draw alike.
uint64_t roundSeed(unsigned long long seed, long long pair) { return mix(mix(seed) ^ mix(uint64_t(pair) * 2 + 1)); }

// The cast matters: std::toupper on a negative char, such as a byte of the Korean names, is
// undefined behaviour.
std::string upper(std::string s) {
    for (char& c : s)
        c = char(std::toupper((unsigned char)c));
    return s;
}

std::string fixed(double v, int decimals, bool sign = false) {
    char buf[64];
    std::snprintf(buf, sizeof buf, sign ? "%+.*f" : "%.*f", decimals, v);
    return buf;
}

std::string percent(double share) { return fixed(100 * share, 1) + " %"; }

std::string intervalText(const Interval& i, int decimals, bool sign, bool asPercent) {
    auto f = [&](double v) { return asPercent ? fixed(100 * v, 1) : fixed(v, decimals, sign); };
    std::string text = f(i.value);
    if (asPercent) text += " %";
    if (i.known)
        text += " (95 % interval " + f(i.low) + " .. " + f(i.high) + (asPercent ? " %" : "") + ")";
    else
        text += " (no interval: fewer than two pairs)";
    return text;
}

std::string milliseconds(int64_t ns) { return fixed(double(ns) / 1e6, 2) + " ms"; }

// The order has to follow DecisionTimes::Kind, since Tally::Text passes the index into `times` as
// the kind.
const char* kindName(int kind) {
    static const char* const names[] = {"card", "floor card", "card 33", "go/stop"};
    return kind >= 0 && kind < int(std::size(names)) ? names[kind] : "?";
}

// The maximum is taken as the 1.0 quantile. Text calls this only with lists that hold at least one
// time.
std::string timesLine(const std::vector<int64_t>& t) {
    return std::to_string(t.size()) + (t.size() == 1 ? " decision, median " : " decisions, median ") +
           milliseconds(DecisionTimes::Quantile(t, 0.5)) + ", p95 " + milliseconds(DecisionTimes::Quantile(t, 0.95)) +
           ", max " + milliseconds(DecisionTimes::Quantile(t, 1.0));
}

} // namespace

// The -1 for an unknown name also serves as ParsePairing's validity check.
int PolicyLevel(const std::string& name) {
    const std::string key = upper(name);
    for (const PolicyName& p : kPolicies)
        if (key == p.name) return p.level;
    return -1;
}

bool ParsePairing(const std::string& text, std::string& a, std::string& b, std::string& error) {
    const size_t colon = text.find(':');
    // Exactly one colon is accepted, so "A:B:C" is refused here. A missing side, as in ":BASIC",
    // passes this test and fails below as an unknown policy. The outputs `a` and `b` are touched
    // only once both names are known.
    if (colon == std::string::npos || text.find(':', colon + 1) != std::string::npos) {
        error = "--match expects A:B (two of LEVEL0, LEVEL1, LEVEL2, EXPERT, BASIC, NORMAL), got '" + text + "'";
        return false;
    }
    const std::string first = text.substr(0, colon), second = text.substr(colon + 1);
    for (const std::string& name : {first, second})
        if (PolicyLevel(name) < 0) {
            error = "--match: unknown policy '" + name + "' (LEVEL0, LEVEL1, LEVEL2, EXPERT, BASIC, NORMAL)";
            return false;
        }
    a = first;
    b = second;
    return true;
}

// With two experts, or with none, A stays in seat 0.
int SeatOfA(int levelA, int levelB) { return levelB == 3 && levelA != 3 ? 1 : 0; }

// The index in the list is the mode. JobArguments turns the mode back into a word with its own
// list, so the two must keep the same order.
int SeatMode(const std::string& name) {
    static const char* const names[] = {"computer", "user", "alternate"};
    for (int i = 0; i < int(std::size(names)); ++i)
        if (name == names[i]) return i;
    return -1;
}

// Going by the pair's number rather than a count of rounds lets a job that starts in the middle
// seat A as the whole run would: pair 7 gives seat 0, pair 8 seat 1.
int SeatOfAInPair(int mode, int levelA, int levelB, long long pair) {
    if (mode == 0 || mode == 1) return mode;
    if (mode == 2) return pair % 2 == 1 ? 0 : 1;
    return SeatOfA(levelA, levelB);
}

bool ForgetsReadingBefore(long long pair, int leg, bool runsFirst, long long block) {
    if (block <= 0 || runsFirst) return true;
    // Pairs count from 1, hence the minus one: with blocks of 10 the reading is dropped before the
    // first round of pairs 1, 11 and 21. The second round of a pair keeps what the first one
    // taught.
    return leg == 0 && (pair - 1) % block == 0;
}

// For 10 pairs from 1, 3 jobs and blocks of 4, the even cuts 4 and 7 move to the block starts 5
// and 9, giving (1, 4), (5, 4) and (9, 2). A block longer than the run leaves a single share.
std::vector<std::pair<long long, long long>> JobShares(long long firstPair, long long pairs, long long jobs,
                                                       long long block) {
    std::vector<std::pair<long long, long long>> shares;
    const long long end = firstPair + pairs; // one past the last pair
    long long start = firstPair;
    // No more jobs than pairs, and at least one so the division below is defined. With zero pairs
    // the loop never runs and the result is empty.
    jobs = std::max<long long>(1, std::min(jobs, pairs));
    for (long long j = 1; j <= jobs && start < end; ++j) {
        // Multiplying before dividing spreads the remainder: 10 pairs over 3 jobs are cut after 3,
        // 6 and 10 pairs.
        long long cut = firstPair + pairs * j / jobs;
        if (block > 0 && cut < end) {
            // The block start nearest the even cut, so no block is split.
            const long long down = (cut - 1) / block * block + 1, up = down + block;
            // A tie goes to the lower block start: with start 1, blocks of 4 and a cut at 7, both
            // 5 and 9 are two away and 5 is taken. When the lower one would leave the share empty,
            // the upper one is used, held to the end of the run.
            cut = down > start && (cut == down || cut - down <= up - cut) ? down : std::min(up, end);
        }
        if (j == jobs) cut = end;
        // An earlier share may already reach this cut, and then the job is dropped. 10 pairs, 5
        // jobs and blocks of 4 give only three shares: the third cut comes to 9, where the second
        // share ended.
        if (cut > start) {
            shares.emplace_back(start, cut - start);
            start = cut;
        }
    }
    return shares;
}

Deal MakeDeal(unsigned long long seed, long long pair, int jokers) {
    // Deals are seeded from twice the pair number and roundSeed from twice the number plus one, so
    // the shuffle and the draws in play never share an input. The standard fixes the output of
    // mt19937_64, so the deals are the same with any library.
    std::mt19937_64 rng(mix(seed) ^ mix(uint64_t(pair) * 2));
    Deal d;
    d.heap = BadakClosedSlot::DeckNumbers(jokers);
    // Fisher-Yates by plain modulo, so the deals do not depend on the library's distributions.
    for (size_t i = d.heap.size() - 1; i > 0; --i)
        std::swap(d.heap[i], d.heap[size_t(rng() % (i + 1))]);
    // The top bit of the draw after the shuffle, 0 or 1. It comes after one draw per swap, so a
    // different joker count can change the leader as well as the heap.
    d.firstLeader = int(rng() >> 63);
    return d;
}

// Pair sums 2 and 4 have mean 3, so the value is 1.5 per round. The squares add up to 2, the
// standard error of the mean is 1, and the interval is (3 - 1.96) / 2 to (3 + 1.96) / 2, about
// 0.52 to 2.48. No pairs at all leaves zeros with `known` false.
Interval PerRoundInterval(const std::vector<double>& pairSums) {
    Interval r;
    const size_t n = pairSums.size();
    if (n == 0) return r;
    double sum = 0;
    for (double x : pairSums)
        sum += x;
    const double mean = sum / double(n);
    r.value = mean / 2;
    // One pair has a mean but no spread, and n - 1 below would be zero.
    if (n < 2) return r;
    double squares = 0;
    for (double x : pairSums)
        squares += (x - mean) * (x - mean);
    const double half = kZ95 * std::sqrt(squares / double(n - 1) / double(n));
    r.low = (mean - half) / 2;
    r.high = (mean + half) / 2;
    r.known = true;
    return r;
}

// Four pairs with wins 2, 1, 1, 0 out of two decided rounds each give p = 4/8 = 0.5. The residuals
// are 1, 0, 0, -1, their squares add up to 2, and half the width is 1.96 * sqrt(4/3 * 2) / 8 =
// 0.40, so the interval runs from 0.10 to 0.90.
Interval RatioInterval(const std::vector<int>& wins, const std::vector<int>& decided) {
    Interval r;
    const size_t n = std::min(wins.size(), decided.size());
    double w = 0, d = 0;
    for (size_t i = 0; i < n; ++i) {
        w += wins[i];
        d += decided[i];
    }
    // Without a decided round there is no share to give: the result keeps its zeros and `known`
    // stays false.
    if (d <= 0) return r;
    const double p = w / d;
    r.value = p;
    if (n < 2) return r;
    double squares = 0;
    for (size_t i = 0; i < n; ++i) {
        // How far the pair's wins lie from what the overall share predicts for its decided rounds.
        // A pair drawn twice adds nothing here but still counts in n.
        const double e = wins[i] - p * decided[i];
        squares += e * e;
    }
    const double half = kZ95 * std::sqrt(double(n) / double(n - 1) * squares) / d;
    r.low = std::max(0.0, p - half);
    r.high = std::min(1.0, p + half);
    r.known = true;
    return r;
}

std::string Tally::Text() const {
    // These totals take in every round, also one whose pair was left incomplete, so they can cover
    // more rounds than the shares and intervals further down.
    long long wins = 0, losses = 0, drawn = 0;
    for (const RoundResult& r : rounds)
        (r.outcome > 0 ? wins : r.outcome < 0 ? losses : drawn) += 1;
    // Paired figures from the pairs whose two rounds were both played (in A's seat `seat`, or
    // in either for -1).
    struct Paired {
        std::vector<int> wins, decided;
        std::vector<double> points, money;
    };
    // Needs the two rounds of a pair next to each other with leg 0 first, the order in which they
    // are played and read back. A round without its partner is stepped over alone, and the search
    // goes on from the next one.
    auto paired = [&](int seat) {
        Paired p;
        for (size_t i = 0; i + 1 < rounds.size(); ++i) {
            const RoundResult &x = rounds[i], &y = rounds[i + 1];
            if (x.pair != y.pair || x.leg != 0 || y.leg != 1) continue;
            // Both rounds are used up here, before the seat test, so a pair of the other seat is
            // skipped as a whole.
            ++i;
            if (seat >= 0 && x.seatA != seat) continue;
            p.wins.push_back((x.outcome > 0) + (y.outcome > 0));
            p.decided.push_back((x.outcome != 0) + (y.outcome != 0));
            p.points.push_back(double(x.points + y.points));
            // Each round's money is divided by its own stake before adding, so the sum is in
            // stakes. The floor of 1 keeps a zero stake from dividing by zero.
            p.money.push_back(double(x.money) / double(std::max<int64_t>(x.stake, 1)) +
                              double(y.money) / double(std::max<int64_t>(y.stake, 1)));
        }
        return p;
    };
    const Paired every = paired(-1);
    auto winShare = [](const Paired& p) {
        int decided = 0;
        for (int d : p.decided)
            decided += d;
        return decided > 0 ? intervalText(RatioInterval(p.wins, p.decided), 1, false, true)
                           : std::string("none (no decided rounds)");
    };
    const long long total = (long long)rounds.size();
    const std::string& a = nameA;
    bool seatSeen[2] = {false, false};
    for (const RoundResult& r : rounds)
        seatSeen[r.seatA == 1] = true;
    // Seats found in the rounds count as well as the mode. Under alternation both seats are
    // reported even when one has no pairs yet; that one shows no decided rounds.
    const bool bothSeats = seatMode == 2 || (seatSeen[0] && seatSeen[1]);
    std::ostringstream out;
    out << "match: " << nameA << " against " << nameB << " (";
    if (bothSeats)
        out << nameA << " in the computer's seat in odd pairs and the user's in even pairs, " << nameB
            << " in the other)\n";
    else
        out << nameA << " in the " << (seatA == 0 ? "computer's seat, " : "user's seat, ") << nameB << " in the "
            << (seatA == 0 ? "user's" : "computer's") << ")\n";
    // The pairs asked for, not those finished: first pair 11 with 10 pairs prints 11..20. The
    // complete ones are counted in the next figures.
    out << "seed: " << seed << ", deal pairs " << firstPair << ".." << firstPair + pairsAsked - 1 << "\n";
    if (PolicyLevel(nameA) == 3 || PolicyLevel(nameB) == 3) {
        if (readingBlock > 0)
            out << "reading: the expert keeps what it read of its opponent from round to round within blocks of "
                << readingBlock << " deal pairs, forgotten at each block's start\n";
        else
            out << "reading: the expert forgets what it read of its opponent before every round\n";
    }
    out << "pairs of deals: " << every.wins.size() << "\n"
        << "rounds played: " << total << "\n"
        << a << " wins: " << wins << "\n"
        << a << " losses: " << losses << "\n"
        << "drawn rounds: " << drawn << " (" << percent(total ? double(drawn) / double(total) : 0) << ")\n"
        << a << " win share of decided rounds: " << winShare(every) << "\n";
    if (bothSeats)
        for (int seat : {0, 1}) {
            const Paired p = paired(seat);
            out << a << " win share of decided rounds in the " << (seat == 0 ? "computer's" : "user's")
                << " seat: " << winShare(p) << ", " << p.wins.size() << " pairs\n"
                << a << " money per round in the " << (seat == 0 ? "computer's" : "user's")
                << " seat, in stakes: " << intervalText(PerRoundInterval(p.money), 2, true, false) << "\n";
        }
    out << a << " points per round: " << intervalText(PerRoundInterval(every.points), 2, true, false) << "\n"
        << a << " money per round, in stakes: " << intervalText(PerRoundInterval(every.money), 2, true, false) << "\n";
    // The times of all kinds are pooled before taking quantiles, because the overall median cannot
    // be worked out from the medians of the kinds.
    std::vector<int64_t> all;
    for (const auto& t : times)
        all.insert(all.end(), t.begin(), t.end());
    if (all.empty()) {
        out << "expert decision time: none (no expert decisions)\n";
    } else {
        out << "expert decision time: " << timesLine(all) << "\n";
        for (size_t k = 0; k < times.size(); ++k)
            if (!times[k].empty()) out << "  " << kindName(int(k)) << ": " << timesLine(times[k]) << "\n";
    }
    out << "wall seconds: " << fixed(wallSeconds, 1) << "\n";
    return out.str();
}

// The field order of the R lines must match the extraction in ReadRoundsFile, which skips the
// lines starting with '#'. The seat stands last because it is the one field the reader can do
// without.
std::string RoundsFileText(const Tally& t) {
    std::ostringstream out;
    out << "# match " << t.nameA << ":" << t.nameB << " seed " << t.seed << "\n"
        << "# R pair leg outcome(1 A won, -1 B won, 0 drawn) A's-points A's-money stake A's-seat(0 computer, 1 user)\n"
        << "# T kind nanoseconds...\n";
    for (const RoundResult& r : t.rounds)
        out << "R " << r.pair << " " << r.leg << " " << r.outcome << " " << r.points << " " << r.money << " " << r.stake
            << " " << r.seatA << "\n";
    out << DecisionTimes::Lines(t.times);
    return out.str();
}

// Adds to what `into` already holds, which is how RunJobs merges its jobs with one call each. Its
// `seatA` must be set beforehand, as it fills in for missing seats. After a bad line the rounds
// read before it stay in the tally.
bool ReadRoundsFile(const std::string& path, Tally& into, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the match's rounds file '" + path + "'";
        return false;
    }
    // On later calls the size is already right, so the resize leaves the times of earlier files in
    // place.
    into.times.resize(size_t(DecisionTimes::Kind::Count));
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string tag;
        words >> tag;
        // Stays false for an unknown tag, so such a line is refused instead of skipped.
        bool ok = false;
        if (tag == "R") {
            RoundResult r;
            ok = bool(words >> r.pair >> r.leg >> r.outcome >> r.points >> r.money >> r.stake);
            // The seat came later: a line without it is of a match with one seat for A.
            r.seatA = into.seatA;
            // Read as a word so that a missing seat, which is allowed, can be told from a wrong
            // one. "R 3 0 1 7 700 100 1" is accepted; another word after the seat, or a seat of 2,
            // is an error.
            if (std::string seat; ok && words >> seat) {
                ok = (seat == "0" || seat == "1") && !(words >> seat);
                r.seatA = seat == "1";
            }
            if (ok) into.rounds.push_back(r);
        } else if (tag == "T") {
            ok = DecisionTimes::ReadLine(words, into.times);
        }
        if (!ok) {
            error = path + ":" + std::to_string(lineNumber) + ": not a line of a match's rounds file";
            return false;
        }
    }
    return true;
}

// --- playing the match -----------------------------------------------------------------------

Play::Play(const RunSettings& settings) : m_settings(settings) {
    // Drawn once and kept in the settings, where each later deal and reseeding looks it up. The
    // tally gets the same value, so the summary names the seed that repeats the run.
    if (!m_settings.seedGiven) m_settings.seed = std::random_device{}();
    m_levelA = PolicyLevel(settings.matchA);
    m_levelB = PolicyLevel(settings.matchB);
    m_tally.nameA = settings.matchA;
    m_tally.nameB = settings.matchB;
    m_tally.seatMode = settings.matchSeat;
    m_tally.seatA = SeatOfAInPair(settings.matchSeat, m_levelA, m_levelB, settings.firstDeal);
    m_tally.seed = m_settings.seed;
    m_tally.firstPair = settings.firstDeal;
    m_tally.pairsAsked = settings.deals;
    m_tally.readingBlock = settings.readingBlock;
    // Only a non-empty value counts as a balance given by the user; BeforeRound then leaves that
    // balance as the record has it.
    for (const auto& [name, value] : settings.fields) {
        if (name == "m_l유저머니") m_userMoneySet = !value.empty();
        if (name == "m_l컴머니") m_comMoneySet = !value.empty();
    }
    // The observer list is given this object's address, so the object must stay in place until the
    // destructor takes it off again.
    RoundObservers::Add(this);
}

Play::~Play() {
    RoundObservers::Remove(this);
    // The forced levels are set through static calls and would outlast the match, so both go back
    // to -1.
    GameMain::SetForcedComLevel(-1);
    Opponent::SetUserAutoLevel(-1);
}

void Play::Attach(GameDriver& driver) {
    // The callback holds `this`, so the Play object has to outlive the driver's run.
    driver.SetBeforeRound([this](long long played) { BeforeRound(played); });
    m_events = &driver.Events();
}

void Play::BeforeRound(long long played) {
    G* g = G::GetInstance();
    uint8_t* record = g->RecordBytes();
    // An empty copy marks the first call, the only time the snapshot is taken and the decision
    // times are cleared.
    if (m_record.empty()) {
        // The record as the run set it up (--set included); every round starts from it.
        m_record.assign(record, record + kSaveRecordSize);
        DecisionTimes::Clear();
    }
    // The restore has to come before the lines below, which put this round's leader, balances and
    // counters on top of the common record.
    std::memcpy(record, m_record.data(), kSaveRecordSize);
    // Two rounds make a pair: from first deal 11, five rounds already played mean pair 13, second
    // round.
    m_pair = m_settings.firstDeal + played / 2;
    m_leg = int(played % 2);
    if (m_leg == 0) {
        // Made only for the first round and kept in m_deal, so the second round has the same heap
        // and just swaps the leader.
        m_deal = MakeDeal(m_settings.seed, m_pair, g->m_i조커개수);
        if (!m_settings.deck.empty()) m_deal.heap = m_settings.deck; // one stacked deal for every pair
    }
    const int leader = m_leg == 0 ? m_deal.firstLeader : 1 - m_deal.firstLeader;
    g->m_i현재게임선 = leader;
    // Balances given with --set stay (payments are then cut short as in play).
    const int64_t balance = G::SaturatingProduct(g->fn_GetStake(), kBalanceStakes, 1);
    if (!m_userMoneySet) g->m_l유저머니 = balance;
    if (!m_comMoneySet) g->m_l컴머니 = balance;
    m_seatA = SeatOfAInPair(m_settings.matchSeat, m_levelA, m_levelB, m_pair);
    // Taken after the balances are set, since OnRoundEnd subtracts it to get A's gain.
    m_startMoneyA = m_seatA == 1 ? g->m_l유저머니 : g->m_l컴머니;
    // Nothing carries from the round before: no drawn-round multiplier, and every third pair
    // is a big game with missions on, as every third settled round is in play.
    g->m_iNagariCount = 0;
    g->m_iPrevGameResult = 9;
    // What the expert read of its opponent carries over within a block; when the policies
    // change seats it follows the player.
    if (ForgetsReadingBefore(m_pair, m_leg, played == 0, m_settings.readingBlock))
        ComExpert::ForgetPlayers();
    else if (m_lastSeatA >= 0 && m_seatA != m_lastSeatA)
        ComExpert::SwapSeats();
    // Updated even when the reading was just forgotten, so the next round compares with the seat A
    // really had.
    m_lastSeatA = m_seatA;
    // Going by the pair's number gives both rounds of a pair, and a job starting anywhere, the
    // same kind of game.
    g->m_iSessionGames = m_pair % 3 == 0 ? 3 : 2;
    if (CardSlotManager* slots = g->m_pCardSlotManager) {
        // Card 33 keeps the kind it was last given; every round here starts with its own.
        if (Card* c33 = slots->GetDeck()->FindInFullSet(33))
            if (const CardInfo* info = Card::Catalogue(33)) {
                c33->m_bPee = info->pee;
                c33->m_bTen = info->ten;
            }
        slots->SetForcedDeck(m_deal.heap);
    }
    // The draws before the heap is laid (the big game's offer among them) repeat in both rounds.
    TxUtil::SetRandomSeed(mix(roundSeed(m_settings.seed, m_pair)));
    // Worked out anew each round, because under alternation A and B trade seats from pair to pair.
    const int comLevel = m_seatA == 0 ? m_levelA : m_levelB, userLevel = m_seatA == 1 ? m_levelA : m_levelB;
    GameMain::SetForcedComLevel(comLevel);
    Opponent::SetUserAutoLevel(userLevel);
    if (m_events) {
        // Stays empty when no expert plays. With two experts only the view of the one in the
        // computer's seat is written.
        std::string read;
        // What the expert makes of its opponent as the round starts: the chance it plays at random.
        if (comLevel == 3 || userLevel == 3)
            read = ",\"read_random\":" + fixed(ComExpert::ReadingOf(comLevel == 3 ? 1 : 0).RandomChance(), 3);
        m_events->Write("match_round", "\"pair\":" + std::to_string(m_pair) + ",\"leg\":" + std::to_string(m_leg) +
                                           ",\"seat_a\":" + std::to_string(m_seatA) +
                                           ",\"com_level\":" + std::to_string(comLevel) +
                                           ",\"user_level\":" + std::to_string(userLevel) + read);
    }
}

void Play::OnRoundStart(int, int, const std::vector<int>&) {
    // However many draws were made since BeforeRound seeded the generator, play goes on from the
    // same point in both rounds. Pair 0 means BeforeRound has not run yet.
    if (m_pair > 0) TxUtil::SetRandomSeed(roundSeed(m_settings.seed, m_pair));
}

void Play::OnRoundEnd(const RoundEndInfo& info) {
    if (m_pair <= 0) return;
    RoundResult r;
    r.pair = m_pair;
    r.leg = m_leg;
    r.seatA = m_seatA;
    const int seatA = m_seatA;
    // A result of 9 is a draw; otherwise it is the winner's seat, compared with A's.
    r.outcome = info.result == 9 ? 0 : info.result == seatA ? 1 : -1;
    // The outcome gives the score its sign: a score of 7 counts as 7 when A won, -7 when A lost
    // and 0 in a drawn round.
    r.points = r.outcome * int64_t(info.score);
    r.money = (seatA == 1 ? info.userMoney : info.comMoney) - m_startMoneyA;
    r.stake = G::GetInstance()->fn_GetStake();
    m_tally.rounds.push_back(r);
}

int Play::Finish(const DriverSummary& summary, int code) {
    m_tally.wallSeconds = summary.wallSeconds;
    m_tally.times = DecisionTimes::RecordedByKind();
    // The file is written even when the run already failed, but a write error only sets the code
    // if it was still 0, so the run's own code is kept.
    if (!m_settings.pairsPath.empty() &&
        !WriteRunOutput(m_settings.pairsPath, RoundsFileText(m_tally), "the match's rounds") && code == 0)
        code = 1;
    std::fputs(m_tally.Text().c_str(), stdout);
    if (summary.stalled) std::fputs("ended: a round stalled\n", stdout);
    return code;
}

// --- split over processes ----------------------------------------------------------------------

std::vector<std::string> JobArguments(const RunSettings& s, long long firstPair, long long pairs,
                                      const std::string& saveDir, const std::string& roundsFile) {
    std::vector<std::string> a;
    a.push_back(s.kind == eng::BackendKind::Offscreen ? "--offscreen" : "--headless");
    // The seed is passed on explicitly, since a child without one would draw its own and play
    // other deals. The file after --pairs is the one RunJobs reads back.
    a.insert(a.end(), {"--match", s.matchA + ":" + s.matchB, "--deals", std::to_string(pairs), "--from-deal",
                       std::to_string(firstPair), "--seed", std::to_string(s.seed), "--save-dir", saveDir, "--pairs",
                       roundsFile});
    if (!s.assetDir.empty()) a.insert(a.end(), {"--assets", s.assetDir});
    if (!s.deck.empty()) {
        std::string deck;
        for (int n : s.deck)
            deck += (deck.empty() ? "" : ",") + std::to_string(n);
        a.insert(a.end(), {"--deck", deck});
    }
    for (const auto& [name, value] : s.fields)
        a.insert(a.end(), {"--set", name + "=" + value});
    if (s.frameStep) a.push_back("--frame-step");
    // Mode -1 is left out, and the child then falls back on the same default seating.
    if (s.matchSeat >= 0) {
        static const char* const seats[] = {"computer", "user", "alternate"};
        a.insert(a.end(), {"--seat", seats[s.matchSeat]});
    }
    a.insert(a.end(), {"--block", std::to_string(s.readingBlock)});
    return a;
}

int RunJobs(const std::string& program, const RunSettings& given) {
    RunSettings settings = given;
    if (!settings.eventsPath.empty()) {
        std::fprintf(stderr, "gostop: a match split with --jobs writes no --events (run it as one job)\n");
        return 2;
    }
    // Fixed before the arguments are built, so all jobs share one seed.
    if (!settings.seedGiven) settings.seed = std::random_device{}();

    namespace fs = std::filesystem;
    // Must stay alive until the rounds files have been read, as a temporary folder is removed when
    // this object goes.
    JobsFolder folder;
    if (!folder.Open(settings.saveDir, "gostop-match")) return 1;
    const std::string& root = folder.Path();

    const auto begin = std::chrono::steady_clock::now();
    std::vector<std::vector<std::string>> argLists;
    std::vector<std::string> files;
    // Only the expert reads its opponent: other matches may be cut anywhere.
    const bool reads = PolicyLevel(settings.matchA) == 3 || PolicyLevel(settings.matchB) == 3;
    for (const auto& [first, pairs] :
         JobShares(settings.firstDeal, settings.deals, settings.jobs, reads ? settings.readingBlock : 0)) {
        // `files` and `argLists` grow together, so index j means the same job in both and in
        // `runs`, which come back in order.
        const std::string job = "job-" + std::to_string(files.size() + 1);
        files.push_back((fs::path(root) / (job + ".rounds")).string());
        argLists.push_back(JobArguments(settings, first, pairs, (fs::path(root) / job).string(), files.back()));
    }
    const std::vector<ChildRun> runs = RunSideBySide(program, argLists);

    Tally tally;
    tally.nameA = settings.matchA;
    tally.nameB = settings.matchB;
    tally.seatMode = settings.matchSeat;
    // Set before any file is read, because ReadRoundsFile uses it for round lines without a seat.
    tally.seatA = SeatOfAInPair(settings.matchSeat, PolicyLevel(settings.matchA), PolicyLevel(settings.matchB),
                                settings.firstDeal);
    tally.seed = settings.seed;
    tally.firstPair = settings.firstDeal;
    tally.pairsAsked = settings.deals;
    tally.readingBlock = settings.readingBlock;
    int code = 0;
    for (size_t j = 0; j < runs.size(); ++j) {
        std::string error;
        // A job whose file cannot be read does not stop the merge; the others still count. The
        // first failure sets the exit code, and the read comes before the job's own code: a job
        // that exits with 3 and leaves no file gives 1.
        if (!ReadRoundsFile(files[j], tally, error)) {
            std::fprintf(stderr, "gostop: job %zu: %s\n", j + 1, error.c_str());
            if (code == 0) code = 1;
        }
        if (runs[j].code != 0 && code == 0) code = runs[j].code;
    }
    // The parent's own clock over all jobs side by side, not the sum of their times.
    tally.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    if (!settings.pairsPath.empty() &&
        !WriteRunOutput(settings.pairsPath, RoundsFileText(tally), "the match's rounds") && code == 0)
        code = 1;
    std::fputs(tally.Text().c_str(), stdout);
    // The number of shares really run, which can be lower than the number of jobs asked for.
    std::printf("jobs: %zu\n", runs.size());
    for (size_t j = 0; j < runs.size(); ++j)
        if (runs[j].code != 0) std::printf("job %zu: exit %d\n", j + 1, runs[j].code);
    return code;
}

} // namespace match
