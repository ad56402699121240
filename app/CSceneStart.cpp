/*
 * Runs the steps before the title as a chain of delayed calls and bridge callbacks: the intro
 * animation, the import of older data and, when the import takes its second callback, a cloud load
 * that races a timer. The paths meet in leaveSoon, which waits briefly and lets Move_Next show the
 * title. m_bNetAnswered and m_bNetTimeout record which side of the race came first, so that the
 * other does not move the screen on again. Callbacks handed to the bridges go through whileAlive,
 * which silences them once onExitCC has dropped m_alive.
 */
#include "app/CSceneStart.h"

#include "app/CSceneTitle.h"
#include "app/Scenes.h"
#include "bridge/JNIAddon.h"
#include "bridge/JNI_Google.h"
#include "bridge/JNI_PrevSave.h"
#include "economy/G.h"

#include "popups/CPopup_Load.h"

namespace {

constexpr const char* kLogoFolder = "qmImage/logo/";
constexpr const char* kFont = "font/font.ttf";
constexpr eng::Color4B kWhite{255, 255, 255, 255};
constexpr const char* kCloudTimerKey = "cloud_wait";
constexpr int kNoSavedGame = -202;

} // namespace

eng::Scene* CSceneStart::createScene() { return makeScreenScene(create()); }

CSceneStart* CSceneStart::create() { return eng::makeAutoreleased<CSceneStart>(); }

bool CSceneStart::init() {
    if (!ZemLayer::init()) return false;
    m_iState = 0;
    if (auto* black = eng::LayerColor::create(eng::Color4B{0, 0, 0, 255}, 960, 1600)) addChild(black);
    buildDisplay();
    JNI_Google::GetInstance()->GoogleLogin();
    m_pDraw->delay_and_callfunc(this, 0.1f, [this] { startIntro(); });
    return true;
}

void CSceneStart::buildDisplay() {
    m_pDraw->createSpriteWithTexture(this, "qmImage/badak/", "bg1.jpg", eng::Vec2(480, 800), ALIGN_CENTER);
    m_pDraw->createSpriteWithTexture(this, kLogoFolder, "blind.png", eng::Vec2(480, 800), ALIGN_CENTER, true, 2.0f);
    m_pIcon =
        m_pDraw->createSpriteWithTexture(this, kLogoFolder, "icon.png", eng::Vec2(480, 1320), ALIGN_CENTER, true, 0.9f);
    // Dim and at 0.9 scale for now: startIntro fades it in and brings it to full size.
    if (m_pIcon) m_pIcon->setOpacity(80);
    m_pAppName = m_pDraw->DrawText(this, "고스톱 모라비", 480, 1048, kFont, 72, kWhite, ALIGN_CENTER);
    if (m_pAppName) {
        // Hidden as well as transparent, so startIntro needs its Show before the fade can be seen.
        m_pAppName->setVisible(false);
        m_pAppName->setOpacity(0);
    }
    m_pSpinner = m_pDraw->createSpriteWithTexture(this, kLogoFolder, "loading.png", eng::Vec2(480, 404), ALIGN_CENTER,
                                                  false, 0.4f);
    m_pWaitText = m_pDraw->DrawText(this, "게임을 준비하고 있습니다", 480, 272, kFont, 52, kWhite, ALIGN_CENTER);
    if (m_pWaitText) {
        m_pWaitText->setVisible(false);
        m_pWaitText->setOpacity(128);
    }
}

void CSceneStart::startIntro() {
    if (m_pIcon) {
        m_pIcon->runAction(eng::Spawn::create({eng::EaseOut::create(eng::FadeIn::create(0.3f), 0.3f),
                                               eng::EaseOut::create(eng::ScaleTo::create(0.3f, 1.0f), 0.3f)}));
    }
    if (m_pAppName) {
        m_pAppName->runAction(eng::Sequence::create({eng::DelayTime::create(0.1f), eng::Show::create(),
                                                     eng::EaseOut::create(eng::FadeIn::create(0.2f), 0.3f)}));
    }
    // The data step begins at 0.2 s, while the name is still fading in (0.1 s of waiting plus 0.2
    // s of fade).
    m_pDraw->delay_and_callfunc(this, 0.2f, [this] { startDataStep(); });
}

