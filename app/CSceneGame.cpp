/*
 * Runs the card table: it builds the node tree, leads from one round to the next and turns touches
 * and keys into plays, hints, automatic play and popups. fn_GameStart goes through fn_NewGame and
 * fn_deal_card into play; fn_GameOver records the result, and the popups after it lead back to
 * fn_GameStart. State shared with the round logic lives in G, where m_bHomeReady opens the table
 * to the player and m_iTurn and m_bAutoPlay narrow what is allowed. Each frame records the hand's
 * motion, which touches consult before they accept a card.
 */
#include "app/CSceneGame.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "app/AppManager.h"
#include "app/Scenes.h"
#include "bridge/JNI_InterstitialAds.h"
#include "bridge/JNI_Review.h"
#include "cards/CardSlotManager.h"
#include "economy/G.h"
#include "popups/CPopup_BigGame.h"
#include "popups/CPopup_LevelUp.h"
#include "popups/CPopup_Mission.h"
#include "popups/CPopup_Result.h"
#include "popups/CPopup_User_Pasan.h"
#include "popups/PopupCommon.h"
#include "presentation/board/GameBackground.h"
#include "presentation/board/GameBar.h"
#include "presentation/board/RoundGlance.h"
#include "presentation/effects/CEffect_Popup.h"
#include "presentation/numbers/CTimer.h"
#include "round/ComExpert.h"
#include "round/ComThinker.h"
#include "round/GameMain.h"
#include "round/GameManager.h"
#include "round/MissionManager.h"
#include "round/RoundObserver.h"

#if __has_include("popups/CPopup_Setup.h")
#include "popups/CPopup_Setup.h"
#define GOSTOP_HAVE_SETUP_POPUP 1
#else
#define GOSTOP_HAVE_SETUP_POPUP 0
#endif
#if __has_include("popups/CPopup_Title.h")
#include "popups/CPopup_Title.h"
#define GOSTOP_HAVE_TITLE_POPUP 1
#else
#define GOSTOP_HAVE_TITLE_POPUP 0
#endif

namespace {

constexpr const char* kBadak = "qmImage/badak/";
constexpr const char* kPopupFolder = "qmImage/popup/";
constexpr int kOnTop = 10000;
constexpr int kSetupHome = 2;
constexpr int kStateReview = 3;
constexpr const char* kGreetingKey = "CSceneGame.greeting";
constexpr const char* kHomeKey = "CSceneGame.home";

// Refers to the scene without owning it; init sets it and the destructor clears it.
CSceneGame* g_running = nullptr;

// Held outside the scene object, so a gate can be set before a scene exists and stays in force for
// later scenes.
CSceneGame::RoundGate& roundGate() {
    static CSceneGame::RoundGate gate;
    return gate;
}

// The settled round, reported when the round's aftermath (popups, level-up) is over.
struct PendingEnd {
    bool pending = false;
    RoundEndInfo info;
};
// Also outlives the scene: a round settled just before the scene is replaced is still reported by
// the next scene's fn_GameStart.
PendingEnd& pendingEnd() {
    static PendingEnd p;
    return p;
}

void popIn(eng::Node* button, float secondStep) {
    if (!button) return;
    // Drops a running pop-in first, since two scale actions on one button would work against each
    // other. The button overshoots to 1.2 and then settles at 1.0.
    button->stopAllActions();
    button->runAction(
        eng::Sequence::create({eng::ScaleTo::create(0.3f, 1.2f), eng::ScaleTo::create(secondStep, 1.0f)}));
}

void show(eng::Node* node, bool on) {
    if (node) node->setVisible(on);
}

// A platform answer may come twice (shown, then closed or failed); the next round starts once.
std::function<void()> once(std::function<void()> callback) {
    // The flag is shared because std::function copies its target. Callers pass the same wrapper as
    // both the success and the failure callback, and with a plain bool each copy would fire once.
    auto fired = std::make_shared<bool>(false);
    return [fired, callback = std::move(callback)] {
        // The flag goes up before the callback runs, so a second answer that arrives from inside
        // the callback is dropped too.
        if (*fired) return;
        *fired = true;
        if (callback) callback();
    };
}

} // namespace

eng::Scene* CSceneGame::createScene() { return makeScreenScene(create(), kLayerName); }

CSceneGame* CSceneGame::create() { return eng::makeAutoreleased<CSceneGame>(); }

CSceneGame::CSceneGame() = default;

CSceneGame::~CSceneGame() {
    // The check matters when a new scene is created before the old one is destroyed: the late
    // destructor must not erase the newer pointer.
    if (g_running == this) g_running = nullptr;
}

void CSceneGame::SetRoundGate(RoundGate gate) { roundGate() = std::move(gate); }

CSceneGame* CSceneGame::Running() { return g_running; }

bool CSceneGame::init() {
    if (!ZemLayer::init()) return false;
    m_pG = G::GetInstance();
    m_pAppManager = AppManager::GetInstance();
    // Closes the table to card and button touches while the scene is being set up.
    m_pG->m_bHomeReady = false;
    m_bPaused = false;
    m_bTouching = false;
    m_bBgAnimation = true;
    m_iState = 0;
    m_pGameMain = std::make_unique<GameMain>();
    m_pGameMain->initGame(this);
    m_pTimer = std::make_unique<CTimer>();
    initListeners(true);
    scheduleUpdate();
    buildChildren();
    g_running = this;
    return true;
}

