/*
 * Shows one event's title and a signed money amount, then goes away without asking anything.
 * create() stores the player and kind, init() builds the texts from them, and the enter hook plays
 * the sound and starts the opening move. Input is ignored until onOpened() sets m_iState to 1 and
 * starts the timer. The timer, a tap and the back key then end the popup through the same
 * fn_Pop_End call, and Close() reports through the static callback.
 */
#include "popups/CPopup_GetMoney.h"

#include "economy/G.h"
#include "popups/PopupCommon.h"
#include "presentation/SoundPlayManager.h"

// One slot serves the whole class, so a later create() replaces the callback of a popup that is
// still open.
std::function<void(int)> CPopup_GetMoney::_successCallback;

namespace {

constexpr const char* kCloseTimer = "CPopup_GetMoney.close";

struct EventMoney {
    const char* title;
    int multiple;
};
constexpr EventMoney kEvents[7] = {
    {"첫뻑", 7}, {"연뻑", 14}, {"첫쪽", 7}, {"첫따닥", 7}, {"첫폭탄", 7}, {"삼연뻑", 21}, {"쓰리뻑", 7},
};

// Kinds count from 1 while the table counts from 0: kind 2 reads kEvents[1], multiple 14. Kinds
// outside 1..7 give null, which Title() and Multiple() turn into "" and 0.
const EventMoney* Find(int kind) { return kind >= 1 && kind <= 7 ? &kEvents[kind - 1] : nullptr; }

} // namespace

CPopup_GetMoney* CPopup_GetMoney::create(int player, int kind, std::function<void(int)> callback) {
    auto* popup = new CPopup_GetMoney();
    // Player and kind have to be set before init(), because init() already draws the texts that
    // depend on them.
    popup->m_iPlayer = player;
    popup->m_iKind = kind;
    _successCallback = std::move(callback);
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

const char* CPopup_GetMoney::Title(int kind) {
    const EventMoney* e = Find(kind);
    return e ? e->title : "";
}

int CPopup_GetMoney::Multiple(int kind) {
    const EventMoney* e = Find(kind);
    return e ? e->multiple : 0;
}

std::string CPopup_GetMoney::AmountText(int player, int kind) {
    const G* g = G::GetInstance();
    return std::string(player == 1 ? "+" : "-") + g->fn_MoneyString(g->get_event_money(Multiple(kind)));
}

bool CPopup_GetMoney::init() {
    if (!ZemLayer::init()) return false;
    initListeners();
    setName("CPopup_GetMoney");
    setContentSize(eng::Size(960, 1600));
    m_iState = 0;
    Make_Display();
    return true;
}

void CPopup_GetMoney::Make_Display() {
    m_pBox = popup::MakeBox(this, "pop_box1.png");
    popup::MakeText(m_pBox, Title(m_iKind), eng::Vec2(420, 256), 72, popup::kWhite);
    popup::MakeText(m_pBox, AmountText(m_iPlayer, m_iKind), eng::Vec2(420, 144), 72, popup::kGreen);
}

void CPopup_GetMoney::onEnterTransitionDidFinish() {
    ZemLayer::onEnterTransitionDidFinish();
    // Entering again must not replay the sound or start a second opening move and timer.
    if (m_bOpened) return;
    m_bOpened = true;
    SoundPlayManager::GetInstance()->fn_snd_getMoney();
    fn_Pop_Start_SoundOff(m_pBox, [this] { onOpened(); });
}

void CPopup_GetMoney::onOpened() {
    m_iState = 1;
    scheduleOnce([this](float) { fn_Pop_End(m_pBox); }, kShowTime, kCloseTimer);
}

bool CPopup_GetMoney::onTouchBegan(eng::Touch*, eng::Event*) { return true; }

void CPopup_GetMoney::onTouchEnded(eng::Touch*, eng::Event*) {
    if (m_iState != 1) return;
    // Without this the timer could still fire during the closing move and start it a second time.
    unschedule(kCloseTimer);
    fn_Pop_End(m_pBox);
}

void CPopup_GetMoney::onKeyReleased(eng::KeyCode key, eng::Event* event) {
    if (event) event->stopPropagation();
    if (key != eng::KeyCode::Back || m_iState != 1) return;
    unschedule(kCloseTimer);
    fn_Pop_End(m_pBox);
}

void CPopup_GetMoney::Close() {
    if (m_pBox) m_pBox->stopAllActions();
    stopAllActions();
    Remove_From_Parent(_successCallback, popup::kClosedValue);
}
