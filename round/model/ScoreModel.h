// The scoring half of the round model: a captured pile as a card set, its points, the
// penalty flags and the multiplier, and the money a win moves. Plain values, no allocation.
#pragma once
#include <cstdint>

#include "round/model/ModelCards.h"

namespace model {

struct Points {
    int gwang = 0, ten = 0, five = 0, pee = 0;
    int total() const { return gwang + ten + five + pee; }
};

struct Pile {
    CardSet cards = 0;
    // Card 33 in this pile counts as double junk instead of an animal.
    bool card33Junk = false;
    // The junk cards in the order they were taken: a steal gives the first of a value.
    uint8_t junkRow[40] = {};
    int junkCount = 0;

    bool IsJunk(int card) const { return kCards[card].kind == Kind::Junk || (card == kCard33 && card33Junk); }
    void Add(int card) {
        cards |= Bit(card);
        if (IsJunk(card) && junkCount < 40) junkRow[junkCount++] = uint8_t(card);
    }
    void Remove(int card);
    bool Has(int card) const { return cards & Bit(card); }
    static int JunkValue(int card) { return card == kCard33 ? 2 : kCards[card].junk; }
    // The junk card a steal of this many junk takes (removed), or 0 when the pile has none.
    int GiveJunk(int value);

    int Brights() const { return Count(cards & kBrights); }
    int Tens() const; // animals, 33 unless used as junk
    int Fives() const { return Count(cards & kRibbons); }
    int Junk() const; // by value, double junk counting two
    Points Score() const;
};

// One player's side of the round as far as the multiplier and the flags go.
struct Side {
    Pile pile;
    int goCount = 0;
    int shakes = 0;
    int bombs = 0;
    bool mungBak = false; // seven animals once taken: kept for the round
    bool gwangBak = false, peeBak = false, goBak = false;

    int Score() const { return pile.Score().total() + goCount; }
    // After a capture: seven or more animals set the flag for the rest of the round.
    void NoteAnimals() {
        if (pile.Tens() >= 7) mungBak = true;
    }
};

// The flags on the would-be winner against the loser, as set after a turn.
void SetPenalties(Side& winner, const Side& loser);
// After every turn: a side with more than 6 points or a Go gets its flags refreshed.
void AfterTurn(Side& user, Side& com);

// The multiplier: drawn rounds before, shakes, bombs, Go beyond two, the four flags and a
// mission multiplier when one applies; capped like the game.
int64_t Multiplier(const Side& s, int nagariCount, bool missionApplies, int64_t missionScale);

// The score paid: four of a month in the deal pays 7, a third stuck 7, or 21 when the stucks
// came in the winner's first three turns; otherwise the score reached.
int FinalScore(int score, bool chongTong, bool threeStucks, int winnerTurns);

// Money moved by a win: stake x multiplier x score, saturating, limited by the loser's money.
int64_t Settlement(int64_t stake, int64_t multiplier, int64_t score, int64_t loserMoney);

} // namespace model