void CSceneGame::buildChildren() {
    if (GameBackground* board = m_pG->m_pGameBackground) {
        // A node has one parent at a time, so the board is detached from any earlier scene before
        // it is added here. Passing false asks for no cleanup, as the node goes on being used; the
        // slot manager and the bar are handled the same way.
        board->removeFromParentAndCleanup(false);
        addChild(board);
    }
    m_pBtnMenu =
        m_pDraw->createSpriteWithTexture(this, kBadak, "btn_menu.png", eng::Vec2(480, 744), ALIGN_CENTER, true, 0.0f);
    m_pBtnAuto =
        m_pDraw->createSpriteWithTexture(this, kBadak, "btn_auto.png", eng::Vec2(480, 660), ALIGN_CENTER, true, 0.0f);
    // The lower left corner, left of the floor's lower places and above the captured row: no
    // card lies there.
    m_pBtnHint =
        m_pDraw->createSpriteWithTexture(this, kBadak, "btn_hint.png", eng::Vec2(48, 582), ALIGN_CENTER, true, 0.0f);
    if (CardSlotManager* slots = m_pG->m_pCardSlotManager) {
        slots->removeFromParentAndCleanup(false);
        addChild(slots);
        if (RoundGlance* glance = RoundGlance::create(slots, m_pG->m_pGameBar)) addChild(glance);
    }
    // Among children of equal z-order, later ones draw on top. The dim layer therefore follows the
    // buttons and cards, and the button that stops automatic play follows the dim layer so that it
    // stays bright.
    m_pDimLayer = eng::LayerColor::create(eng::Color4B{0, 0, 0, 50}, 960, 1600);
    if (m_pDimLayer) {
        m_pDimLayer->setVisible(false);
        addChild(m_pDimLayer);
    }
    m_pBtnAutoOff = m_pDraw->createSpriteWithTexture(this, kPopupFolder, "btn_auto_off.png", eng::Vec2(480, 928),
                                                     ALIGN_CENTER, false);
    m_pMissionBox =
        m_pDraw->createSpriteWithTexture(this, kBadak, "mission_box2.png", eng::Vec2(808, 560), ALIGN_CENTER, false);
    // Draws nothing itself and serves as the touch area for the open table, from y 320 up to 1540.
    m_pBoardArea = m_pDraw->createNode(this, eng::Size(960, 1220), eng::Vec2(0, 320), ALIGN_LEFT_BOTTOM);
    if (GameBar* bar = m_pG->m_pGameBar) {
        bar->removeFromParentAndCleanup(false);
        addChild(bar);
    }
}

void CSceneGame::onEnterTransitionDidFinish() {
    ZemLayer::onEnterTransitionDidFinish();
    // The first round waits until the scene transition is over, so the deal does not start during
    // it.
    fn_GameStart();
}

void CSceneGame::update(float) {
    // Runs even while paused, so the record of resting cards stays current, and ahead of the game
    // logic, so it sees the positions before this frame's logic changes them.
    trackHandMotion();
    if (m_bPaused) return;
    if (GameBackground* board = m_pG->m_pGameBackground) board->Update();
    if (m_pGameMain) m_pGameMain->Update();
}

// Tells whether update() has work left. A paused scene counts as idle, and a missing board or game
// counts as settled.
bool CSceneGame::updateIsIdle() const {
    if (m_bPaused) return true;
    const GameBackground* board = m_pG->m_pGameBackground;
    return (!board || board->IsSettled()) && (!m_pGameMain || m_pGameMain->IsSettled());
}

void CSceneGame::pause() {
    // The flag makes repeated calls count once. In resume() the base class is called regardless,
    // but the timer restarts only if this method had stopped it.
    if (!m_bPaused) {
        m_bPaused = true;
        m_pTimer->Pause();
        ZemLayer::pause();
    }
}

void CSceneGame::resume() {
    ZemLayer::resume();
    if (m_bPaused) {
        m_bPaused = false;
        m_pTimer->Resume();
    }
}

// --- rounds --------------------------------------------------------------------------------

void CSceneGame::fn_GameStart() {
    if (m_iState == kStateReview) m_iState = 0; // the review dialog is over
    show(m_pBtnMenu, true);
    show(m_pBtnAuto, true);
    show(m_pBtnHint, true);
    show(m_pDimLayer, false);
    show(m_pBtnAutoOff, false);

    // The bankruptcy checks are made here too, without popups, because a round can start without
    // passing afterResult: on entering the scene and after a round with no winner.
    if (m_pG->fn_CheckComPasan()) m_pG->fn_user_levelup();
    if (m_pG->fn_CheckUserPasan()) {
        // The counter stops at the largest value, since overflow of a signed integer is undefined
        // behaviour.
        if (m_pG->m_i유저파산 < INT32_MAX) m_pG->m_i유저파산 += 1;
        m_pG->fn_init_user_money();
        m_pG->fn_init_com_money();
    }
    // Comes after the level and money changes above, so observers are told when these are
    // complete, and before the gate, so the report goes out even if the next round is held back.
    reportRoundEnd();
    // When the gate answers false, nothing here tries again; whoever set the gate has to start the
    // next round.
    if (roundGate() && !roundGate()()) return;
    fn_NewGame();
}

void CSceneGame::reportRoundEnd() {
    PendingEnd& p = pendingEnd();
    if (!p.pending) return;
    // Cleared before notifying, so an observer that leads back into fn_GameStart cannot cause a
    // second report.
    p.pending = false;
    // The level is read now and so includes a level-up since the round ended, while the money
    // amounts in the report stay as they were right after settlement, before any reset.
    p.info.level = m_pG->m_i유저레벨;
    RoundObservers::Notify(&RoundObserver::OnRoundEnd, p.info);
}

