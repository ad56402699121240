// Playing a model round to its end with a fast policy: the measure of a choice for the
// expert, and the work a benchmark times.
#pragma once
#include <cstdint>

#include "round/model/RoundModel.h"

namespace model {

// A small, fast generator (xorshift*); seeded, so playouts repeat.
struct Rng {
    uint64_t state;
    explicit Rng(uint64_t seed) : state(seed ? seed : 0x9E3779B97F4A7C15ULL) {}
    uint64_t Next() {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return state * 2685821657736338717ULL;
    }
    int Below(int n) { return int((Next() >> 33) % uint64_t(n)); }
};

// The fast policy: a card that captures when there is one (chosen at random among them),
// otherwise any card; Go while the opponent has fewer than 4 points.
int FastCard(const Round& round, Rng& rng);
bool FastGo(const Round& round);
// Go only while the opponent has at most a point and three cards or more are left to gain
// the two points a Go needs (else the round is likely drawn).
bool SafeGo(const Round& round);

// The computer's level-2 rules on the model, first in hand order: while the opponent has
// junk, a bonus card, a shake or bomb that captures, a card taking three of a month; then the
// first card that captures; otherwise the least useful discard.
int Level2Card(const Round& round);

// How playouts choose cards: the fast policy, the level-2 rules with a random capture now
// and then so that playouts of one deal differ, or any card at random.
enum class Policy : uint8_t { Fast, Level2, Random };
int PolicyCard(const Round& round, Policy policy, Rng& rng);

// How a player says Go or Stop in a playout: the fast rule, the safe one, or Stop at once.
enum class GoRule : uint8_t { Fast, Stop, Safe };

// Plays the round out; returns the plays made. Player `me` plays by `policy` and says Go or
// Stop by `mine`, the other by `other` and the fast rule (when me is -1, both by `policy`).
int PlayOut(Round& round, Rng& rng, Policy policy = Policy::Fast, int me = -1, Policy other = Policy::Fast,
            GoRule mine = GoRule::Fast);

// What the round is worth to player p in units of the stake: the end's stake x multiplier x
// score (without the loser's balance limit), positive when p wins, negative when p loses,
// plus what p was paid during the round from the position it started at.
int64_t ValueFor(const Round& round, int p);

// Deals a random round of the 48 cards and the first bonusCards (0..3) bonus cards (for
// benchmarks and tests).
void DealRandom(Round& round, Rng& rng, int leader, int bonusCards = 0);

} // namespace model
