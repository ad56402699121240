// The expert on the model: it decides from what its player sees only, and it beats a player
// of random cards on duplicate deals (each deal with the seats swapped).
#include <gtest/gtest.h>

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
