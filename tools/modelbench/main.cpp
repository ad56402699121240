// Times the round model: whole random rounds played out with the fast policy on one core.
// Prints plays (moves) per second and rounds per second.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "round/model/Playout.h"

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
    return 0;
}
