// The game scene in this process on the virtual clock: touch routing on the hand and the
// buttons, the back key, auto-play, the big-game offer, the mission notice and the finger hint.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <unistd.h>

#include "Harness.h"
#include "app/AppManager.h"
#include "app/CSceneGame.h"
#include "app/driver/DriverScript.h"
#include "bridge/JNI_InterstitialAds.h"
#include "cards/Card.h"
#include "cards/CardSlotManager.h"
#include "cards/UserOpenedSlot.h"
#include "economy/G.h"
#include "engine/Engine.h"
#include "engine/backend/SdlRenderer.h"
#include "platform/JavaLayer.h"
#include "popups/CPopup_BigGame.h"
#include "popups/CPopup_LevelUp.h"
#include "popups/CPopup_Result.h"
#include "popups/CPopup_Setup.h"
#include "popups/CPopup_Title.h"
#include "popups/CPopup_User_Pasan.h"
#include "popups/SettlementBoard.h"
#include "presentation/board/GameBar.h"
#include "presentation/board/RoundGlance.h"
#include "presentation/effects/CEffect_Popup.h"
#include "presentation/numbers/CTimer.h"
#include "round/GameMain.h"
#include "round/MissionManager.h"
#include "round/RoundObserver.h"
#include "util/DetailsOption.h"
#include "util/TxUtil.h"

namespace fs = std::filesystem;

namespace {

// One fixed step of the virtual clock. The loops below count 60 steps to a second, so a change
// here must change them as well.
constexpr float kFrame = 1.0f / 60;

// Records the toasts; answers every other call of the Java layer with nothing.
class ToastRecorder : public JavaLayer {
  public:
    // The vectors belong to the fixture and are only pointed at, so they must outlive the
    // recorder; TearDown takes it away before the fixture's members go.
    ToastRecorder(std::vector<std::string>* toasts, std::vector<std::string>* methods)
        : m_toasts(toasts), m_methods(methods) {}
    JavaResult call(const std::string&, const std::string& method, const std::string&,
                    const std::vector<JavaArg>& args) override {
        // Every method name is kept, whatever the method, so a test can count calls such as
        // ShowADFront that have no other visible effect.
        m_methods->push_back(method);
        if (method == "ShowToast" && !args.empty()) m_toasts->push_back(std::get<std::string>(args[0]));
        JavaResult r;
        // Reports the call as made, so the caller sees a Java side that is present but returns an
        // empty result.
        r.called = true;
        return r;
    }

  private:
    std::vector<std::string>* m_toasts;
    std::vector<std::string>* m_methods;
};

// Depth-first search below the node, which is not tested itself. A child is looked at before its
// own subtree, and that subtree before the next sibling, so the first match in this order wins.
// Classes derived from T match too; null in gives null out.
template <class T> T* FindChild(eng::Node* node) {
    if (!node) return nullptr;
    for (eng::Node* child : node->getChildren()) {
        if (auto* t = dynamic_cast<T*>(child)) return t;
        if (T* deeper = FindChild<T>(child)) return deeper;
    }
    return nullptr;
}

// The position is given in the parent's coordinates, so the parent converts it. The node must
// therefore be attached to one.
eng::Vec2 WorldCentre(eng::Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }

class Scene : public testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's files.
        // TearDown removes the whole directory.
        m_dir = fs::temp_directory_path() / ("gostop-scene-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        eng::FileUtils::getInstance().setAssetRoot(GOSTOP_ASSET_DIR);
        eng::FileUtils::getInstance().setWritablePath(m_dir.string() + "/");
        eng::RunOptions run;
        run.kind = Kind();
        std::string error;
        m_backend = eng::createBackend(run, error);
        ASSERT_TRUE(m_backend) << error;
        eng::Backend::setCurrent(m_backend.get());
        // Pictures loaded by an earlier test's backend (sizes only, headless) would draw nothing.
        eng::TextureCache::getInstance().removeAllTextures();
        JavaLayer::Set(std::make_unique<ToastRecorder>(&m_toasts, &m_methods));
        G* g = G::GetInstance();
        // The game state is one object shared by all tests, so each starts by resetting it.
        // Settings made by a test, and the mission rule below, must come after this.
        g->ResetForTests();
        g->m_b미션룰 = 0;
        // A fixed seed makes the deal repeat from run to run, which the tests that wait for the
        // user's turn lean on.
        TxUtil::SetRandomSeed(5);
        eng::Director::getInstance().setDesignResolutionSize(960, 1600);
    }
    // SetUp asks this on the finished object, not from a constructor, so a derived fixture's
    // override decides which backend is created.
    virtual eng::BackendKind Kind() const { return eng::BackendKind::Headless; }
    void TearDown() override {
        // The gates installed by the tests capture the fixture or locals of a test body that has
        // ended by now, so they go first, before anything else could ask them.
        CSceneGame::SetRoundGate({});
        // The scene is dropped while the backend is still the current one. The backend object
        // itself lives until the fixture is destroyed.
        eng::Director::getInstance().reset();
        TxUtil::ClearRandomSeed();
        JavaLayer::Set(nullptr);
        eng::Backend::setCurrent(nullptr);
        fs::remove_all(m_dir);
    }

