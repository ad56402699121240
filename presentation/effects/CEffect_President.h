// Four-of-a-month panel showing the four cards of G's m_iChongTongMonth.
#pragma once
#include <functional>

#include "presentation/effects/EffectCommon.h"

class CEffect_President : public TapAwayEffect {
  public:
    // Calls back with 3 when it closes (timer, tap or back key).
    static CEffect_President* create(int floorFlag, int who, std::function<void(int)> callback);
    static std::function<void(int)> _successCallback;

    void onEnterTransitionDidFinish() override;
    void Close() override;
    void Make_Display();

    int m_iFloorFlag = 0; // 1: four of a month dealt onto the floor
    int m_iWho = 0;
    int m_iMonth = 0;

  private:
    bool initPresident(int floorFlag, int who, std::function<void(int)> callback);
};
