// Which of two floor cards to take.
#pragma once
#include <functional>

#include "presentation/ZemLayer.h"

class CPopup_Select_Card : public ZemLayer {
public:
    static CPopup_Select_Card* create(int cardA, int cardB, std::function<void(int)> callback);
    static std::function<void(int)> _successCallback;

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void Close() override;
    void Make_Display();

    int m_iCardA = 0;
    int m_iCardB = 0;
    int m_iResult = 0; // 1 takes card A, 0 card B
};
