// Reading the opponent from its public plays: a player of random cards is recognised after a
// few plays, one of level 2's rules is not taken for it, and hidden hands that contradict a
// level-2 play are told from those that explain it.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "LaidPosition.h"
#include "round/model/Expert.h"
#include "round/model/Reading.h"

namespace {

using namespace model;

// What `reader` sees of the round: the other's hidden cards and the deck blanked.
Position SeenBy(const Round& round, int reader, CardSet& unseen) {
    Position v = round.Snapshot();
    v.turn = reader;
    unseen = HideFromMover(v);
    return v;
}

int HiddenOf(const Position& v, int player, uint8_t* out) {
    int n = 0;
    for (int i = 0; i < v.handN[player]; ++i)
        if (v.hand[player][i] != 52) out[n++] = v.hand[player][i];
    return n;
}

struct Judged {
    int decisions = 0, takenForRandom = 0;
    int afterPlays[11] = {}, randomAfterPlays[11] = {}; // by the read player's plays so far
    int truthMisses = 0;
};

// Deals played out: player `read` by `policy` (Level2 or Random), the other by the fast policy,
// the other reading it at each of its own plays.
Judged Play(int read, Policy policy, int deals, int bonusCards) {
    Judged j;
    Round round;
    Rng rng(400 + read * 7 + int(policy) * 31 + bonusCards);
    for (int deal = 0; deal < deals; ++deal) {
        DealRandom(round, rng, deal % 2, bonusCards);
        Reading reading;
        int plays = 0;
        while (round.Next() != Round::Need::Over) {
            if (round.Next() == Round::Need::GoStop) {
                round.Decide(FastGo(round));
                continue;
            }
            const int p = round.ToMove();
            if (p != read) {
                CardSet unseen = 0;
                const Position v = SeenBy(round, p, unseen);
                uint8_t hidden[kHandCards];
                const int n = HiddenOf(v, read, hidden);
                const bool random = reading.RandomChance(n, unseen) > 0.5;
                ++j.decisions;
                j.takenForRandom += random ? 1 : 0;
                const int k = plays < 10 ? plays : 10;
                ++j.afterPlays[k];
                j.randomAfterPlays[k] += random ? 1 : 0;
                uint8_t truth[kHandCards];
                int t = 0;
                for (int i = 0; i < round.HandCount(read); ++i)
                    if (round.HandCard(read, i) != 52) truth[t++] = uint8_t(round.HandCard(read, i));
                if (policy == Policy::Level2 && reading.Level2Misses(truth, t) != 0) ++j.truthMisses;
                round.Play(FastCard(round, rng));
                continue;
            }
            CardSet unseen = 0;
            Position before = SeenBy(round, 1 - read, unseen);
            before.turn = read;
            const int card = policy == Policy::Level2 ? Level2Card(round) : PolicyCard(round, Policy::Random, rng);
            uint8_t held[kHandCards];
            const int heldN = round.HandCount(read);
            for (int i = 0; i < heldN; ++i)
                held[i] = uint8_t(round.HandCard(read, i));
            reading.Play(before, unseen, card);
            ++plays;
            round.Play(card);
            // A bomb takes its other cards of the month with it.
            for (int i = 0; i < heldN; ++i) {
                bool still = held[i] == card;
                for (int k = 0; k < round.HandCount(read) && !still; ++k)
                    still = round.HandCard(read, k) == held[i];
                if (!still && held[i] != 52 && held[i] < 49) reading.Left(held[i]);
            }
        }
    }
    return j;
}

TEST(Reading, RecognisesARandomPlayerAfterAFewPlaysAndNeverALevel2One) {
    for (int read : {0, 1}) { // the computer's hand order is not seen, the user's is
        const Judged random = Play(read, Policy::Random, 150, 0);
        const Judged level2 = Play(read, Policy::Level2, 150, 0);
        double after3 = 0, after3level2 = 0;
        int n3 = 0, n3level2 = 0;
        for (int k = 3; k <= 10; ++k) {
            after3 += random.randomAfterPlays[k];
            n3 += random.afterPlays[k];
            after3level2 += level2.randomAfterPlays[k];
            n3level2 += level2.afterPlays[k];
        }
        EXPECT_EQ(random.randomAfterPlays[0], 0) << "nothing seen: no judgement, seat " << read;
        EXPECT_GT(after3 / n3, 0.85) << "random, from its third play on, seat " << read;
        EXPECT_LT(after3level2 / n3level2, 0.02) << "level 2, from its third play on, seat " << read;
        EXPECT_LT(double(level2.takenForRandom) / level2.decisions, 0.02) << "seat " << read;
        EXPECT_EQ(level2.truthMisses, 0) << "the true hand explains every level-2 play, seat " << read;
    }
}

TEST(Reading, RebuildsTheHandAcrossBombsBlanksAndBonusCards) {
    // With bonus cards, a hand that drew one cannot be rebuilt for its earlier plays: those
    // are left out rather than counted against the true hand.
    for (int read : {0, 1}) {
        const Judged level2 = Play(read, Policy::Level2, 150, 3);
        EXPECT_EQ(level2.truthMisses, 0) << "seat " << read;
        EXPECT_LT(double(level2.takenForRandom) / level2.decisions, 0.03) << "seat " << read;
    }
}

// A position of `player`'s turn as the other sees it: floor (place 0 first), its own pile and
// the other's, and `handN` hidden cards; every other card of the 48 unseen.
struct Scene {
    Position before;
    CardSet unseen = 0;
};
Scene Before(int player, std::initializer_list<std::initializer_list<int>> floor, std::initializer_list<int> otherPile,
             std::initializer_list<int> readerHand, int handN) {
    Scene s;
    Position& v = s.before;
    const CardSet seen =
        laid::Floor(v, floor) | laid::Pile(v.side[1 - player], otherPile) | laid::Hand(v, 1 - player, readerHand);
    v.handN[player] = uint8_t(handN);
    s.unseen = laid::UnseenOf48(seen);
    v.deckN = Count(s.unseen) - handN;
    v.turn = player;
    return s;
}

TEST(Reading, RejectsHandsThatContradictALevel2Play) {
    // Floor: months 1 and 3. The reader's pile has junk (card 8).
    struct Case {
        const char* name;
        int player, played;
        std::initializer_list<int> rest; // the hidden cards after the play
        int misses;
    };
    const Case cases[] = {
        {"a discard with a month-1 card in hand", 1, 17, {2, 22, 26}, 1},
        {"a discard with nothing that takes", 1, 17, {22, 26, 34}, 0},
        {"a discard before the least useful card", 1, 22, {17, 26, 34}, 1},
        {"the user takes with its first card that takes", 1, 10, {17, 21, 25}, 0},
        {"the user had a card that takes before it", 1, 10, {2, 21, 25}, 1},
        {"the computer's order is not seen", 0, 10, {2, 21, 25}, 0},
        {"the computer keeps a bonus card while the other has junk", 0, 10, {49, 21, 25}, 1},
        {"a computer's discard with a month-3 card in hand", 0, 17, {11, 22, 26}, 1},
        {"a computer's discard, any order", 0, 34, {17, 22, 26}, 1},
        {"a computer's discard of its animal", 0, 17, {34, 22, 26}, 0},
    };
    for (const Case& c : cases) {
        const Scene s = Before(c.player, {{1}, {9}}, {8}, {5, 6, 30, 31}, 4);
        Reading reading;
        reading.Play(s.before, s.unseen, c.played);
        uint8_t rest[8];
        int n = 0;
        for (int r : c.rest)
            rest[n++] = uint8_t(r);
        EXPECT_EQ(reading.Level2Misses(rest, n), c.misses) << c.name;
        EXPECT_EQ(reading.Rebuilt(n), 1) << c.name;
        EXPECT_EQ(reading.Rebuilt(n - 1), 0) << c.name;
        EXPECT_EQ(reading.Level2Misses(rest, n - 1), 0) << c.name << ": a hand of another size is not judged";
    }
}

TEST(Reading, SamplesOnlyHandsThatExplainTheLevel2Plays) {
    // The user discarded card 17 while months 1 and 3 lay on the floor: a level-2 player held
    // no card of those months. The search's samples with the reading hold none; free ones often do.
    Scene s = Before(1, {{1}, {9}}, {8}, {5, 6, 30, 31}, 7);
    auto reading = std::make_shared<Reading>();
    reading->Play(s.before, s.unseen, 17);
    Position now = s.before;
    now.handN[1] = 6;
    now.turn = 0;
    now.floor[2][0] = 17;
    now.floorN[2] = 1;
    const CardSet unseen = s.unseen & ~Bit(17);
    const CardSet months1And3 = Bit(2) | Bit(3) | Bit(4) | Bit(10) | Bit(11) | Bit(12);
    ExpertBudget reads;
    reads.reading = reading;
    reads.readingDraws = 16;
    ExpertBudget free;
    Rng rng(3);
    int holding[2] = {0, 0};
    constexpr int kSamples = 500;
    for (int i = 0; i < kSamples; ++i)
        for (int b : {0, 1}) {
            Position out;
            SampleHidden(now, 0, unseen, rng, b == 0 ? reads : free, out);
            ASSERT_EQ(out.handN[1], 6);
            CardSet hand = 0;
            for (int k = 0; k < out.handN[1]; ++k) {
                hand |= Bit(out.hand[1][k]);
                if (k > 0) {
                    EXPECT_LT(out.hand[1][k - 1], out.hand[1][k]) << "the user's hand in order";
                }
            }
            CardSet dealt = hand;
            for (int k = 0; k < out.deckN; ++k)
                dealt |= Bit(out.deck[k]);
            ASSERT_EQ(dealt, unseen) << "every unseen card once";
            holding[b] += (hand & months1And3) ? 1 : 0;
        }
    EXPECT_EQ(holding[0], 0);
    EXPECT_GT(holding[1], kSamples / 2);
}

TEST(Reading, CarriesTheStyleToTheNextRoundUntilTheGameForgetsIt) {
    const Scene s = Before(1, {{1}, {9}}, {8}, {5, 6, 30, 31}, 10);
    Reading reading;
    // Discards with cards that take held all along: a level-2 player would have taken.
    for (int k = 0; k < 3; ++k) {
        Position v = s.before;
        v.handN[1] = uint8_t(10 - k);
        reading.Play(v, s.unseen, 13 + k);
    }
    uint8_t rest[7] = {2, 3, 10, 11, 21, 22, 25};
    const double now = reading.RandomChance(7, s.unseen & ~(Bit(13) | Bit(14) | Bit(15)));
    EXPECT_GT(now, 0.9);
    EXPECT_FALSE(reading.Level2Misses(rest, 7) == 0);
    reading.NewRound();
    EXPECT_EQ(reading.Plays(), 0);
    EXPECT_GT(reading.RandomChance(), 0.9) << "the same player, the next round";
    reading.Forget();
    EXPECT_DOUBLE_EQ(reading.RandomChance(), 0.5) << "a new player";
}

// Against a player of random cards the win counts far beside the money: where the search that
// weighs the win as a little money still says Go, the careless search stops unless going on
// keeps the win as sure, and it never goes on where the other stops. Both try the same deals.
TEST(Reading, AgainstACarelessPlayerTheExpertGoesOnOnlyWhereTheMoneySearchDoes) {
    ExpertBudget careless;
    AgainstCareless(careless);
    EXPECT_EQ(careless.opponent, Policy::Random);
    EXPECT_EQ(careless.unlikelyPercent, 100);
    ExpertBudget forMoney = careless;
    forMoney.goWinWorth = ExpertBudget{}.goWinWorth;
    forMoney.goSamples = careless.goSamples = 200;
    int decisions = 0, goes = 0, moneyGoes = 0;
    Round round;
    Rng rng(77);
    for (int deal = 0; deal < 300 && decisions < 60; ++deal) {
        DealRandom(round, rng, deal % 2, 0);
        while (round.Next() != Round::Need::Over) {
            if (round.Next() == Round::Need::Card) {
                round.Play(PolicyCard(round, Policy::Random, rng));
                continue;
            }
            Position v = round.Snapshot();
            const CardSet unseen = HideFromMover(v);
            const uint64_t seed = rng.Next();
            const bool go = ExpertGo(v, unseen, careless, seed), moneyGo = ExpertGo(v, unseen, forMoney, seed);
            ++decisions;
            goes += go ? 1 : 0;
            moneyGoes += moneyGo ? 1 : 0;
            EXPECT_TRUE(!go || moneyGo) << "deal " << deal;
            round.Decide(moneyGo);
        }
    }
    ASSERT_EQ(decisions, 60);
    EXPECT_LT(goes, moneyGoes);
    EXPECT_GT(goes, 0) << "a Go that cannot turn is still said";
}

} // namespace
