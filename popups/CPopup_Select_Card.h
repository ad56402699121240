// Which of two floor cards to take: the two card pictures are the buttons.
#pragma once
#include <functional>

#include "popups/DecisionPopup.h"

class CPopup_Select_Card : public DecisionPopup {
  public:
    static constexpr int kTakeCardA = 1; // the left picture
    static constexpr int kTakeCardB = 0;

    static CPopup_Select_Card* create(int cardA, int cardB, std::function<void(int)> callback);
    static std::function<void(int)> _successCallback;

    bool init() override;
    void Close() override;
    int DefaultAnswer() const override;
    void Make_Display();

    int m_iCardA = 0;
    int m_iCardB = 0;
};
