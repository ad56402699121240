// A thousand seeded rounds without a window at the default speed, watched turn by turn: the
// cards of the round, the balances and every movement of money.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/driver/GameDriver.h"
#include "cards/CardSlotManager.h"
#include "economy/G.h"

namespace {

constexpr int kRounds = 1000;

// Keeps the balances the events and the settlement account for, and compares them with the
// record's at every step. Between rounds (refills, new opponents) it starts afresh.
class Watch : public RoundObserver {
  public:
    void OnRoundStart(int, int, const std::vector<int>&) override {
        Sync();
        ++roundsStarted;
        turnsThisRound = 0;
    }
    void OnTurnEnd(int) override {
        ++turns;
        ++turnsThisRound;
        G* g = G::GetInstance();
        std::string cards = g->m_pCardSlotManager->CheckCards(g->m_i조커개수);
        if (!cards.empty()) Fault("cards at a turn end: " + cards);
        CheckBalances("turn end");
    }
    void OnEventMoney(int payer, int payee, int64_t amount) override {
        ++payments;
        if (amount < 0) Fault("negative event money");
        if (payer == payee || (payer != 0 && payer != 1) || (payee != 0 && payee != 1))
            Fault("payment between "
                  "wrong players");
        expected[payee] += amount;
        expected[payer] -= amount;
        CheckBalances("event money");
    }
    void OnRoundDecided(int) override { CheckBalances("round decided"); }
    void OnRoundEnd(const RoundEndInfo& info) override {
        ++roundsEnded;
        int64_t user = expected[1], com = expected[0];
        if (info.result == 1) {
            user += info.amountMoved;
            com -= info.amountMoved;
        } else if (info.result == 0) {
            user -= info.amountMoved;
            com += info.amountMoved;
        } else if (info.amountMoved != 0) {
            Fault("money moved in a drawn round");
        }
        if (info.amountMoved < 0) Fault("negative settlement");
        if (info.userMoney != user || info.comMoney != com)
            Fault("settlement of round " + std::to_string(roundsEnded) + " moved " + std::to_string(info.amountMoved) +
                  " but balances went to " + std::to_string(info.userMoney) + "/" + std::to_string(info.comMoney) +
                  " instead of " + std::to_string(user) + "/" + std::to_string(com));
        InRange(info.userMoney, "user balance at round end");
        InRange(info.comMoney, "computer balance at round end");
        results[info.result == 1 ? 1 : info.result == 0 ? 0 : 2]++;
    }

    void Sync() {
        G* g = G::GetInstance();
        expected[1] = g->m_l유저머니;
        expected[0] = g->m_l컴머니;
        InRange(expected[1], "user balance at round start");
        InRange(expected[0], "computer balance at round start");
    }
    void CheckBalances(const char* where) {
        G* g = G::GetInstance();
        if (g->m_l유저머니 != expected[1] || g->m_l컴머니 != expected[0])
            Fault(std::string("balances changed outside the events at ") + where + " of round " +
                  std::to_string(roundsStarted));
        InRange(g->m_l유저머니, where);
        InRange(g->m_l컴머니, where);
    }
    void InRange(int64_t v, const std::string& what) {
        if (v < 0 || v > G::kMoneyCeiling) Fault(what + " out of range: " + std::to_string(v));
    }
    void Fault(const std::string& what) {
        if (faults.size() < 20) faults.push_back(what);
        ++faultCount;
    }

    int64_t expected[2] = {0, 0};
    int roundsStarted = 0, roundsEnded = 0, turns = 0, turnsThisRound = 0, payments = 0, faultCount = 0;
    int results[3] = {0, 0, 0};
    std::vector<std::string> faults;
};

TEST(Soak, ThousandSeededHeadlessRoundsKeepCardsAndMoneyInOrder) {
    const std::string dir = std::string(GOSTOP_BINARY_DIR) + "soak-save";
    std::filesystem::remove_all(dir);
    const std::string rounds = std::to_string(kRounds);
    const char* argv[] = {"gostop",   "--headless", "--rounds",  rounds.c_str(), "--seed",
                          "20261223", "--save-dir", dir.c_str(), "--assets",     GOSTOP_ASSET_DIR};
    Watch watch;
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
