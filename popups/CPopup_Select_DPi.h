// Card 33: counted as an animal or used as double junk.
#pragma once
#include <functional>

#include "popups/DecisionPopup.h"

class CPopup_Select_DPi : public DecisionPopup {
  public:
    static constexpr int kAnimal = 0;     // left button
    static constexpr int kDoubleJunk = 1; // right button

    static CPopup_Select_DPi* create(std::function<void(int)> callback);
    static std::function<void(int)> _successCallback;

    bool init() override;
    void Close() override;
    int DefaultAnswer() const override;
    void Make_Display();
};
