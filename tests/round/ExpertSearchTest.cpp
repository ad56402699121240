// The expert's search on small positions whose right answer is known: Go or Stop at the end
// of a round, the card that must be played, and how a playout says Go or Stop for its mover.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "LaidPosition.h"
#include "round/model/Expert.h"

namespace {

using namespace model;

// A position as player 0 sees it: both piles, its hand, the floor (place 0 first); the other
// hand holds `otherCards` of `unseen`, the deck the rest. Player 1 led the round.
struct Seen {
    Position view;
    CardSet unseen = 0;
};
Seen Late(std::initializer_list<int> mine, std::initializer_list<int> theirs,
          std::initializer_list<std::initializer_list<int>> floor, std::initializer_list<int> hand,
          std::initializer_list<int> unseen, int otherCards, bool goStop) {
    Seen s;
    Position& v = s.view;
    laid::Pile(v.side[0], mine);
    laid::Pile(v.side[1], theirs);
    laid::Floor(v, floor);
    laid::Hand(v, 0, hand);
    for (int c : unseen)
        s.unseen |= Bit(c);
    v.handN[1] = uint8_t(otherCards);
    v.deckN = Count(s.unseen) - otherCards;
    v.turns[0] = v.turns[1] = 10 - v.handN[0];
    v.leader = 1;
    v.turn = 0;
    v.goStop = goStop;
    return s;
}

// Four brights (no rain), six ribbons of no full set, five animals: exactly 7 points.
const std::initializer_list<int> kSevenPoints = {1, 9, 29, 41, 2, 6, 14, 18, 22, 38, 17, 21, 25, 37, 46};
// Fourteen junk (5 points) and ten junk (1 point).
const std::initializer_list<int> kFivePointsOfJunk = {3, 4, 7, 8, 11, 12, 15, 16, 19, 20, 23, 24, 27, 28};
const std::initializer_list<int> kOnePointOfJunk = {3, 4, 7, 8, 11, 12, 15, 16, 19, 20};

TEST(ExpertSearch, SaysGoOrStopWhereTheAnswerIsKnown) {
    // Player 0 has 7 points and says Go or Stop with one card left each: its 45 takes 47, the
    // fifth bright (twenty points and more after a Go). The other plays first and takes a junk
    // with each of 31 and 35: from five points it needs both (one in its hand, the other
    // turned: a chance of one in three); from one point it cannot reach 7.
    struct Case {
        const char* name;
        Seen seen;
        bool go;
    };
    const Case cases[] = {
        {"a sure gain: the other cannot reach its points",
         Late(kSevenPoints, kOnePointOfJunk, {{30}, {34}, {47}}, {45}, {31, 35, 39}, 1, true), true},
        {"a gamble: more money on average, but a third of the won rounds lost",
         Late(kSevenPoints, kFivePointsOfJunk, {{30}, {34}, {47}}, {45}, {31, 35, 39}, 1, true), false},
        {"a sure loss: the other takes two junk whatever it plays",
         Late(kSevenPoints, kFivePointsOfJunk, {{32}, {36}, {40}}, {44}, {31, 35, 39}, 1, true), false},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(c.seen.view.side[0].Score(), 7) << c.name;
        for (uint64_t seed : {1, 2, 3})
            EXPECT_EQ(ExpertGo(c.seen.view, c.seen.unseen, ExpertBudget{}, seed), c.go) << c.name << ", seed " << seed;
    }
    // Counting money only, the gamble is taken: the win is what makes it a Stop.
    ExpertBudget money;
    money.goWinWorth = 0;
    EXPECT_TRUE(ExpertGo(cases[1].seen.view, cases[1].seen.unseen, money, 1));
}

TEST(ExpertSearch, PlaysTheCardThatMustBePlayed) {
    struct Case {
        const char* name;
        Seen seen;
        int card;
    };
    const Case cases[] = {
        // 45 takes 47: the fifth bright, fifteen points at once.
        {"the fifth bright",
         Late({1, 9, 29, 41}, kOnePointOfJunk, {{47}, {36}}, {45, 39, 44}, {35, 31, 30, 43, 40, 5, 13, 10, 26, 46}, 3,
              false),
         45},
        // The other has six points of junk: the 32 left on the floor is its seventh point
        // if it holds or turns 30 (its other cards take nothing); 31 takes it away first.
        {"the other's seventh point taken away",
         Late({1, 9}, {3, 4, 7, 8, 11, 12, 15, 16, 19, 20, 23, 24, 27, 28, 35}, {{32}, {46}}, {31, 44, 48},
              {30, 17, 21, 25, 10, 38, 6, 14, 2}, 3, false),
         31},
    };
    for (const Case& c : cases) {
        Position v = c.seen.view;
        v.leader = 0; // both hands hold as many cards
        for (uint64_t seed : {1, 2, 3})
            EXPECT_EQ(ExpertCard(v, c.seen.unseen, ExpertBudget{}, seed), c.card) << c.name << ", seed " << seed;
    }
}

// The search one deal at a time: how many deals it took, and its answer.
std::pair<int, int> Searched(ExpertSearch search) {
    while (!search.Step(1)) {
    }
    return {search.DealsTried(), search.Answer()};
}

TEST(ExpertSearch, StopsOnceTheBestIsClearAndOnlyThen) {
    // The fifth bright is clear at the first check; trying every deal answers the same.
    const Seen bright = Late({1, 9, 29, 41}, kOnePointOfJunk, {{47}, {36}}, {45, 39, 44},
                             {35, 31, 30, 43, 40, 5, 13, 10, 26, 46}, 3, false);
    Position v = bright.view;
    v.leader = 0;
    ExpertBudget every;
    every.clearBy = 0;
    const auto [allDeals, allCard] = Searched(ExpertSearch::Card(v, bright.unseen, every, 1));
    EXPECT_EQ(allDeals, every.SamplesFor(3));
    EXPECT_EQ(allCard, 45);
    const auto [deals, card] = Searched(ExpertSearch::Card(v, bright.unseen, ExpertBudget{}, 1));
    EXPECT_EQ(card, 45);
    EXPECT_GE(deals, ExpertBudget{}.minSamples);
    EXPECT_LT(deals, allDeals / 2);

    // In random rounds some choices are close and searched to the end; where the search
    // stops early it answers as the search of every deal.
    Rng rng(77);
    Round round;
    int early = 0, full = 0;
    for (int deal = 0; deal < 12; ++deal) {
        DealRandom(round, rng, deal % 2);
        for (int move = 0; round.Next() != Round::Need::Over; ++move) {
            if (round.Next() == Round::Need::GoStop) {
                round.Decide(FastGo(round));
                continue;
            }
            if (move % 3 != deal % 3 || round.HandCount(round.ToMove()) < 2) {
                round.Play(FastCard(round, rng));
                continue;
            }
            Position view = round.Snapshot();
            const CardSet unseen = HideFromMover(view);
            const auto [tried, answer] = Searched(ExpertSearch::Card(view, unseen, ExpertBudget{}, uint64_t(move)));
            const auto [everyDeal, best] = Searched(ExpertSearch::Card(view, unseen, every, uint64_t(move)));
            if (tried < everyDeal) {
                ++early;
                EXPECT_EQ(answer, best) << "deal " << deal << " move " << move;
            } else {
                ++full;
            }
            round.Play(FastCard(round, rng));
        }
    }
    EXPECT_GT(early, 0);
    EXPECT_GT(full, 0);
}

TEST(ExpertSearch, PlayoutsSayGoOrStopForTheirMoverByTheRuleGiven) {
    // Random rounds up to a player's first Go or Stop, then played out by each rule.
    Rng rng(31);
    Round round;
    int points = 0, safeGoes = 0, safeStops = 0;
    for (int deal = 0; deal < 400 && points < 60; ++deal) {
        DealRandom(round, rng, deal % 2);
        while (round.Next() == Round::Need::Card)
            round.Play(FastCard(round, rng));
        if (round.Next() != Round::Need::GoStop) continue;
        ++points;
        const int me = round.ToMove();
        const int goes = round.Player(me).goCount;
        // Go only while the other has at most a point and three cards are left to gain with.
        const bool safe = round.Player(1 - me).Score() <= 1 && round.HandCount(me) >= 3;
        for (GoRule rule : {GoRule::Stop, GoRule::Safe}) {
            Round copy = round;
            Rng play(deal);
            PlayOut(copy, play, Policy::Level2, me, Policy::Level2, rule);
            const bool went = copy.Player(me).goCount > goes;
            if (rule == GoRule::Stop) {
                EXPECT_FALSE(went) << "deal " << deal;
                EXPECT_EQ(copy.Result(), me) << "deal " << deal;
            } else {
                EXPECT_EQ(went, safe) << "deal " << deal;
                (went ? safeGoes : safeStops) += 1;
            }
        }
    }
    EXPECT_GE(points, 60);
    EXPECT_GT(safeGoes, 0);
    EXPECT_GT(safeStops, 0);
}

} // namespace
