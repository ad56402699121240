/*
 * Announces a new best amount or best score, with m_iKind choosing the texts, sound, ranking board
 * and callback. create() fixes the kind before anything else, since each later step depends on it.
 * The box and buttons made here are handed to NoticePopup through its fields, and the overridden
 * hooks supply the rest.
 */
#include "popups/CPopup_NewRecord.h"

#include "bridge/JNI_Google.h"
#include "economy/G.h"
#include "popups/PopupCommon.h"
#include "presentation/SoundPlayManager.h"
#include "util/TxUtil.h"

// Each kind has its own slot, so creating a score popup does not replace the callback of an amount
// popup that is still waiting.
std::function<void(int)> CPopup_NewRecord::_successCallback_m;
std::function<void(int)> CPopup_NewRecord::_successCallback_s;

namespace {
constexpr int kAmountBoard = 4;
constexpr int kScoreBoard = 5;
} // namespace

CPopup_NewRecord* CPopup_NewRecord::create(int kind, std::function<void(int)> callback) {
    auto* popup = new CPopup_NewRecord();
    // Values other than kBestScore become kBestAmount: a kind of 5 shows the amount. This must
    // come before the callback is stored, because the slot is chosen by m_iKind.
    popup->m_iKind = kind == kBestScore ? kBestScore : kBestAmount;
    (popup->m_iKind == kBestScore ? _successCallback_s : _successCallback_m) = std::move(callback);
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

bool CPopup_NewRecord::init() {
    if (!initNotice("CPopup_NewRecord")) return false;
    Make_Display();
    return true;
}

void CPopup_NewRecord::Make_Display() {
    const G* g = G::GetInstance();
    const bool amount = m_iKind == kBestAmount;
    popup::MakeFadingDim(this, 0.6f, 255);
    m_pBox = popup::MakeBox(this, "pop_box3.png");
    popup::MakeText(m_pBox, amount ? "획득금액 신기록!" : "점수 신기록!", popup::kTitleAt, 72, popup::kWhite);
    popup::MakeText(m_pBox, amount ? "획득금액" : "획득점수", popup::kCaptionAt, 40, popup::kDimWhite);
    // Read once from G, so the new record must already be stored there when the popup is created.
    const std::string value =
        amount ? g->fn_MoneyString(g->m_l최고획득금액) : TxUtil::GetNumString(g->m_l최고획득점수, 2) + "점";
    popup::MakeText(m_pBox, value, popup::kValueAt, 72, popup::kGreen);
    m_pCloseButton = m_pDraw->createSpriteWithTexture(m_pBox, popup::kPopupFolder, "pop_btn13.png",
                                                      popup::kLeftButtonAt, ALIGN_CENTER);
    m_pRankingButton = m_pDraw->createSpriteWithTexture(m_pBox, popup::kPopupFolder, "pop_btn18.png",
                                                        popup::kRightButtonAt, ALIGN_CENTER);
}

void CPopup_NewRecord::PlayOpenCue() {
    if (m_iKind == kBestAmount)
        SoundPlayManager::GetInstance()->fn_snd_new_record_money();
    else
        SoundPlayManager::GetInstance()->fn_snd_new_record_score();
}

void CPopup_NewRecord::OpenRanking() { ShowLeaderBoard(m_iKind == kBestAmount ? kAmountBoard : kScoreBoard); }

// Must pick the slot by the same rule as create(), or the answer would go to the other kind's
// caller.
const std::function<void(int)>& CPopup_NewRecord::Callback() const {
    return m_iKind == kBestAmount ? _successCallback_m : _successCallback_s;
}
