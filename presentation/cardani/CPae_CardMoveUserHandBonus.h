// A bonus card played from the hand flies straight to the player's pile.
#pragma once
#include <functional>

#include "presentation/ZemNode.h"
#include "presentation/cardani/CardAniUtil.h"

class Card;

class CPae_CardMoveUserHandBonus : public ZemNode {
  public:
    static CPae_CardMoveUserHandBonus* create(int player, Card* card, eng::Vec2 target, std::function<void()> callback);
    static float TotalTime();

    void onEnterTransitionDidFinish() override;
    void Init_Node();
    void End();

    // Shared by the whole class: a successful create overwrites the callback of the one before,
    // even if that flight has not ended.
    static std::function<void()> _successCallback;

  private:
    CPae_CardMoveUserHandBonus() = default;
    ~CPae_CardMoveUserHandBonus() override;
    bool initWith(int player, Card* card, eng::Vec2 target, std::function<void()> callback);

    Card* m_pCard = nullptr;
    // Picks the sound at the start; where the card lands depends on the target point alone.
    int m_iPlayer = 0;
    int m_iX = 0;
    int m_iY = 0;
    // Keeps a second entry into the scene from starting the flight again.
    bool m_bStarted = false;
    cardani::LiveCount<CPae_CardMoveUserHandBonus> m_live;
};
