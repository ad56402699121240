// The two thin bars at the bottom and top of the screen: both balances, record and level.
#pragma once
#include "engine/Node.h"

class GameBar : public eng::Node {
public:
    static GameBar* create();
    bool init() override;

    void Init_GameBar();
    void start_ani_game_bar();
    void Update();
};
