// The expert on the model: it decides from what its player sees only, and it beats a player
// of random cards on duplicate deals (each deal with the seats swapped).
#include <gtest/gtest.h>

#include <initializer_list>

#include "round/model/Expert.h"

namespace {

using namespace model;

// What the mover sees: the opponent's cards and the deck are blanked out, and the cards that
// may be in them are returned.
CardSet Hide(Position& v) {
    const int opp = 1 - v.turn;
    CardSet unseen = 0;
    for (int i = 0; i < v.handN[opp]; ++i)
        if (v.hand[opp][i] != 52) {
            unseen |= Bit(v.hand[opp][i]);
            v.hand[opp][i] = 0;
        }
    for (int i = 0; i < v.deckN; ++i) {
        unseen |= Bit(v.deck[i]);
        v.deck[i] = 0;
    }
    return unseen;
}

// A position in the middle of player 0's turn (it led the round), from what player 0 sees: its
// pile, its hand and the floor (place 0 first); the other hand holds one card more, the deck
// the rest of the 48.
struct Seen {
    Position view;
    CardSet unseen = 0;
};
Seen MidTurn(std::initializer_list<int> pile, std::initializer_list<std::initializer_list<int>> floor,
             std::initializer_list<int> hand) {
    Seen s;
    Position& v = s.view;
    CardSet seen = 0;
    for (int c : pile) {
        v.side[0].pile.Add(c);
        seen |= Bit(c);
    }
    int place = 0;
    for (const auto& cards : floor) {
        for (int c : cards) {
            v.floor[place][v.floorN[place]++] = uint8_t(c);
            seen |= Bit(c);
        }
        ++place;
    }
    for (int c : hand) {
        v.hand[0][v.handN[0]++] = uint8_t(c);
        seen |= Bit(c);
    }
    for (int c = 1; c <= 48; ++c)
        if (!(seen & Bit(c))) s.unseen |= Bit(c);
    v.handN[1] = uint8_t(v.handN[0] + 1);
    v.deckN = Count(s.unseen) - v.handN[1];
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
        const int last = c.card33 ? -1 : v.floorN[c.place] - 1;
        Position options[2];
        if (c.card33) {
            options[0] = AfterTaking(v, 0, c.place, c.first, -1, true);
            options[1] = AfterTaking(v, 0, c.place, c.first, -1, false);
        } else {
            options[0] = AfterTaking(v, 0, c.place, c.first, last, true);
            options[1] = AfterTaking(v, 0, c.place, c.second, last, true);
        }
        EXPECT_EQ(options[0].floorN[c.place] + (c.card33 ? 1 : 2), v.floorN[c.place]) << c.name;
        for (uint64_t seed : {1, 2, 3})
            EXPECT_EQ(ExpertBest(options, 2, 0, c.seen.unseen, ExpertBudget{}, seed), c.best)
                << c.name << ", seed " << seed;
    }
}

TEST(Expert, DecidesTheSameWhateverTheHiddenCardsAre) {
    Rng rng(77);
    Round round;
    for (int deal = 0; deal < 20; ++deal) {
        DealRandom(round, rng, deal % 2);
        while (round.Next() == Round::Need::Card && round.ToMove() != 0)
            round.Play(FastCard(round, rng));
        if (round.Next() != Round::Need::Card) continue;
        Position truth = round.Snapshot();
        // The same view with the opponent's hand and the deck dealt otherwise.
        Position other = truth;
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
        const CardSet unseenA = Hide(seenA), unseenB = Hide(seenB);
        ASSERT_EQ(unseenA, unseenB);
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
            Rng dealer(1000 + deal); // the same deal for both seatings
            DealRandom(round, dealer, deal % 2);
            Rng rng(5000 + deal * 2 + expertSeat);
            while (round.Next() != Round::Need::Over) {
                const bool expert = round.ToMove() == expertSeat;
                Position view = round.Snapshot();
                const CardSet unseen = expert ? Hide(view) : 0;
                if (round.Next() == Round::Need::Card)
                    round.Play(expert ? ExpertCard(view, unseen, ExpertBudget{}, rng.Next())
                                      : round.HandCard(round.ToMove(), rng.Below(round.HandCount(round.ToMove()))));
                else
                    round.Decide(expert ? ExpertGo(view, unseen, ExpertBudget{}, rng.Next()) : FastGo(round));
            }
            const int64_t v = ValueFor(round, expertSeat);
            money += v;
            wins += v > 0;
            losses += v < 0;
        }
    }
    RecordProperty("expert_wins", wins);
    RecordProperty("expert_losses", losses);
    EXPECT_GT(wins, losses * 2) << wins << " wins, " << losses << " losses";
    EXPECT_GT(money, 0);
}

} // namespace
