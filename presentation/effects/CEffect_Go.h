// Go balloon with the Go count.
#pragma once
#include <functional>

#include "presentation/ZemLayer.h"

class CEffect_Go : public ZemLayer {
public:
    // Calls back with 3 when it closes (timer, tap or back key).
    static CEffect_Go* create(int who, int goCount, std::function<void(int)> callback);
    static std::function<void(int)> _successCallback;

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void Close() override;
    void Make_Display();

    int m_iWho = 0;
    int m_iGoCount = 0;
};
