/*
 * Fills the shared notice popup with a title, a caption, the user's money and a close button.
 * create stores the callback and runs init, which lets initNotice set up the layer before the box
 * is built; the overrides supply the callback and the opening sound.
 */
#include "popups/CPopup_User_Pasan.h"

#include "app/AppManager.h"
#include "economy/G.h"
#include "popups/PopupCommon.h"
#include "presentation/SoundPlayManager.h"

std::function<void(int)> CPopup_User_Pasan::_successCallback;

CPopup_User_Pasan* CPopup_User_Pasan::create(std::function<void(int)> callback) {
    auto* popup = new CPopup_User_Pasan();
    _successCallback = std::move(callback);
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

bool CPopup_User_Pasan::init() {
    if (!initNotice("CPopup_User_Pasan")) return false;
    Make_Display();
    return true;
}

void CPopup_User_Pasan::Make_Display() {
    AppManager::GetInstance()->make_pop_blind_layer(this);
    m_pBox = popup::MakeBox(this, "pop_box3.png");
    popup::MakeText(m_pBox, "파산", popup::kTitleAt, 72, popup::kWhite);
    popup::MakeText(m_pBox, "개평", popup::kCaptionAt, 40, popup::kDimWhite);
    // The amount is read once, while the box is built, so the refill must already be in G when
    // create is called.
    popup::MakeText(m_pBox, G::GetInstance()->fn_UserMoneyString(), popup::kValueAt, 72, popup::kGreen);
    m_pCloseButton = m_pDraw->createSpriteWithTexture(m_pBox, popup::kPopupFolder, "pop_btn22.png", eng::Vec2(420, 136),
                                                      ALIGN_CENTER);
}

void CPopup_User_Pasan::PlayOpenCue() { SoundPlayManager::GetInstance()->fn_snd_pop_user_pasan(); }
