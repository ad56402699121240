// The quit confirmation: quit (1), stay (3, the close button or the back key), or a manual
// cloud save that keeps the popup open.
#pragma once
#include <functional>

#include "popups/MenuCommon.h"
#include "presentation/ZemLayer.h"

class CPopup_Quit : public ZemLayer {
  public:
    static constexpr int kQuit = 1;
    static constexpr int kStay = 3;

    static CPopup_Quit* create(std::function<void(int)> callback);
    static std::function<void(int)> _successCallback;

    bool init() override;
    void onEnterTransitionDidFinish() override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;
    PlayerPrompt Prompt() const override;
    void onExitCC() override;
    void Close() override;
    void Make_Display();

    eng::Node* m_pBox = nullptr;
    eng::Node* m_pCloseButton = nullptr;
    eng::Node* m_pSaveButton = nullptr;
    eng::Node* m_pQuitButton = nullptr;
    int m_iResult = kStay;

  private:
    void CloseWith(int result);
    bool m_bOpened = false;
    menu::AliveToken m_alive;
};
