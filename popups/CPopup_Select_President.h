// Four of a month in the user's hand: play on or win now.
#pragma once
#include <functional>

#include "presentation/ZemLayer.h"

class CPopup_Select_President : public ZemLayer {
public:
    static CPopup_Select_President* create(std::function<void(int)> callback);
    static std::function<void(int)> _successCallback;

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void Close() override;
    void Make_Display();

    int m_iResult = 0; // 1 play on, 0 stop and win
};