void CSceneGame::fn_NewGame() {
    m_pTimer->Start();
    m_pG->fn_ach_init();
    m_bPaused = false;
    // A hint that is still being computed compares this number to find out that its round is over.
    ++m_iRoundsStarted;

    m_pG->m_bUserHandShow = 1;
    m_pG->m_bUserHandSmall = 0;
    m_pG->m_bComHandView = 0;
    m_pG->m_bChongTongEnd = 0;
    m_pG->m_bThreeBBukEnd = 0;
    m_pG->m_bHomeReady = false;
    // 9 stands for no winner yet. The winning side later replaces it with 1 for the user or 0 for
    // the opponent, and fn_GameOver treats whatever else it finds as a draw.
    m_pG->m_iGameResult = 9;

    m_pG->fn_SaveRecoverMoney();
    // With no games played yet, the record is written at once, so a file exists even if the app
    // closes before the first round is settled.
    if (m_pG->m_i총게임수 == 0) m_pG->Save();
    m_pG->send_start_achivement();

    if (CardSlotManager* slots = m_pG->m_pCardSlotManager) slots->init_card_slot_manager();
    for (GameManager* m : {m_pG->m_pUserManager, m_pG->m_pComManager})
        if (m) m->init_game_manager();
    // A second loop, so that both managers have been reset before either one calculates its scale.
    for (GameManager* m : {m_pG->m_pUserManager, m_pG->m_pComManager})
        if (m) m->CalcScale();

    SetMissionBoxVisible(false);
    for (eng::Node* b : {(eng::Node*)m_pBtnMenu, (eng::Node*)m_pBtnAuto, (eng::Node*)m_pBtnHint})
        if (b) {
            b->stopAllActions();
            // Scale zero makes the buttons vanish without changing their visible flag;
            // turn_start_back_ground lets them grow back when the player's turn begins.
            b->setScale(0.0f);
        }

    if (GameBackground* board = m_pG->m_pGameBackground) {
        // The opening animation is used once per request: init asks for it for the scene's first
        // round and afterResult after a level-up. Other rounds just reset the board.
        if (m_bBgAnimation) {
            m_bBgAnimation = false;
            board->start_ani_background();
        } else {
            board->init_back_ground();
        }
    }
    if (GameBar* bar = m_pG->m_pGameBar) bar->Update();

    m_pG->fn_set_com_difficult();
    if (CardSlotManager* slots = m_pG->m_pCardSlotManager) slots->CardShuffle();
    m_pG->m_bBigGame = 0;

    // Selects every third round of the session: counts of 3, 6 and 9 qualify. Zero would also
    // divide evenly, hence the separate test that keeps the first round ordinary.
    if (m_pG->m_b미션룰 && m_pG->m_iSessionGames > 0 && m_pG->m_iSessionGames % 3 == 0) {
        m_pG->m_bBigGame = 1;
        // The deal waits for the popup's callback. If no popup can be created, control falls
        // through to the direct call below and the round still begins.
        if (CPopup_BigGame* popup = CPopup_BigGame::create([this](int) { fn_deal_card(); })) {
            addChild(popup, kOnTop);
            return;
        }
    }
    fn_deal_card();
}

void CSceneGame::fn_deal_card() {
    m_pGameMain->StartGameReadyEffect();
    auto none = [](int) {};
    GameManager* user = m_pG->m_pUserManager;
    // At most one kind of notice appears, in this order: a greeting in the first game of a level,
    // then a raised multiplier for the user, then the previous round's money. The multiplier was
    // calculated in fn_NewGame, and a previous result of 9 had no winner and thus no money to
    // show.
    if (m_pG->m_i레벨게임수 == 0) {
        if (auto* hello = CEffect_Popup::create(CEffect_Popup::kHello, 0, none)) addChild(hello, kOnTop);
        scheduleOnce(
            [this](float) {
                if (auto* again = CEffect_Popup::create(CEffect_Popup::kHello, 1, [](int) {})) addChild(again, kOnTop);
            },
            0.5f, kGreetingKey);
    } else if (user && user->m_lScale >= 2) {
        if (auto* p = CEffect_Popup::create(CEffect_Popup::kNagariNext, 0, none)) addChild(p, kOnTop);
    } else if (m_pG->m_iPrevGameResult != 9) {
        if (auto* p = CEffect_Popup::create(CEffect_Popup::kPrevMoney, m_pG->m_iPrevGameResult, none))
            addChild(p, kOnTop);
    }
}

void CSceneGame::turn_start_back_ground() {
    // During automatic play the buttons stay at the zero scale that fn_NewGame gave them.
    if (m_pG->m_bAutoPlay) return;
    popInButtons(0.3f);
}

void CSceneGame::popInButtons(float secondStep) {
    popIn(m_pBtnMenu, secondStep);
    popIn(m_pBtnAuto, secondStep);
    popIn(m_pBtnHint, secondStep);
}

// Changes the display only. Unlike fn_auto_play_start, it neither sets m_bAutoPlay nor makes a
// choice for the user.
void CSceneGame::fn_game_auto_on() {
    show(m_pBtnMenu, false);
    show(m_pBtnAuto, false);
    show(m_pBtnHint, false);
    show(m_pDimLayer, true);
    show(m_pBtnAutoOff, true);
}

void CSceneGame::fn_game_auto_off() {
    show(m_pBtnMenu, true);
    show(m_pBtnAuto, true);
    show(m_pBtnHint, true);
    show(m_pDimLayer, false);
    show(m_pBtnAutoOff, false);
}

