/*
 * Checks the quantile over a plain list of durations, then the store that scopes and direct
 * records fill, kept by kind. That store outlives a test, so it is cleared before and after use.
 */
#include <gtest/gtest.h>

#include "round/DecisionTimes.h"

TEST(DecisionTimes, QuantileIsTheNearestRank) {
    // Unsorted on purpose. The rank is q times the count, rounded up and held between 1 and the
    // count: 0.95 of ten gives 9.5, so rank 10.
    const std::vector<int64_t> ten = {10, 1, 9, 2, 8, 3, 7, 4, 6, 5};
    const struct {
        std::vector<int64_t> durations;
        double q;
        int64_t expected;
    } cases[] = {
        {{}, 0.5, 0},    {{7}, 0.95, 7}, {ten, 0.0, 1},  {ten, 0.5, 5},
        {ten, 0.95, 10}, {ten, 0.9, 9},  {ten, 1.0, 10}, {ten, 2.0, 10},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecisionTimes::Quantile(c.durations, c.q), c.expected) << c.q << " of " << c.durations.size();
}

TEST(DecisionTimes, ScopesRecordByKindUntilCleared) {
    DecisionTimes::Clear();
    { const DecisionTimes::Scope timed(DecisionTimes::Kind::Card); }
    { const DecisionTimes::Scope timed(DecisionTimes::Kind::GoStop); }
    DecisionTimes::Record(DecisionTimes::Kind::Card, 42);
    EXPECT_EQ(DecisionTimes::Recorded(DecisionTimes::Kind::Card).size(), 2u);
    EXPECT_EQ(DecisionTimes::Recorded(DecisionTimes::Kind::GoStop).size(), 1u);
    EXPECT_EQ(DecisionTimes::RecordedAll().size(), 3u);
    // A scope may last too short to measure, so zero is allowed.
    EXPECT_GE(DecisionTimes::Recorded(DecisionTimes::Kind::GoStop)[0], 0);
    DecisionTimes::Clear();
    EXPECT_TRUE(DecisionTimes::RecordedAll().empty());
}
