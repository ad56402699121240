// Times the round model: whole random rounds played out with the fast policy on one core.
// Prints plays (moves) per second and rounds per second, and the expert's decision times.
//   model_bench [SECONDS]
// Or plays the expert against a fixed policy on duplicate deals (each deal twice, the seats'
// cards swapped), spread over threads, and prints the counts with 95 % intervals:
//   model_bench duel LEVEL DEALS SEED [THREADS [PLAYOUTS [MAX_SAMPLES]]]   (LEVEL 0 or 2)
// The search's other settings come from the environment when set: WIN_WORTH, GO_WIN_WORTH,
// GO_SAMPLES, OWN_GO (0 the fast rule, 1 Stop, 2 the safe rule), POLICY (the mover's own
// playout policy: 0 fast, 1 level 2, 2 random), MIN_SAMPLES, CLEAR_BY (0 tries every deal);
// DUEL_FORGET reads the opponent's style afresh in every round, as the game's match does.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "round/model/Expert.h"

namespace {

using namespace model;

// Bonus cards in the duel's deals: DUEL_BONUS in the environment (0..3), 0 by default.
int BonusCards() {
    const char* v = std::getenv("DUEL_BONUS");
    return v ? std::clamp(std::atoi(v), 0, 3) : 0;
}

// The computer's Go rule: below 4 go, 4 a coin toss, 5 and more stop.
bool RuleGo(const Round& round, Rng& rng) {
    const int opp = round.Player(1 - round.ToMove()).Score();
    return opp < 4 || (opp == 4 && (rng.Next() & 1));
}

struct Outcome {
    int64_t value = 0; // to the expert, units of the stake
    int result = 0;    // 1 won, -1 lost, 0 drawn
    bool skipped = false;
};

Outcome PlayDeal(int deal, uint64_t seed, int expertSeat, int level, const ExpertBudget& given, OpponentStyle& style,
                 std::vector<double>& ms) {
    Round round;
    Rng dealer(seed * 1000003 + uint64_t(deal)); // the same deal for both seatings
    DealRandom(round, dealer, deal % 2, BonusCards());
    Rng rng(seed ^ (uint64_t(deal) * 2 + uint64_t(expertSeat)) * 0x9E3779B97F4A7C15ULL);
    CardSet unlikely = 0; // of the opponent's hand, from its plays
    while (round.Next() != Round::Need::Over) {
        const int p = round.ToMove();
        if (p == expertSeat) {
            Position view = round.Snapshot();
            const CardSet unseen = HideFromMover(view);
            view.unlikely[1 - p] = unlikely;
            ExpertBudget budget = given;
            style.Apply(budget);
            const auto t0 = std::chrono::steady_clock::now();
            if (round.Next() == Round::Need::Card)
                round.Play(ExpertCard(view, unseen, budget, rng.Next()));
            else
                round.Decide(ExpertGo(view, unseen, budget, rng.Next()));
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        } else if (round.Next() == Round::Need::Card) {
            const int card = level == 2 ? Level2Card(round) : round.HandCard(p, rng.Below(round.HandCount(p)));
            unlikely |= PassedUp(round, card);
            style.Note(round.Captures(card));
            round.Play(card);
        } else {
            round.Decide(RuleGo(round, rng));
        }
    }
    Outcome o;
    o.skipped = round.Stopped() != Round::Unmodelled::None;
    o.value = ValueFor(round, expertSeat);
    o.result = round.Result() == expertSeat ? 1 : round.Result() == 1 - expertSeat ? -1 : 0;
    return o;
}

int Duel(int level, int deals, uint64_t seed, int threads, const ExpertBudget& budget) {
    std::vector<Outcome> out(size_t(deals) * 2);
    std::vector<std::vector<double>> times(static_cast<size_t>(threads));
    std::vector<OpponentStyle> styles(static_cast<size_t>(threads)); // one opponent per thread, over its deals
    const bool forget = std::getenv("DUEL_FORGET") != nullptr;       // or read afresh in every round
    std::atomic<int> next{0};
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&, t] {
            for (int d; (d = next++) < deals;)
                for (int seat : {0, 1}) {
                    if (forget) styles[size_t(t)] = OpponentStyle{};
                    out[size_t(d) * 2 + size_t(seat)] =
                        PlayDeal(d, seed, seat, level, budget, styles[size_t(t)], times[size_t(t)]);
                }
        });
    for (std::thread& th : pool)
        th.join();
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    int wins = 0, losses = 0, drawn = 0, pairs = 0;
    double sum = 0, sumSq = 0;
    for (int d = 0; d < deals; ++d) {
        const Outcome& a = out[size_t(d) * 2];
        const Outcome& b = out[size_t(d) * 2 + 1];
        if (a.skipped || b.skipped) continue;
        ++pairs;
        for (const Outcome* o : {&a, &b}) {
            wins += o->result > 0;
            losses += o->result < 0;
            drawn += o->result == 0;
        }
        const double v = double(a.value + b.value) / 2; // per round, over the pair
        sum += v;
        sumSq += v * v;
    }
    const int decided = wins + losses;
    const double share = decided ? double(wins) / decided : 0;
    const double shareHalf = decided ? 1.96 * std::sqrt(share * (1 - share) / decided) : 0;
    const double mean = pairs ? sum / pairs : 0;
    const double sd = pairs > 1 ? std::sqrt(std::max(0.0, (sumSq - sum * sum / pairs) / (pairs - 1))) : 0;
    const double meanHalf = pairs ? 1.96 * sd / std::sqrt(double(pairs)) : 0;
    std::vector<double> all;
    for (const auto& v : times)
        all.insert(all.end(), v.begin(), v.end());
    std::sort(all.begin(), all.end());
    std::printf("expert vs level %d: %d deal pairs (%d skipped), %d wins, %d losses, %d drawn: %.1f %% +- %.1f of "
                "decided; %.2f +- %.2f units per round\n",
                level, pairs, deals - pairs, wins, losses, drawn, 100 * share, 100 * shareHalf, mean, meanHalf);
    if (!all.empty())
        std::printf("  %zu decisions on %d threads: median %.2f ms, p95 %.2f ms, max %.2f ms; %.1f s\n", all.size(),
                    threads, all[all.size() / 2], all[all.size() * 95 / 100], all.back(), elapsed);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "duel") == 0) {
        if (argc < 5) {
            std::fprintf(stderr, "usage: model_bench duel LEVEL DEALS SEED [THREADS [PLAYOUTS [MAX_SAMPLES]]]\n");
            return 2;
        }
        ExpertBudget budget;
        if (argc > 6) budget.playouts = std::atoi(argv[6]);
        if (argc > 7) budget.maxSamples = std::atoi(argv[7]);
        if (const char* v = std::getenv("WIN_WORTH")) budget.winWorth = std::atoi(v);
        if (const char* v = std::getenv("GO_WIN_WORTH")) budget.goWinWorth = std::atoi(v);
        if (const char* v = std::getenv("GO_SAMPLES")) budget.goSamples = std::max(1, std::atoi(v));
        if (const char* v = std::getenv("OWN_GO")) budget.ownGo = GoRule(std::clamp(std::atoi(v), 0, 2));
        if (const char* v = std::getenv("POLICY")) budget.policy = Policy(std::clamp(std::atoi(v), 0, 2));
        if (const char* v = std::getenv("MIN_SAMPLES")) budget.minSamples = std::max(1, std::atoi(v));
        if (const char* v = std::getenv("CLEAR_BY")) budget.clearBy = std::atof(v);
        return Duel(std::atoi(argv[2]), std::atoi(argv[3]), std::strtoull(argv[4], nullptr, 10),
                    argc > 5 ? std::max(1, std::atoi(argv[5])) : 1, budget);
    }
    const double seconds = argc > 1 ? std::atof(argv[1]) : 2.0;
    model::Rng rng(12345);
    model::Round round;
    long long plays = 0, rounds = 0;
    int64_t checksum = 0;
    const auto start = std::chrono::steady_clock::now();
    double elapsed = 0;
    while (elapsed < seconds) {
        for (int i = 0; i < 1000; ++i) {
            model::DealRandom(round, rng, int(rounds & 1));
            plays += model::PlayOut(round, rng);
            checksum += model::ValueFor(round, 0);
            ++rounds;
        }
        elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    std::printf("model: %lld rounds, %lld plays in %.2f s: %.2f million plays/s, %.0f rounds/s (checksum %lld)\n",
                rounds, plays, elapsed, plays / elapsed / 1e6, rounds / elapsed, (long long)checksum);

    // The expert's decision time: every card choice of the computer seat in random rounds
    // against the fast policy, timed one by one.
    std::vector<double> ms;
    model::Rng dealer(777);
    for (int deal = 0; deal < 200; ++deal) {
        model::DealRandom(round, dealer, deal & 1);
        while (round.Next() != model::Round::Need::Over) {
            if (round.Next() == model::Round::Need::GoStop) {
                round.Decide(model::FastGo(round));
                continue;
            }
            if (round.ToMove() == 1) {
                round.Play(model::FastCard(round, rng));
                continue;
            }
            model::Position view = round.Snapshot();
            const model::CardSet unseen = HideFromMover(view);
            const auto t0 = std::chrono::steady_clock::now();
            const int card = model::ExpertCard(view, unseen, model::ExpertBudget{}, rng.Next());
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            round.Play(card);
        }
    }
    std::sort(ms.begin(), ms.end());
    std::printf("expert: %zu card decisions: median %.2f ms, p95 %.2f ms, max %.2f ms\n", ms.size(), ms[ms.size() / 2],
                ms[ms.size() * 95 / 100], ms.back());
    return 0;
}
