// Event money of a round (kinds 1..7): the title of the event and the nominal amount, n x stake.
// Closes by itself 1.5 s after opening, or at once on a tap or the back key (callback 3).
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "presentation/ZemLayer.h"

class CPopup_GetMoney : public ZemLayer {
  public:
    static constexpr float kShowTime = 1.5f;

    static CPopup_GetMoney* create(int player, int kind, std::function<void(int)> callback);
    static std::function<void(int)> _successCallback;

    // Title and multiple of the stake by kind; an unknown kind has an empty title and 0.
    static const char* Title(int kind);
    static int Multiple(int kind);
    // "+" for the user (player 1), "-" for the computer, then the money text of n x stake.
    static std::string AmountText(int player, int kind);

    bool init() override;
    void onEnterTransitionDidFinish() override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;
    void Close() override;
    void Make_Display();

    eng::Node* m_pBox = nullptr;
    int m_iPlayer = 0;
    int m_iKind = 0; // 1..7: first stuck, two stucks, first kiss, first double pair, first bomb,
                     // three stucks in a row, third stuck

  private:
    void onOpened();
    bool m_bOpened = false;
};