void CSceneStart::startDataStep() {
    m_iState = kStateWaitingForData;
    // The answer has no time limit; the import itself is done by the bridge before it calls back.
    JNI_PrevSave::GetInstance()->getPrevSaveData(whileAlive([this] { leaveSoon(); }), whileAlive([this] {
                                                     // Off unless the cloud step turns it on again, so
                                                     // being offline, a timeout or a failed load all
                                                     // leave automatic saving off.
                                                     G::GetInstance()->m_bAutoCloudSave = false;
                                                     startCloudStep();
                                                 }));
}

void CSceneStart::startCloudStep() {
    if (!JNIAddon::isNetwork()) {
        leaveSoon();
        return;
    }
    showBusy();
    // The timer is set before the request: an answer arriving within the call itself then finds a
    // timer to cancel.
    scheduleOnce([this](float) { onCloudTimeout(); }, kCloudWait, kCloudTimerKey);
    JNI_Google::GetInstance()->requestGoogleLoadStart(whileAlive([this] { onCloudFound(); }),
                                                      whileAlive([this](int code) { onCloudResult(code); }));
}

// Ends the wait and asks the player. Answer 1 turns automatic cloud saving on, any other value
// turns it off, and both lead on to the title.
void CSceneStart::onCloudFound() {
    m_bNetAnswered = true;
    if (m_bNetTimeout) return;
    unschedule(kCloudTimerKey);
    hideBusy();
    auto answer = [this](int value) {
        G::GetInstance()->m_bAutoCloudSave = (value == 1);
        leaveSoon();
    };
    if (auto* popup = CPopup_Load::create(CPopup_Load::kFirstStart, answer)) {
        Add_Child_Layer(popup);
        return;
    }
    // No load screen to ask with: keep the data already settled, as if declined.
    answer(0);
}

void CSceneStart::onCloudResult(int code) {
    m_bNetAnswered = true;
    // After the timeout the screen has moved on; a late answer changes nothing.
    if (m_bNetTimeout) return;
    // With no saved game there is nothing to ask the player about, so automatic saving goes on
    // directly. Other codes keep the false set in startDataStep.
    if (code == kNoSavedGame) G::GetInstance()->m_bAutoCloudSave = true;
    unschedule(kCloudTimerKey);
    hideBusy();
    leaveSoon();
}

void CSceneStart::onCloudTimeout() {
    if (m_bNetAnswered) return;
    JNI_Google::GetInstance()->Stop_GoogleLoad();
    hideBusy();
    // From here on onCloudFound and onCloudResult return early, so a late answer opens no popup
    // and starts no second departure.
    m_bNetTimeout = true;
    leaveSoon();
}

void CSceneStart::showBusy() {
    if (m_pSpinner) {
        m_pSpinner->setVisible(true);
        m_pSpinner->setOpacity(0);
        m_pSpinner->runAction(eng::FadeIn::create(0.2f));
        m_pSpinner->runAction(eng::RepeatForever::create(eng::RotateBy::create(0.3f, 90.0f)));
    }
    if (m_pWaitText) {
        m_pWaitText->setVisible(true);
        m_pWaitText->setOpacity(0);
        m_pWaitText->runAction(eng::FadeIn::create(0.2f));
    }
}

void CSceneStart::hideBusy() {
    for (eng::Node* n : {(eng::Node*)m_pSpinner, (eng::Node*)m_pWaitText}) {
        if (!n) continue;
        // The spinner's rotation repeats forever and would go on running behind the hidden
        // picture.
        n->stopAllActions();
        n->setVisible(false);
    }
}

void CSceneStart::leaveSoon() {
    m_iState = 6;
    m_pDraw->delay_and_callfunc(this, 0.3f, [this] { Move_Next(); });
}

std::function<void()> CSceneStart::whileAlive(std::function<void()> fn) {
    // Only a weak reference is captured. A shared one would keep the count above zero, and
    // expired() would never become true.
    std::weak_ptr<char> alive = m_alive;
    return [alive, fn] {
        if (!alive.expired()) fn();
    };
}

std::function<void(int)> CSceneStart::whileAlive(std::function<void(int)> fn) {
    std::weak_ptr<char> alive = m_alive;
    return [alive, fn](int value) {
        if (!alive.expired()) fn(value);
    };
}

// Drops the only lasting strong reference, which turns each callback made by whileAlive into a
// no-op.
void CSceneStart::onExitCC() { m_alive.reset(); }

void CSceneStart::Move_Next() {
    stopAllActions();
    m_iState = 6;
    if (eng::Scene* title = CSceneTitle::createScene()) eng::Director::getInstance().replaceScene(title);
}
