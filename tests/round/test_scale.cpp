/*
 * Checks how a round's multiplier is built. ComputeScaleFactors turns counts and penalty flags
 * into separate factors, and ComputeScale multiplies them, adds the mission multiplier if one is
 * active, and keeps the result between 1 and 999,999,999,999. The table checks the products, and
 * the tests after it check single factors and the lower bound.
 */
#include <gtest/gtest.h>

#include "round/GameManager.h"

namespace {

// Rows are filled by position, so the field order must match the table. missionScale counts only
// when mission is true: the inactive row passes 80 and still expects 2.
struct ScaleCase {
    const char* name;
    int nagari, shakes, bombs, gos;
    bool mung, gwangBak, peeBak, goBak;
    bool mission;
    int64_t missionScale;
    int64_t expected;
};

// Go calls double from the third on, so five give 2^3 = 8. The capped mission row would reach 2^21
// times 999,999,999, about 2.1e15. Forty drawn rounds stop at 2^30 instead of reaching 2^40.
const ScaleCase kCases[] = {
    {"nothing", 0, 0, 0, 0, false, false, false, false, false, 1, 1},
    {"first two Go calls add points, not factors", 0, 0, 0, 2, false, false, false, false, false, 1, 1},
    {"third Go doubles", 0, 0, 0, 3, false, false, false, false, false, 1, 2},
    {"fifth Go is eight", 0, 0, 0, 5, false, false, false, false, false, 1, 8},
    {"four Go, a shake and a bomb", 0, 1, 1, 4, false, false, false, false, false, 1, 16},
    {"two shakes", 0, 2, 0, 0, false, false, false, false, false, 1, 4},
    {"two drawn rounds before", 2, 0, 0, 0, false, false, false, false, false, 1, 4},
    {"every penalty doubles", 0, 0, 0, 0, true, true, true, true, false, 1, 16},
    {"mission multiplier applies", 0, 1, 0, 0, false, false, false, false, true, 3, 6},
    {"mission multiplier ignored when inactive", 0, 1, 0, 0, false, false, false, false, false, 80, 2},
    {"mission multiplier capped", 0, 10, 10, 0, true, false, false, false, true, 999'999'999, 999'999'999'999},
    {"a long run of drawn rounds cannot wrap", 40, 0, 0, 0, false, false, false, false, false, 1, 1 << 30},
    {"drawn rounds, bombs and a mission stay capped", 40, 10, 10, 0, false, false, false, false, true, 80,
     999'999'999'999},
};

class ScaleTable : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleTable, ProductOfFactors) {
    const ScaleCase& c = GetParam();
    ScaleFactors f = ComputeScaleFactors(c.nagari, c.shakes, c.bombs, c.gos, c.mung, c.gwangBak, c.peeBak, c.goBak);
    EXPECT_EQ(ComputeScale(f, c.mission, c.missionScale), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Round, ScaleTable, ::testing::ValuesIn(kCases));

TEST(ScaleFactors, EachFactorAsTheBoardShowsIt) {
    // Three drawn rounds give 8 and two bombs give 4; four Go calls give only 4, since the first
    // two do not double. A false flag gives 1, which leaves the product unchanged.
    ScaleFactors f = ComputeScaleFactors(3, 1, 2, 4, true, false, true, false);
    EXPECT_EQ(f.nagari, 8);
    EXPECT_EQ(f.shake, 2);
    EXPECT_EQ(f.bomb, 4);
    EXPECT_EQ(f.go, 4);
    EXPECT_EQ(f.mung, 2);
    EXPECT_EQ(f.gwangBak, 1);
    EXPECT_EQ(f.peeBak, 2);
    EXPECT_EQ(f.goBak, 1);
}

TEST(ScaleFactors, ANonPositiveMissionMultiplierLeavesAtLeastOne) {
    ScaleFactors f = ComputeScaleFactors(0, 0, 0, 0, false, false, false, false);
    // Multiplying by 0 or -5 directly would wipe out the score or turn it negative.
    EXPECT_EQ(ComputeScale(f, true, 0), 1);
    EXPECT_EQ(ComputeScale(f, true, -5), 1);
}

} // namespace
