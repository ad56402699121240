/*
 * Shows the result of a round and leads from it to the record popups and the caller's callback.
 * Make_Display prepares both balloons at scale 0, and onEnterTransitionDidFinish grows the loser's
 * first and the winner's kWinnerDelay later. Once the winner's has grown, onBalloonsShown sets
 * m_iState to 1, the state in which a tap counts. Close hides the display and goes on through
 * ShowRecord or straight to Finish, which reports to the static callback. m_bClosed keeps late
 * callbacks from reviving a closed popup.
 */
#include "popups/CPopup_Result.h"

#include "bridge/JNIAddon.h"
#include "bridge/JNI_Google.h"
#include "economy/G.h"
#include "popups/CPopup_NewRecord.h"
#include "popups/PopupCommon.h"
#include "popups/SettlementBoard.h"
#include "presentation/GameSpeedManager.h"
#include "presentation/SoundPlayManager.h"
#include "util/RoundDetails.h"
#include "util/TxUtil.h"

std::function<void(int)> CPopup_Result::_successCallback;

namespace {

constexpr const char* kCloseTimer = "CPopup_Result.close";
constexpr const char* kSpinTimer = "CPopup_Result.spin";
constexpr float kLowerY = 584;
constexpr float kUpperY = 1266;
// With the settlement board the balloons stand further apart, clear of it.
constexpr float kBoardY = 865;
constexpr float kBoardLowerY = 330;
constexpr float kBoardUpperY = 1400;

// The array size is fixed by kLoserLineCount: one line too many does not compile, but one too few
// leaves a null pointer at the end, from which m_sLoserText could not be built.
constexpr const char* kLoserLines[CPopup_Result::kLoserLineCount] = {
    "수고하셨습니다",   "대단합니다",  "졌습니다",   "당신은 숨은 고수?", "굉장합니다", "운이 좋군요",
    "한 수 배웠습니다", "잘 쳤습니다", "굉장합니다", "운수대통이십니다",  "아놔",       "이런",
    "빨리 시작하시죠",  "기가 차네요", "패배",       "두고보자",
};

} // namespace

