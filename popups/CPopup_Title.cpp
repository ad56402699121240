/*
 * Plays the title's opening as a chain in which each timed step starts the next: the second card
 * lands, the logo letters rise, the start procedure runs, and only then are taps accepted.
 * m_iState guards it all: 0 while the chain runs, 1 when input is open, kStateQuitOpen under the
 * quit popup and 6 once the title is on its way out. A tap leads through Close to the class-wide
 * callback, while a confirmed quit saves the game and asks the app to finish.
 */
#include "popups/CPopup_Title.h"

#include "app/AppManager.h"
#include "bridge/JNI_Google.h"
#include "bridge/JNI_Tool.h"
#include "economy/G.h"
#include "popups/CPopup_Quit.h"
#include "popups/PopupCommon.h"
#include "presentation/SoundPlayManager.h"

// One slot for the whole class: creating another title replaces the callback that an earlier one
// would report to.
std::function<void(int)> CPopup_Title::_successCallback;

namespace {

constexpr const char* kInputTimer = "CPopup_Title.input";
constexpr const char* kQuitTimer = "CPopup_Title.quit";

// Places inside the 560 x 460 logo node.
constexpr eng::Vec2 kCard0At{190, 250};
constexpr eng::Vec2 kCard1At{370, 250};
// Beside the letters each card sits 160 further out and 10 lower than where it landed: 190 becomes
// 30, and 370 becomes 530.
constexpr eng::Vec2 kCard0Aside{30, 240};
constexpr eng::Vec2 kCard1Aside{530, 240};
constexpr float kCardAsideScale = 0.7f;
// Indexed like the "logo_N.png" pictures. Letters start kLetterRise lower, so the first one climbs
// from y 310 to 390.
constexpr eng::Vec2 kLetterAt[4] = {{280, 390}, {160, 150}, {280, 150}, {400, 150}};
constexpr float kLetterRise = 80;

} // namespace

