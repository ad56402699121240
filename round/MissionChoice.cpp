/*
 * Chooses the round's mission: a forced multiplier in a big game, otherwise a class with set cards
 * or three different random cards. The card numbers fill m_aiMissionCard from the front, and
 * m_iCardCount tells how many of them count. Earlier results and multipliers are not cleared here,
 * so initMission has to run before SetMission.
 */
#include "round/MissionManager.h"

#include "economy/G.h"
#include "util/TxUtil.h"

namespace {

constexpr int kBrights[5] = {1, 9, 29, 41, 45};

struct ClassMission {
    int cards[5];
    int count;
    int scale;
};

// Classes 3..6 have fixed cards; 1, 2, 7 and 8 are built from the brights.
constexpr ClassMission kFixedClasses[] = {
    {{2, 6, 10}, 3, 3},   // 3: red-poem ribbons
    {{22, 34, 38}, 3, 3}, // 4: blue ribbons
    {{14, 18, 26}, 3, 3}, // 5: grass ribbons
    {{5, 13, 30}, 3, 4},  // 6: godori birds
};

} // namespace

void MissionManager::SetMission() {
    G* g = G::GetInstance();
    m_bActive = g->m_b미션룰 != 0;
    if (!m_bActive) return;
    if (g->m_bBigGame) {
        fn_set_mission_force();
        return;
    }
    // A draw up to 40 gives a class mission, a higher one a card mission.
    if (TxUtil::GetRandom(1, 80) <= 40)
        fn_set_mission_class();
    else
        fn_set_mission_card();
}

void MissionManager::fn_set_mission_force() {
    // Type 3 makes CheckMissionWith return early, so captures never change the multiplier that
    // both players get here.
    m_iMissionType = 3;
    m_iUserScale = m_iComScale = G::GetInstance()->m_iBigGameScale;
}

void MissionManager::fn_set_mission_class() {
    m_iMissionType = 1;
    m_iMissionClass = TxUtil::GetRandom(1, 8);
    switch (m_iMissionClass) {
    case 1: { // the rain bright with a pair of the other four
        static constexpr int kPairs[6][2] = {{1, 9}, {1, 29}, {1, 41}, {9, 29}, {9, 41}, {29, 41}};
        const int* pair = kPairs[TxUtil::GetRandom(1, 6) - 1];
        m_aiMissionCard[0] = 45;
        m_aiMissionCard[1] = pair[0];
        m_aiMissionCard[2] = pair[1];
        m_iCardCount = 3;
        m_iClassScale = 2;
        break;
    }
    case 2: { // three of the four brights without the rain bright
        static constexpr int kTriples[4][3] = {{1, 9, 29}, {1, 9, 41}, {1, 29, 41}, {9, 29, 41}};
        const int* triple = kTriples[TxUtil::GetRandom(1, 4) - 1];
        for (int i = 0; i < 3; ++i)
            m_aiMissionCard[i] = triple[i];
        m_iCardCount = 3;
        m_iClassScale = 3;
        break;
    }
    case 7: { // four of the five brights
        // The index drawn is left out and k closes the gap: 2 skips card 29 and leaves 1, 9, 41,
        // 45.
        const int removed = TxUtil::GetRandom(0, 4);
        int k = 0;
        for (int i = 0; i < 5; ++i)
            if (i != removed) m_aiMissionCard[k++] = kBrights[i];
        m_iCardCount = 4;
        m_iClassScale = 6;
        break;
    }
    case 8:
        for (int i = 0; i < 5; ++i)
            m_aiMissionCard[i] = kBrights[i];
        m_iCardCount = 5;
        m_iClassScale = 8;
        break;
    default: {
        // The table starts at class 3, so class 5 reads entry 2: cards 14, 18, 26 at scale 3. A
        // class above 8 would need its own case, or the index would run past the table.
        const ClassMission& m = kFixedClasses[m_iMissionClass - 3];
        for (int i = 0; i < m.count; ++i)
            m_aiMissionCard[i] = m.cards[i];
        m_iCardCount = m.count;
        m_iClassScale = m.scale;
        break;
    }
    }
}

void MissionManager::fn_set_mission_card() {
    m_iMissionType = 2;
    m_iCardCount = 3;
    m_aiMissionCard[0] = TxUtil::GetRandom(1, 48);
    // Drawn again until different, since a repeated number would let one captured card decide two
    // entries.
    do
        m_aiMissionCard[1] = TxUtil::GetRandom(1, 48);
    while (m_aiMissionCard[1] == m_aiMissionCard[0]);
    do
        m_aiMissionCard[2] = TxUtil::GetRandom(1, 48);
    while (m_aiMissionCard[2] == m_aiMissionCard[0] || m_aiMissionCard[2] == m_aiMissionCard[1]);
}
