// A thousand seeded rounds without a window at the default speed, watched turn by turn: the
// cards of the round, the balances and every movement of money.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/driver/GameDriver.h"
#include "soak/RoundWatch.h"

namespace {

constexpr int kRounds = 1000;

TEST(Soak, ThousandSeededHeadlessRoundsKeepCardsAndMoneyInOrder) {
    const std::string dir = std::string(GOSTOP_BINARY_DIR) + "soak-save";
    std::filesystem::remove_all(dir);
    const std::string rounds = std::to_string(kRounds);
    const char* argv[] = {"gostop",   "--headless", "--rounds",  rounds.c_str(), "--seed",
                          "20261223", "--save-dir", dir.c_str(), "--assets",     GOSTOP_ASSET_DIR};
    RoundWatch watch;
    testing::internal::CaptureStdout();
    int code = GostopMain(int(std::size(argv)), argv, {&watch});
    std::string summary = testing::internal::GetCapturedStdout();

    EXPECT_EQ(code, 0) << summary;
    EXPECT_EQ(watch.roundsEnded, kRounds) << "a round stalled or the run ended early";
    EXPECT_EQ(watch.roundsStarted, kRounds);
    EXPECT_NE(summary.find("rounds played: " + rounds + "\n"), std::string::npos) << summary;
    EXPECT_EQ(watch.faultCount, 0);
    for (const std::string& f : watch.faults)
        ADD_FAILURE() << f;
    // Both players win rounds and money changes hands during rounds too, so the checks above
    // were exercised rather than vacuous.
    EXPECT_GT(watch.results[0], 0);
    EXPECT_GT(watch.results[1], 0);
    EXPECT_GT(watch.payments, 0);
    EXPECT_GT(watch.turns, kRounds * 10);
    std::filesystem::remove_all(dir);
}

} // namespace
