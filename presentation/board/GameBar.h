// The two thin bars at the bottom and top of the screen: both balances, record and level.
#pragma once
#include <cstdint>
#include <string>

#include "economy/G.h"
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
    // Update would change nothing. Inline: asked a few times a frame, stepped or passed.
    bool IsSettled() const {
        const G* g = G::GetInstance();
        return (!m_pMoney[0] || g->m_l유저머니 == m_lShownMoney[0]) &&
               (!m_pMoney[1] || g->m_l컴머니 == m_lShownMoney[1]);
    }

    // "7승 / 3패 (70.00%)" from wins and losses.
    static std::string RecordText(int32_t wins, int32_t losses);
    static std::string LevelText();

    static constexpr float kSlideTime = 0.3f;

    eng::Sprite* m_pBar[2] = {}; // 0 lower, 1 upper
    eng::Label* m_pLabel[2] = {};
    CSpriteNumber* m_pMoney[2] = {};
    int64_t m_lShownMoney[2] = {-1, -1};
};
