// Common body of the four decision popups: the box with its title, two answer buttons, the
// touch handling that turns a press and release on one button into its answer, and the back
// key that changes nothing. The answer goes to the subclass's class-wide callback.
#pragma once
#include <functional>
#include <string>

#include "presentation/ZemLayer.h"

class DecisionPopup : public ZemLayer {
  public:
    // Design coordinates of the button that answers `value`; false when no button gives it.
    virtual bool ButtonCenterForValue(int value, eng::Vec2* designPoint) const;
    PlayerPrompt Prompt() const override;
    bool AnswerPoint(int value, eng::Vec2* designPoint) const override {
        return ButtonCenterForValue(value, designPoint);
    }
    // What the computer's rules answer for the user (auto-play and driven runs).
    virtual int DefaultAnswer() const { return m_iLeftValue; }

    void onEnterTransitionDidFinish() override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;

    eng::Node* m_pBox = nullptr;
    eng::Node* m_pLeftButton = nullptr;
    eng::Node* m_pRightButton = nullptr;
    int m_iLeftValue = 0;
    int m_iRightValue = 1;
    int m_iResult = 0;

  protected:
    // Layer set-up shared by all four: listeners, name, design size, state 0.
    bool initDecision(const char* name);
    // The box "pop_box3.png" at (480, 920) with the white title.
    void MakeBoxWithTitle(const std::string& title);
    // A centre-anchored button picture of the popup folder inside the box.
    eng::Node* MakeButton(const std::string& file, eng::Vec2 at);
    // The opening; the Go popup differs in its cue.
    virtual void StartOpening();
    // Stops the layer and hands the answer to `callback` after leaving the parent.
    void CloseWith(const std::function<void(int)>& callback);

  private:
    bool m_bOpened = false;
};
