/*
 * Shows a fixed picture over a dimmed screen and waits for the player to close it. Touch and key
 * handlers act only while m_iState is 1, so input during the opening move does nothing. Both ways
 * out store m_iResult and call fn_Pop_End, and Close() passes that result to the static callback.
 */
#include "popups/CPopup_License.h"

#include "popups/PopupCommon.h"

std::function<void(int)> CPopup_License::_successCallback;

CPopup_License* CPopup_License::create(std::function<void(int)> callback) {
    auto* popup = new CPopup_License();
    _successCallback = std::move(callback);
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

bool CPopup_License::init() {
    if (!ZemLayer::init()) return false;
    initListeners();
    setName("CPopup_License");
    setContentSize(eng::Size(960, 1600));
    m_iState = 0;
    Make_Display();
    return true;
}

void CPopup_License::Make_Display() {
    // The dim is made in solid black but starts at opacity 0 and fades to 120 of 255, a little
    // under half, in 0.3 s. No fade is started if no node came back.
    if (eng::DrawNode* dim = m_pDraw->make_blind(this, 0, 0, 960, 1600, eng::Color4F{0, 0, 0, 1})) {
        dim->setOpacity(0);
        dim->runAction(eng::FadeTo::create(0.3f, 120));
    }
    m_pBox = popup::MakeBox(this, "pop_box3.png");
    popup::MakeText(m_pBox, "등급분류정보", popup::kTitleAt, 72, popup::kWhite);
    m_pDraw->createSpriteWithTexture(m_pBox, popup::kPopupFolder, "grade.png", eng::Vec2(420, 264), ALIGN_CENTER);
    m_pCloseButton = m_pDraw->createSpriteWithTexture(m_pBox, popup::kPopupFolder, "btn_close.png", eng::Vec2(790, 590),
                                                      ALIGN_CENTER);
}

void CPopup_License::onEnterTransitionDidFinish() {
    ZemLayer::onEnterTransitionDidFinish();
    if (m_bOpened) return;
    m_bOpened = true;
    fn_Pop_Start(m_pBox, true);
}

bool CPopup_License::onTouchBegan(eng::Touch* touch, eng::Event*) {
    // The touch is still claimed before the popup is ready, but no button gets pressed.
    if (m_iState != 1) return true;
    TouchCancel();
    PressFirstHit({m_pCloseButton}, touch->getLocation());
    return true;
}

void CPopup_License::onTouchEnded(eng::Touch* touch, eng::Event*) {
    if (m_iState != 1) return;
    // The pressed look is undone wherever the finger lifts, even when it has slid off the button
    // and nothing closes.
    if (m_pPressNode) ButtonUpEffect();
    eng::Vec2 p = touch->getLocation();
    if (TouchUpCheck(m_pCloseButton, (int)p.x, (int)p.y)) {
        m_iResult = popup::kClosedValue;
        fn_Pop_End(m_pBox);
    }
}

void CPopup_License::onKeyReleased(eng::KeyCode key, eng::Event* event) {
    // Comes before the key test, so keys other than Back are also kept from going further, even
    // during the opening move.
    if (event) event->stopPropagation();
    if (key != eng::KeyCode::Back || m_iState != 1) return;
    m_iResult = popup::kClosedValue;
    fn_Pop_End(m_pBox);
}

void CPopup_License::Close() {
    if (m_pBox) m_pBox->stopAllActions();
    stopAllActions();
    Remove_From_Parent(_successCallback, m_iResult);
}

PlayerPrompt CPopup_License::Prompt() const { return PlayerPrompt::ScreenLeftByBack(m_iState == 1); }
