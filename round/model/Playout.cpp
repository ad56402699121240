/*
 * Plays a round on the model from any state to its end with quick rules, so that a search can try
 * many hidden deals. PlayOut asks the round what it needs next and answers with a card or a Go
 * decision until the round is over; ValueFor then turns the finished round into an amount for one
 * player. The card rules read the mover and its hand from the round itself. Chance comes from the
 * caller's generator, so the same seed and position replay the same way. DealRandom sets up a
 * fresh shuffled round.
 */
#include "round/model/Playout.h"

namespace model {

// Draws evenly among the cards that capture, or from the whole hand when none does; the mover must
// hold at least one card.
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

bool SafeGo(const Round& round) {
    const int p = round.ToMove();
    return round.Player(1 - p).Score() <= 1 && round.HandCount(p) >= 3;
}

namespace {

CardSet MonthCards(int month) {
    CardSet m = 0;
    for (int n = 1; n <= 48; ++n)
        if (kCards[n].month == month) m |= Bit(n);
    return m;
}

// Indexed by month directly, so entry 0 stays empty. Bonus cards and the blank are in no mask, as
// MonthCards stops at card 48.
struct MonthMasks {
    CardSet of[13] = {};
    MonthMasks() {
        for (int m = 1; m <= 12; ++m)
            of[m] = MonthCards(m);
    }
};
const MonthMasks kMonths;

} // namespace

// A ladder of rules: the first that fits any card decides, and within a rule the earliest card in
// hand order wins, so the hand's order affects the play. An empty hand gives 0.
int Level2Card(const Round& round) {
    const int p = round.ToMove();
    const int n = round.HandCount(p);
    if (n <= 1) return n == 1 ? round.HandCard(p, 0) : 0;
    // The hand's marks as the game sets them at the start of the turn.
    bool enable[Round::kHandCards], shake[Round::kHandCards], end[Round::kHandCards];
    int floorCount[Round::kHandCards];
    const CardSet piles = round.Player(0).pile.cards | round.Player(1).pile.cards;
    for (int i = 0; i < n; ++i) {
        const int c = round.HandCard(p, i);
        // Bonus cards and blanks have months 13 and 14, past the end of kMonths.of, so they must
        // leave the loop here.
        if (c >= 49) {
            enable[i] = true;
            shake[i] = end[i] = false;
            floorCount[i] = 0;
            continue;
        }
        const int month = kCards[c].month;
        int inHand = 0;
        for (int k = 0; k < n; ++k)
            inHand += round.HandCard(p, k) < 49 && kCards[round.HandCard(p, k)].month == month ? 1 : 0;
        floorCount[i] = round.FloorMonthCount(month);
        enable[i] = round.Captures(c);
        shake[i] = inHand == 3 || inHand == 4;
        // With two cards of a month in hand and the other two already in a pile, the month is
        // finished and both cards get the end mark.
        const bool finished = (piles & kMonths.of[month]) != 0 || floorCount[i] >= 3;
        end[i] = (inHand == 2 || enable[i]) && finished;
    }
    // 0 can mean "no match" because card numbers start at 1.
    auto first = [&](auto test) {
        for (int i = 0; i < n; ++i)
            if (test(i, round.HandCard(p, i))) return round.HandCard(p, i);
        return 0;
    };
    int c = 0;
    if (round.Player(1 - p).pile.Junk() > 0) {
        if ((c = first([](int, int card) { return card >= 49 && card <= 51; }))) return c;
        if ((c = first([&](int i, int) { return shake[i] && enable[i]; }))) return c;
        if ((c = first([&](int i, int card) { return enable[i] && card < 49 && floorCount[i] == 3; }))) return c;
    }
    // Bonus cards and blanks count as enabled too, so here they compete with capturing cards by
    // hand order alone.
    if ((c = first([&](int i, int) { return enable[i]; }))) return c;
    if ((c = first([&](int i, int) { return end[i]; }))) return c;
    if ((c = first([&](int i, int) { return shake[i]; }))) return c;
    const bool junk33 = round.Card33Junk(); // then it is no animal
    // Card 47 is the one ribbon that belongs to no set, so it is given up as readily as a plain
    // animal.
    if ((c = first([junk33](int, int card) {
             return (kCards[card].kind == Kind::Animal && kCards[card].set != Set::Godori &&
                     !(card == kCard33 && junk33)) ||
                    card == 47;
         })))
        return c;
    if ((c = first([](int, int card) { return (kJunk1 & Bit(card)) != 0; }))) return c;
    return round.HandCard(p, 0);
}

int PolicyCard(const Round& round, Policy policy, Rng& rng) {
    if (policy == Policy::Random) {
        const int p = round.ToMove();
        return round.HandCard(p, rng.Below(round.HandCount(p)));
    }
    // Level 2 plays the fast rule about one turn in eight, which varies its playouts; Fast itself
    // skips that draw.
    if (policy == Policy::Fast || rng.Below(8) == 0) return FastCard(round, rng);
    return Level2Card(round);
}

int PlayOut(Round& round, Rng& rng, Policy policy, int me, Policy other, GoRule mine) {
    // A negative `me` means no side is singled out: both use `policy`, and each Go falls to FastGo
    // whatever `mine` says.
    if (me < 0) other = policy;
    int plays = 0;
    for (;;) {
        const Round::Need need = round.Next();
        if (need == Round::Need::Over) return plays;
        if (need == Round::Need::Card) {
            round.Play(PolicyCard(round, me < 0 || round.ToMove() == me ? policy : other, rng));
            ++plays;
        } else {
            const bool mover = round.ToMove() == me;
            round.Decide(mover && mine == GoRule::Stop   ? false
                         : mover && mine == GoRule::Safe ? SafeGo(round)
                                                         : FastGo(round));
        }
    }
}

int64_t ValueFor(const Round& round, int p) {
    const int w = round.Result();
    const int64_t paid = round.Paid(p);
    // Without a winner only the payments made during the round count.
    if (w != 0 && w != 1) return paid;
    const Side& s = round.Player(w);
    const int64_t value = Multiplier(s, 0, false, 1) *
                          FinalScore(s.Score(), round.FourOnFloorEnd(), round.ThreeStucksEnd(), round.Turns(w));
    // With a value of 12, a winner already paid 3 gets 15, and a loser at -3 gets -15.
    return paid + (w == p ? value : -value);
}

void DealRandom(Round& round, Rng& rng, int leader, int bonusCards) {
    // At most three bonus cards fit the array. The shuffled order is cut into 8 floor cards, 10
    // for each hand and the remaining 20 to 23 for the deck.
    const int total = 48 + bonusCards;
    uint8_t cards[51];
    for (int i = 0; i < total; ++i)
        cards[i] = uint8_t(i + 1);
    for (int i = total - 1; i > 0; --i) {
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
        // Cards of one month share a place, so an empty place is taken only for a month not yet on
        // the floor.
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
    round.Deal(floor, counts, user, 10, com, 10, cards + 28, total - 28, leader, 0);
}

} // namespace model
