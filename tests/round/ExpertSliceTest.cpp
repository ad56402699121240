// The expert's search taken a few hidden deals at a time answers as the search taken in one
// call, for every kind of decision.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "round/model/Expert.h"

namespace {

using namespace model;

// The search in steps of `deals`, to the end.
int Sliced(ExpertSearch search, int deals) {
    // Step returns true once the search has its answer, so the loop needs no body. The search is
    // taken by value, and each call therefore runs its own from the start.
    while (!search.Step(deals)) {
    }
    return search.Answer();
}

// The decisions met in a few random rounds, as their mover sees them.
struct Decision {
    std::string name;
    Position view;
    CardSet unseen;
};
// Plays random rounds with the fast rules and collects positions where the mover faces the given
// need. The fixed seed yields the same positions on every call.
std::vector<Decision> Decisions(Round::Need need, int wanted) {
    std::vector<Decision> found;
    Rng rng(4242);
    Round round;
    for (int deal = 0; deal < 400 && int(found.size()) < wanted; ++deal) {
        DealRandom(round, rng, deal % 2);
        for (int move = 0; round.Next() != Round::Need::Over; ++move) {
            // Takes a third of the moves, shifted by the deal, to vary the stage of the round:
            // moves 0, 3, 6 in deal 0 and 1, 4, 7 in deal 1.
            if (round.Next() == need && move % 3 == deal % 3) {
                // The snapshot is a copy, so hiding cards in it leaves the round free to play on.
                Position view = round.Snapshot();
                const CardSet unseen = HideFromMover(view);
                found.push_back({"deal " + std::to_string(deal) + " move " + std::to_string(move), view, unseen});
                // Leaves only the inner loop; the size check in the outer one then ends the search
                // for positions.
                if (int(found.size()) >= wanted) break;
            }
            if (round.Next() == Round::Need::Card)
                round.Play(FastCard(round, rng));
            else
                round.Decide(FastGo(round));
        }
    }
    // Too few positions in 400 deals fail here instead of quietly weakening the tests that use
    // them.
    EXPECT_EQ(int(found.size()), wanted);
    return found;
}

TEST(ExpertSlices, AnswerAsOneCallForCardsAndGoOrStop) {
    ExpertBudget careless; // an opponent read as careless is searched otherwise
    // For a careless opponent Apply sets the Random policy and an unlikelyPercent of 100, so both
    // ways of sampling and playing out are compared.
    OpponentStyle{8, 0}.Apply(careless);
    for (const ExpertBudget& budget : {ExpertBudget{}, careless})
        for (const Decision& d : Decisions(Round::Need::Card, 12))
            for (uint64_t seed : {1, 99}) {
                const int once = ExpertCard(d.view, d.unseen, budget, seed);
                for (int deals : {1, 7})
                    EXPECT_EQ(Sliced(ExpertSearch::Card(d.view, d.unseen, budget, seed), deals), once)
                        << d.name << ", seed " << seed << ", steps of " << deals;
            }
    for (const Decision& d : Decisions(Round::Need::GoStop, 8))
        for (uint64_t seed : {1, 99}) {
            // ExpertGo returns a bool but Answer an int, where 1 means Go.
            const int once = ExpertGo(d.view, d.unseen, ExpertBudget{}, seed) ? 1 : 0;
            for (int deals : {1, 50})
                EXPECT_EQ(Sliced(ExpertSearch::Go(d.view, d.unseen, ExpertBudget{}, seed), deals), once)
                    << d.name << ", seed " << seed << ", steps of " << deals;
        }
}

TEST(ExpertSlices, AnswerAsOneCallForTheFloorCardAndCard33) {
    // Options as a floor card's or card 33's answers leave them: taking one card of a place
    // or another (two to four options), or card 33 as junk or as an animal.
    int card33 = 0, tried = 0;
    for (const Decision& d : Decisions(Round::Need::Card, 16)) {
        const int me = d.view.turn;
        Position options[kMaxOptions];
        int count = 0;
        // The limit follows tried, which grows by two for each table: with no card 33 on the floor
        // it runs 2, 4, 3 and then 2 again. Empty places offer nothing to take and are passed
        // over.
        for (int place = 0; place < kPlaces && count < 2 + tried % 3; ++place)
            if (d.view.floorN[place] > 0) options[count++] = AfterTaking(d.view, me, place, 0, -1, true);
        // The tables hold pointers into options and as33, so both arrays must live until the loop
        // over the tables has ended.
        std::vector<std::pair<const Position*, int>> tables = {{options, count}};
        Position as33[2];
        for (int place = 0; place < kPlaces; ++place)
            for (int i = 0; i < d.view.floorN[place]; ++i)
                if (d.view.floor[place][i] == kCard33) {
                    // Card 33 lies in one place at most, so this pair is filled once and the
                    // pointer stored below stays valid. The last argument makes it junk when true,
                    // an animal when false.
                    as33[0] = AfterTaking(d.view, me, place, i, -1, true);
                    as33[1] = AfterTaking(d.view, me, place, i, -1, false);
                    tables.push_back({as33, 2});
                    ++card33;
                }
        for (const auto& [table, n] : tables)
            for (uint64_t seed : {3, 17}) {
                const int once = ExpertBest(table, n, me, d.unseen, ExpertBudget{}, seed);
                for (int deals : {1, 9})
                    EXPECT_EQ(Sliced(ExpertSearch::Best(table, n, me, d.unseen, ExpertBudget{}, seed), deals), once)
                        << d.name << ", " << n << " options, seed " << seed << ", steps of " << deals;
                ++tried;
            }
    }
    // Sixteen decisions with two seeds each already make 32, without any table for card 33.
    EXPECT_GE(tried, 32);
    EXPECT_GT(card33, 0) << "card 33 lay on the floor in some position";
}

TEST(ExpertSlices, StepsTryTheirDealsAndNothingIsLeftToSearchWithOneChoice) {
    const Decision d = Decisions(Round::Need::Card, 1)[0];
    ExpertSearch search = ExpertSearch::Card(d.view, d.unseen, ExpertBudget{}, 5);
    const int deals = search.DealsLeft();
    EXPECT_GE(deals, ExpertBudget{}.minSamples);
    // Ten deals must be too few to finish, or the exact count on the next line would not hold.
    EXPECT_FALSE(search.Step(10));
    EXPECT_EQ(search.DealsLeft(), deals - 10);
    // Asks for ten deals more than are left; the search must end there all the same.
    EXPECT_TRUE(search.Step(deals));
    EXPECT_TRUE(search.Done());
    EXPECT_TRUE(search.Step(1)) << "a search done stays done";

    Position one = d.view;
    // Only the count is cut, so the card at index 0 is the forced answer and the search is done
    // before its first step.
    one.handN[one.turn] = 1;
    ExpertSearch single = ExpertSearch::Card(one, d.unseen, ExpertBudget{}, 5);
    EXPECT_TRUE(single.Done());
    EXPECT_EQ(single.Answer(), one.hand[one.turn][0]);
    EXPECT_TRUE(ExpertSearch::Best(&one, 1, one.turn, d.unseen, ExpertBudget{}, 5).Done());
    // Best answers with an index into its options, unlike Card, which answers with a card number.
    EXPECT_EQ(ExpertSearch::Best(&one, 1, one.turn, d.unseen, ExpertBudget{}, 5).Answer(), 0);
}

} // namespace