void CSceneGame::RoundAddNode(eng::Node* node) {
    if (node) addChild(node, kOnTop);
}

void CSceneGame::RoundAddLayer(eng::Node* layer) {
    if (layer) addChild(layer, kOnTop);
}

void CSceneGame::SetMissionBoxVisible(bool visible) { show(m_pMissionBox, visible); }

// --- game over -------------------------------------------------------------------------------

void CSceneGame::fn_GameOver() {
    // The timer is stopped before it is read, so the totals receive the time of a finished round.
    m_pTimer->Stop();
    const int64_t t = m_pTimer->GetTime();
    m_pG->m_l총플레이타임 = G::SaturatingAdd(m_pG->m_l총플레이타임, t);
    m_pG->m_lSessionPlayTime = G::SaturatingAdd(m_pG->m_lSessionPlayTime, t);
    if (m_pG->m_bAutoPlay && m_pG->m_i자동치기 < INT32_MAX) m_pG->m_i자동치기 += 1;
    show(m_pDimLayer, false);
    show(m_pBtnAutoOff, false);
    // Kept separately because fn_NewGame resets the current result to 9 before fn_deal_card needs
    // the old one.
    m_pG->m_iPrevGameResult = m_pG->m_iGameResult;

    PendingEnd& p = pendingEnd();
    // Starting from an empty report keeps the score and penalty flags of an earlier round out of a
    // draw, which fills in only the result and the money.
    p = PendingEnd{};
    p.pending = true;
    RoundEndInfo& info = p.info;
    info.result = m_pG->m_iGameResult;

    // A draw settles nothing and moves no money. It raises the count of draws in a row, which a
    // later win sets back to zero, and is reported as 9 whichever value led here.
    if (m_pG->m_iGameResult != 0 && m_pG->m_iGameResult != 1) {
        if (m_pG->m_iNagariCount < INT32_MAX) m_pG->m_iNagariCount += 1;
        info.result = 9;
        info.userMoney = m_pG->m_l유저머니;
        info.comMoney = m_pG->m_l컴머니;
        auto next = [this](int) { fn_GameStart(); };
        // If the effect cannot be created, its callback would never come and the table would stand
        // still, so the next step is taken directly. The other popups of this flow have the same
        // fallback.
        if (auto* effect = CEffect_Popup::create(CEffect_Popup::kNagari, 0, next))
            addChild(effect, kOnTop);
        else
            fn_GameStart();
        return;
    }

    GameManager* winner = m_pG->m_iGameResult == 1 ? m_pG->m_pUserManager : m_pG->m_pComManager;
    RoundOutcome outcome;
    if (winner)
        outcome = winner->Outcome();
    else
        outcome.scale = 0; // no engine: nothing to pay
    m_pG->fn_SettleRound(outcome);
    if (winner) {
        // The settled score is written back to the manager, so its field agrees with the report
        // from here on.
        winner->m_iScore = outcome.score;
        info.score = winner->m_iScore;
        info.multiplier = winner->m_lScale;
        info.gwangBak = winner->m_bGwangBak;
        info.peeBak = winner->m_bPeeBak;
        info.goBak = winner->m_bGoBak;
        info.mungBak = winner->m_bMungBak;
    }
    // These are read after fn_SettleRound, so they show the amounts once the round has been paid.
    info.amountMoved = m_pG->m_l게임결과획득머니;
    info.userMoney = m_pG->m_l유저머니;
    info.comMoney = m_pG->m_l컴머니;
    m_pG->m_iNagariCount = 0;
    // Saving comes before the first popup, so closing the app while the result is on screen does
    // not lose the settled round.
    m_pG->Save();
    if (GameBackground* board = m_pG->m_pGameBackground) board->GameEnd();
    if (GameBar* bar = m_pG->m_pGameBar) bar->Update();
    showResultPopup();
}

void CSceneGame::showResultPopup() {
    m_pG->GooglePlayGameServiceLog(m_pTimer->GetTime());
    // Asked for as soon as the result shows, to give the platform time to prepare; afterResult
    // tests whether the review is ready once the level-up popup closes.
    if (m_pG->m_bComPasan) JNI_Review::GetInstance()->requestReview();
    if (CPopup_Result* popup = CPopup_Result::create([this](int) { afterResult(); }))
        addChild(popup, kOnTop);
    else
        afterResult();
}

void CSceneGame::afterResult() {
    // The user's bankruptcy is looked at first and leaves the method, so the level-up below is
    // skipped in that case. Both of these paths also bypass the interstitial advertisement.
    if (m_pG->m_bUserPasan) {
        if (m_pG->m_i유저파산 < INT32_MAX) m_pG->m_i유저파산 += 1;
        m_pG->fn_init_user_money();
        m_pG->fn_init_com_money();
        auto done = [this](int) {
            // Built when the popup closes, so it names the level in force at that moment.
            std::string text = "레벨 " + std::to_string(m_pG->m_i유저레벨) + " 소지금 초기화";
            m_pAppManager->showToast(text.c_str());
            fn_GameStart();
        };
        if (auto* popup = CPopup_User_Pasan::create(done))
            addChild(popup, kOnTop);
        else
            done(0);
        return;
    }
    if (m_pG->m_bComPasan) {
        if (m_pG->m_i상대파산 < INT32_MAX) m_pG->m_i상대파산 += 1;
        m_pG->fn_user_levelup();
        // Makes the first round of the new level play the opening animation of the background.
        m_bBgAnimation = true;
        auto done = [this](int) {
            JNI_Review* review = JNI_Review::GetInstance();
            // With a review ready, the next round waits for the platform's answer and m_iState
            // marks the wait until fn_GameStart clears it. Otherwise the round starts right away.
            if (review->isReadyReview()) {
                m_iState = kStateReview;
                std::function<void()> next = once([this] { fn_GameStart(); });
                review->showReview(next, next);
            } else {
                fn_GameStart();
            }
        };
        if (auto* popup = CPopup_LevelUp::create(done))
            addChild(popup, kOnTop);
        else
            done(0);
        return;
    }
    fn_show_Interstitial_ads([this] { fn_GameStart(); });
}

