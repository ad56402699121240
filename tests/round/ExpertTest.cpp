// The expert on the model: it decides from what its player sees only, and it beats a player
// of random cards on duplicate deals (each deal with the seats swapped).
#include <gtest/gtest.h>

#include <initializer_list>

#include "LaidPosition.h"
#include "round/model/Expert.h"

namespace {

using namespace model;

// A position in the middle of player 0's turn (it led the round), from what player 0 sees: its
// pile, its hand and the floor (place 0 first); the other hand holds one card more, the deck
// the rest of the 48.
struct Seen {
    Position view;
    // The cards player 0 cannot place; only the counts in view say how many are in the other hand
    // and how many in the deck.
    CardSet unseen = 0;
};
Seen MidTurn(std::initializer_list<int> pile, std::initializer_list<std::initializer_list<int>> floor,
             std::initializer_list<int> hand) {
    Seen s;
    Position& v = s.view;
    // Each laid helper returns the set of cards it placed, and their union is what player 0 sees.
    // Bonus cards, numbered from 49, are outside the 48 and so never count as unseen here.
    s.unseen = laid::UnseenOf48(laid::Pile(v.side[0], pile) | laid::Floor(v, floor) | laid::Hand(v, 0, hand));
    // Player 0 has already played its card of this turn and the other has not. With five cards in
    // hand, two in the pile and five on the floor, 36 are unseen: six in the other hand and 30 in
    // the deck.
    v.handN[1] = uint8_t(v.handN[0] + 1);
    v.deckN = Count(s.unseen) - v.handN[1];
    // Counts finished turns from a hand of ten: five cards left means five played, one of them in
    // the turn still open, which leaves 4.
    v.turns[0] = v.turns[1] = 9 - v.handN[0];
    v.turn = 0;
    return s;
}

TEST(Expert, TakesTheFloorCardAndGivesCard33TheKindWorthMore) {
    struct Case {
        const char* name;
        Seen seen;
        int place, first, second; // the takes of the options: (first, last) and (second, last)
        bool card33;              // the options are card 33 as junk, then as an animal
        int best;
    };
    // best is the index of the option that must win. The first two cases hold the same cards with
    // 9 and 11 exchanged, so the answer has to follow the card and not its position.
    const Case cases[] = {
        {"the third bright before junk", MidTurn({1, 29}, {{9, 11, 12}, {22}, {38}}, {2, 6, 14, 18, 26}), 0, 0, 1,
         false, 0},
        {"the same, the bright second", MidTurn({1, 29}, {{11, 9, 12}, {22}, {38}}, {2, 6, 14, 18, 26}), 0, 0, 1, false,
         1},
        {"the third red ribbon before junk", MidTurn({2, 6}, {{11, 10, 12}, {22}, {38}}, {1, 5, 14, 18, 26}), 0, 0, 1,
         false, 1},
        {"33 as junk to the tenth junk",
         MidTurn({3, 4, 7, 8, 15, 16, 19, 20, 23}, {{33, 34}, {22}, {38}}, {1, 5, 14, 18, 26}), 0, 0, -1, true, 0},
        {"33 as the seventh animal", MidTurn({13, 17, 21, 25, 37, 46}, {{33, 34}, {22}, {38}}, {1, 5, 14, 18, 26}), 0,
         0, -1, true, 1},
    };
    for (const Case& c : cases) {
        const Position& v = c.seen.view;
        // Both options take the last card of the place, so they differ only in the other one: from
        // {9, 11, 12} they take 9 and 12, or 11 and 12. For card 33 the -1 means that no second
        // card is taken.
        const int last = c.card33 ? -1 : v.floorN[c.place] - 1;
        Position options[2];
        if (c.card33) {
            options[0] = AfterTaking(v, 0, c.place, c.first, -1, true);
            options[1] = AfterTaking(v, 0, c.place, c.first, -1, false);
        } else {
            options[0] = AfterTaking(v, 0, c.place, c.first, last, true);
            options[1] = AfterTaking(v, 0, c.place, c.second, last, true);
        }
        // Checks the laid options before the search is blamed: a pair leaves one card of three,
        // and card 33 alone leaves one of two.
        EXPECT_EQ(options[0].floorN[c.place] + (c.card33 ? 1 : 2), v.floorN[c.place]) << c.name;
        for (uint64_t seed : {1, 2, 3})
            EXPECT_EQ(ExpertBest(options, 2, 0, c.seen.unseen, ExpertBudget{}, seed), c.best)
                << c.name << ", seed " << seed;
    }
}

TEST(Expert, ReadsPassedUpCapturesAndCarelessPlayers) {
    // Floor: months 1 and 3; the player holds cards of months 1, 2 and 4.
    Round round;
    // Place 0 holds card 1 and place 1 card 9; the remaining places are zero, with zero counts.
    uint8_t floor[Round::kPlaces][Round::kPlaceCards] = {{1}, {9}};
    uint8_t counts[Round::kPlaces] = {1, 1};
    const uint8_t com[] = {2, 5, 13, 14}, user[] = {6, 10, 17, 18};
    const uint8_t deck[] = {21, 22, 23, 24, 25, 26, 27, 28};
    round.Deal(floor, counts, user, 4, com, 4, deck, 8, 0, 0);
    const CardSet months1And3 = Bit(1) | Bit(2) | Bit(3) | Bit(4) | Bit(9) | Bit(10) | Bit(11) | Bit(12);
    const CardSet bonus = Bit(49) | Bit(50) | Bit(51);
    // Card 2 is of month 1 and takes the 1 on the floor, so nothing was passed up.
    EXPECT_EQ(PassedUp(round, 2), 0u) << "a capture tells nothing";
    // Card 5 is of month 2 and matches nothing. The set covers whole months, including the 1 and 9
    // on the floor and the 2 this player really holds, so it marks cards as unlikely and proves
    // nothing about the hand.
    EXPECT_EQ(PassedUp(round, 5), months1And3 | bonus) << "a discard: whatever could have taken";

    struct Case {
        int plays, captures;
        bool careless;
    };
    // Seven plays are too few to judge, even without a capture. From eight on the share decides: 5
    // of 8 (62.5 %) and 27 of 40 (67.5 %) are careless, 6 of 8 (75 %) and 28 of 40 (70 %) are not.
    const Case cases[] = {{7, 0, false}, {8, 5, true}, {8, 6, false}, {40, 27, true}, {40, 28, false}};
    for (const Case& c : cases) {
        OpponentStyle style;
        for (int i = 0; i < c.plays; ++i)
            style.Note(i < c.captures);
        ExpertBudget budget;
        style.Apply(budget);
        EXPECT_EQ(style.Careless(), c.careless) << c.captures << " of " << c.plays;
        EXPECT_EQ(budget.opponent, c.careless ? Policy::Random : Policy::Level2) << c.captures << " of " << c.plays;
        EXPECT_EQ(budget.unlikelyPercent, c.careless ? 100 : ExpertBudget{}.unlikelyPercent);
    }
}

TEST(Expert, SamplesTheOpponentsHandFromTheUnseenCardsUnlikelyOnesRarely) {
    Seen s = MidTurn({1, 29}, {{9, 11, 12}, {22}, {38}}, {2, 6, 14, 18, 26});
    // The blank fills one of the six places in the other hand, leaving five for unseen cards. The
    // deck must grow by one to keep the sum right: 5 + 31 = 36 unseen cards.
    s.view.hand[1][0] = 52; // a public blank stays in the hand: one card more in the deck
    s.view.deckN += 1;
    const CardSet unlikely = Bit(3) | Bit(4) | Bit(10);
    s.view.unlikely[1] = unlikely;
    struct Case {
        int percent;
        double low, high; // the share of samples holding an unlikely card, against a free draw's
    };
    // At 100 the unlikely cards are drawn as freely as others, at 20 clearly less often, and at 0
    // never. The bounds are wide because the share is an estimate from random samples.
    const Case cases[] = {{100, 0.8, 1.25}, {20, 0.1, 0.35}, {0, 0.0, 0.0}};
    const int hidden = s.view.handN[1] - 1;
    // Multiplies the chances that each draw misses the three: 33/36 * 32/35 * 31/34 * 30/33 *
    // 29/32, about 0.63. A free draw thus holds one of them in about 37 % of the samples.
    double none = 1; // a free draw of the hidden cards holds none of the three
    for (int k = 0; k < hidden; ++k)
        none *= double(Count(s.unseen) - 3 - k) / (Count(s.unseen) - k);
    const double freeShare = 1 - none;
    for (const Case& c : cases) {
        Rng rng(5);
        int holding = 0;
        constexpr int kSamples = 4000;
        for (int i = 0; i < kSamples; ++i) {
            Position out;
            SampleHidden(s.view, 0, s.unseen, rng, c.percent, out);
            ASSERT_EQ(out.handN[1], s.view.handN[1]);
            ASSERT_EQ(out.deckN, s.view.deckN);
            // A set hides duplicates, but there are exactly as many places as unseen cards, so a
            // card dealt twice would leave another one missing and the comparison below would
            // fail.
            CardSet dealt = 0;
            int blanks = 0;
            for (int k = 0; k < out.handN[1]; ++k) {
                if (out.hand[1][k] == 52) {
                    ++blanks;
                    continue;
                }
                dealt |= Bit(out.hand[1][k]);
            }
            for (int k = 0; k < out.deckN; ++k)
                dealt |= Bit(out.deck[k]);
            ASSERT_EQ(blanks, 1);
            ASSERT_EQ(dealt, s.unseen) << "every unseen card once, in the hand or the deck";
            CardSet hand = 0;
            for (int k = 0; k < out.handN[1]; ++k)
                hand |= out.hand[1][k] == 52 ? 0 : Bit(out.hand[1][k]);
            holding += (hand & unlikely) ? 1 : 0;
        }
        const double share = double(holding) / kSamples;
        EXPECT_GE(share, c.low * freeShare) << c.percent << " %, " << hidden << " hidden cards";
        EXPECT_LE(share, c.high * freeShare) << c.percent << " %";
    }
}

TEST(Expert, DecidesTheSameWhateverTheHiddenCardsAre) {
    Rng rng(77);
    Round round;
    for (int deal = 0; deal < 20; ++deal) {
        DealRandom(round, rng, deal % 2);
        // Plays on until player 0 must choose a card, since the expert is asked from that seat.
        // Deals that reach a Go or Stop or the end first are skipped.
        while (round.Next() == Round::Need::Card && round.ToMove() != 0)
            round.Play(FastCard(round, rng));
        if (round.Next() != Round::Need::Card) continue;
        Position truth = round.Snapshot();
        // The same view with the opponent's hand and the deck dealt otherwise.
        Position other = truth;
        // Pools the other hand and then the deck, so that dealing back by the same counts changes
        // where cards lie but not how many lie there.
        uint8_t hidden[64];
        int n = 0;
        for (int i = 0; i < other.handN[1]; ++i)
            hidden[n++] = other.hand[1][i];
        for (int i = 0; i < other.deckN; ++i)
            hidden[n++] = other.deck[i];
        for (int i = 0; i + 1 < n; ++i)
            std::swap(hidden[i], hidden[n - 1 - i]);
        for (int i = 0; i < other.handN[1]; ++i)
            other.hand[1][i] = hidden[i];
        for (int i = 0; i < other.deckN; ++i)
            other.deck[i] = hidden[other.handN[1] + i];
        Position seenA = truth, seenB = other;
        // Hides the cards in seenA and seenB only; truth and other keep theirs for the calls
        // below.
        const CardSet unseenA = HideFromMover(seenA), unseenB = HideFromMover(seenB);
        ASSERT_EQ(unseenA, unseenB);
        // With one seed, the view with the true cards, the one dealt otherwise and the one with
        // cards hidden must give the same card. An answer that moved with them would mean the
        // search reads what its player cannot see.
        const int a = ExpertCard(truth, unseenA, ExpertBudget{}, 9);
        EXPECT_EQ(a, ExpertCard(other, unseenB, ExpertBudget{}, 9)) << "deal " << deal;
        EXPECT_EQ(a, ExpertCard(seenA, unseenA, ExpertBudget{}, 9)) << "deal " << deal;
        bool inHand = false;
        for (int i = 0; i < truth.handN[0]; ++i)
            inHand = inHand || truth.hand[0][i] == a;
        EXPECT_TRUE(inHand) << "deal " << deal << ": card " << a;
    }
}

TEST(Expert, GainsMoneyAgainstRandomCardsOnDuplicateDeals) {
    constexpr int kDeals = 40;
    int64_t money = 0;
    int wins = 0, losses = 0;
    Round round;
    for (int deal = 0; deal < kDeals; ++deal) {
        for (int expertSeat : {0, 1}) {
            // Seeded by the deal alone, so both seatings get the same cards and the same leader,
            // and a strong hand helps the expert once and its opponent once.
            Rng dealer(1000 + deal); // the same deal for both seatings
            DealRandom(round, dealer, deal % 2);
            // Play draws from its own generator, seeded apart for each seating: deal 3 uses 5006
            // and 5007.
            Rng rng(5000 + deal * 2 + expertSeat);
            while (round.Next() != Round::Need::Over) {
                const bool expert = round.ToMove() == expertSeat;
                Position view = round.Snapshot();
                // Cards are hidden only when the expert is to move; the other player never uses
                // the view.
                const CardSet unseen = expert ? HideFromMover(view) : 0;
                // The opponent plays a random card from its hand but says Go or Stop by FastGo, so
                // only its card play is random.
                if (round.Next() == Round::Need::Card)
                    round.Play(expert ? ExpertCard(view, unseen, ExpertBudget{}, rng.Next())
                                      : round.HandCard(round.ToMove(), rng.Below(round.HandCount(round.ToMove()))));
                else
                    round.Decide(expert ? ExpertGo(view, unseen, ExpertBudget{}, rng.Next()) : FastGo(round));
            }
            // Positive when the expert's seat gains and negative when it loses; a round worth zero
            // counts as neither.
            const int64_t v = ValueFor(round, expertSeat);
            money += v;
            wins += v > 0;
            losses += v < 0;
        }
    }
    // Puts the tallies into the test report, where they can be read even when the test passes.
    RecordProperty("expert_wins", wins);
    RecordProperty("expert_losses", losses);
    // Over 80 rounds, 20 losses would call for at least 41 wins. The money is checked separately,
    // since many small wins could still be outweighed by a few large losses.
    EXPECT_GT(wins, losses * 2) << wins << " wins, " << losses << " losses";
    EXPECT_GT(money, 0);
}

} // namespace
