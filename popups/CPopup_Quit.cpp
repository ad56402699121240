/*
 * Asks whether to leave the game and reports the answer; it does not end the app itself. The close
 * button and the back key answer kStay, the quit button answers kQuit, and the save button starts
 * a cloud save without closing the popup. Input counts only while m_iState is 1. CloseWith()
 * stores the answer that Close() later gives to the static callback.
 */
#include "popups/CPopup_Quit.h"

#include "popups/PopupCommon.h"

std::function<void(int)> CPopup_Quit::_successCallback;

CPopup_Quit* CPopup_Quit::create(std::function<void(int)> callback) {
    auto* popup = new CPopup_Quit();
    _successCallback = std::move(callback);
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

bool CPopup_Quit::init() {
    if (!ZemLayer::init()) return false;
    initListeners();
    setName("CPopup_Quit");
    setContentSize(eng::Size(960, 1600));
    m_iState = 0;
    Make_Display();
    return true;
}

void CPopup_Quit::Make_Display() {
    // Starts fully transparent and fades to a partial dim, so the scene behind stays visible under
    // the question.
    if (eng::DrawNode* dim = m_pDraw->make_blind(this, 0, 0, 960, 1600, eng::Color4F{0, 0, 0, 1})) {
        dim->setOpacity(0);
        dim->runAction(eng::FadeTo::create(0.3f, 120));
    }
    m_pBox = popup::MakeBox(this, "pop_box3.png");
    popup::MakeText(m_pBox, "게임 종료", popup::kTitleAt, 72, popup::kWhite);
    if (eng::Label* text =
            popup::MakeText(m_pBox, "고스톱 모라비를 \n종료하시겠습니까?", eng::Vec2(420, 350), 52, popup::kWhite))
        text->setHorizontalAlignment(eng::TextHAlign::Center);
    auto button = [this](const char* file, eng::Vec2 at) {
        return m_pDraw->createSpriteWithTexture(m_pBox, popup::kPopupFolder, file, at, ALIGN_CENTER);
    };
    m_pCloseButton = button("btn_close.png", eng::Vec2(790, 590));
    m_pSaveButton = button("pop_btn23.png", popup::kLeftButtonAt);
    m_pQuitButton = button("pop_btn24.png", popup::kRightButtonAt);
}

void CPopup_Quit::onEnterTransitionDidFinish() {
    ZemLayer::onEnterTransitionDidFinish();
    if (m_bOpened) return;
    m_bOpened = true;
    fn_Pop_Start(m_pBox, true);
}

bool CPopup_Quit::onTouchBegan(eng::Touch* touch, eng::Event*) {
    if (m_iState != 1) return true;
    TouchCancel();
    PressFirstHit({m_pCloseButton, m_pSaveButton, m_pQuitButton}, touch->getLocation());
    return true;
}

// A release counts only if TouchUpCheck() accepts the button. The save branch sets no result and
// starts no closing move, so the player can still choose to stay or quit afterwards.
void CPopup_Quit::onTouchEnded(eng::Touch* touch, eng::Event*) {
    if (m_iState != 1) return;
    if (m_pPressNode) ButtonUpEffect();
    eng::Vec2 p = touch->getLocation();
    if (TouchUpCheck(m_pCloseButton, (int)p.x, (int)p.y))
        CloseWith(kStay);
    else if (TouchUpCheck(m_pQuitButton, (int)p.x, (int)p.y))
        CloseWith(kQuit);
    else if (TouchUpCheck(m_pSaveButton, (int)p.x, (int)p.y))
        menu::StartManualCloudSave(this, m_alive);
}

void CPopup_Quit::onKeyReleased(eng::KeyCode key, eng::Event* event) {
    if (event) event->stopPropagation();
    // Back means staying, so pressing it again on this popup cannot quit the game by accident.
    if (key == eng::KeyCode::Back && m_iState == 1) CloseWith(kStay);
}

void CPopup_Quit::CloseWith(int result) {
    m_iResult = result;
    fn_Pop_End(m_pBox);
}

// m_alive was handed to the cloud save along with this popup. Expiring it on exit marks the popup
// as gone for a save that is still running.
void CPopup_Quit::onExitCC() { m_alive.expire(); }

void CPopup_Quit::Close() {
    // The box's own actions are stopped separately from the layer's, before the popup is removed
    // and the answer given.
    if (m_pBox) m_pBox->stopAllActions();
    stopAllActions();
    Remove_From_Parent(_successCallback, m_iResult);
}

// The prompt is active only in state 1, the same condition the touch and key handlers use.
PlayerPrompt CPopup_Quit::Prompt() const { return PlayerPrompt::ScreenLeftByBack(m_iState == 1); }