void CSceneGame::fn_show_Interstitial_ads(std::function<void()> callback) {
    // Above zero, no advertisement is due and the callback runs immediately. The countdown is only
    // tested and refilled here; lowering it is left to other code.
    if (m_pAppManager->m_iAdCountdown > 0) {
        if (callback) callback();
        return;
    }
    m_pAppManager->m_iAdCountdown = m_pAppManager->m_iAdInterval;
    std::function<void()> next = once(std::move(callback));
    JNI_InterstitialAds::GetInstance()->showInterstialAds(next, next);
}

// --- mission notice and finger hint ---------------------------------------------------------

const char* CSceneGame::MissionClassTextFile(int missionClass) {
    // Classes count from 1 and the file numbers follow another order: class 1 maps to
    // mission_text9.png, class 6 to mission_text2.png. Anything outside 1 to 8 gives null, and the
    // badge then shows just its multiplier.
    static const char* const files[8] = {"mission_text9.png", "mission_text6.png", "mission_text3.png",
                                         "mission_text4.png", "mission_text5.png", "mission_text2.png",
                                         "mission_text7.png", "mission_text8.png"};
    return missionClass >= 1 && missionClass <= 8 ? files[missionClass - 1] : nullptr;
}

const char* CSceneGame::MultiplierFile(int scale) {
    // The digit in a file name is a position, not the multiplier: 3 gives multiple2.png and 80
    // gives multiple8.png. A scale of 2 has no case of its own and takes the default, as do values
    // not listed.
    switch (scale) {
    case 3:
        return "multiple2.png";
    case 4:
        return "multiple3.png";
    case 6:
        return "multiple4.png";
    case 8:
        return "multiple5.png";
    case 20:
        return "multiple6.png";
    case 40:
        return "multiple7.png";
    case 80:
        return "multiple8.png";
    default:
        return "multiple1.png";
    }
}

void CSceneGame::fn_set_mission_notice() {
    if (!m_pMissionBox) return;
    // Emptying the box first keeps repeated calls from stacking sprites, and it leaves the box
    // blank when the mission type is none of the three below.
    m_pMissionBox->removeAllChildren();
    MissionManager* mission = MissionManager::GetInstance();
    const char* text = nullptr;
    int scale = 0;
    // Type 1 takes both its text and its scale from the mission class, type 2 has a fixed scale of
    // 2, and type 3 shows the scale stored for the user.
    switch (mission->m_iMissionType) {
    case 1:
        text = MissionClassTextFile(mission->m_iMissionClass);
        scale = mission->m_iClassScale;
        break;
    case 2:
        text = "mission_text1.png";
        scale = 2;
        break;
    case 3:
        text = "mission_text0.png";
        scale = mission->m_iUserScale;
        break;
    default:
        return;
    }
    // Both sprites start at the origin, because their final places depend on their widths;
    // LayOutMissionBadge sets them.
    eng::Sprite* name =
        text ? m_pDraw->createSpriteWithTexture(m_pMissionBox, kBadak, text, eng::Vec2(0, 0), ALIGN_CENTER) : nullptr;
    eng::Sprite* times =
        m_pDraw->createSpriteWithTexture(m_pMissionBox, kBadak, MultiplierFile(scale), eng::Vec2(0, 0), ALIGN_CENTER);
    LayOutMissionBadge(m_pMissionBox, name, times);
}

// The name from the badge's left edge, the multiplier up to its right edge, never over one
// another: both shrink together when the two would not fit side by side.
void CSceneGame::LayOutMissionBadge(eng::Node* badge, eng::Node* name, eng::Node* times) {
    constexpr float kPad = 6, kGap = 4;
    const eng::Size box = badge->getContentSize();
    const float nameW = name ? name->getContentSize().width : 0;
    const float timesW = times ? times->getContentSize().width : 0;
    // Example: a box 200 wide leaves 200 - 12 - 4 = 184. Widths of 150 and 80 add up to 230, so
    // both scale by 0.8: the name covers 6 to 126, the multiplier 130 to 194, and the gap of 4
    // remains.
    const float room = box.width - 2 * kPad - (name && times ? kGap : 0);
    // The second test avoids dividing by zero when both widths are zero and the box is narrower
    // than its padding. Sprites that already fit keep scale 1 and are not enlarged.
    const float fit = nameW + timesW > room && nameW + timesW > 0 ? room / (nameW + timesW) : 1.0f;
    const float y = box.height / 2;
    if (name) {
        name->setScale(fit);
        // The offset of half the scaled width assumes that the node is anchored at its centre.
        name->setPosition(kPad + nameW * fit / 2, y);
    }
    if (times) {
        times->setScale(fit);
        times->setPosition(box.width - kPad - timesW * fit / 2, y);
    }
}

