// The big-stakes round offered before the deal: a drawn multiplier (2, 4 or 8), accepted as it
// is (callback 0) or raised tenfold by watching a rewarded advertisement (callback 1).
#pragma once
#include <functional>

#include "presentation/ZemLayer.h"

class CPopup_BigGame : public ZemLayer {
  public:
    static constexpr int kAccepted = 0;
    static constexpr int kRewarded = 1;
    static constexpr int kWaitingForAd = 3;
    static constexpr int kRewardFactor = 10;

    static CPopup_BigGame* create(std::function<void(int)> callback);
    static std::function<void(int)> _successCallback;

    bool init() override;
    void onEnterTransitionDidFinish() override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;
    void Close() override;
    void Make_Display();

    // Design coordinates of the accept (value 0) or advertisement (value 1) button.
    bool ButtonCenterForValue(int value, eng::Vec2* designPoint) const;
    PlayerPrompt Prompt() const override;
    bool AnswerPoint(int value, eng::Vec2* designPoint) const override {
        return ButtonCenterForValue(value, designPoint);
    }

    eng::Node* m_pBox = nullptr;
    eng::Node* m_pAcceptButton = nullptr;
    eng::Node* m_pAdButton = nullptr;
    int m_iDraw = 1; // 1, 2 or 3: multiplier 2, 4 or 8
    int m_iResult = kAccepted;

  private:
    void Accept();
    void WatchAd();
    void onReward();
    void onAdFailed();
    bool m_bOpened = false;
};