    // Starts the scene; `rounds` rounds may begin.
    void Start(int rounds = 1) {
        m_roundsLeft = rounds;
        // The count is compared before it is lowered: with rounds = 1 the first question gets 1 >
        // 0, yes, and the second 0 > 0, no. Start(0) refuses at once, which leaves a scene without
        // a round for tests that call its methods directly.
        CSceneGame::SetRoundGate([this] { return m_roundsLeft-- > 0; });
        eng::Director::getInstance().runWithScene(CSceneGame::createScene());
        Step(1);
        ASSERT_NE(CSceneGame::Running(), nullptr);
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i)
            eng::Director::getInstance().mainLoop(kFrame);
    }
    // Asks before each step, so a condition that already holds costs no frame, and once more after
    // the last one. The default 60 seconds are 3600 steps of virtual time, not of real waiting.
    bool RunUntil(const std::function<bool()>& done, double seconds = 60) {
        for (int i = 0; i < seconds * 60; ++i) {
            if (done()) return true;
            Step(1);
        }
        return done();
    }
    bool UserTurnWaits() {
        G* g = G::GetInstance();
        // Both parts are needed: the turn number alone stays 1 while the user's card is still
        // being played, and the flag falls as soon as a move, a popup or auto-play takes the turn.
        return g->m_bHomeReady && g->m_iTurn == 1;
    }
    // Waits for the user's turn with the buttons popped in.
    void ReachUserTurn() {
        // The scale alone could pass 0.99 in the middle of the pop-in, so the button must also
        // have no action left running. Only then does it stand where a tap is aimed.
        ASSERT_TRUE(RunUntil([this] {
            CSceneGame* s = CSceneGame::Running();
            return UserTurnWaits() && s->m_pBtnAuto->getScale() > 0.99f &&
                   s->m_pBtnAuto->getNumberOfRunningActions() == 0;
        })) << "the user's turn never came";
    }
    // Player 1 is the user and player 0 the computer throughout. The slot manager is reached
    // through the shared game state, so the scene must be started first.
    UserClosedSlot* Hand() { return G::GetInstance()->m_pCardSlotManager->GetHand(1); }

    fs::path m_dir;
    // Held here because the engine is given only a plain pointer to it; TearDown clears that
    // pointer before this one lets go.
    std::unique_ptr<eng::Backend> m_backend;
    std::vector<std::string> m_toasts;
    std::vector<std::string> m_methods;
    // Falls below zero when the gate is asked again after the last allowed round; any value of 0
    // or less means no.
    int m_roundsLeft = 0;
};

TEST_F(Scene, CardPressedAndReleasedOverAnotherPlaysNothingAndGetsItsScaleBack) {
    Start();
    ReachUserTurn();
    UserClosedSlot* hand = Hand();
    const int count = hand->GetCardCount();
    // The test presses one card and releases over another, so a hand of one would prove nothing.
    ASSERT_GE(count, 2);
    eng::Vec2 first, last;
    ASSERT_TRUE(PointOnUserHandCard(0, &first));
    ASSERT_TRUE(PointOnUserHandCard(count - 1, &last));
    eng::Node* card = (eng::Node*)hand->GetCardReference(0);
    const float scale = card->getScale();
    eng::EventDispatcher& d = eng::Director::getInstance().getEventDispatcher();
    // Down and up are sent separately, because a tap helper would put both on the same point. The
    // pressed card shrinks at the touch, and releasing over the last card must undo that without
    // using up the turn.
    d.dispatchTouchBegan(first);
    EXPECT_LT(card->getScale(), scale) << "pressed";
    d.dispatchTouchEnded(last);
    EXPECT_FLOAT_EQ(card->getScale(), scale);
    EXPECT_EQ(hand->GetCardCount(), count);
    EXPECT_TRUE(G::GetInstance()->m_bHomeReady);

    // The same point again, now with the release on the pressed card. It is still valid because
    // the failed attempt left the hand unchanged.
    TapAt(first);
    EXPECT_EQ(hand->GetCardCount(), count - 1) << "down and up on the same card plays it";
    EXPECT_FALSE(G::GetInstance()->m_bHomeReady);
}

TEST_F(Scene, BackKeyOnTheUsersTurnPutsTheTitleOverThePausedRound) {
    Start();
    ReachUserTurn();
    CSceneGame* scene = CSceneGame::Running();
    PressBackKey();
    EXPECT_FALSE(G::GetInstance()->m_bHomeReady);
    EXPECT_TRUE(scene->GetTimer()->m_bPaused);
    ASSERT_FALSE(m_toasts.empty());
    EXPECT_EQ(m_toasts.back(), "게임을 잠시 중단합니다.");
    CPopup_Title* title = FindChild<CPopup_Title>(scene);
    ASSERT_NE(title, nullptr);
    // The popup needs some frames before it reaches state 1, and the tap is sent only then.
    ASSERT_TRUE(RunUntil([&] { return title->m_iState == 1; }));
    TapAt(WorldCentre(title->m_pTouchArea));
    // The scene is searched anew each frame, since the popup leaves after the tap and the old
    // pointer must not be read any more.
    ASSERT_TRUE(RunUntil([&] { return FindChild<CPopup_Title>(scene) == nullptr; }));
    EXPECT_TRUE(G::GetInstance()->m_bHomeReady) << "the turn waits again";
    EXPECT_FALSE(scene->GetTimer()->m_bPaused);
}

