// A monkey at the screen: random touches, drags, back keys and waits, fed through the script
// input path of the real program, over whole rounds headless and offscreen. Whatever it does,
// nothing crashes or stalls and the soak checks of cards and money hold at every step.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "app/driver/GameDriver.h"
#include "economy/G.h"
#include "soak/RoundWatch.h"

namespace {

namespace fs = std::filesystem;

// Anywhere on the 960 x 1600 design screen.
std::string monkeyScript(unsigned seed, int commands) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> x(0, 959), y(0, 1599), percent(0, 99);
    const double waits[] = {0.05, 0.2, 0.5, 1, 3};
    std::string script = "# monkey " + std::to_string(seed) + "\n";
    for (int i = 0; i < commands; ++i) {
        const int p = percent(random);
        if (p < 60)
            script += "touch " + std::to_string(x(random)) + " " + std::to_string(y(random)) + "\n";
        else if (p < 75)
            script += "drag " + std::to_string(x(random)) + " " + std::to_string(y(random)) + " " +
                      std::to_string(x(random)) + " " + std::to_string(y(random)) + "\n";
        else if (p < 79)
            script += "back\n";
        else
            script += "wait " + std::to_string(waits[percent(random) % std::size(waits)]) + "\n";
    }
    return script;
}

// Counts the cards the user played by hand, that is while auto-play was off.
class MonkeyWatch : public RoundWatch {
  public:
    void OnCardPlayed(int player, int) override {
        if (player == 1 && !G::GetInstance()->m_bAutoPlay) ++byHand;
    }
    int byHand = 0;
};

struct MonkeyCase {
    const char* backend;
    unsigned seed;
    int rounds;
    int commands;
};

// Names the case in test listings (the default would print its bytes, a pointer among them).
void PrintTo(const MonkeyCase& c, std::ostream* os) { *os << c.backend << " seed " << c.seed; }

class Monkey : public testing::TestWithParam<MonkeyCase> {};

// Whether a run ended early because the monkey itself quit the game (back key, then the quit
// button): an ending a person can choose, not a fault. The driver says so in its exit code and
// its summary.
bool quitByInput(int code, const std::string& summary) {
    return code == GameDriver::kExitQuitByInput && summary.find("the input quit the game") != std::string::npos;
}

TEST_P(Monkey, RandomInputNeverBreaksARound) {
    const MonkeyCase& c = GetParam();
    const std::string dir = std::string(GOSTOP_BINARY_DIR) + "monkey-" + (c.backend + 2) + "-" + std::to_string(c.seed);
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string save = dir + "/save", scriptPath = dir + "/monkey.script";

    // When the monkey quits the game, it starts it again on the same record with a new script.
    MonkeyWatch watch;
    int quits = 0;
    for (unsigned run = 0; watch.roundsEnded < c.rounds && quits < 25; ++run) {
        const unsigned scriptSeed = c.seed * 1000 + run;
        SCOPED_TRACE(std::string(c.backend) + " seed " + std::to_string(c.seed) + ", script " +
                     std::to_string(scriptSeed) + " (kept in " + scriptPath + ")");
        std::ofstream(scriptPath) << monkeyScript(scriptSeed, c.commands);
        const int before = watch.roundsEnded;
        const std::string rounds = std::to_string(c.rounds - before), seed = std::to_string(scriptSeed);
        const char* argv[] = {"gostop",     c.backend,    "--rounds", rounds.c_str(),
                              "--seed",     seed.c_str(), "--script", scriptPath.c_str(),
                              "--save-dir", save.c_str(), "--assets", GOSTOP_ASSET_DIR};
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int code = GostopMain(int(std::size(argv)), argv, {&watch});
        const std::string summary = testing::internal::GetCapturedStdout();
        const std::string errors = testing::internal::GetCapturedStderr();
        ASSERT_EQ(watch.faultCount, 0) << watch.faults.front();
        if (watch.roundsEnded == c.rounds) {
            EXPECT_EQ(code, 0) << summary << errors;
            break;
        }
        ASSERT_TRUE(quitByInput(code, summary)) << "exit " << code << "\n" << summary << errors;
        ++quits;
    }
    EXPECT_EQ(watch.roundsEnded, c.rounds) << "the monkey quit " << quits << " times";
    // The monkey's own touches played cards, so the rounds were not all auto-play.
    EXPECT_GT(watch.byHand, 0);
    fs::remove_all(dir);
}

// 160 rounds in all: most headless, some offscreen where every frame is drawn.
const MonkeyCase kCases[] = {
    {"--headless", 1, 20, 4000},   {"--headless", 2, 20, 4000},  {"--headless", 3, 20, 4000},
    {"--headless", 4, 20, 4000},   {"--headless", 5, 20, 4000},  {"--headless", 6, 20, 4000},
    {"--offscreen", 7, 10, 3000},  {"--offscreen", 8, 10, 3000}, {"--offscreen", 9, 10, 3000},
    {"--offscreen", 10, 10, 3000},
};

INSTANTIATE_TEST_SUITE_P(Runs, Monkey, testing::ValuesIn(kCases), [](const auto& info) {
    return std::string(info.param.backend + 2) + "_" + std::to_string(info.param.seed);
});

} // namespace
