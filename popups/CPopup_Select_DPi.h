// Card 33: animal or double junk.
#pragma once
#include <functional>

#include "presentation/ZemLayer.h"

class CPopup_Select_DPi : public ZemLayer {
public:
    static CPopup_Select_DPi* create(std::function<void(int)> callback);
    static std::function<void(int)> _successCallback;

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void Close() override;
    void Make_Display();

    int m_iResult = 0; // 1 card 33 as double junk, 0 as an animal
};
