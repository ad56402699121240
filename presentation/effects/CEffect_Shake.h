// Shake panel with the three shown cards.
#pragma once
#include <functional>

#include "presentation/effects/EffectCommon.h"

class CEffect_Shake : public TapAwayEffect {
  public:
    // Calls back with 3 when it closes (timer, tap or back key).
    static CEffect_Shake* create(int who, int card1, int card2, int card3, std::function<void(int)> callback);
    static std::function<void(int)> _successCallback;

    void onEnterTransitionDidFinish() override;
    void Close() override;
    void Make_Display();

    int m_iWho = 0;
    int m_aiCard[3] = {};

  private:
    bool initShake(int who, int card1, int card2, int card3, std::function<void(int)> callback);
};