CPopup_Result* CPopup_Result::create(std::function<void(int)> callback) {
    auto* popup = new CPopup_Result();
    // One static slot serves the whole class, so creating a second popup replaces the callback of
    // the first.
    _successCallback = std::move(callback);
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

const char* CPopup_Result::LoserLine(int index) {
    return index >= 0 && index < kLoserLineCount ? kLoserLines[index] : "";
}

std::string CPopup_Result::BalloonFile(const std::string& text) {
    // Counts characters, not bytes, as a Korean syllable takes three bytes in UTF-8. "패배" has 2
    // and gets speech1, "졌습니다" 4 and speech2, "대단합니다" 5 and speech3, "수고하셨습니다" 7 and speech4.
    const int n = TxUtil::countUtf8Characters(text);
    if (n <= 2) return "speech1.png";
    if (n <= 4) return "speech2.png";
    if (n <= 6) return "speech3.png";
    return "speech4.png";
}

bool CPopup_Result::init() {
    if (!ZemLayer::init()) return false;
    initListeners();
    setName("CPopup_Result");
    setContentSize(eng::Size(960, 1600));
    m_iState = 0;
    Make_Display();
    return true;
}

void CPopup_Result::Make_Display() {
    const G* g = G::GetInstance();
    if (g->isAutoGoogleSave() && JNIAddon::isNetwork()) {
        JNI_Google::GetInstance()->requestGoogleSaveAuto();
        MakeAutoSaveNotice();
    }
    const bool userWon = g->m_iGameResult == 1;
    // The board needs a settlement with a winner, 0 or 1, that agrees with this round's result.
    // Otherwise m_pBoard stays null and the popup closes by its timer.
    const int settled = g->m_LastSettlement.winner;
    if (RoundDetails::Shown() && (settled == 0 || settled == 1) && settled == g->m_iGameResult)
        m_pBoard = SettlementBoard::Make(this, g->m_LastSettlement, kBoardY);
    m_sWinnerText = g->fn_MoneyString(g->m_l게임결과획득머니);
    m_sLoserText = LoserLine(TxUtil::GetRandom(0, kLoserLineCount - 1));
    // The user's balloon is the lower one whether he won or lost: after a win the winner's stands
    // at 584 and the loser's at 1266. The 900 tested below must stay between these two heights, as
    // it tells them apart when a board moves 584 to 330 and 1266 to 1400.
    m_pWinnerBalloon = MakeBalloon(m_sWinnerText, !userWon);
    m_pLoserBalloon = MakeBalloon(m_sLoserText, userWon);
    if (m_pBoard)
        for (eng::Sprite* balloon : {m_pWinnerBalloon, m_pLoserBalloon})
            if (balloon) balloon->setPositionY(balloon->getPositionY() > 900 ? kBoardUpperY : kBoardLowerY);
}

eng::Sprite* CPopup_Result::MakeBalloon(const std::string& text, bool top) {
    eng::Sprite* balloon = m_pDraw->createSpriteWithTexture(this, popup::kEffectFolder, BalloonFile(text),
                                                            eng::Vec2(480, top ? kUpperY : kLowerY), ALIGN_CENTER);
    if (!balloon) return nullptr;
    balloon->setFlippedY(top);
    popup::MakeText(balloon, text, eng::Vec2(280, 120), 60, popup::kBlack);
    // Invisible until PopBalloon scales it up to 1.
    balloon->setScale(0.0f);
    return balloon;
}

void CPopup_Result::MakeAutoSaveNotice() {
    m_pSaveSpinner = m_pDraw->createSpriteWithTexture(this, popup::kLogoFolder, "loading.png", eng::Vec2(728, 112),
                                                      ALIGN_CENTER, true, 0.5f);
    m_pSaveText = m_pDraw->DrawText(this, "자동 저장", 768, 112, popup::kFont, 40, popup::kWhite, ALIGN_LEFT_MIDDLE);
    eng::Node* spinner = m_pSaveSpinner;
    if (!spinner) return;
    // A quarter turn every 0.3 s makes a full turn in 1.2 s. The timer runs until Close
    // unschedules it; it does not follow the progress of the save.
    schedule([spinner](float) { spinner->setRotation(spinner->getRotation() + 90.0f); }, 0.3f, kSpinTimer);
}

// Runs done after the balloon has grown, or at once when there is no balloon. A missing winner's
// picture therefore still leads to onBalloonsShown, without which the popup would stay in state 0
// and ignore taps.
void CPopup_Result::PopBalloon(eng::Node* balloon, std::function<void()> done) {
    if (!balloon) {
        done();
        return;
    }
    auto* grow = eng::EaseBackOut::create(eng::ScaleTo::create(GameSpeedManager::PopupSpeed(), 1.0f));
    balloon->runAction(eng::Sequence::create({grow, eng::CallFunc::create(std::move(done))}));
}

void CPopup_Result::onEnterTransitionDidFinish() {
    ZemLayer::onEnterTransitionDidFinish();
    // Entering the scene again must not replay the sounds or start a second closing timer.
    if (m_bOpened) return;
    m_bOpened = true;
    SoundPlayManager::GetInstance()->fn_snd_result_lose();
    PopBalloon(m_pLoserBalloon, [] {});
    m_pDraw->delay_and_callfunc(this, kWinnerDelay, [this] {
        // Close may have run during the delay; the winner's balloon and its sound must then stay
        // away.
        if (m_bClosed) return;
        SoundPlayManager::GetInstance()->fn_snd_result_win();
        PopBalloon(m_pWinnerBalloon, [this] { onBalloonsShown(); });
    });
}

void CPopup_Result::onBalloonsShown() {
    if (m_bClosed) return;
    m_iState = 1;
    // A player reads the breakdown at his own pace; auto-play goes on as before. A stand-in
    // playing for the user taps at the moment the popup used to close by itself, so a driven
    // run keeps its timing.
    if (WaitsForTouch()) {
        scheduleOnce(
            [](float) {
                if (StandIn()) StandIn()(kTapPoint);
            },
            kShowTime, kCloseTimer);
        return;
    }
    scheduleOnce([this](float) { Close(); }, kShowTime, kCloseTimer);
}

std::function<void(eng::Vec2)>& CPopup_Result::StandIn() {
    // A local static is built on first use, so SetStandIn works before any popup exists.
    static std::function<void(eng::Vec2)> tap;
    return tap;
}

void CPopup_Result::SetStandIn(std::function<void(eng::Vec2)> tap) { StandIn() = std::move(tap); }

bool CPopup_Result::WaitsForTouch() const { return m_pBoard && !G::GetInstance()->m_bAutoPlay; }

bool CPopup_Result::onTouchBegan(eng::Touch*, eng::Event*) { return true; }

void CPopup_Result::onTouchEnded(eng::Touch*, eng::Event*) {
    // Taps during the opening (state 0) or under the record popups (state 6) do nothing.
    if (m_iState == 1) Close();
}

void CPopup_Result::onKeyReleased(eng::KeyCode key, eng::Event* event) {
    // Stopped for all keys, also those ignored below, so that they don't reach listeners further
    // down.
    if (event) event->stopPropagation();
    // A board waiting for its tap takes the confirming keys and the back key too.
    const bool confirms = key == eng::KeyCode::Enter || key == eng::KeyCode::Space || key == eng::KeyCode::Back;
    if (confirms && m_iState == 1 && WaitsForTouch()) Close();
}

void CPopup_Result::Close() {
    if (m_bClosed) return;
    // Set before anything else, as a tap, a key and the timer can all lead here and the record
    // popups must start only once.
    m_bClosed = true;
    m_iState = 6;
    unschedule(kCloseTimer);
    unschedule(kSpinTimer);
    stopAllActions();
    for (eng::Node* node :
         {(eng::Node*)m_pWinnerBalloon, (eng::Node*)m_pLoserBalloon, m_pSaveSpinner, m_pSaveText, m_pBoard}) {
        if (!node) continue;
        // Also drops the CallFunc waiting at the end of a balloon's growth.
        node->stopAllActions();
        node->setVisible(false);
    }
    const G* g = G::GetInstance();
    if (g->m_bNewRecordMoney)
        ShowRecord(CPopup_NewRecord::kBestAmount);
    else if (g->m_bNewRecordScore)
        ShowRecord(CPopup_NewRecord::kBestScore);
    else
        Finish();
}

void CPopup_Result::ShowRecord(int kind) {
    // With both records set the amount comes first, and its callback opens the score, whose
    // callback finishes. For kBestScore scoreNext is false, so the chain ends after two popups at
    // most. A popup that cannot be created is skipped in the same order, so Finish is still
    // reached.
    const bool scoreNext = kind == CPopup_NewRecord::kBestAmount && G::GetInstance()->m_bNewRecordScore;
    auto* record = CPopup_NewRecord::create(kind, [this, scoreNext](int) {
        if (scoreNext)
            ShowRecord(CPopup_NewRecord::kBestScore);
        else
            Finish();
    });
    if (record)
        Add_Child_Layer(record);
    else if (scoreNext)
        ShowRecord(CPopup_NewRecord::kBestScore);
    else
        Finish();
}

void CPopup_Result::Finish() {
    TxUtil::StopEffAll();
    Remove_From_Parent(_successCallback, popup::kClosedValue);
}
