/*
 * Keeps the mission's state in one shared instance and decides each mission card once, for the
 * player whose pile holds it. Each check updates the multipliers and flags from the cards decided
 * so far, and stops doing so once all are decided.
 */
#include "round/MissionManager.h"

namespace {

int Pow2(int n) { return 1 << n; }

} // namespace

MissionManager* MissionManager::GetInstance() {
    static MissionManager instance;
    return &instance;
}

void MissionManager::initMission() {
    m_iMissionType = 0;
    m_iUserScale = m_iComScale = 1;
    m_iMissionClass = 0;
    m_iClassScale = 1;
    m_iCardCount = 0;
    m_iDecidedCount = 0;
    for (int i = 0; i < 5; ++i) {
        m_aiMissionCard[i] = 0;
        // 9 means open; 0 would already count as the computer's card.
        m_iCardResult[i] = 9;
        m_bNewResult[i] = false;
    }
    m_bActive = m_bComplete = m_bChanged = m_bUserAll = m_bComBlocked = m_bUserBlocked = false;
}

void MissionManager::CheckMissionWith(const std::function<bool(int)>& userHolds,
                                      const std::function<bool(int)>& comHolds) {
    m_bChanged = false;
    if (!m_bActive || m_bComplete || m_iMissionType == 3) return;
    int u = 0, c = 0;
    for (int i = 0; i < m_iCardCount; ++i) {
        m_bNewResult[i] = false;
        if (m_iCardResult[i] == 9) {
            if (userHolds(m_aiMissionCard[i])) {
                m_iCardResult[i] = 1;
                m_bNewResult[i] = true;
            } else if (comHolds(m_aiMissionCard[i])) {
                m_iCardResult[i] = 0;
                m_bNewResult[i] = true;
            }
        }
        u += m_iCardResult[i] == 1;
        c += m_iCardResult[i] == 0;
    }
    const int d = u + c;
    const int previous = m_iDecidedCount;
    m_iDecidedCount = d;
    if (d == 0) return;
    // The blocked flag still dates from earlier checks, so the check in which the user loses the
    // mission reports its change, and later ones do not.
    if (!m_bUserBlocked && d > previous) m_bChanged = true;
    if (d == m_iCardCount) {
        m_bComplete = true;
        if (u == m_iCardCount) m_bUserAll = true;
    }
    if (m_iMissionType == 2) {
        // Each card doubles its taker's multiplier: two for the user and one for the computer give
        // 4 and 2.
        m_iUserScale = Pow2(u);
        m_iComScale = Pow2(c);
        if (c == 3) m_bUserBlocked = true;
        if (u == 3) m_bComBlocked = true;
    } else {
        // A class pays only when one player has all its cards, so a single card blocks the other
        // player.
        if (u == m_iCardCount)
            m_iUserScale = m_iClassScale;
        else if (c == m_iCardCount)
            m_iComScale = m_iClassScale;
        if (c >= 1) m_bUserBlocked = true;
        if (u >= 1) m_bComBlocked = true;
    }
}
