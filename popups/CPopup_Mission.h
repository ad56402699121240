// The round's mission with its cards and their marks; closes by itself after 1.5 s (callback 3).
#pragma once
#include <functional>

#include "presentation/ZemLayer.h"

class CPopup_Mission : public ZemLayer {
  public:
    static CPopup_Mission* create(bool animateMarks, std::function<void(int)> callback);
    static std::function<void(int)> _successCallback;

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void Close() override;
    void Make_Display();

    bool m_bAnimateMarks = false; // the turn-end progress mode: new results animate
};
