/*
 * Tests how a mission check shares out mission cards between two captured piles and turns them
 * into score multipliers, block flags and popup flags. The fixture resets one shared manager, a
 * helper writes the mission straight into its fields, and each test fills the user and com sets
 * before calling Check. Results build up from one Check to the next, so the order of the calls
 * within a test matters. In the card results 1 means the user, 0 the computer and 9 undecided.
 */
#include <gtest/gtest.h>

#include <set>

#include "round/MissionManager.h"

namespace {

// Captured piles as plain sets of card numbers; the check only asks who holds a card.
class MissionCheck : public ::testing::Test {
  protected:
    void SetUp() override {
        // The manager is a singleton that outlives each test, so it must be reset here. The reset
        // also clears m_bActive, which is why the flag is set after it.
        m = MissionManager::GetInstance();
        m->initMission();
        m->m_bActive = true;
    }
    void CardMission(int a, int b, int c) {
        m->m_iMissionType = 2;
        m->m_iCardCount = 3;
        m->m_aiMissionCard[0] = a;
        m->m_aiMissionCard[1] = b;
        m->m_aiMissionCard[2] = c;
    }
    // The count doubles as the write index, so cards fill the slots in list order. The longest
    // list here has five cards.
    void ClassMission(int cls, std::initializer_list<int> cards, int scale) {
        m->m_iMissionType = 1;
        m->m_iMissionClass = cls;
        m->m_iClassScale = scale;
        m->m_iCardCount = 0;
        for (int card : cards)
            m->m_aiMissionCard[m->m_iCardCount++] = card;
    }
    void Check() {
        // The lambdas look into the sets when they are called, so a test can change user or com
        // and simply call Check again.
        m->CheckMissionWith([this](int card) { return user.count(card) > 0; },
                            [this](int card) { return com.count(card) > 0; });
    }
    MissionManager* m = nullptr;
    std::set<int> user, com;
};

TEST_F(MissionCheck, CardMissionDoublesPerCardForWhoeverTakesIt) {
    CardMission(5, 20, 33);
    user = {5};
    Check();
    EXPECT_TRUE(m->m_bChanged);
    EXPECT_EQ(m->m_iUserScale, 2);
    EXPECT_EQ(m->m_iComScale, 1);
    EXPECT_TRUE(m->m_bNewResult[0]);

    Check(); // nothing new this turn
    EXPECT_FALSE(m->m_bChanged);
    EXPECT_FALSE(m->m_bNewResult[0]);

    com = {33};
    user = {5, 20};
    Check();
    EXPECT_TRUE(m->m_bChanged);
    // Card 5 was already counted, so only card 20 doubles the user's 2 to 4, while card 33 takes
    // the computer from 1 to 2.
    EXPECT_EQ(m->m_iUserScale, 4);
    EXPECT_EQ(m->m_iComScale, 2);
    // Complete means that every card is decided, even when the cards are split between the sides.
    EXPECT_TRUE(m->m_bComplete);
    EXPECT_FALSE(m->m_bUserAll);
    EXPECT_FALSE(m->m_bUserBlocked);
    EXPECT_FALSE(m->m_bComBlocked);
    EXPECT_EQ(m->m_iCardResult[0], 1);
    EXPECT_EQ(m->m_iCardResult[1], 1);
    EXPECT_EQ(m->m_iCardResult[2], 0);
}

TEST_F(MissionCheck, CardMissionTakenWhollyBlocksTheOtherSide) {
    CardMission(1, 2, 3);
    com = {1, 2, 3};
    Check();
    EXPECT_EQ(m->m_iComScale, 8);
    EXPECT_TRUE(m->m_bUserBlocked);
    EXPECT_FALSE(m->m_bComBlocked);
    // The user's side was open when the cards were decided, so the popup is still due once.
    EXPECT_TRUE(m->m_bChanged);
    EXPECT_TRUE(m->m_bComplete);
}

TEST_F(MissionCheck, ClassMissionOneCardToTheComputerBlocksTheUserAndSilencesLaterChanges) {
    ClassMission(3, {2, 6, 10}, 3);
    com = {6};
    Check();
    EXPECT_TRUE(m->m_bChanged);
    EXPECT_TRUE(m->m_bUserBlocked);
    // Unlike a card mission, a class mission pays nothing for single cards: the multiplier stays 1
    // until one side holds the whole set.
    EXPECT_EQ(m->m_iComScale, 1);

    com = {6, 2};
    Check();
    EXPECT_FALSE(m->m_bChanged) << "no mission popups once the user's side is blocked";

    com = {6, 2, 10};
    Check();
    EXPECT_FALSE(m->m_bChanged);
    // Blocking the user silences only the popup; the computer still earns the class multiplier of
    // 3 with its last card.
    EXPECT_EQ(m->m_iComScale, 3);
    EXPECT_EQ(m->m_iUserScale, 1);
    EXPECT_TRUE(m->m_bComplete);
}

TEST_F(MissionCheck, ClassMissionCompletedByTheUserPaysItsMultiplier) {
    ClassMission(8, {1, 9, 29, 41, 45}, 8);
    user = {1, 9, 29, 41};
    Check();
    EXPECT_EQ(m->m_iUserScale, 1);
    EXPECT_TRUE(m->m_bComBlocked);
    EXPECT_FALSE(m->m_bComplete);
    user.insert(45);
    Check();
    EXPECT_EQ(m->m_iUserScale, 8);
    EXPECT_TRUE(m->m_bComplete);
    EXPECT_TRUE(m->m_bUserAll);
}

TEST_F(MissionCheck, CardsAlreadyCapturedAreDecidedAtTheFirstCheck) {
    CardMission(7, 8, 9);
    user = {7, 8};
    Check();
    EXPECT_EQ(m->m_iDecidedCount, 2);
    EXPECT_TRUE(m->m_bNewResult[0]);
    EXPECT_TRUE(m->m_bNewResult[1]);
    EXPECT_FALSE(m->m_bNewResult[2]);
    // Both cards count in the same check: 1 x 2 x 2 = 4.
    EXPECT_EQ(m->m_iUserScale, 4);
}

TEST_F(MissionCheck, ResultsNeverChangeOnceDecided) {
    CardMission(7, 8, 9);
    user = {7};
    Check();
    user.clear();
    com = {7}; // cannot happen in play; the first owner stays
    Check();
    EXPECT_EQ(m->m_iCardResult[0], 1);
    EXPECT_EQ(m->m_iUserScale, 2);
}

struct Inert {
    const char* name;
    bool active;
    int type;
};

class MissionCheckInert : public MissionCheck, public ::testing::WithParamInterface<Inert> {};

TEST_P(MissionCheckInert, NothingIsFollowed) {
    const Inert& p = GetParam();
    CardMission(1, 2, 3);
    m->m_bActive = p.active;
    m->m_iMissionType = p.type;
    // Type 3 starts from 20 so that a check which reset or recomputed the multipliers would be
    // noticed.
    m->m_iUserScale = m->m_iComScale = p.type == 3 ? 20 : 1;
    user = {1, 2, 3};
    Check();
    EXPECT_FALSE(m->m_bChanged) << p.name;
    EXPECT_EQ(m->m_iCardResult[0], 9) << p.name;
    EXPECT_EQ(m->m_iUserScale, p.type == 3 ? 20 : 1) << p.name;
}

INSTANTIATE_TEST_SUITE_P(Round, MissionCheckInert,
                         ::testing::Values(Inert{"mission rule off", false, 2}, Inert{"forced multiplier", true, 3}));

TEST_F(MissionCheck, ResetRestoresEveryValue) {
    CardMission(1, 2, 3);
    user = {1, 2, 3};
    // This check moves the results, scales and flags off their defaults, so the reset below has
    // something to undo.
    Check();
    m->initMission();
    EXPECT_EQ(m->m_iMissionType, 0);
    EXPECT_EQ(m->m_iUserScale, 1);
    EXPECT_EQ(m->m_iComScale, 1);
    EXPECT_EQ(m->m_iClassScale, 1);
    EXPECT_EQ(m->m_iCardCount, 0);
    EXPECT_EQ(m->m_iDecidedCount, 0);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(m->m_aiMissionCard[i], 0);
        EXPECT_EQ(m->m_iCardResult[i], 9);
        EXPECT_FALSE(m->m_bNewResult[i]);
    }
    EXPECT_FALSE(m->m_bActive || m->m_bComplete || m->m_bChanged || m->m_bUserAll || m->m_bComBlocked ||
                 m->m_bUserBlocked);
}

} // namespace