TEST_F(Scene, AutoButtonPlaysForTheUserAndTheBackKeyStopsIt) {
    Start();
    ReachUserTurn();
    CSceneGame* scene = CSceneGame::Running();
    // Counted before the tap, as the auto button itself plays a card: a hand of n must hold n - 1
    // right afterwards, with no frames stepped by the test in between.
    const int count = Hand()->GetCardCount();
    TapAt(WorldCentre(scene->m_pBtnAuto));
    G* g = G::GetInstance();
    EXPECT_TRUE(g->m_bAutoPlay);
    EXPECT_EQ(Hand()->GetCardCount(), count - 1) << "the computer's choice is played at once";
    EXPECT_TRUE(scene->m_pDimLayer->isVisible());
    EXPECT_TRUE(scene->m_pBtnAutoOff->isVisible());
    EXPECT_FALSE(scene->m_pBtnMenu->isVisible());
    EXPECT_FALSE(scene->m_pBtnAuto->isVisible());

    PressBackKey(); // outside the user's turn: stops auto-play
    EXPECT_FALSE(g->m_bAutoPlay);
    ASSERT_FALSE(m_toasts.empty());
    EXPECT_EQ(m_toasts.back(), "자동치기가 취소되었습니다.");
    EXPECT_FALSE(scene->m_pDimLayer->isVisible());
    EXPECT_FALSE(scene->m_pBtnAutoOff->isVisible());
    EXPECT_TRUE(scene->m_pBtnMenu->isVisible());
    // The computer's move comes in between. If auto-play were still on, the user's turn would pass
    // without waiting and this would run into its time limit.
    ReachUserTurn();
    EXPECT_TRUE(UserTurnWaits()) << "the next turn waits for the user again";
}

struct BigGameCase {
    int sessionGames;
    bool missionRule;
    bool offered;
};

// Takes its settings from the case and everything else from Scene, so the shared state is already
// reset when the test body writes to it.
class BigGameOffer : public Scene, public testing::WithParamInterface<BigGameCase> {};

TEST_P(BigGameOffer, OpensBeforeTheDealEveryThirdSessionRoundWithMissions) {
    G* g = G::GetInstance();
    g->m_b미션룰 = GetParam().missionRule;
    // Written before Start, because the offer is decided as the round begins and that happens
    // within the single frame Start steps.
    g->m_iSessionGames = GetParam().sessionGames;
    Start();
    CSceneGame* scene = CSceneGame::Running();
    EXPECT_EQ(FindChild<CPopup_BigGame>(scene) != nullptr, GetParam().offered);
    // The flag must agree with the popup: it is raised together with the offer, not only after an
    // answer.
    EXPECT_EQ((bool)g->m_bBigGame, GetParam().offered);
}

// Counts 3 and 6 bring the offer, 4 does not. Zero divides by three as well, yet must not bring
// it, so a bare remainder test would fail here. The last case has the right count but no mission
// rule.
INSTANTIATE_TEST_SUITE_P(SessionGames, BigGameOffer,
                         testing::Values(BigGameCase{3, true, true}, BigGameCase{6, true, true},
                                         BigGameCase{0, true, false}, BigGameCase{4, true, false},
                                         BigGameCase{3, false, false}));

TEST_F(Scene, FingerHintOnlyInTheFirstMissionRoundAndNeverAfterItWasHidden) {
    // No round may begin, so nothing else shows or hides the finger while the test calls the
    // methods by hand.
    Start(0);
    CSceneGame* scene = CSceneGame::Running();
    G* g = G::GetInstance();
    g->m_i미션게임수 = 2;
    scene->fn_display_finger();
    // With a count of 2 the nodes are not even created, hence the check for null and not for
    // visibility.
    EXPECT_EQ(scene->m_pFinger, nullptr) << "not after the first mission round";
    g->m_i미션게임수 = 1;
    scene->fn_display_finger();
    ASSERT_NE(scene->m_pFinger, nullptr);
    EXPECT_TRUE(scene->m_pFinger->isVisible());
    EXPECT_TRUE(scene->m_pFingerText->isVisible());
    EXPECT_GT(scene->m_pFinger->getNumberOfRunningActions(), 0);
    scene->fn_hide_finger();
    EXPECT_FALSE(scene->m_pFinger->isVisible());
    EXPECT_FALSE(scene->m_pFingerText->isVisible());
    // The mission count is still 1, so the condition that showed the finger a moment ago holds
    // again; only the earlier hiding keeps it away.
    scene->fn_display_finger();
    EXPECT_FALSE(scene->m_pFinger->isVisible()) << "hidden once, not shown again";
}

struct NoticeCase {
    // Which scale counts depends on the type: type 1 goes by the class and its scale, type 2 by a
    // fixed 2, type 3 by the user scale. The fields a type does not use are filled with 0 or 1.
    int type, missionClass, classScale, userScale;
    // Null stands for no mission, where the notice box is expected to stay empty.
    const char* text;
    const char* multiplier;
};

class MissionNotice : public Scene, public testing::WithParamInterface<NoticeCase> {};

TEST_P(MissionNotice, ShowsTheMissionTextAndItsMultiplier) {
    Start(0);
    CSceneGame* scene = CSceneGame::Running();
    MissionManager* m = MissionManager::GetInstance();
    const NoticeCase c = GetParam();
    // The manager's fields are set directly, so the notice is built from exactly these values and
    // no mission has to be drawn.
    m->m_iMissionType = c.type;
    m->m_iMissionClass = c.missionClass;
    m->m_iClassScale = c.classScale;
    m->m_iUserScale = c.userScale;
    scene->fn_set_mission_notice();
    if (!c.text) {
        EXPECT_EQ(scene->m_pMissionBox->getChildrenCount(), 0);
        return;
    }
    // One child for the mission text and one for the multiplier.
    ASSERT_EQ(scene->m_pMissionBox->getChildrenCount(), 2);
    EXPECT_STREQ(c.type == 1 ? CSceneGame::MissionClassTextFile(c.missionClass) : c.text, c.text);
    // Picks the scale the same way for the expected picture. Type 1 with class scale 8 gives
    // multiple5.png, type 2 always looks up 2 and gives multiple1.png, and type 3 with user scale
    // 20 gives multiple6.png.
    const int scale = c.type == 1 ? c.classScale : c.type == 2 ? 2 : c.userScale;
    EXPECT_STREQ(CSceneGame::MultiplierFile(scale), c.multiplier);
    // The manager outlives the test, so the type goes back to 0, no mission. The early return
    // above needs no such step, as its type is 0 already.
    m->m_iMissionType = 0;
}

