// Go or Stop for the user.
#pragma once
#include <functional>

#include "presentation/ZemLayer.h"

class CPopup_Select_Go : public ZemLayer {
public:
    static CPopup_Select_Go* create(std::function<void(int)> callback);
    static std::function<void(int)> _successCallback;

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void Close() override;
    void Make_Display();

    int m_iResult = 0; // 1 Go, 0 Stop
};
