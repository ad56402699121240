/*
 * Turns a press and release on one of two buttons into a single answer. A subclass calls
 * initDecision, builds the box and buttons, and sets the value each button stands for. Touches and
 * prompts count only in state 1, and the chosen value waits in m_iResult until CloseWith reports
 * it.
 */
#include "popups/DecisionPopup.h"

#include "popups/PopupCommon.h"
#include "presentation/SoundPlayManager.h"

bool DecisionPopup::initDecision(const char* name) {
    if (!ZemLayer::init()) return false;
    initListeners();
    setName(name);
    setContentSize(eng::Size(960, 1600));
    m_iState = 0;
    return true;
}

void DecisionPopup::MakeBoxWithTitle(const std::string& title) {
    m_pBox = popup::MakeBox(this, "pop_box3.png");
    popup::MakeText(m_pBox, title, popup::kTitleAt, 72, popup::kWhite);
}

eng::Node* DecisionPopup::MakeButton(const std::string& file, eng::Vec2 at) {
    return m_pDraw->createSpriteWithTexture(m_pBox, popup::kPopupFolder, file, at, ALIGN_CENTER);
}

bool DecisionPopup::ButtonCenterForValue(int value, eng::Vec2* designPoint) const {
    // If both values are equal the left button wins. A button that has not been built gives false,
    // just like an unknown value.
    const eng::Node* button = value == m_iLeftValue ? m_pLeftButton : value == m_iRightValue ? m_pRightButton : nullptr;
    if (!button) return false;
    if (designPoint) *designPoint = popup::DesignPointOf(button);
    return true;
}

PlayerPrompt DecisionPopup::Prompt() const {
    PlayerPrompt p;
    if (m_iState != 1) return p;
    p.kind = PlayerPrompt::kDecision;
    p.choices[0] = m_iLeftValue;
    p.choices[1] = m_iRightValue;
    p.choiceCount = 2;
    p.defaultAnswer = DefaultAnswer();
    return p;
}

void DecisionPopup::onEnterTransitionDidFinish() {
    ZemLayer::onEnterTransitionDidFinish();
    // Shown once: a re-entry must not restart the opening of an answered popup.
    if (m_bOpened) return;
    m_bOpened = true;
    StartOpening();
}

void DecisionPopup::StartOpening() {
    SoundPlayManager::GetInstance()->fn_snd_pop_game();
    fn_Pop_Start(m_pBox, false);
}

bool DecisionPopup::onTouchBegan(eng::Touch* touch, eng::Event*) {
    if (m_iState != 1) return true;
    TouchCancel();
    PressFirstHit({m_pLeftButton, m_pRightButton}, touch->getLocation());
    return true;
}

void DecisionPopup::onTouchEnded(eng::Touch* touch, eng::Event*) {
    if (m_iState != 1) return;
    // The pressed look is undone before the hit test, so the button recovers even when the finger
    // lifts elsewhere.
    if (m_pPressNode) ButtonUpEffect();
    eng::Vec2 p = touch->getLocation();
    // m_iResult must be set before the closing starts, as CloseWith reads it later. A release on
    // neither button leaves the popup open for another try.
    if (TouchUpCheck(m_pLeftButton, (int)p.x, (int)p.y))
        m_iResult = m_iLeftValue;
    else if (TouchUpCheck(m_pRightButton, (int)p.x, (int)p.y))
        m_iResult = m_iRightValue;
    else
        return;
    fn_Pop_End(m_pBox);
}

void DecisionPopup::onKeyReleased(eng::KeyCode, eng::Event* event) {
    // No cancel: the round waits for an answer.
    if (event) event->stopPropagation();
}

void DecisionPopup::CloseWith(const std::function<void(int)>& callback) {
    stopAllActions();
    // Stopping the layer's actions does not reach its children, so the box is stopped separately.
    if (m_pBox) m_pBox->stopAllActions();
    Remove_From_Parent(callback, m_iResult);
}