INSTANTIATE_TEST_SUITE_P(Types, MissionNotice,
                         testing::Values(NoticeCase{1, 1, 3, 1, "mission_text9.png", "multiple2.png"},
                                         NoticeCase{1, 6, 8, 1, "mission_text2.png", "multiple5.png"},
                                         NoticeCase{1, 8, 80, 1, "mission_text8.png", "multiple8.png"},
                                         NoticeCase{2, 0, 1, 1, "mission_text1.png", "multiple1.png"},
                                         NoticeCase{3, 0, 1, 20, "mission_text0.png", "multiple6.png"},
                                         NoticeCase{3, 0, 1, 5, "mission_text0.png", "multiple1.png"},
                                         NoticeCase{0, 0, 1, 1, nullptr, nullptr}));

struct MenuCase {
    bool autoCloudSave;
    // The session count starts at 5 in both cases, so 0 shows that it was restarted and 5 that it
    // was left alone.
    int sessionGamesAfter;
};

class MenuButton : public Scene, public testing::WithParamInterface<MenuCase> {};

TEST_P(MenuButton, OpensTheSettingsOverThePausedTurnAndBackResumesIt) {
    Start();
    ReachUserTurn();
    G* g = G::GetInstance();
    g->m_bAutoCloudSave = GetParam().autoCloudSave;
    g->m_iSessionGames = 5;
    CSceneGame* scene = CSceneGame::Running();
    TapAt(WorldCentre(scene->m_pBtnMenu));
    EXPECT_FALSE(g->m_bHomeReady);
    EXPECT_TRUE(scene->GetTimer()->m_bPaused);
    CPopup_Setup* setup = FindChild<CPopup_Setup>(scene);
    ASSERT_NE(setup, nullptr);
    // The back key closes the settings only from their input state, so the opening must be over
    // before it is pressed.
    ASSERT_TRUE(RunUntil([&] { return setup->m_iState == menu::kStateInput; }));
    PressBackKey();
    ASSERT_TRUE(RunUntil([&] { return FindChild<CPopup_Setup>(scene) == nullptr; }));
    EXPECT_TRUE(g->m_bHomeReady);
    EXPECT_FALSE(scene->GetTimer()->m_bPaused);
    EXPECT_EQ(g->m_iSessionGames, GetParam().sessionGamesAfter)
        << "without the automatic cloud save the count restarts";
}

INSTANTIATE_TEST_SUITE_P(CloudSave, MenuButton, testing::Values(MenuCase{false, 0}, MenuCase{true, 5}));

TEST_F(Scene, AdvertisementIsOfferedWhenTheCountdownIsOutAndTheNextRoundStartsOnce) {
    Start(0);
    CSceneGame* scene = CSceneGame::Running();
    AppManager* app = AppManager::GetInstance();
    // An interval of 2 differs from both countdown values used below, so finding 2 later proves
    // the countdown was loaded from it.
    app->m_iAdInterval = 2;
    int started = 0;
    app->m_iAdCountdown = 1;
    scene->fn_show_Interstitial_ads([&] { ++started; });
    EXPECT_EQ(started, 1) << "countdown above 0: no advertisement";
    EXPECT_EQ(std::count(m_methods.begin(), m_methods.end(), "ShowADFront"), 0);

    app->m_iAdCountdown = 0;
    // The callback must not run inside this call: the counter stays at 1 until the platform
    // reports a result.
    scene->fn_show_Interstitial_ads([&] { ++started; });
    EXPECT_EQ(std::count(m_methods.begin(), m_methods.end(), "ShowADFront"), 1);
    EXPECT_EQ(app->m_iAdCountdown, 2) << "the countdown starts again at the interval";
    EXPECT_EQ(started, 1) << "waits for the platform";
    JNI_InterstitialAds::GetInstance()->onResult(0);
    // The callback does not have to run within onResult itself; one virtual second gives the scene
    // time to get to it.
    Step(60);
    EXPECT_EQ(started, 2);
    // A second report for the same advertisement. The callback was used up by the first, so the
    // counter must stay at 2 and no second round may start on top of the running one.
    JNI_InterstitialAds::GetInstance()->onResult(1);
    Step(60);
    EXPECT_EQ(started, 2) << "shown and then failed: still one next round";
    // The manager is shared by all tests in the process, so it is left with a countdown above 0,
    // which brings no advertisement.
    app->m_iAdInterval = 1;
    app->m_iAdCountdown = 1;
}

// A whole round decided at the deal, played to the start of the next with the driver's answers,
// noting the round-end popups in the order they appear.
struct Aftermath {
    // A popup stands for many frames but is entered once, as long as no other name comes in
    // between.
    std::vector<std::string> popups;
    bool nextRoundAsked = false;
};

