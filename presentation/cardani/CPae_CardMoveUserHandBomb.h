// The other cards of a bomb join the played one, face up, side by side.
#pragma once
#include <functional>

#include "presentation/ZemNode.h"
#include "presentation/cardani/CardAniUtil.h"

class Card;

class CPae_CardMoveUserHandBomb : public ZemNode {
  public:
    // second may be null (two-card bomb).
    static CPae_CardMoveUserHandBomb* create(Card* first, Card* second, Card* third, std::function<void()> callback);
    static float TotalTime(bool withSecond);

    void onEnterTransitionDidFinish() override;
    void Init_Node();
    void End();

    static std::function<void()> _successCallback;

  private:
    CPae_CardMoveUserHandBomb() = default;
    ~CPae_CardMoveUserHandBomb() override;
    bool initWith(Card* first, Card* second, Card* third, std::function<void()> callback);

    Card* m_pFirst = nullptr;
    Card* m_pSecond = nullptr;
    Card* m_pThird = nullptr;
    int m_iX = 0;
    int m_iY = 0;
    bool m_bStarted = false;
    cardani::LiveCount<CPae_CardMoveUserHandBomb> m_live;
};
