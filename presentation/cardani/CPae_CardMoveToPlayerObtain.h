// A captured card flies to its place in the player's pile.
#pragma once
#include <functional>

#include "presentation/ZemNode.h"
#include "presentation/cardani/CardAniUtil.h"

class Card;

class CPae_CardMoveToPlayerObtain : public ZemNode {
  public:
    // Takes the callback only when it succeeds: on failure the caller still holds it and can
    // continue with it (so it need not keep a copy).
    static CPae_CardMoveToPlayerObtain* create(Card* card, eng::Vec2 target, std::function<void()>&& callback);
    static float TotalTime();

    void onEnterTransitionDidFinish() override;
    void Init_Node();
    void End();

    static std::function<void()> _successCallback;

  private:
    CPae_CardMoveToPlayerObtain() = default;
    ~CPae_CardMoveToPlayerObtain() override;
    bool initWith(Card* card, eng::Vec2 target, std::function<void()>& callback);

    Card* m_pCard = nullptr;
    int m_iX = 0;
    int m_iY = 0;
    bool m_bStarted = false;
    cardani::LiveCount<CPae_CardMoveToPlayerObtain> m_live;
};