class RoundEnd : public Scene {
  protected:
    // Runs from the deal until the scene asks for a second round, which is the sign that every
    // popup of the round end is done. If that never comes, the loop gives up and nextRoundAsked
    // stays false.
    Aftermath PlayDecidedRound(const Table& table) {
        Aftermath seen;
        int gateCalls = 0;
        std::vector<int> heap = StackDeck(table);
        CSceneGame::SetRoundGate([&] {
            // The first question comes before the deal, when the slot manager exists but no card
            // has been given out, so this is the place to put in the stacked deck. The second
            // question is noted and refused, which ends the loop with the scene still standing.
            if (++gateCalls == 1) {
                G::GetInstance()->m_pCardSlotManager->SetForcedDeck(heap);
                return true;
            }
            seen.nextRoundAsked = true;
            return false;
        });
        eng::Director::getInstance().runWithScene(CSceneGame::createScene());
        ScriptRunner answers({}, true);
        auto note = [&](const char* name, bool present) {
            // Compared with the last name only. Two popups standing together for several frames
            // would alternate, as result, bankrupt, result, bankrupt, so the exact lists expected
            // below also show that one is gone before the next takes over.
            if (present && (seen.popups.empty() || seen.popups.back() != name)) seen.popups.push_back(name);
        };
        // At most 7200 frames, two minutes of virtual time.
        for (int i = 0; i < 60 * 120 && !seen.nextRoundAsked; ++i) {
            answers.Step();
            Step(1);
            CSceneGame* scene = CSceneGame::Running();
            note("result", FindChild<CPopup_Result>(scene));
            note("bankrupt", FindChild<CPopup_User_Pasan>(scene));
            note("level-up", FindChild<CPopup_LevelUp>(scene));
        }
        return seen;
    }
};

TEST_F(RoundEnd, BankruptUserSeesResultThenBankruptcyThenTheToastAndIsRefilled) {
    G* g = G::GetInstance();
    g->m_i현재게임선 = 0;
    // So little money that losing the round leaves the user with nothing.
    g->m_l유저머니 = 40;
    Table t;
    t.leader = 0; // the computer leads: four of a month on the floor wins it the round
    t.floor = {21, 22, 23, 24, 7, 11, 15, 19};
    Aftermath seen = PlayDecidedRound(t);
    ASSERT_TRUE(seen.nextRoundAsked);
    // The whole list is compared, so an extra popup, such as a level-up, would fail the test as
    // well as a wrong order.
    EXPECT_EQ(seen.popups, (std::vector<std::string>{"result", "bankrupt"}));
    EXPECT_EQ(g->m_i유저파산, 1);
    // The expected sum comes from the game's own refill function for level 1, so the test holds
    // when the amounts are changed.
    EXPECT_EQ(g->m_l유저머니, G::fn_get_user_refill(1));
    ASSERT_FALSE(m_toasts.empty());
    EXPECT_EQ(m_toasts.back(), "레벨 1 소지금 초기화");
    EXPECT_EQ(g->m_i유저레벨, 1);
}

TEST_F(RoundEnd, BankruptComputerSeesResultThenLevelUpAndTheBoardAnimatesAgain) {
    G* g = G::GetInstance();
    // The mirror of the test above: here the computer cannot pay, so the user moves up to level 2
    // and meets an opponent with fresh money.
    g->m_l컴머니 = 30;
    Table t;
    t.floor = {7, 11, 15, 19, 27, 31, 35, 39};
    t.user = {21, 22, 23, 24}; // four of a month in hand; the driver's answer stops and wins
    Aftermath seen = PlayDecidedRound(t);
    ASSERT_TRUE(seen.nextRoundAsked);
    EXPECT_EQ(seen.popups, (std::vector<std::string>{"result", "level-up"}));
    EXPECT_EQ(g->m_i상대파산, 1);
    EXPECT_EQ(g->m_i유저레벨, 2);
    EXPECT_GT(g->m_l컴머니, 0) << "a new opponent";
    EXPECT_TRUE(CSceneGame::Running()->m_bBgAnimation) << "the next round starts with the board's animation";
}

struct Decided : RoundObserver {
    std::vector<int> results;
    // In the results 1 is a win for the user, 0 one for the computer and 9 a drawn round.
    void OnRoundDecided(int result) override { results.push_back(result); }
};

TEST_F(Scene, DrawnRoundSkipsTheResultAndTheNextRoundGreetsWithTheDoubledStake) {
    // Seeds tried in turn until one gives a drawn first round (the driver finds 23 and 50).
    G* g = G::GetInstance();
    Decided decided;
    // The observer is a local registered by its address, so it must be removed before the test
    // returns. Up to that point the test uses EXPECT and not ASSERT, because a failing ASSERT
    // would return early.
    RoundObservers::Add(&decided);
    GameMain::SetForcedComLevel(1);
    bool drawn = false;
    for (uint64_t seed : {23u, 50u, 234u, 285u}) {
        // Every seed gets a fresh scene and game state; money, counts or the previous result of a
        // rejected try would otherwise change the next one. The seed is set after the reset and
        // before the scene is created.
        eng::Director::getInstance().reset();
        g->ResetForTests();
        g->m_b미션룰 = 0;
        g->m_i레벨게임수 = 5; // not the first round at this level: no hello greeting
        TxUtil::SetRandomSeed(seed);
        decided.results.clear();
        int gate = 0;
        bool resultShown = false, secondGreeted = false;
        // Lets two rounds begin. The loop below stops as soon as the gate is asked the second
        // time, that is, right at the start of the round after the drawn one.
        CSceneGame::SetRoundGate([&] { return ++gate <= 2; });
        eng::Director::getInstance().runWithScene(CSceneGame::createScene());
        ScriptRunner answers({}, true);
        for (int i = 0; i < 60 * 200 && gate < 2; ++i) {
            answers.Step();
            Step(1);
            // Remembered across frames, because a popup that came and went would be missed by a
            // look at the end.
            if (FindChild<CPopup_Result>(CSceneGame::Running())) resultShown = true;
        }
        // Not a draw, or no result within 200 virtual seconds: go on to the next seed. The drawn
        // flag catches the case that none fits.
        if (decided.results.empty() || decided.results[0] != 9) continue;
        drawn = true;
        EXPECT_FALSE(resultShown) << "seed " << seed;
        EXPECT_EQ(g->m_iNagariCount, 1);
        EXPECT_EQ(g->m_iPrevGameResult, 9);
        // One more frame, so the greeting of the round just allowed has been added to the scene.
        Step(1);
        if (auto* greeting = FindChild<CEffect_Popup>(CSceneGame::Running()))
            secondGreeted = greeting->m_iType == CEffect_Popup::kNagariNext;
        EXPECT_TRUE(secondGreeted) << "the round after a drawn one opens with the doubled-stake greeting";
        break;
    }
    RoundObservers::Remove(&decided);
    GameMain::SetForcedComLevel(-1);
    EXPECT_TRUE(drawn) << "none of the seeds gave a drawn first round here";
}

