// Two policies set against each other on duplicate deals: every deal is played twice from the
// same heap, once with each seat leading, so each policy gets the leading hand once and the luck
// of the deal cancels. Every round starts from the same record, balances and stake.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/CommandLine.h"
#include "round/RoundObserver.h"

class EventLog;
class GameDriver;
struct DriverSummary;

namespace match {

// A policy by its name: LEVEL0, LEVEL1, LEVEL2, EXPERT, or BASIC (기본, level 0 each round as
// the game sets it) and NORMAL (보통, level 2); upper or lower case. The level 0..3, or -1.
int PolicyLevel(const std::string& name);
// "A:B" into the two names as given; false with `error` for a wrong form or an unknown name.
bool ParsePairing(const std::string& text, std::string& a, std::string& b, std::string& error);

// Which seat holds A without --seat: the computer's (0), unless B is the expert and A is not,
// then the user's (1), so that the expert always sits in the computer's seat.
int SeatOfA(int levelA, int levelB);
// --seat's value: 0 computer, 1 user, 2 alternate; -1 for anything else.
int SeatMode(const std::string& name);
// A's seat in pair `pair` under --seat `mode` (-1: as SeatOfA gives). Alternating puts A in
// the computer's seat in odd pairs and the user's in even ones: both rounds of a pair share
// the seat, so each pair still cancels the deal's luck while the seats' handicap cancels
// over the match.
int SeatOfAInPair(int mode, int levelA, int levelB, long long pair);

// What the expert read of its opponent carries over from round to round, as in play where it
// faces the same player, but only within blocks of `block` consecutive deal pairs (pairs 1..N,
// N+1..2N, ...): it is forgotten before each block's first round and before a run's first, so
// a run split on block boundaries plays the same rounds as the whole. Block 0: forgotten
// before every round.
bool ForgetsReadingBefore(long long pair, int leg, bool runsFirst, long long block);
// The jobs' shares of pairs firstPair.. (pairs of them) as (first pair, count): at most `jobs`,
// none empty, as even as the cuts allow, cut only where a block starts.
std::vector<std::pair<long long, long long>> JobShares(long long firstPair, long long pairs, long long jobs,
                                                       long long block);

// Deal pair number `pair` (1-based) of seed `seed`: its heap (h0 first) and the seat that leads
// its first round. It depends on the seed and the number alone, so a split run plays the same.
// With --deck every pair plays that heap instead (the leader still comes from here).
struct Deal {
    std::vector<int> heap;
    int firstLeader = 0; // 1 user, 0 computer
};
Deal MakeDeal(unsigned long long seed, long long pair, int jokers);

// One round from A's side.
struct RoundResult {
    long long pair = 0; // 1-based
    int leg = 0;        // 0 the pair's first round, 1 its second
    int outcome = 0;    // 1 A won, -1 A lost, 0 drawn
    int64_t points = 0; // the winner's score, negative when B won
    int64_t money = 0;  // A's balance change over the round (settlement and payments in play)
    int64_t stake = 1;
    int seatA = 0; // A's seat: 0 computer, 1 user
};

struct Interval {
    double value = 0, low = 0, high = 0;
    bool known = false; // fewer than two pairs: no interval
};

// The mean per round of a per-round figure, with a 95 % interval taking the pair's sum as the
// unit (normal approximation): `pairSums` holds each complete pair's two rounds added up.
Interval PerRoundInterval(const std::vector<double>& pairSums);
// Wins over decided rounds, pairs as the unit: the ratio of the sums with its 95 % interval
// (normal approximation of the ratio estimator), clamped to 0..1.
Interval RatioInterval(const std::vector<int>& winsPerPair, const std::vector<int>& decidedPerPair);

struct Tally {
    std::string nameA, nameB;
    int seatA = 0;     // A's seat when it is one for the whole match (and of rounds read without one)
    int seatMode = -1; // as --seat gave it
    unsigned long long seed = 0;
    long long firstPair = 1, pairsAsked = 0;
    long long readingBlock = 0; // as --block gave it, told when the expert plays
    std::vector<RoundResult> rounds;
    std::vector<std::vector<int64_t>> times; // nanoseconds by DecisionTimes::Kind
    double wallSeconds = 0;

    // The summary, "key: value" lines.
    std::string Text() const;
};

// The per-round lines and decision times, as a run writes them for --pairs and a split run
// reads them back. A round line without its seat (an older file) takes the tally's seatA.
std::string RoundsFileText(const Tally& tally);
bool ReadRoundsFile(const std::string& path, Tally& into, std::string& error);

// Sets up each driven round of the match and collects the results. Lives for the run.
class Play : public RoundObserver {
  public:
    explicit Play(const RunSettings& settings);
    ~Play() override;
    // Registers with the driver (before it runs).
    void Attach(GameDriver& driver);
    Tally& Result() { return m_tally; }
    // After the run: the decision times taken, --pairs written, the summary printed; the exit
    // code (1 for a pairs file that could not be written, else the run's).
    int Finish(const DriverSummary& summary, int code);

    void OnRoundStart(int roundNumber, int leader, const std::vector<int>& heapOrder) override;
    void OnRoundEnd(const RoundEndInfo& info) override;

  private:
    void BeforeRound(long long played);

    EventLog* m_events = nullptr; // the driver's, once attached

    RunSettings m_settings;
    int m_levelA = 0, m_levelB = 0;
    std::vector<uint8_t> m_record; // the record every round starts from
    Deal m_deal;
    long long m_pair = 0;
    int m_leg = 0;
    int m_seatA = 0;      // this round's
    int m_lastSeatA = -1; // the round before's
    int64_t m_startMoneyA = 0;
    bool m_userMoneySet = false, m_comMoneySet = false; // by --set: kept for every round
    Tally m_tally;
};

// The match split over settings.jobs processes: job j plays its share of the pairs (the same
// deals as one process would), the parent reads their rounds back and prints one summary.
int RunJobs(const std::string& program, const RunSettings& settings);

// The arguments one job runs with (without the program name).
std::vector<std::string> JobArguments(const RunSettings& settings, long long firstPair, long long pairs,
                                      const std::string& saveDir, const std::string& roundsFile);

} // namespace match
