/*
 * Shows the round's mission as it stands in MissionManager: a title, a multiple and cards with hit
 * or miss marks, or a single mark for type 3. MakeCards() records each mark in m_apMark and
 * m_abFailed, and onOpened() later uses these to animate the new ones and pick their sounds. The
 * same step starts the timer. Timer, tap and back key all call Close() directly, and state 6 keeps
 * it from running twice.
 */
#include "popups/CPopup_Mission.h"

#include <algorithm>

#include "economy/G.h"
#include "popups/PopupCommon.h"
#include "presentation/SoundPlayManager.h"
#include "round/MissionManager.h"

std::function<void(int)> CPopup_Mission::_successCallback;

namespace {

constexpr const char* kCloseTimer = "CPopup_Mission.close";
const eng::Vec2 kTitleAt{174, 246};
const eng::Vec2 kScaleAt{360, 246};
const eng::Vec2 kForcedMarkAt{244, 128};

// Cards of a class mission: three up to class 6, four for class 7, five for class 8.
int ClassCardCount(int missionClass) { return missionClass == 8 ? 5 : missionClass == 7 ? 4 : 3; }

} // namespace

CPopup_Mission* CPopup_Mission::create(bool animateMarks, std::function<void(int)> callback) {
    auto* popup = new CPopup_Mission();
    popup->m_bAnimateMarks = animateMarks;
    _successCallback = std::move(callback);
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

// The picture numbers do not follow the class order, so they cannot be computed from the class.
// Class 1 and unknown values share the default picture.
std::string CPopup_Mission::ClassTitleFile(int missionClass) {
    switch (missionClass) {
    case 2:
        return "mission_text15.png";
    case 3:
        return "mission_text12.png";
    case 4:
        return "mission_text13.png";
    case 5:
        return "mission_text14.png";
    case 6:
        return "mission_text11.png";
    case 7:
        return "mission_text16.png";
    case 8:
        return "mission_text17.png";
    default:
        return "mission_text18.png";
    }
}

// Only scales 3, 4, 6 and 8 have their own picture. Other values get multiple9.png, the one type 2
// missions also use.
std::string CPopup_Mission::ClassScaleFile(int classScale) {
    switch (classScale) {
    case 3:
        return "multiple10.png";
    case 4:
        return "multiple11.png";
    case 6:
        return "multiple12.png";
    case 8:
        return "multiple13.png";
    default:
        return "multiple9.png";
    }
}

// Scales without a case of their own fall back to mark_multiple_1.png.
std::string CPopup_Mission::ForcedMarkFile(int bigGameScale) {
    switch (bigGameScale) {
    case 4:
        return "mark_multiple_2.png";
    case 8:
        return "mark_multiple_3.png";
    case 20:
        return "mark_multiple_4.png";
    case 40:
        return "mark_multiple_5.png";
    case 80:
        return "mark_multiple_6.png";
    default:
        return "mark_multiple_1.png";
    }
}

// The numbers keep each full row centred on x 244: three cards stand at 148, 244 and 340, four run
// from 100 to 388, and five run from 72 to 416 with the step cut to 86. Counts below three use the
// first places of the three-card row and so sit to the left.
eng::Vec2 CPopup_Mission::CardPosition(int index, int count) {
    float x0 = 148, step = 96;
    if (count == 4) x0 = 100;
    if (count >= 5) {
        x0 = 72;
        step = 86;
    }
    return {x0 + step * index, 118};
}

bool CPopup_Mission::init() {
    if (!ZemLayer::init()) return false;
    initListeners();
    setName("CPopup_Mission");
    setContentSize(eng::Size(960, 1600));
    m_iState = 0;
    Make_Display();
    return true;
}

void CPopup_Mission::Make_Display() {
    m_pBox = m_pDraw->createSpriteWithTexture(this, popup::kBadakFolder, "mission_box.png", eng::Vec2(704, 692),
                                              ALIGN_CENTER);
    // Everything below is placed inside the box, so without it there is nothing to build on.
    if (!m_pBox) return;
    // At scale 0 the box and its contents stay invisible until the opening move.
    m_pBox->setScale(0.0f);
    const MissionManager* mission = MissionManager::GetInstance();
    // Type 2 has a fixed title, multiple and three cards; type 1 takes all of these from the
    // mission's class and scale; type 3 has no cards, so m_iCardCount stays 0 and onOpened() has
    // no marks to animate.
    switch (mission->m_iMissionType) {
    case 2:
        m_pDraw->createSpriteWithTexture(m_pBox, popup::kBadakFolder, "mission_text10.png", kTitleAt, ALIGN_CENTER);
        m_pDraw->createSpriteWithTexture(m_pBox, popup::kBadakFolder, "multiple9.png", kScaleAt, ALIGN_CENTER);
        MakeCards(3);
        break;
    case 1:
        m_pDraw->createSpriteWithTexture(m_pBox, popup::kBadakFolder, ClassTitleFile(mission->m_iMissionClass),
                                         kTitleAt, ALIGN_CENTER);
        m_pDraw->createSpriteWithTexture(m_pBox, popup::kBadakFolder, ClassScaleFile(mission->m_iClassScale), kScaleAt,
                                         ALIGN_CENTER);
        MakeCards(ClassCardCount(mission->m_iMissionClass));
        break;
    case 3:
        m_pDraw->createSpriteWithTexture(m_pBox, popup::kPopupFolder, ForcedMarkFile(G::GetInstance()->m_iBigGameScale),
                                         kForcedMarkAt, ALIGN_CENTER, true, 0.8f);
        break;
    default:
        break; // no mission this round: the empty box
    }
}

void CPopup_Mission::MakeCards(int count) {
    const MissionManager* mission = MissionManager::GetInstance();
    // m_apMark and m_abFailed hold kMaxCards entries, so the clamp keeps the loops here and in
    // onOpened() inside them.
    m_iCardCount = std::clamp(count, 0, kMaxCards);
    for (int i = 0; i < m_iCardCount; ++i) {
        eng::Vec2 at = CardPosition(i, m_iCardCount);
        m_pDraw->createSpriteWithTexture(m_pBox, popup::kCardFolder, popup::CardFile(mission->m_aiMissionCard[i]), at,
                                         ALIGN_CENTER, true, 0.4f);
        // Result 1 gets a round mark; result 0 gets a cover and a cross and is remembered as
        // failed. Any other value leaves the card plain and its m_apMark entry null.
        if (mission->m_iCardResult[i] == 1) {
            m_apMark[i] = m_pDraw->createSpriteWithTexture(m_pBox, popup::kBadakFolder, "mark_o.png", at, ALIGN_CENTER);
        } else if (mission->m_iCardResult[i] == 0) {
            // The cover is made after the card and before the cross, so the card is darkened and
            // the mark is not.
            m_pDraw->createSpriteWithTexture(m_pBox, popup::kCardFolder, "blind.png", at, ALIGN_CENTER, true, 0.4f);
            m_apMark[i] = m_pDraw->createSpriteWithTexture(m_pBox, popup::kBadakFolder, "mark_x.png", at, ALIGN_CENTER);
            m_abFailed[i] = true;
        }
    }
}

void CPopup_Mission::onEnterTransitionDidFinish() {
    ZemLayer::onEnterTransitionDidFinish();
    if (m_bOpened) return;
    m_bOpened = true;
    fn_Pop_Start(m_pBox, [this] { onOpened(); });
}

void CPopup_Mission::onOpened() {
    m_iState = 1;
    if (m_bAnimateMarks) {
        const MissionManager* mission = MissionManager::GetInstance();
        SoundPlayManager* sound = SoundPlayManager::GetInstance();
        for (int i = 0; i < m_iCardCount; ++i) {
            // Skips cards without a mark and marks from earlier turns, which simply stay at full
            // size.
            if (!m_apMark[i] || !mission->m_bNewResult[i]) continue;
            // The mark drops to nothing and grows back in kMarkGrowTime. Each new result plays its
            // own sound, so two new results in one turn start two sounds.
            m_apMark[i]->setScale(0.0f);
            m_apMark[i]->runAction(eng::ScaleTo::create(kMarkGrowTime, 1.0f));
            if (m_abFailed[i])
                sound->fn_snd_mission_fail();
            else
                sound->fn_snd_mission_get();
        }
    }
    scheduleOnce([this](float) { Close(); }, kShowTime, kCloseTimer);
}

bool CPopup_Mission::onTouchBegan(eng::Touch*, eng::Event*) { return true; }

void CPopup_Mission::onTouchEnded(eng::Touch*, eng::Event*) {
    if (m_iState == 1) Close();
}

void CPopup_Mission::onKeyReleased(eng::KeyCode key, eng::Event* event) {
    if (event) event->stopPropagation();
    if (key == eng::KeyCode::Back && m_iState == 1) Close();
}

void CPopup_Mission::Close() {
    // A tap and the timer can both ask to close. The first call sets state 6 and later ones return
    // here, so the callback is answered once.
    if (m_iState == 6) return;
    m_iState = 6;
    unschedule(kCloseTimer);
    Remove_From_Parent(_successCallback, popup::kClosedValue);
}