void CSceneGame::fn_display_finger() {
    // The finger is a beginner's aid: it stays away once it has been seen and dismissed, or when
    // more than one mission game is on record. Its sprites are created on first use and reused
    // afterwards.
    if (m_bFingerDone || m_pG->m_i미션게임수 > 1) return;
    if (!m_pFinger) {
        m_pFinger = m_pDraw->createSpriteWithTexture(this, kBadak, "finger.png", eng::Vec2(664, 440), ALIGN_CENTER);
        m_pFingerText =
            m_pDraw->createSpriteWithTexture(this, kBadak, "finger_text.png", eng::Vec2(668, 378), ALIGN_CENTER);
    }
    if (!m_pFinger) return;
    m_pFinger->stopAllActions();
    // A stopped loop can leave the finger partway along its path, so it goes back to the start
    // before the 2.5 s cycle begins again.
    m_pFinger->setPosition(664, 440);
    m_pFinger->setVisible(true);
    show(m_pFingerText, true);
    m_pFinger->runAction(eng::RepeatForever::create(eng::Sequence::create(
        {eng::MoveTo::create(1.25f, eng::Vec2(680, 464)), eng::MoveTo::create(1.25f, eng::Vec2(664, 440))})));
}

void CSceneGame::fn_hide_finger() {
    clearHint(); // every way of playing a card passes here
    if (!m_pFinger) return;
    // Only hiding a visible finger counts as having seen it, so calls made before it was ever
    // shown do not use up the aid.
    if (m_pFinger->isVisible()) m_bFingerDone = true;
    m_pFinger->stopAllActions();
    m_pFinger->setVisible(false);
    show(m_pFingerText, false);
}

// --- input -------------------------------------------------------------------------------------

void CSceneGame::trackHandMotion() {
    UserClosedSlot* hand = userHand();
    if (!hand) return;
    const double now = eng::Director::getInstance().getTotalTime();
    const std::vector<Card*>& cards = hand->GetCards();
    // Mostly the same cards in the same order as the last frame: updated in place.
    size_t same = 0;
    if (cards.size() == m_cardRest.size())
        for (; same < cards.size() && m_cardRest[same].card == cards[same]; ++same) {
            CardRest& r = m_cardRest[same];
            const auto* node = (const eng::Node*)cards[same];
            const eng::Vec2 position = node->getPosition();
            const float scale = node->getScale();
            // Any change of position or scale restarts the card's resting time. Exact comparison
            // is enough, because a card that nothing moves returns the same values every frame.
            if (r.position != position || r.scale != scale) r = {r.card, position, scale, now};
        }
    // Reaching the end means the record matches the hand. A different count or order, as after a
    // deal or a play, falls through and rebuilds the list.
    if (same == cards.size()) return;
    std::vector<CardRest>& seen = m_cardRestNext; // kept between frames: no allocation per frame
    seen.clear();
    for (const Card* card : cards) {
        const auto* node = (const eng::Node*)card;
        const eng::Vec2 position = node->getPosition();
        const float scale = node->getScale();
        // Cards are found by pointer rather than by place, so one that merely changed its index
        // keeps its resting time.
        auto was =
            std::find_if(m_cardRest.begin(), m_cardRest.end(), [&](const CardRest& r) { return r.card == card; });
        // Entries already refreshed by the first loop compare as equal here and keep the current
        // time it gave them, so a moving card is not mistaken for a resting one.
        const bool still = was != m_cardRest.end() && was->position == position && was->scale == scale;
        seen.push_back({card, position, scale, still ? was->since : now});
    }
    m_cardRest.swap(seen);
}

bool CSceneGame::IsHandCardSettled(const Card* card) const {
    const double now = eng::Director::getInstance().getTotalTime();
    for (const CardRest& r : m_cardRest)
        if (r.card == card) {
            const auto* node = (const eng::Node*)card;
            // Moved since the last look, or too recently.
            if (node->getPosition() != r.position || node->getScale() != r.scale) return false;
            // The small tolerance lets a card pass when rounding in the time values leaves it a
            // hair short of kSettleSeconds.
            return now - r.since >= kSettleSeconds - 1e-6;
        }
    return false; // not seen standing yet
}

bool CSceneGame::IsHandSettled() const {
    UserClosedSlot* hand = userHand();
    if (!hand) return false;
    for (const Card* card : hand->GetCards())
        if (!IsHandCardSettled(card)) return false;
    // An empty hand counts as settled, whereas a missing one does not.
    return true;
}

eng::Node* CSceneGame::buttonUnder(float x, float y) {
    // Hidden buttons are skipped, so a touch where they would be can still reach the table.
    for (eng::Node* b : {(eng::Node*)m_pBtnMenu, (eng::Node*)m_pBtnAuto, (eng::Node*)m_pBtnHint})
        if (b && b->isVisible() && TouchDownCheck(b, x, y)) return b;
    return nullptr;
}

bool CSceneGame::onTouchBegan(eng::Touch* touch, eng::Event*) {
    // One touch at a time: a second finger is refused until the first one is lifted or cancelled.
    // Keys are ignored for the same period.
    if (m_bTouching) return false;
    m_bTouching = true;
    const float x = std::trunc(touch->getLocation().x);
    const float y = std::trunc(touch->getLocation().y);
    m_pTouchNode = nullptr;
    if (m_pG->m_bHomeReady) {
        if (m_pPressedCard) {
            // A card left over from an earlier press gets its size back before a new press is
            // recorded.
            m_pPressedCard->setScale(m_fPressScale);
            m_pPressedCard = nullptr;
            m_pPressNode = nullptr;
        }
        UserClosedSlot* hand = userHand();
        if (m_pG->m_iTurn == 1 && hand) {
            int index = hand->TouchCheck(x, y);
            // The touch is accepted but no card is remembered, so lifting the finger does not play
            // a card that was still on its way.
            if (index >= 0 && !IsHandCardSettled(hand->GetCardReference(index))) return true; // still moving
            if (index >= 0) {
                m_pPressedCard = hand->GetCardReference(index);
                ButtonDownEffect((eng::Node*)m_pPressedCard, true);
                // Clears the finger and the recommendation mark as soon as a card is pressed,
                // before it is played.
                fn_hide_finger();
                return true;
            }
        }
        if (eng::Node* button = buttonUnder(x, y))
            ButtonDownEffect(button, true);
        else
            TouchDownCheck(m_pBoardArea, x, y);
    } else if (m_pG->m_bAutoPlay && m_pBtnAutoOff && m_pBtnAutoOff->isVisible() &&
               TouchDownCheck(m_pBtnAutoOff, x, y)) {
        ButtonDownEffect(m_pBtnAutoOff, true);
    }
    return true;
}

