// The rating classification information: a fixed picture in a box with a close button.
// Reports 3 when closed by the button or the back key.
#pragma once
#include <functional>

#include "presentation/ZemLayer.h"

class CPopup_License : public ZemLayer {
  public:
    static CPopup_License* create(std::function<void(int)> callback);
    static std::function<void(int)> _successCallback;

    bool init() override;
    void onEnterTransitionDidFinish() override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;
    PlayerPrompt Prompt() const override;
    void Close() override;
    void Make_Display();

    eng::Node* m_pBox = nullptr;
    eng::Node* m_pCloseButton = nullptr;
    int m_iResult = 3;

  private:
    bool m_bOpened = false;
};
