/*
 * Asks whether card 33 counts as an animal or as double junk. init gives the left button the value
 * 0 and the right one 1, and Close passes the chosen value to the static callback.
 */
#include "popups/CPopup_Select_DPi.h"

#include "popups/PopupCommon.h"
#include "round/ComRules.h"

std::function<void(int)> CPopup_Select_DPi::_successCallback;

CPopup_Select_DPi* CPopup_Select_DPi::create(std::function<void(int)> callback) {
    auto* popup = new CPopup_Select_DPi();
    _successCallback = std::move(callback);
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

bool CPopup_Select_DPi::init() {
    if (!initDecision("CPopup_Select_DPi")) return false;
    m_iLeftValue = kAnimal;
    m_iRightValue = kDoubleJunk;
    Make_Display();
    return true;
}

void CPopup_Select_DPi::Make_Display() {
    // The box must exist before the card picture and the buttons are put into it.
    MakeBoxWithTitle("뭘로 쓸까요?");
    m_pDraw->createSpriteWithTexture(m_pBox, popup::kCardFolder, "33.png", eng::Vec2(420, 342), ALIGN_CENTER, true,
                                     0.6f);
    m_pLeftButton = MakeButton("pop_btn16.png", popup::kLeftButtonAt);
    m_pRightButton = MakeButton("pop_btn15.png", popup::kRightButtonAt);
}

void CPopup_Select_DPi::Close() { CloseWith(_successCallback); }

// Depends on nothing in this popup; the rule's result has to match kAnimal or kDoubleJunk.
int CPopup_Select_DPi::DefaultAnswer() const { return ComRules::DoubleJunkAnswer(); }