void CSceneGame::onTouchEnded(eng::Touch* touch, eng::Event*) {
    m_bTouching = false;
    const float x = std::trunc(touch->getLocation().x);
    const float y = std::trunc(touch->getLocation().y);
    if (m_pPressNode) ButtonUpEffect();
    // The card is copied and the members are cleared up front, so no early return below can leave
    // a stale press behind.
    Card* pressed = m_pPressedCard;
    m_pPressedCard = nullptr;
    m_pPressNode = nullptr;
    if (m_pG->m_bHomeReady) {
        UserClosedSlot* hand = userHand();
        if (pressed) {
            if (m_pG->m_iTurn == 1 && hand) {
                int index = hand->TouchCheck(x, y);
                // The card is played only if the finger is lifted over the one it pressed, so
                // sliding away cancels the play. Pointers are compared and the index looked up
                // afresh, in case the hand changed in between.
                if (index >= 0 && hand->GetCardReference(index) == pressed && m_pG->m_pUserManager)
                    m_pG->m_pUserManager->UserCardSelect(index);
            }
            return;
        }
        if (m_pBtnMenu && m_pBtnMenu->isVisible() && TouchUpCheck(m_pBtnMenu, x, y)) {
            // The table is closed and the clock stopped while the panel is open; onMenuClosed
            // undoes both.
            m_pG->m_bHomeReady = false;
            m_pTimer->Pause();
            openSetup();
        } else if (m_pBtnAuto && m_pBtnAuto->isVisible() && TouchUpCheck(m_pBtnAuto, x, y)) {
            fn_auto_play_start();
        } else if (m_pBtnHint && m_pBtnHint->isVisible() && TouchUpCheck(m_pBtnHint, x, y)) {
            if (m_pG->m_iTurn == 1 && !m_pG->m_bAutoPlay) showHint();
        } else if (TouchUpCheck(m_pBoardArea, x, y) && MissionManager::GetInstance()->m_bActive) {
            SetMissionBoxVisible(false);
            m_pG->m_bHomeReady = false;
            fn_hide_finger();
            auto closed = [this](int) {
                m_pG->m_bHomeReady = true;
                SetMissionBoxVisible(true);
            };
            if (auto* popup = CPopup_Mission::create(false, closed))
                addChild(popup, kOnTop);
            else
                closed(0);
        }
    } else if (m_pG->m_bAutoPlay && m_pBtnAutoOff && m_pBtnAutoOff->isVisible() && TouchUpCheck(m_pBtnAutoOff, x, y)) {
        fn_auto_play_stop();
    }
    m_pTouchNode = nullptr;
}

void CSceneGame::onTouchCancelled(eng::Touch*, eng::Event*) {
    m_bTouching = false;
    // A cancelled touch only returns the card to its size; nothing is played.
    if (m_pPressedCard) m_pPressedCard->setScale(m_fPressScale);
    m_pPressedCard = nullptr;
    m_pPressNode = nullptr;
    m_pTouchNode = nullptr;
}

void CSceneGame::onKeyReleased(eng::KeyCode key, eng::Event* event) {
    if (event) event->stopPropagation();
    // Without this, a key could play a card while a finger is still holding one.
    if (m_bTouching) return;
    // What the table's buttons and cards do, from the keyboard.
    const bool waits = m_pG->m_bHomeReady && m_pG->m_iTurn == 1;
    // Back opens the way home when the table waits for the player, and otherwise ends automatic
    // play if that is on. At other moments it does nothing.
    if (key == eng::KeyCode::Back) {
        if (m_pG->m_bHomeReady)
            go_to_home();
        else if (m_pG->m_bAutoPlay)
            fn_auto_play_stop();
    } else if (key == eng::KeyCode::KeyA) {
        // Stopping needs no waiting turn, while starting does.
        if (m_pG->m_bAutoPlay)
            fn_auto_play_stop();
        else if (waits && m_pBtnAuto && m_pBtnAuto->isVisible())
            fn_auto_play_start();
    } else if (key == eng::KeyCode::Menu) {
        if (m_pG->m_bHomeReady && m_pBtnMenu && m_pBtnMenu->isVisible()) {
            m_pG->m_bHomeReady = false;
            m_pTimer->Pause();
            openSetup();
        }
    } else if (const int digit = eng::DigitOf(key); digit >= 0 && waits) {
        // Keys 1 to 9 stand for indices 0 to 8, and 0 stands for the tenth card at index 9.
        // playHandCard ignores an index beyond the hand.
        playHandCard(digit == 0 ? 9 : digit - 1);
    } else if (key == eng::KeyCode::KeyH && waits && !m_pG->m_bAutoPlay) {
        showHint();
    }
}

