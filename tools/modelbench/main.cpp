// Times the round model: whole random rounds played out with the fast policy on one core.
// Prints plays (moves) per second and rounds per second.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "round/model/Expert.h"

int main(int argc, char** argv) {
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
            model::CardSet unseen = 0;
            for (int i = 0; i < view.handN[1]; ++i)
                if (view.hand[1][i] != 52) unseen |= model::Bit(view.hand[1][i]);
            for (int i = 0; i < view.deckN; ++i)
                unseen |= model::Bit(view.deck[i]);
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
