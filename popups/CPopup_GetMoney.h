// The event money a player gained (kinds 1..7).
#pragma once
#include <functional>

#include "presentation/ZemLayer.h"

class CPopup_GetMoney : public ZemLayer {
  public:
    static CPopup_GetMoney* create(int player, int kind, std::function<void(int)> callback);
    static std::function<void(int)> _successCallback;

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void Close() override;
    void Make_Display();

    int m_iPlayer = 0;
    int m_iKind = 0; // 1..7: stuck, two stucks, kiss, double pair, bomb, three stucks, third stuck
};
