/*
 * Runs a notice box from its opening cue to its closing report, with the cue and the callback
 * supplied by the derived class. initNotice leaves m_iState at 0, and presses, releases, the back
 * key and Prompt have an effect only while it is 1. The close button and the back key start
 * fn_Pop_End on the box; Close stops the actions, removes the layer and reports through
 * Callback().
 */
#include "popups/NoticePopup.h"

#include "bridge/JNI_Google.h"
#include "popups/CPopup_ServiceBoard.h"
#include "popups/PopupCommon.h"

bool NoticePopup::initNotice(const char* name) {
    if (!ZemLayer::init()) return false;
    initListeners();
    setName(name);
    setContentSize(eng::Size(960, 1600));
    m_iState = 0;
    return true;
}

void NoticePopup::onEnterTransitionDidFinish() {
    ZemLayer::onEnterTransitionDidFinish();
    // Entering a second time must not replay the cue or restart the opening.
    if (m_bOpened) return;
    m_bOpened = true;
    PlayOpenCue();
    fn_Pop_Start(m_pBox, false);
}

bool NoticePopup::ButtonCenterForValue(int value, eng::Vec2* designPoint) const {
    const eng::Node* button = value == 0 ? m_pCloseButton : value == 1 ? m_pRankingButton : nullptr;
    if (!button) return false;
    if (designPoint) *designPoint = popup::DesignPointOf(button);
    return true;
}

PlayerPrompt NoticePopup::Prompt() const {
    PlayerPrompt p;
    if (m_iState != 1) return p;
    p.kind = PlayerPrompt::kNotice;
    p.choices[p.choiceCount++] = 0;
    if (m_pRankingButton) p.choices[p.choiceCount++] = 1;
    p.backCloses = true;
    return p;
}

bool NoticePopup::onTouchBegan(eng::Touch* touch, eng::Event*) {
    if (m_iState != 1) return true;
    TouchCancel();
    PressFirstHit({m_pCloseButton, m_pRankingButton}, touch->getLocation());
    return true;
}

void NoticePopup::onTouchEnded(eng::Touch* touch, eng::Event*) {
    if (m_iState != 1) return;
    // The press effect is undone before the hit test, so it also ends when the finger lifts
    // outside both buttons.
    if (m_pPressNode) ButtonUpEffect();
    eng::Vec2 p = touch->getLocation();
    if (TouchUpCheck(m_pCloseButton, (int)p.x, (int)p.y))
        fn_Pop_End(m_pBox);
    else if (TouchUpCheck(m_pRankingButton, (int)p.x, (int)p.y))
        OpenRanking();
}

void NoticePopup::onKeyReleased(eng::KeyCode key, eng::Event* event) {
    if (event) event->stopPropagation();
    if (key == eng::KeyCode::Back && m_iState == 1) fn_Pop_End(m_pBox);
}

void NoticePopup::Close() {
    if (m_pBox) m_pBox->stopAllActions();
    stopAllActions();
    Remove_From_Parent(Callback(), popup::kClosedValue);
}

void NoticePopup::ShowLeaderBoard(int board) {
    JNI_Google::GetInstance()->CallLeaderBoard(board);
    if (!CPopup_ServiceBoard::IsAvailable()) return; // a phone shows its own screen
    auto* panel = CPopup_ServiceBoard::create(
        CPopup_ServiceBoard::kLeaderBoards,
        [this](int) {
            // A notice that has meanwhile moved to another state keeps that state.
            if (m_iState == kStateBoard) m_iState = 1;
        },
        board);
    if (!panel) return;
    // Any state other than 1 stops the notice's own buttons and back key while the panel is up.
    m_iState = kStateBoard;
    Add_Child_Layer(panel);
}
