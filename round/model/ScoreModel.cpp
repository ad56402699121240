/*
 * Turns captured cards into points, then points into money. A steal goes through GiveJunk, which
 * picks from the junk row and calls Remove so that the card set and the row stay in step. Score
 * reads the card set alone, and its totals drive AfterTurn, which refreshes the flags through
 * SetPenalties. Multiplier then reads the flags as they were last set, so AfterTurn has to run
 * before it. FinalScore and Settlement work on plain numbers and touch no pile.
 */
#include "round/model/ScoreModel.h"

#include <algorithm>

namespace model {

namespace {

constexpr int64_t kScaleCap = 999'999'999'999LL;

// A count of zero or less gives 1, the neutral factor; counts above 30 are treated as 30.
int64_t Pow2(int n) { return n <= 0 ? 1 : int64_t(1) << std::min(n, 30); }

// b must be at least 1. Dividing the cap first finds an overflow before the multiplication could
// cause it.
int64_t Capped(int64_t a, int64_t b) {
    if (a > kScaleCap / b) return kScaleCap;
    return std::min(a * b, kScaleCap);
}

// Money saturates at the record's ceiling, as every amount of the game does.
constexpr int64_t kMoneyCeiling = 9'000'000'000'000'000'000LL;

// The early return also keeps the division below from meeting a zero.
int64_t Saturating(int64_t a, int64_t b) {
    if (a <= 0 || b <= 0) return 0;
    if (a > kMoneyCeiling / b) return kMoneyCeiling;
    return a * b;
}

} // namespace

void Pile::Remove(int card) {
    cards &= ~Bit(card);
    for (int i = 0; i < junkCount; ++i)
        if (junkRow[i] == card) {
            // Closing the gap by shifting keeps the order of taking, on which GiveJunk relies.
            for (int k = i + 1; k < junkCount; ++k)
                junkRow[k - 1] = junkRow[k];
            --junkCount;
            return;
        }
}

int Pile::GiveJunk(int value) {
    static constexpr int kHigh[] = {3, 2, 1}, kTwo[] = {2, 1, 3}, kOne[] = {1, 2, 3};
    if (value <= 0) return 0;
    // The nearest value stands in when the wanted one is lacking: for 2 the order is double,
    // single, triple.
    const int* order = value >= 3 ? kHigh : value == 2 ? kTwo : kOne;
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < junkCount; ++i)
            if (JunkValue(junkRow[i]) == order[k]) {
                const int card = junkRow[i];
                Remove(card);
                return card;
            }
    return 0;
}

int Pile::Tens() const {
    CardSet animals = cards & kAnimals;
    if (card33Junk) animals &= ~Bit(kCard33);
    return Count(animals);
}

int Pile::Junk() const {
    int junk = Count(cards & kJunk1) + 2 * Count(cards & kJunk2) + 3 * Count(cards & kJunk3);
    if (card33Junk && Has(kCard33)) junk += 2;
    return junk;
}

Points Pile::Score() const {
    Points p;
    const int brights = Brights();
    if (brights >= 5)
        p.gwang = 15;
    else if (brights == 4)
        p.gwang = 4;
    else if (brights == 3)
        p.gwang = Has(45) ? 2 : 3; // the rain bright spoils three
    CardSet animals = cards & kAnimals;
    if (card33Junk) animals &= ~Bit(kCard33);
    const int tens = Count(animals);
    // Five animals that include the whole kGodori set give 5 + 1 = 6.
    p.ten = (Count(cards & kGodori) >= 3 ? 5 : 0) + (tens >= 5 ? tens - 4 : 0);
    const int fives = Fives();
    p.five = 3 * ((Count(cards & kRed) >= 3) + (Count(cards & kBlue) >= 3) + (Count(cards & kGrass) >= 3)) +
             (fives >= 5 ? fives - 4 : 0);
    const int junk = Junk();
    p.pee = junk >= 10 ? junk - 9 : 0;
    return p;
}

void SetPenalties(Side& winner, const Side& loser) {
    winner.gwangBak = winner.pile.Brights() >= 3 && loser.pile.Brights() == 0;
    const int loserJunk = loser.pile.Junk();
    // A loser with no junk at all escapes this flag, as does one with 8 or more.
    winner.peeBak = winner.pile.Junk() >= 10 && loserJunk >= 1 && loserJunk <= 7;
    winner.goBak = loser.goCount > 0;
}

void AfterTurn(Side& user, Side& com) {
    // A side that meets neither condition keeps the flags it had.
    if (user.Score() > 6 || user.goCount > 0) SetPenalties(user, com);
    if (com.Score() > 6 || com.goCount > 0) SetPenalties(com, user);
}

int64_t Multiplier(const Side& s, int nagariCount, bool missionApplies, int64_t missionScale) {
    int64_t scale = 1;
    // One shake, one bomb and four Gos give 2 x 2 x 4 = 16.
    for (int64_t factor : {Pow2(nagariCount), Pow2(s.shakes), Pow2(s.bombs), int64_t(s.mungBak ? 2 : 1),
                           s.goCount >= 3 ? Pow2(s.goCount - 2) : int64_t(1), int64_t(s.gwangBak ? 2 : 1),
                           int64_t(s.peeBak ? 2 : 1), int64_t(s.goBak ? 2 : 1)})
        scale = Capped(scale, factor);
    if (missionApplies && missionScale > 0) scale = Capped(scale, missionScale);
    return scale;
}

int FinalScore(int score, bool chongTong, bool threeStucks, int winnerTurns) {
    if (chongTong) return 7;
    if (threeStucks) return winnerTurns == 3 ? 21 : 7;
    return score;
}

int64_t Settlement(int64_t stake, int64_t multiplier, int64_t score, int64_t loserMoney) {
    const int64_t amount = Saturating(Saturating(stake, multiplier), score);
    // An amount of 2800 against 2000 held moves 2000; negative holdings move nothing.
    return std::max<int64_t>(std::min(amount, loserMoney), 0);
}

} // namespace model
