// The title: the game background, the age-rating mark, the two-card logo that lands with an
// impact and turns into the game's name, and the pulsing start picture. A tap on the play area
// reports 0; the back key offers to quit the app.
#pragma once
#include <functional>
#include <vector>

#include "presentation/ZemLayer.h"

class CPopup_Title : public ZemLayer {
  public:
    static constexpr int kPlay = 0;
    static constexpr int kStateQuitOpen = 5;
    static constexpr float kCardLandAt = 0.6f;     // the second card lands
    static constexpr float kLogoDelay = 0.3f;      // from the landing to the logo animation
    static constexpr float kStartProcDelay = 0.5f; // from the logo animation to the start procedure
    static constexpr float kPlayGrowAt = 1.5f;
    static constexpr float kQuitDelay = 0.5f;

    static CPopup_Title* create(std::function<void(int)> callback);
    static std::function<void(int)> _successCallback;

    bool init() override;
    void onEnterTransitionDidFinish() override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;
    void Close() override;
    void Make_Display();
    PlayerPrompt Prompt() const override;
    bool AnswerPoint(int value, eng::Vec2* designPoint) const override;

    eng::Node* m_pLogo = nullptr;
    eng::Sprite* m_pCard0 = nullptr;
    eng::Sprite* m_pCard1 = nullptr;
    std::vector<eng::Sprite*> m_logoLetters; // "logo_0.png" .. "logo_3.png"
    eng::Sprite* m_pPlay = nullptr;
    eng::Node* m_pTouchArea = nullptr;
    int m_iResult = kPlay;

  private:
    void StartAnimations();
    void OnCardLanded();
    void RunLogoAnimation();
    void StartProcedure();
    void CrossPromotionStep(bool firstTime);
    void AcceptInputAfter(float seconds);
    void StartPulse();
    void OpenQuit();
    bool m_bOpened = false;
};
