#include "round/model/Playout.h"

namespace model {

int FastCard(const Round& round, Rng& rng) {
    const int p = round.ToMove();
    const int n = round.HandCount(p);
    int matching[Round::kHandCards];
    int m = 0;
    for (int i = 0; i < n; ++i)
        if (round.Captures(round.HandCard(p, i))) matching[m++] = round.HandCard(p, i);
    if (m > 0) return matching[rng.Below(m)];
    return round.HandCard(p, rng.Below(n));
}

bool FastGo(const Round& round) { return round.Player(1 - round.ToMove()).Score() < 4; }

int PlayOut(Round& round, Rng& rng) {
    int plays = 0;
    for (;;) {
        const Round::Need need = round.Next();
        if (need == Round::Need::Over) return plays;
        if (need == Round::Need::Card) {
            round.Play(FastCard(round, rng));
            ++plays;
        } else {
            round.Decide(FastGo(round));
        }
    }
}

int64_t ValueFor(const Round& round, int p) {
    const int w = round.Result();
    if (w != 0 && w != 1) return 0;
    const Side& s = round.Player(w);
    const int64_t value = Multiplier(s, 0, false, 1) *
                          FinalScore(s.Score(), round.FourOnFloorEnd(), round.ThreeStucksEnd(), round.Turns(w));
    return w == p ? value : -value;
}

void DealRandom(Round& round, Rng& rng, int leader) {
    uint8_t cards[48];
    for (int i = 0; i < 48; ++i)
        cards[i] = uint8_t(i + 1);
    for (int i = 47; i > 0; --i) {
        const int j = rng.Below(i + 1);
        const uint8_t t = cards[i];
        cards[i] = cards[j];
        cards[j] = t;
    }
    uint8_t floor[Round::kPlaces][Round::kPlaceCards] = {};
    uint8_t counts[Round::kPlaces] = {};
    for (int i = 0; i < 8; ++i) {
        const int month = kCards[cards[i]].month;
        int place = -1;
        for (int s = 0; s < Round::kPlaces && place < 0; ++s)
            if (counts[s] > 0 && kCards[floor[s][0]].month == month) place = s;
        for (int s = 0; s < Round::kPlaces && place < 0; ++s)
            if (counts[s] == 0) place = s;
        floor[place][counts[place]++] = cards[i];
    }
    uint8_t user[10], com[10];
    for (int i = 0; i < 10; ++i) {
        user[i] = cards[8 + i];
        com[i] = cards[18 + i];
    }
    for (int i = 1; i < 10; ++i) // the user's hand is kept in order
        for (int k = i; k > 0 && user[k - 1] > user[k]; --k) {
            const uint8_t t = user[k - 1];
            user[k - 1] = user[k];
            user[k] = t;
        }
    round.Deal(floor, counts, user, 10, com, 10, cards + 28, 20, leader, 0);
}

} // namespace model