CPopup_Title* CPopup_Title::create(std::function<void(int)> callback) {
    auto* popup = new CPopup_Title();
    _successCallback = std::move(callback);
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

bool CPopup_Title::init() {
    if (!ZemLayer::init()) return false;
    initListeners();
    setName("CPopup_Title");
    setContentSize(eng::Size(960, 1600));
    m_iState = 0;
    Make_Display();
    return true;
}

void CPopup_Title::Make_Display() {
    AppManager::GetInstance()->make_game_bg(this, eng::Vec2(480, 800), -1);
    // The mark is on view for 2.1 s in all (0.3 + 1.5 + 0.3), independently of the logo chain.
    if (eng::Sprite* grade = m_pDraw->createSpriteWithTexture(this, popup::kLogoFolder, "mark_grade.png",
                                                              eng::Vec2(480, 1486), ALIGN_CENTER)) {
        grade->setOpacity(0);
        grade->runAction(eng::Sequence::create(
            {eng::FadeIn::create(0.3f), eng::DelayTime::create(1.5f), eng::FadeOut::create(0.3f)}));
    }
    m_pLogo = m_pDraw->createNode(this, eng::Size(560, 460), eng::Vec2(480, 960), ALIGN_CENTER);
    m_pCard0 = m_pDraw->createSpriteWithTexture(m_pLogo, popup::kPopupFolder, "card_0.png", kCard0At, ALIGN_CENTER);
    m_pCard0->setOpacity(0);
    m_pCard0->setRotation(-8);
    m_pCard1 = m_pDraw->createSpriteWithTexture(m_pLogo, popup::kPopupFolder, "card_1.png", kCard1At, ALIGN_CENTER,
                                                false, 3.0f);
    m_pCard1->setOpacity(0);
    m_pCard1->setRotation(8);
    for (int i = 0; i < 4; ++i) {
        eng::Sprite* letter = m_pDraw->createSpriteWithTexture(
            m_pLogo, popup::kPopupFolder, "logo_" + std::to_string(i) + ".png",
            eng::Vec2(kLetterAt[i].x, kLetterAt[i].y - kLetterRise), ALIGN_CENTER, false);
        letter->setOpacity(0);
        m_logoLetters.push_back(letter);
    }
    m_pPlay =
        m_pDraw->createSpriteWithTexture(this, popup::kPopupFolder, "play.png", eng::Vec2(480, 362), ALIGN_CENTER);
    // Scale 0 keeps the picture unseen until StartAnimations grows it. Taps are tested against
    // m_pTouchArea, so its size never matters to them.
    m_pPlay->setScale(0.0f);
    // Full width from y 200 to 1400, which leaves a strip of 200 at the top and bottom where a tap
    // does nothing.
    m_pTouchArea = m_pDraw->createNode(this, eng::Size(960, 1200), eng::Vec2(0, 200), ALIGN_LEFT_BOTTOM);
}

void CPopup_Title::onEnterTransitionDidFinish() {
    ZemLayer::onEnterTransitionDidFinish();
    // Entering the scene again must not replay the chain, which would run the start procedure a
    // second time.
    if (m_bOpened) return;
    m_bOpened = true;
    StartAnimations();
}

void CPopup_Title::StartAnimations() {
    m_pCard0->runAction(eng::FadeIn::create(0.5f));
    // The wait is 0.5 s and the drop takes 0.1 s, so OnCardLanded runs at kCardLandAt, 0.6 s after
    // the opening.
    m_pCard1->runAction(eng::Sequence::create({
        eng::DelayTime::create(kCardLandAt - 0.1f),
        eng::Show::create(),
        eng::Spawn::create({eng::FadeIn::create(0.1f), eng::ScaleTo::create(0.1f, 1.0f)}),
        eng::CallFunc::create([this] { OnCardLanded(); }),
    }));
    // Growth runs from 1.5 to 2.1 s and the pulse begins at 3.1 s. The pulse is started by a
    // callback because an endless action cannot be a step of a sequence.
    m_pPlay->runAction(eng::Sequence::create({
        eng::DelayTime::create(kPlayGrowAt),
        eng::EaseElasticOut::create(eng::ScaleTo::create(0.6f, 1.0f)),
        eng::DelayTime::create(1.0f),
        eng::CallFunc::create([this] { StartPulse(); }),
    }));
}

void CPopup_Title::StartPulse() {
    // A cycle lasts 3.9 s and ends at scale 1, where the next one begins, so the picture never
    // jumps.
    m_pPlay->runAction(eng::RepeatForever::create(eng::Sequence::create({
        eng::ScaleTo::create(0.3f, 0.9f),
        eng::EaseElasticOut::create(eng::ScaleTo::create(0.6f, 1.0f)),
        eng::DelayTime::create(3.0f),
    })));
}

void CPopup_Title::OnCardLanded() {
    SoundPlayManager::GetInstance()->fn_snd_logo_card();
    eng::Size card = m_pCard0->getContentSize();
    // As a child of the first card, the impact is placed in the card's own coordinates and moves
    // along with it.
    if (eng::Sprite* impact = m_pDraw->createSpriteWithTexture(
            m_pCard0, popup::kPopupFolder, "impact.png", eng::Vec2(card.width / 2, card.height / 2), ALIGN_CENTER))
        impact->runAction(eng::Sequence::create({eng::FadeOut::create(0.4f), eng::Hide::create()}));
    AppManager::GetInstance()->createShakeAction(this, true);
    m_pDraw->delay_and_callfunc(this, kLogoDelay, [this] { RunLogoAnimation(); });
}

void CPopup_Title::RunLogoAnimation() {
    SoundPlayManager::GetInstance()->fn_snd_logo();
    m_pCard0->runAction(
        eng::Spawn::create({eng::MoveTo::create(0.12f, kCard0Aside), eng::ScaleTo::create(0.12f, kCardAsideScale)}));
    m_pCard1->runAction(
        eng::Spawn::create({eng::MoveTo::create(0.12f, kCard1Aside), eng::ScaleTo::create(0.12f, kCardAsideScale)}));
    // The first letter waits 0.2 s, until the cards have cleared the middle at 0.12 s. The last
    // starts at 0.47 s and settles at 0.65 s, shortly after StartProcedure has begun.
    for (int i = 0; i < (int)m_logoLetters.size(); ++i) {
        m_logoLetters[i]->runAction(eng::Sequence::create({
            eng::DelayTime::create(0.2f + 0.09f * i),
            eng::Show::create(),
            eng::Spawn::create({eng::FadeIn::create(0.18f), eng::MoveTo::create(0.18f, kLetterAt[i])}),
        }));
    }
    m_pDraw->delay_and_callfunc(this, kStartProcDelay, [this] { StartProcedure(); });
}

// The shown flag lives in AppManager and so outlasts this popup; later titles go straight to the
// offer step.
void CPopup_Title::StartProcedure() {
    AppManager* app = AppManager::GetInstance();
    if (app->m_bTitleShown) {
        CrossPromotionStep(false);
        return;
    }
    // The first title of a process: sign-in, the notification permission, then the offers.
    m_pDraw->delay_and_callfunc(this, 0.5f, [this] {
        JNI_Google* google = JNI_Google::GetInstance();
        auto askPermission = [this] {
            JNI_Tool::AskNotificationPermission();
            m_pDraw->delay_and_callfunc(this, 0.1f, [this] { CrossPromotionStep(true); });
        };
        if (google->isGoogleLogin()) {
            askPermission();
            return;
        }
        google->GoogleLogin();
        // The sign-in result is not awaited: the permission request follows 0.2 s later whatever
        // the outcome.
        m_pDraw->delay_and_callfunc(this, 0.2f, askPermission);
    });
}

// Each path through here ends in AcceptInputAfter; a new branch that forgets it would leave the
// title deaf to taps and the back key.
void CPopup_Title::CrossPromotionStep(bool firstTime) {
    int offered;
    if (firstTime) {
        // Set here and not at the start of the procedure, so a title that goes away earlier leaves
        // the full first run to the next one.
        AppManager::GetInstance()->m_bTitleShown = true;
        JNI_Tool::CallNotice();
        offered = JNI_Tool::GetCrossOpen();
    } else {
        offered = JNI_Tool::GetCrossReopen();
    }
    if (offered != 0) {
        const int cursor = JNI_Tool::GetCrossCursor(0);
        G* g = G::GetInstance();
        if (!g->m_bCrossShown) {
            g->m_bCrossShown = 1; // the very first offer is skipped
        } else if (cursor >= 0) {
            // Input opens 0.3 s after this call, without waiting for an answer from the offer.
            JNI_Tool::CallCrossPop();
            AcceptInputAfter(0.3f);
            return;
        }
    }
    AcceptInputAfter(firstTime ? 0.3f : 0.0f);
}

// Opens input only from state 0, so a late timer cannot reopen a title that has moved on to
// another state. With zero seconds the change happens within the call.
void CPopup_Title::AcceptInputAfter(float seconds) {
    if (seconds <= 0) {
        if (m_iState == 0) m_iState = 1;
        return;
    }
    scheduleOnce(
        [this](float) {
            if (m_iState == 0) m_iState = 1;
        },
        seconds, kInputTimer);
}

bool CPopup_Title::onTouchBegan(eng::Touch* touch, eng::Event*) {
    if (m_iState != 1) return true;
    TouchCancel();
    eng::Vec2 p = touch->getLocation();
    if (TouchDownCheck(m_pTouchArea, (int)p.x, (int)p.y)) SoundPlayManager::GetInstance()->fn_snd_button();
    return true;
}

void CPopup_Title::onTouchEnded(eng::Touch* touch, eng::Event*) {
    if (m_iState != 1) return;
    eng::Vec2 p = touch->getLocation();
    if (!TouchUpCheck(m_pTouchArea, (int)p.x, (int)p.y)) return;
    // Leaving state 1 before Close keeps a second tap from reporting twice.
    m_iState = 6;
    m_iResult = kPlay;
    Close();
}

void CPopup_Title::onKeyReleased(eng::KeyCode key, eng::Event* event) {
    if (event) event->stopPropagation();
    if (key == eng::KeyCode::Back && m_iState == 1) OpenQuit();
}

void CPopup_Title::OpenQuit() {
    // Set before the popup is created, so the title ignores input beneath it. Any answer but kQuit
    // restores state 1, and so does a failed creation.
    m_iState = kStateQuitOpen;
    auto* quit = CPopup_Quit::create([this](int result) {
        if (result != CPopup_Quit::kQuit) {
            m_iState = 1;
            return;
        }
        m_iState = 6;
        // The save comes before the finish request, which follows kQuitDelay later while state 6
        // blocks input.
        G::GetInstance()->Save();
        scheduleOnce([](float) { JNI_Tool::AppFinishRequest(); }, kQuitDelay, kQuitTimer);
    });
    if (quit)
        Add_Child_Layer(quit);
    else
        m_iState = 1;
}

void CPopup_Title::Close() {
    stopAllActions();
    Remove_From_Parent(_successCallback, m_iResult);
}

PlayerPrompt CPopup_Title::Prompt() const {
    PlayerPrompt p;
    if (m_iState != 1) return p;
    p.kind = PlayerPrompt::kTitle;
    p.choices[0] = kPlay;
    p.choiceCount = 1;
    p.defaultAnswer = kPlay;
    return p;
}

// Gives the middle of the touch area, (480, 800) in the layer's coordinates. The bounding box is
// expressed in the parent's space, hence the conversion through the parent. A null designPoint
// just asks whether the value can be answered.
bool CPopup_Title::AnswerPoint(int value, eng::Vec2* designPoint) const {
    if (value != kPlay || !m_pTouchArea || !m_pTouchArea->getParent()) return false;
    eng::Rect box = m_pTouchArea->getBoundingBox();
    if (designPoint)
        *designPoint = m_pTouchArea->getParent()->convertToWorldSpace(
            eng::Vec2(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2));
    return true;
}
