// A headless table: the engine's virtual clock, a running scene and one slot manager reachable
// through G, as the game scene sets it up.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "cards/BadakClosedSlot.h"
#include "cards/BadakOpenedSlot.h"
#include "cards/BadakSortSlot.h"
#include "cards/Card.h"
#include "cards/CardFlight.h"
#include "cards/CardSlotManager.h"
#include "cards/UserClosedSlot.h"
#include "cards/UserOpenedSlot.h"
#include "economy/G.h"
#include "engine/Engine.h"

// Builds a fresh table for each test and steps it by hand, with no window or real time needed.
// SetUp fills the settings in G, runs a scene and puts a slot manager into it; TearDown undoes the
// links. G is a single object shared by all tests, so its fields are set anew each time. Tests
// reach cards, floor, hands and piles through the short helpers, with player 0 the computer and 1
// the user.
class TableTest : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        eng::Backend::current();
        eng::FileUtils::getInstance().setAssetRoot(GOSTOP_ASSET_DIR);
        g = G::GetInstance();
        g->m_i조커개수 = 3;
        g->m_i현재게임선 = 1;
        g->m_iGameSpeed = 3;
        g->m_bSound = 0;
        g->m_bUserHandSmall = 0;
        g->m_bChongTongEnd = 0;
        g->m_iChongTongMonth = 0;
        g->m_pUserManager = nullptr;
        g->m_pComManager = nullptr;
        g->m_pGameBackground = nullptr;

        scene = eng::Scene::create();
        eng::Director::getInstance().runWithScene(scene.get());
        Frames(1);
        CardSlotManager* created = CardSlotManager::create();
        ASSERT_NE(created, nullptr);
        slots = eng::RefPtr<CardSlotManager>(created);
        scene->addChild(slots.get());
        // G must know the manager before it is initialised, as game code reaches the table through
        // G.
        g->m_pCardSlotManager = slots.get();
        slots->init_card_slot_manager();
    }

    void TearDown() override {
        g->m_pCardSlotManager = nullptr;
        // Flights are dropped before the director is reset, so none is carried into the next test.
        CardFlight::Clear();
        eng::Director::getInstance().reset();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            eng::Director::getInstance().mainLoop(kFrame);
    }
    // Frames until done() or the limit; returns the number of frames stepped.
    template <class Done> int RunUntil(Done done, int limit = 2000) {
        int n = 0;
        // The condition is tested before each step: if it already holds, no frame runs and 0 is
        // returned. A result equal to the limit may mean it was never met.
        while (!done() && n < limit) {
            Frames(1);
            ++n;
        }
        return n;
    }

    // Looks in the full set, so a card is found wherever it lies, in a hand, a pile or the deck.
    Card* C(int number) { return slots->GetDeck()->FindInFullSet(number); }
    BadakOpenedSlot* Floor() { return slots->GetFloor(); }
    UserClosedSlot* Hand(int player) { return slots->GetHand(player); }
    UserOpenedSlot* Pile(int player) { return slots->GetCaptured(player); }

    std::vector<int> Numbers(const std::vector<Card*>& cards) {
        std::vector<int> out;
        for (const Card* c : cards)
            out.push_back(c->m_iCardNum);
        return out;
    }

    G* g = nullptr;
    eng::RefPtr<eng::Scene> scene;
    eng::RefPtr<CardSlotManager> slots;
};
