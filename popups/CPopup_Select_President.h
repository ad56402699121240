// Four of a month in the user's hand: play on, or stop and win now.
#pragma once
#include <functional>

#include "popups/DecisionPopup.h"

class CPopup_Select_President : public DecisionPopup {
  public:
    static constexpr int kStopAndWin = 0; // left button
    static constexpr int kPlayOn = 1;     // right button
    static constexpr int kPresidentPoints = 7;

    // Reads the user's multiplier from the user's turn engine.
    static CPopup_Select_President* create(std::function<void(int)> callback);
    // The same with the multiplier given.
    static CPopup_Select_President* create(int64_t scale, std::function<void(int)> callback);
    static std::function<void(int)> _successCallback;

    // What a four-of-a-month win is worth now: 7 points x multiplier x stake, limited by what
    // the computer can pay.
    static int64_t WinMoney(int64_t scale);

    bool init() override;
    void Close() override;
    int DefaultAnswer() const override;
    void Make_Display();

    int64_t m_lScale = 1; // the user's multiplier, read at creation
};
