// What the round engine needs from the screen that shows the round. The game scene
// implements it; keeping it here lets the round sit below the scene (and run in tests).
#pragma once

namespace eng {
class Node;
}

class RoundScene {
  public:
    virtual ~RoundScene() = default;

    // Adds a one-use animation or effect node (z-order 10000) / a popup or interactive effect layer.
    virtual void RoundAddNode(eng::Node* node) = 0;
    virtual void RoundAddLayer(eng::Node* layer) = 0;

    virtual void fn_game_auto_on() = 0;
    virtual void fn_game_auto_off() = 0;
    virtual void turn_start_back_ground() = 0;
    virtual void fn_set_mission_notice() = 0;
    virtual void fn_display_finger() = 0;
    // The round is decided: G's m_iGameResult holds the outcome.
    virtual void fn_GameOver() = 0;
    // The mission box (m_pMissionBox) shown or hidden.
    virtual void SetMissionBoxVisible(bool visible) = 0;
};
