// The two thin bars at the bottom and top of the screen: both balances, record and level.
#pragma once
#include <cstdint>
#include <string>

#include "engine/Engine.h"

class CSpriteNumber;

class GameBar : public eng::Node {
  public:
    static GameBar* create();
    bool init() override;

    // Both bars visible; the record and level texts.
    void Init_GameBar();
    // Slide-in of both bars from outside the screen.
    void start_ani_game_bar();
    // Money numbers from the save record (redrawn only when a balance changed).
    void Update();
    bool IsSettled() const; // Update would change nothing

    // "7승 / 3패 (70.00%)" from wins and losses.
    static std::string RecordText(int32_t wins, int32_t losses);
    static std::string LevelText();

    static constexpr float kSlideTime = 0.3f;

    eng::Sprite* m_pBar[2] = {}; // 0 lower, 1 upper
    eng::Label* m_pLabel[2] = {};
    CSpriteNumber* m_pMoney[2] = {};
    int64_t m_lShownMoney[2] = {-1, -1};
};