// ---- the round explained ----

// What one played round showed and settled: the board's lines while the result popup stood,
// and the round-end report.
struct Explained : RoundObserver {
    bool ended = false;
    // Filled by OnRoundEnd, so it means something only once ended is true.
    RoundEndInfo info;
    std::vector<std::pair<int, int>> shakes; // player, count
    int userGoes = 0;
    void OnRoundEnd(const RoundEndInfo& i) override {
        ended = true;
        info = i;
    }
    void OnSpecialEvent(int player, RoundEventKind kind) override {
        if (kind == RoundEventKind::Shake) shakes.push_back({player, 1});
    }
    // The comparison counts as 1 for the user and 0 for the computer, so only the user's calls add
    // up.
    void OnGo(int player, int, int) override { userGoes += player == 1; }
    void OnCardPlayed(int player, int card) override {
        // Slot 0 is the computer's and slot 1 the user's; each play overwrites the one before.
        if (lastPlayed) (*lastPlayed)[player == 1 ? 1 : 0] = card;
    }
    void OnTurnEnd(int player) override {
        // Two checks: the pointer may be unset, and the function it points to may be empty, which
        // would throw when called.
        if (onTurnEnd && *onTurnEnd) (*onTurnEnd)(player);
    }
    // Points to a function kept in the fixture, so replacing this whole object for a new round
    // does not lose the callback a test has set.
    std::function<void(int)>* onTurnEnd = nullptr;
    std::vector<int>* lastPlayed = nullptr;
};

class Details : public Scene {
  protected:
    // Plays the first round of `seed` to its end with the driver and the script.
    void PlaySeeded(uint64_t seed, const std::string& script) {
        // Makes the method fit to be called several times in one test: the scene, the game state
        // and everything recorded start over each time.
        eng::Director::getInstance().reset();
        G* g = G::GetInstance();
        g->ResetForTests();
        g->m_b미션룰 = 0;
        g->m_i레벨게임수 = 5;
        g->m_l유저머니 = g->m_l컴머니 = 1000000;         // nobody goes bankrupt: the round ends plainly
        AppManager::GetInstance()->m_iAdCountdown = 100; // and no advertisement follows it
        TxUtil::SetRandomSeed(seed);
        // This also clears both pointers, so they are wired up again before the observer is
        // registered.
        seen = Explained{};
        seen.onTurnEnd = &seenTurnEnd;
        lastPlayed.assign(2, 0);
        seen.lastPlayed = &lastPlayed;
        board = false;
        boardTexts.clear();
        boardLines = {};
        resultWaited = false;
        RoundObservers::Add(&seen);
        int gate = 0;
        // Allows one round only, so the figures read afterwards belong to that round.
        CSceneGame::SetRoundGate([&] { return ++gate <= 1; });
        eng::Director::getInstance().runWithScene(CSceneGame::createScene());
        std::vector<ScriptCommand> commands;
        std::string error;
        ASSERT_TRUE(ParseScript(script, commands, error)) << error;
        ScriptRunner answers(commands, true);
        for (int i = 0; i < 60 * 300 && !seen.ended; ++i) {
            answers.Step();
            Step(1);
            // The board exists only while the result popup stands, so it is read in every frame it
            // is there. Each pass replaces the texts and lines, and the last one is kept after the
            // popup has gone.
            if (auto* result = FindChild<CPopup_Result>(CSceneGame::Running()); result && result->m_pBoard) {
                board = true;
                boardTexts.clear();
                CollectTexts(result->m_pBoard, &boardTexts);
                boardLines = SettlementBoard::Describe(g->m_LastSettlement, *g);
                // One frame of waiting is enough to set this for good, since the popup stops
                // waiting once it is tapped.
                resultWaited = resultWaited || result->WaitsForTouch();
            }
        }
        RoundObservers::Remove(&seen);
        ASSERT_TRUE(seen.ended) << "seed " << seed;
    }
    static int64_t Number(const std::vector<SettlementBoard::Line>& lines, const std::string& name) {
        for (const SettlementBoard::Line& l : lines)
            if (l.name == name) return l.number;
        // A missing line is a failure of its own. The -1 lets the calling comparison go on without
        // a valid number.
        ADD_FAILURE() << "no line " << name;
        return -1;
    }
    // The board's figures are the settlement's: score, multiplier, penalties, the amount moved.
    void ExpectBoardIsTheSettlement() {
        ASSERT_TRUE(board) << "the board stood with the result";
        const RoundEndInfo& i = seen.info;
        EXPECT_EQ(Number(boardLines.points, "점수"), i.score);
        EXPECT_EQ(Number(boardLines.factors, "배수"), i.multiplier);
        // A penalty that did not apply still has its line, with factor 1, so the product further
        // down stays right.
        EXPECT_EQ(Number(boardLines.factors, "피박"), i.peeBak ? 2 : 1);
        EXPECT_EQ(Number(boardLines.factors, "광박"), i.gwangBak ? 2 : 1);
        EXPECT_EQ(Number(boardLines.factors, "멍박"), i.mungBak ? 2 : 1);
        EXPECT_EQ(Number(boardLines.factors, "고박"), i.goBak ? 2 : 1);
        const int64_t paid = boardLines.money.back().number;
        EXPECT_EQ(paid, i.amountMoved);
        // The parts add up to what was paid: points to the score, factors to the multiplier.
        int64_t points = 0, product = 1;
        // The last line is the total, so it is left out of the sum: lines of 3, 2 and a total of 5
        // add up to 5, not 10. Writing k + 1 < size keeps an empty list from wrapping around, as
        // size - 1 would.
        for (size_t k = 0; k + 1 < boardLines.points.size(); ++k)
            points += boardLines.points[k].number;
        for (size_t k = 0; k + 1 < boardLines.factors.size(); ++k)
            product *= boardLines.factors[k].number;
        EXPECT_EQ(points, i.score);
        EXPECT_EQ(product, i.multiplier);
        // Score times multiplier times the stake per point: 7 points, a factor of 2 and 100 a
        // point make 1400.
        EXPECT_EQ(Number(boardLines.money, "금액"), i.score * i.multiplier * Number(boardLines.money, "점당"));
        // And the board shows them.
        for (const auto* list : {&boardLines.points, &boardLines.factors, &boardLines.money})
            for (const SettlementBoard::Line& l : *list)
                EXPECT_TRUE(boardTexts.count(l.value)) << l.name << " " << l.value;
    }
    // Walks the whole subtree. The set drops repeated texts, which is enough for asking whether a
    // figure appears at all.
    static void CollectTexts(eng::Node* node, std::set<std::string>* out) {
        for (eng::Node* child : node->getChildren()) {
            if (auto* label = dynamic_cast<eng::Label*>(child)) out->insert(label->getString());
            CollectTexts(child, out);
        }
    }
    static bool HasLabel(eng::Node* node, const std::string& text) {
        for (eng::Node* child : node->getChildren()) {
            // Only the full text counts as a match, so a deck count of 1 is not found in a label
            // saying 12.
            if (auto* label = dynamic_cast<eng::Label*>(child); label && label->getString() == text) return true;
            if (HasLabel(child, text)) return true;
        }
        return false;
    }

