// The soak checks of driven rounds: the cards of the round at every turn end, the balances
// and every movement of money.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "cards/CardSlotManager.h"
#include "economy/G.h"
#include "round/RoundObserver.h"

// Keeps the balances the events and the settlement account for, and compares them with the
// record's at every step. Between rounds (refills, new opponents) it starts afresh.
class RoundWatch : public RoundObserver {
  public:
    void OnRoundStart(int, int, const std::vector<int>&) override {
        // The deck of a round keeps the joker count it was dealt with, whatever the settings
        // screen sets meanwhile for the next round.
        jokers = G::GetInstance()->m_i조커개수;
        Sync();
        ++roundsStarted;
        turnsThisRound = 0;
    }
    void OnTurnEnd(int) override {
        ++turns;
        ++turnsThisRound;
        G* g = G::GetInstance();
        std::string cards = g->m_pCardSlotManager->CheckCards(jokers);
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
    int jokers = 0;
    int roundsStarted = 0, roundsEnded = 0, turns = 0, turnsThisRound = 0, payments = 0, faultCount = 0;
    int results[3] = {0, 0, 0};
    std::vector<std::string> faults;
};
