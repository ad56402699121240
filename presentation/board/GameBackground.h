// The board: the table picture, per player a row of fourteen event marks, a blinking row of
// one-card-short warnings and the score box. Sides are player indexes: 1 user, 0 computer.
#pragma once
#include "engine/Node.h"

class GameBackground : public eng::Node {
public:
    static GameBackground* create();
    bool init() override;

    void start_ani_background();
    void init_back_ground();
    void TurnStart();
    void Update();

    void fn_check_go(int a);
    void fn_check_shake(int a);
    void fn_check_BBuk(int a);
    void fn_check_kwang(int a, int n);
    void fn_check_godori(int a);
    void fn_check_green(int a);
    void fn_check_blue(int a);
    void fn_check_red(int a);
    void fn_check_alert_godori(int a);
    void fn_check_alert_green(int a);
    void fn_check_alert_blue(int a);
    void fn_check_alert_red(int a);
    void fn_release_alert_godori(int a);
    void fn_release_alert_green(int a);
    void fn_release_alert_blue(int a);
    void fn_release_alert_red(int a);
    void fn_release_godori(int a);
    void fn_release_green(int a);
    void fn_release_blue(int a);
    void fn_release_red(int a);
    void fn_check_bak_kwang(int a);
    void fn_check_bak_mung(int a);
    void fn_check_bak_pee(int a);
    void fn_check_bak_go(int a);
    void fn_release_bak_kwang(int a);
    void fn_release_bak_pee(int a);
    void fn_release_bak_go(int a);
    void fn_check_mission(int a);
    void fn_release_mission(int a);
    void fn_change_bg();

    // Kept for the round flow; they change nothing visible.
    void TurnSwitch(int) {}
    void GameEnd() {}
    void fn_Change_Turn(int) {}
    void fn_Ani_TurnStart(eng::Node*) {}
};