    Explained seen;
    // Set by a test before PlaySeeded, which leaves it alone; empty means no check at the turn
    // ends.
    std::function<void(int)> seenTurnEnd;
    std::vector<int> lastPlayed;
    bool board = false;
    std::set<std::string> boardTexts; // the board's labels while it stood
    SettlementBoard::Lines boardLines;
    bool resultWaited = false;
};

TEST_F(Details, BoardGivesTheSettlementsOwnFiguresForSeededRounds) {
    struct Case {
        uint64_t seed;
        int result;
        bool fixedScore; // four of a month in the deal: the user answered Stop before any turn
        const char* what;
    } cases[] = {
        {34, 1, false, "a plain win"},
        {1, 1, false, "five Go and junk penalty"},
        {10, 0, false, "the computer wins"},
        {39, 1, true, "four of a month"},
    };
    for (const Case& c : cases) {
        // Adds the case's name to any failure, including those raised inside the helper methods.
        SCOPED_TRACE(c.what);
        PlaySeeded(c.seed, "auto\n");
        ASSERT_EQ(seen.info.result, c.result);
        EXPECT_EQ(G::GetInstance()->m_LastSettlement.chongTong, c.fixedScore);
        ExpectBoardIsTheSettlement();
        // Without auto-play switched on (the round ended at the deal) the board waited and the
        // driver tapped it; under auto-play the popup went on by itself.
        EXPECT_EQ(resultWaited, c.fixedScore);
    }
}

TEST_F(Details, BoardNamesGoShakeAndPeeBakOfARoundThatHadThem) {
    // Seed 8: the user shakes, calls one Go, then stops with the computer holding 1..7 junk.
    PlaySeeded(8, "auto\nanswer 1\nanswer 0\n");
    const RoundEndInfo& i = seen.info;
    // These checks make sure the seed still gives the round the test is about. Should the deal
    // change, they fail here and not later with puzzling figures.
    ASSERT_EQ(i.result, 1);
    ASSERT_TRUE(i.peeBak);
    ASSERT_EQ(seen.userGoes, 1);
    ASSERT_FALSE(seen.shakes.empty());
    ExpectBoardIsTheSettlement();
    EXPECT_EQ(Number(boardLines.points, "고"), 1) << "one Go, one point";
    EXPECT_EQ(Number(boardLines.factors, "흔들기"), 2);
    EXPECT_EQ(Number(boardLines.factors, "피박"), 2);
    EXPECT_EQ(Number(boardLines.factors, "1고"), 1) << "a first Go adds a point, no factor";
}

