// The round's mission: chosen after the deal, marked on the cards, followed at every turn end.
#pragma once
#include <cstdint>
#include <functional>

class MissionManager {
  public:
    static MissionManager* GetInstance();

    void initMission();
    void SetMission();
    void fn_set_mission_class();
    void fn_set_mission_card();
    void fn_set_mission_force();
    void SetCardMissionMark();
    void CheckMission();
    // The check against any source of captured cards: whether the user's / the computer's
    // pile holds the card of that number.
    void CheckMissionWith(const std::function<bool(int)>& userHolds, const std::function<bool(int)>& comHolds);

    // Mission multiplier of a player's engine (1 user, 0 computer).
    int GetScale(int player) const { return player == 1 ? m_iUserScale : m_iComScale; }

    int32_t m_iMissionType = 0; // 1 class, 2 card, 3 forced multiplier; 0 after a reset
    int32_t m_iUserScale = 1;
    int32_t m_iComScale = 1;
    int32_t m_iMissionClass = 0;
    int32_t m_iClassScale = 1;
    int32_t m_iCardCount = 0;
    int32_t m_iDecidedCount = 0;
    int32_t m_aiMissionCard[5] = {};
    int32_t m_iCardResult[5] = {9, 9, 9, 9, 9}; // 9 open, 1 user, 0 computer
    bool m_bActive = false;
    bool m_bComplete = false;
    bool m_bChanged = false;
    bool m_bUserAll = false;
    bool m_bComBlocked = false;
    bool m_bUserBlocked = false;
    bool m_bNewResult[5] = {};

  private:
    MissionManager() = default;
};