UserClosedSlot* CSceneGame::userHand() const {
    return m_pG->m_pCardSlotManager ? m_pG->m_pCardSlotManager->GetHand(1) : nullptr;
}

void CSceneGame::showHint() {
    UserClosedSlot* hand = userHand();
    if (!hand || hand->GetCardCount() == 0) return;
    clearHint();
    // The same search as the expert opponent, from what the user sees. In the window the answer
    // may come a few frames later: it is shown only if the hand still waits as it was asked.
    const std::vector<Card*> asked = hand->GetCards();
    // The round number guards against a new deal that happens to hold the same card objects in the
    // same order.
    const int round = m_iRoundsStarted;
    // The hand is captured by copy, because the answer may come after showHint has returned and
    // its locals are gone.
    auto mark = [this, asked, round](int index) {
        UserClosedSlot* now = userHand();
        if (!now || now->GetCards() != asked || round != m_iRoundsStarted || !m_pG->m_bHomeReady ||
            m_pG->m_iTurn != 1 || m_pG->m_bAutoPlay || index < 0 || index >= (int)asked.size())
            return;
        clearHint();
        auto* card = (eng::Node*)asked[(size_t)index];
        const eng::Size size = card->getContentSize();
        auto* plate = eng::LayerColor::create(eng::Color4B{240, 190, 40, 255}, size.width, 64);
        // The name is how clearHint finds the plate again. As a child of the card it moves along
        // with it, lying over the top 64 units.
        plate->setName(kHintName);
        plate->setPosition(eng::Vec2(0, size.height - 64));
        popup::MakeText(plate, "추천", eng::Vec2(size.width / 2, 32), 44, popup::kBlack);
        card->addChild(plate, 100);
    };
    ComThinker::Think(this, ComExpert::PlanCard(1, false), mark);
}

void CSceneGame::clearHint() {
    UserClosedSlot* hand = userHand();
    if (!hand) return;
    // The whole hand is searched, as the marked card's index may have changed. A card that has
    // left the hand is not reached, so the mark must be cleared before the card is played.
    for (int i = 0; i < hand->GetCardCount(); ++i)
        if (eng::Node* mark = ((eng::Node*)hand->GetCardReference(i))->getChildByName(kHintName))
            mark->removeFromParent();
}

void CSceneGame::playHandCard(int index) {
    UserClosedSlot* hand = userHand();
    if (!hand || index >= hand->GetCardCount() || !m_pG->m_pUserManager) return;
    // Must come before UserCardSelect, while the card is still in the hand and clearHint can find
    // its mark.
    fn_hide_finger();
    m_pG->m_pUserManager->UserCardSelect(index);
}

void CSceneGame::fn_auto_play_start() {
    show(m_pBtnMenu, false);
    show(m_pBtnAuto, false);
    show(m_pBtnHint, false);
    show(m_pDimLayer, true);
    show(m_pBtnAutoOff, true);
    // Set before the choice is made, so the code behind PlayAutoChoice already finds automatic
    // play on.
    m_pG->m_bAutoPlay = 1;
    fn_hide_finger();
    // The table is waiting for the player at this point, so the current turn is played right away
    // instead of standing still.
    if (GameManager* user = m_pG->m_pUserManager) user->PlayAutoChoice();
}

void CSceneGame::fn_auto_play_stop() {
    m_pG->m_bAutoPlay = 0;
    for (eng::Node* b : {(eng::Node*)m_pBtnMenu, (eng::Node*)m_pBtnAuto, (eng::Node*)m_pBtnHint})
        if (b) {
            // Back to zero so that the pop-in below starts from nothing, whatever size the buttons
            // had when they were hidden.
            b->setScale(0.0f);
            b->setVisible(true);
        }
    popInButtons(0.2f);
    show(m_pDimLayer, false);
    show(m_pBtnAutoOff, false);
    m_pAppManager->showToast("자동치기가 취소되었습니다.");
}

void CSceneGame::openSetup() {
#if GOSTOP_HAVE_SETUP_POPUP
    if (auto* popup = CPopup_Setup::create([this](int r) { onMenuClosed(r); })) {
        addChild(popup, kOnTop);
        return;
    }
#endif
    // No settings panel in this build: the menu closes at once, as if dismissed.
    onMenuClosed(3);
}

void CSceneGame::onMenuClosed(int result) {
    // fn_NewGame also reads this count for its test of every third round, so closing the menu
    // without automatic cloud saving starts that cycle over.
    if (!m_pG->m_bAutoCloudSave) m_pG->m_iSessionGames = 0;
    m_pG->m_bHomeReady = true;
    fn_hide_finger();
    if (result == kSetupHome) {
        // The table is closed again for the short delay, so no card can be played before the title
        // popup opens. Waiting also lets the settings popup's callback return first. The clock
        // stays paused on this path.
        m_pG->m_bHomeReady = false;
        scheduleOnce([this](float) { go_to_home(); }, 0.05f, kHomeKey);
    } else {
        m_pTimer->Resume();
    }
}

void CSceneGame::go_to_home() {
    m_pAppManager->showToast("게임을 잠시 중단합니다.");
    m_pG->m_bHomeReady = false;
    m_pTimer->Pause();
    // Runs when the title popup is dismissed: the clock and the player's input come back, and the
    // same round goes on.
    auto back = [this](int) {
        m_pTimer->Resume();
        m_pG->m_bHomeReady = true;
    };
#if GOSTOP_HAVE_TITLE_POPUP
    if (auto* popup = CPopup_Title::create(back)) {
        addChild(popup, kOnTop);
        return;
    }
#endif
    // No title popup in this build: the round goes on after the notice.
    back(0);
}
