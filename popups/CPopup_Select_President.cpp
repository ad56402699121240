/*
 * Offers the choice between stopping with a win and playing on, and shows the money a stop would
 * bring. The multiplier is stored before init runs, because Make_Display prices the stop from it.
 * Close hands the answer to the static callback, a single slot that each create overwrites.
 */
#include "popups/CPopup_Select_President.h"

#include <algorithm>

#include "economy/G.h"
#include "popups/PopupCommon.h"
#include "round/ComRules.h"
#include "round/GameManager.h"

std::function<void(int)> CPopup_Select_President::_successCallback;

CPopup_Select_President* CPopup_Select_President::create(std::function<void(int)> callback) {
    const GameManager* user = G::GetInstance()->m_pUserManager;
    // Without a user manager the multiplier counts as 1.
    return create(user ? user->m_lScale : 1, std::move(callback));
}

CPopup_Select_President* CPopup_Select_President::create(int64_t scale, std::function<void(int)> callback) {
    auto* popup = new CPopup_Select_President();
    popup->m_lScale = scale;
    _successCallback = std::move(callback);
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

// A negative multiplier counts as 0. With a stake of 10 and a multiplier of 4 the product is 10 x
// 4 x 7 = 280, which fn_GetableMoney then limits.
int64_t CPopup_Select_President::WinMoney(int64_t scale) {
    G* g = G::GetInstance();
    return g->fn_GetableMoney(G::SaturatingProduct(g->fn_GetStake(), std::max<int64_t>(scale, 0), kPresidentPoints));
}

bool CPopup_Select_President::init() {
    if (!initDecision("CPopup_Select_President")) return false;
    m_iLeftValue = kStopAndWin;
    m_iRightValue = kPlayOn;
    Make_Display();
    return true;
}

void CPopup_Select_President::Make_Display() {
    MakeBoxWithTitle("진행할까요?");
    popup::MakeText(m_pBox, "중단 시", popup::kCaptionAt, 40, popup::kDimWhite);
    popup::MakeText(m_pBox, "+" + G::GetInstance()->fn_MoneyString(WinMoney(m_lScale)), popup::kValueAt, 72,
                    popup::kGreen);
    m_pLeftButton = MakeButton("pop_btn12.png", popup::kLeftButtonAt);
    m_pRightButton = MakeButton("pop_btn11.png", popup::kRightButtonAt);
}

void CPopup_Select_President::Close() { CloseWith(_successCallback); }

int CPopup_Select_President::DefaultAnswer() const { return ComRules::PresidentAnswer(); }