TEST_F(Details, DeckAndHandCountsAndTheMarksFollowTheGame) {
    int checked = 0;
    // Runs inside the game's step at the moment a turn ends, so the display is compared with the
    // cards before the game moves on. A failing ASSERT leaves only this function, and the round
    // continues.
    seenTurnEnd = [&](int player) {
        CSceneGame* scene = CSceneGame::Running();
        RoundGlance* glance = FindChild<RoundGlance>(scene);
        ASSERT_NE(glance, nullptr);
        CardSlotManager* slots = G::GetInstance()->m_pCardSlotManager;
        const int deck = slots->GetDeck()->GetCardCount();
        // An empty deck shows no text at all, not a zero.
        EXPECT_EQ(glance->DeckText(), deck > 0 ? std::to_string(deck) : "");
        EXPECT_EQ(glance->ComHandText(), "손패 " + std::to_string(slots->GetHand(0)->GetCardCount()) + "장");
        EXPECT_TRUE(HasLabel(glance, glance->DeckText()));
        // The computer's count is worked out by the glance but its label hangs in the game bar, so
        // it is looked for there.
        EXPECT_TRUE(HasLabel(G::GetInstance()->m_pGameBar, glance->ComHandText()));
        // The player's last played card is among the cards marked for him.
        const std::vector<int> marked = glance->MarkedCards(player);
        ASSERT_FALSE(lastPlayed.empty());
        EXPECT_NE(std::find(marked.begin(), marked.end(), lastPlayed[player]), marked.end()) << "player " << player;
        ++checked;
    };
    PlaySeeded(34, "auto\n");
    // Guards against passing without a single comparison, should the callback not be reached.
    EXPECT_GE(checked, 10) << "every turn end";
}

TEST_F(Details, OffTheRoundLooksAsItDidBefore) {
    // A named local, so the option object lives to the end of the test and covers both the round
    // and the checks after it.
    DetailsOption off(false);
    PlaySeeded(34, "auto\n");
    // Seed 34 is a win for the user with the details on too; switching them off must not change
    // how the round is played.
    ASSERT_EQ(seen.info.result, 1);
    EXPECT_FALSE(board) << "no settlement board";
    CSceneGame* scene = CSceneGame::Running();
    RoundGlance* glance = FindChild<RoundGlance>(scene);
    ASSERT_NE(glance, nullptr);
    // The node is still in the scene with the option off; it is its children that must not show.
    for (eng::Node* child : glance->getChildren())
        EXPECT_FALSE(child->isVisible()) << "no deck count";
    EXPECT_TRUE(glance->MarkedCards(0).empty());
    EXPECT_TRUE(glance->MarkedCards(1).empty());
    for (int player : {0, 1})
        for (Card* card : G::GetInstance()->m_pCardSlotManager->GetCaptured(player)->GetAllCards()) {
            EXPECT_EQ(card->getChildByName(RoundGlance::kMarkName), nullptr);
            if (card->GetInfoBox()->isVisible()) {
                // With the details off, the pile label must not carry the counting word for cards.
                // Hidden boxes are skipped, as their text is not seen.
                EXPECT_EQ(card->GetInfoText()->getString().find("장"), std::string::npos) << "plain pile labels";
            }
        }
}

// The table drawn offscreen, through the same renderer as the window.
class DrawnScene : public Scene {
  protected:
    eng::BackendKind Kind() const override { return eng::BackendKind::Offscreen; }
    eng::backend::SdlRenderer::FrameStats Draw() {
        auto* r = dynamic_cast<eng::backend::SdlRenderer*>(&m_backend->renderer());
        // This function returns a value, so ASSERT cannot be used; the failure is recorded and the
        // next line returns empty figures.
        EXPECT_TRUE(r);
        if (!r) return {};
        // Uses the design size set in SetUp, so the scene is laid out for the renderer as for the
        // window. It must be set before the frame begins.
        r->setDesignSize(eng::Director::getInstance().getWinSize());
        m_backend->beginFrame();
        eng::Director::getInstance().drawScene(*r);
        m_backend->endFrame();
        return r->lastFrame();
    }
};

// The quads of a frame go out in runs of one texture and clip, fewer calls than quads, on the
// waiting table and through auto-play; and a drawn frame is drawn whole.
TEST_F(DrawnScene, RoundIsDrawnInFewerCallsThanQuads) {
    Start();
    ReachUserTurn();
    // No step is made between reaching the turn and drawing, so this is the table at rest.
    auto still = Draw();
    EXPECT_TRUE(still.drawn);
    EXPECT_GT(still.submitted, 60) << "the table, both hands, the board and the bar";
    // At most four calls for five quads, written with whole numbers to avoid rounding: 100 quads
    // allow 80 calls.
    EXPECT_LE(still.drawCalls * 5, still.submitted * 4) << still.drawCalls << " calls for " << still.submitted;

    TapAt(WorldCentre(CSceneGame::Running()->m_pBtnAuto)); // auto-play moves the cards from here
    ASSERT_TRUE(G::GetInstance()->m_bAutoPlay);
    // Summed over all 600 frames, ten virtual seconds, because a single busy frame may save
    // little. The limit at the end is nine calls for ten quads, so 1000 quads allow 900.
    int calls = 0, submitted = 0;
    for (int frame = 0; frame < 10 * 60; ++frame) {
        Step(1);
        auto f = Draw();
        // A call carries at least one quad, so even the worst frame cannot need more calls than
        // quads.
        EXPECT_LE(f.drawCalls, f.submitted) << "frame " << frame;
        calls += f.drawCalls;
        submitted += f.submitted;
    }
    // Cards and texts each have their own picture, so moving cards break the runs more often.
    EXPECT_LE(calls * 10, submitted * 9) << calls << " calls for " << submitted;
}

} // namespace
