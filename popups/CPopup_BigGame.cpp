/*
 * Offers a drawn multiplier with two buttons: take it as it is, or watch an advertisement to raise
 * it tenfold. The multiplier is written to G as soon as the popup is built, so accepting only
 * records the result, while a reward overwrites it. m_iState steers everything: touches and
 * prompts work only in state 1, and kWaitingForAd blocks them until the advertisement answers.
 * Both outcomes set m_iResult before starting the closing step, and Close passes it to the
 * callback.
 */
#include "popups/CPopup_BigGame.h"

#include "app/AppManager.h"
#include "bridge/JNIAddon.h"
#include "bridge/JNI_RewardAds.h"
#include "economy/G.h"
#include "popups/PopupCommon.h"
#include "presentation/SoundPlayManager.h"
#include "util/TxUtil.h"

// Shared by the whole class, so each create replaces the callback stored before it.
std::function<void(int)> CPopup_BigGame::_successCallback;

namespace {

// One row per draw, so the multiplier, its picture and the matching advertisement button stay
// together.
struct Offer {
    int scale;
    const char* mark;
    const char* adButton;
};
constexpr Offer kOffers[3] = {
    {2, "mark_multiple_1.png", "pop_btn26.png"},
    {4, "mark_multiple_2.png", "pop_btn27.png"},
    {8, "mark_multiple_3.png", "pop_btn28.png"},
};

const eng::Vec2 kAcceptAt{198, 136};
const eng::Vec2 kAdAt{562, 136};

} // namespace

CPopup_BigGame* CPopup_BigGame::create(std::function<void(int)> callback) {
    auto* popup = new CPopup_BigGame();
    _successCallback = std::move(callback);
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

bool CPopup_BigGame::init() {
    if (!ZemLayer::init()) return false;
    initListeners();
    setName("CPopup_BigGame");
    setContentSize(eng::Size(960, 1600));
    // State 0 ignores the buttons while the popup is not yet open.
    m_iState = 0;
    Make_Display();
    return true;
}

void CPopup_BigGame::Make_Display() {
    m_iDraw = TxUtil::GetRandom(1, 3);
    // The draw starts at 1 and the table at 0: draw 2 picks row 1, multiplier 4.
    const Offer& offer = kOffers[m_iDraw - 1];
    G::GetInstance()->m_iBigGameScale = offer.scale;

    popup::MakeFadingDim(this, 1.0f, 120);
    m_pBox = popup::MakeBox(this, "pop_box3.png");
    popup::MakeText(m_pBox, "미션", popup::kTitleAt, 72, popup::kWhite);
    m_pDraw->createSpriteWithTexture(m_pBox, popup::kPopupFolder, offer.mark, eng::Vec2(420, 350), ALIGN_CENTER, true,
                                     1.5f);
    m_pAcceptButton =
        m_pDraw->createSpriteWithTexture(m_pBox, popup::kPopupFolder, "pop_btn25.png", kAcceptAt, ALIGN_CENTER);
    m_pAdButton = m_pDraw->createSpriteWithTexture(m_pBox, popup::kPopupFolder, offer.adButton, kAdAt, ALIGN_CENTER);
    m_pDraw->createSpriteWithTexture(m_pBox, popup::kPopupFolder, "mark_ad.png", eng::Vec2(406, 156), ALIGN_CENTER);
}

// Returns false for any value other than the two results, or when the button does not exist.
// designPoint may be null to ask only whether there is a button.
bool CPopup_BigGame::ButtonCenterForValue(int value, eng::Vec2* designPoint) const {
    const eng::Node* button = value == kAccepted ? m_pAcceptButton : value == kRewarded ? m_pAdButton : nullptr;
    if (!button) return false;
    if (designPoint) *designPoint = popup::DesignPointOf(button);
    return true;
}

void CPopup_BigGame::onEnterTransitionDidFinish() {
    ZemLayer::onEnterTransitionDidFinish();
    // Entering a scene again must not replay the sound and the opening.
    if (m_bOpened) return;
    m_bOpened = true;
    SoundPlayManager::GetInstance()->fn_snd_popup_5();
    fn_Pop_Start(m_pBox, false);
}

bool CPopup_BigGame::onTouchBegan(eng::Touch* touch, eng::Event*) {
    if (m_iState != 1) return true;
    TouchCancel();
    PressFirstHit({m_pAcceptButton, m_pAdButton}, touch->getLocation());
    return true;
}

void CPopup_BigGame::onTouchEnded(eng::Touch* touch, eng::Event*) {
    if (m_iState != 1) return;
    if (m_pPressNode) ButtonUpEffect();
    eng::Vec2 p = touch->getLocation();
    if (TouchUpCheck(m_pAcceptButton, (int)p.x, (int)p.y))
        Accept();
    else if (TouchUpCheck(m_pAdButton, (int)p.x, (int)p.y))
        WatchAd();
}

void CPopup_BigGame::onKeyReleased(eng::KeyCode, eng::Event* event) {
    // Keeps the key from reaching other listeners and does nothing else, so the back key does not
    // dismiss the offer.
    if (event) event->stopPropagation();
}

void CPopup_BigGame::Accept() {
    m_iResult = kAccepted;
    fn_Pop_End(m_pBox);
}

void CPopup_BigGame::WatchAd() {
    // The state stays 1 here, so the player can still accept or try again.
    if (!JNIAddon::isNetwork()) {
        AppManager::GetInstance()->showToast("네트워크 연결을 확인해주세요.");
        return;
    }
    // Set before the request, since the handlers ignore an answer that arrives in any other state.
    m_iState = kWaitingForAd;
    // The answer may come after the popup has left the scene: the handle keeps it alive and
    // the handlers check that it is still waiting.
    eng::RefPtr<CPopup_BigGame> self(this);
    JNI_RewardAds::GetInstance()->showRewardAds(
        0, [self] { self->onReward(); }, [self](int) { self->onAdFailed(); });
}

void CPopup_BigGame::onReward() {
    // A reward that comes twice, or after the popup has left the scene, changes nothing.
    if (m_iState != kWaitingForAd || !isRunning()) return;
    G* g = G::GetInstance();
    // Computed from the table, not from the stored value, so it cannot compound: draw 3 gives 8 *
    // 10 = 80.
    g->m_iBigGameScale = kOffers[m_iDraw - 1].scale * kRewardFactor;
    m_iResult = kRewarded;
    fn_Pop_End(m_pBox);
}

void CPopup_BigGame::onAdFailed() {
    // Makes both buttons work again, with the drawn multiplier unchanged. The check keeps a late
    // failure from reopening a popup that is already closing.
    if (m_iState == kWaitingForAd) m_iState = 1;
}

void CPopup_BigGame::Close() {
    if (m_pBox) m_pBox->stopAllActions();
    stopAllActions();
    Remove_From_Parent(_successCallback, m_iResult);
}

// Outside state 1 the prompt stays at its defaults. The choices are the same values that
// ButtonCenterForValue takes, and the default answer needs no advertisement.
PlayerPrompt CPopup_BigGame::Prompt() const {
    PlayerPrompt p;
    if (m_iState != 1) return p;
    p.kind = PlayerPrompt::kOffer;
    p.choices[0] = kAccepted;
    p.choices[1] = kRewarded;
    p.choiceCount = 2;
    p.defaultAnswer = kAccepted;
    return p;
}
