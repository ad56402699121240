// Scene routing at start, the start scene's data and cloud steps with the 3-second race, the
// title scene and the loading gauge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "AppTestSupport.h"
#include "app/AppDelegate.h"
#include "app/CSceneAlreadyRunning.h"
#include "app/CSceneLoading.h"
#include "app/CSceneStart.h"
#include "app/CSceneTitle.h"
#include "app/Scenes.h"
#include "bridge/JNI_Google.h"
#include "bridge/JNI_PrevSave.h"
#include "economy/G.h"

using namespace apptest;

namespace {

// Walks the app from launch to the game inside one test process: the launch picks a first scene,
// the start scene asks for an older save and then for the cloud, and title and loading lead on.
// The tests give the platform's answers by calling the bridge methods themselves and move time by
// hand with step and advance, so delays are checked in simulated seconds. A new scene takes effect
// at a later step, so lookups of the running layer come after one. Director, scene factory and
// game record are shared between tests, hence the resets.
constexpr float kFrame = 1.0f / 60;
// Two tests write this file themselves, so the name must be the one the launch looks for; with
// another name the launch would find no record at all.
constexpr const char* kSaveFile = "uZemVizoviZirov.100";

// Gives null when the main layer is of another type, so the same call both fetches a layer and
// tells which scene is running.
template <class T> T* runningLayer() { return dynamic_cast<T*>(mainLayer()); }

class Scenes : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Director::getInstance().reset();
        useGeneratedAssets();
        // LoadingStaysWithoutAGameScene relies on starting with no factory set.
        SceneFactory::SetGameSceneFactory(nullptr);
        G::GetInstance()->ResetForTests();
    }
    void TearDown() override {
        eng::Director::getInstance().reset();
        // The gauge test's factory holds its local counter by reference, so it must not stay
        // installed once that test has returned.
        SceneFactory::SetGameSceneFactory(nullptr);
    }
    TempSaveDir dir;
    JavaStandIn java;
};

TEST_F(Scenes, FirstLaunchStartsWithTheStartSceneLaterOnesWithTheTitle) {
    EXPECT_FALSE(AppDelegate::applicationDidFinishLaunching());
    // A step of zero length brings the scene in without using up any of its timers.
    step(0);
    EXPECT_NE(runningLayer<CSceneStart>(), nullptr);
    EXPECT_EQ(java.count("CallAppInfo"), 1);
    EXPECT_EQ(eng::Director::getInstance().getWinSize(), eng::Size(960, 1600));

    // The reset drops the first run's scene, and saving the record is what makes the second launch
    // return true and skip the start scene.
    eng::Director::getInstance().reset();
    ASSERT_TRUE(G::GetInstance()->Save());
    EXPECT_TRUE(AppDelegate::applicationDidFinishLaunching());
    step(0);
    EXPECT_NE(runningLayer<CSceneTitle>(), nullptr);
}

TEST_F(Scenes, AnySaveFileContentLeadsToTheTitle) {
    {
        // A record's length of bytes that no save ever wrote.
        std::ofstream f(dir.path + kSaveFile, std::ios::binary);
        // The length alone lets this through: 1348 bytes of 'x' lead to the title, while the next
        // test's 700 bytes of the same letter are turned down.
        f << std::string(1348, 'x');
    }
    EXPECT_TRUE(AppDelegate::applicationDidFinishLaunching());
    step(0);
    EXPECT_NE(runningLayer<CSceneTitle>(), nullptr);
}

TEST_F(Scenes, ARecordTooShortLeadsToTheStartSceneWithANoticeNamingWhereItWasKept) {
    {
        std::ofstream f(dir.path + kSaveFile, std::ios::binary);
        f << std::string(700, 'x');
    }
    // Captured and thrown away; the test checks the notice through the toast and the kept file,
    // not through stderr.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(AppDelegate::applicationDidFinishLaunching());
    testing::internal::GetCapturedStderr();
    step(0);
    EXPECT_NE(runningLayer<CSceneStart>(), nullptr);
    const std::string kept = G::GetInstance()->DamagedRecordName();
    ASSERT_FALSE(kept.empty());
    EXPECT_TRUE(std::filesystem::exists(dir.path + kept));
    // The whole list is compared, so exactly one toast is allowed: the notice, a line break, then
    // the kept file's name in brackets.
    EXPECT_EQ(java.toasts(), std::vector<std::string>{std::string(G::kTextDamagedRecord) + "\n(" + kept + ")"});
}

// Every label text under a node.
void collectTexts(eng::Node* node, std::vector<std::string>& out) {
    // The node itself comes before its children, at any depth; nodes that are not labels add
    // nothing but are still searched.
    if (auto* label = dynamic_cast<eng::Label*>(node)) out.push_back(label->getString());
    for (eng::Node* child : node->getChildren())
        collectTexts(child, out);
}

TEST_F(Scenes, AlreadyRunningNoticeSaysSoAndEndsWithATouchOrAKey) {
    for (bool touch : {true, false}) {
        SCOPED_TRACE(touch ? "touch" : "key");
        eng::Director& director = eng::Director::getInstance();
        // Clears the ending state left by the touch pass; otherwise the key pass would fail its
        // check that the director is not yet ending.
        director.reset();
        // The launch code is not run here, so the design size it would have set is given by hand.
        director.setDesignResolutionSize(960, 1600);
        director.runWithScene(CSceneAlreadyRunning::createScene());
        step(0);
        std::vector<std::string> texts;
        collectTexts(director.getRunningScene(), texts);
        EXPECT_NE(std::find(texts.begin(), texts.end(), CSceneAlreadyRunning::kTextRunning), texts.end());
        EXPECT_FALSE(director.isEnding());
        if (touch) {
            director.getEventDispatcher().dispatchTouchBegan(eng::Vec2(480, 300));
        } else {
            // Press and release are both sent, so the test holds whichever of the two the scene
            // acts on.
            director.getEventDispatcher().dispatchKey(eng::KeyCode::Back, true);
            director.getEventDispatcher().dispatchKey(eng::KeyCode::Back, false);
        }
        EXPECT_TRUE(director.isEnding());
    }
    EXPECT_EQ(java.calls->size(), 0u) << "nothing asked of the platform";
}

// Runs the start scene up to the cloud request: no older save, network on.
class StartScene : public Scenes {
  protected:
    // The network answer is set before the scene is created, so its first step already sees it.
    // When a fatal check in SetUp fails, gtest skips the test body, so tests may use start without
    // checking it.
    void SetUp() override {
        Scenes::SetUp();
        (*java.bools)["isNetwork"] = network;
        eng::Director::getInstance().runWithScene(CSceneStart::createScene());
        step(0);
        start = runningLayer<CSceneStart>();
        ASSERT_NE(start, nullptr);
        EXPECT_EQ(java.count("GoogleLogin"), 1);
    }
    // 0.1 s to the intro, 0.2 s more to the data step.
    void reachDataStep() {
        // 0.1 s and 0.2 s make 0.3 s; two more frames, about 0.03 s, keep the checks off the exact
        // boundary. A failed ASSERT here leaves this helper, not the calling test.
        advance(0.3f + 2 * kFrame);
        ASSERT_EQ(start->m_iState, CSceneStart::kStateWaitingForData);
        ASSERT_EQ(java.count("chkPrevSave"), 1);
    }
    void answerNoOlderSave() { JNI_PrevSave::GetInstance()->onPrevSave(0, nullptr); }
    bool atTitle() { return runningLayer<CSceneTitle>() != nullptr; }

    // Read in SetUp, before the test body, so a body that wants the network off has to change
    // java.bools instead.
    bool network = true;
    // Not owned. It is valid while the start scene runs; after the change to the title the layer
    // is released, so tests stop using it there.
    CSceneStart* start = nullptr;
};

TEST_F(StartScene, WaitsForTheOlderSaveAnswerWithoutTimeLimit) {
    reachDataStep();
    // 40 steps of 0.25 s, well over the 3 s allowed to the cloud request, which shows that this
    // limit does not run yet.
    advance(10.0f, 0.25f);
    EXPECT_EQ(start->m_iState, CSceneStart::kStateWaitingForData);
    EXPECT_FALSE(atTitle());
}

TEST_F(StartScene, NoOlderSaveWithoutNetworkGoesToTheTitle) {
    (*java.bools)["isNetwork"] = false;
    reachDataStep();
    // Set beforehand so that the check below shows the answer clearing it, not a value that was
    // off from the start.
    G::GetInstance()->m_bAutoCloudSave = true;
    answerNoOlderSave();
    EXPECT_FALSE(G::GetInstance()->m_bAutoCloudSave) << "switched off when nothing older was found";
    // The state changes at once with the answer, but the title comes 0.3 s later.
    EXPECT_EQ(start->m_iState, 6);
    EXPECT_EQ(java.count("requestGoogleLoad"), 0);
    advance(0.3f + 2 * kFrame);
    EXPECT_TRUE(atTitle());
}

TEST_F(StartScene, CloudWithoutBackupTurnsAutomaticSaveOn) {
    reachDataStep();
    answerNoOlderSave();
    EXPECT_EQ(java.count("requestGoogleLoad"), 1);
    EXPECT_TRUE(start->m_pSpinner->isVisible());
    EXPECT_TRUE(start->m_pWaitText->isVisible());
    // Still within the 3 s, so the answer beats the timer.
    advance(1.0f);
    // -202 is the code that counts as "no backup" and turns automatic saving on; the next test
    // sends -1, which leaves it off.
    JNI_Google::GetInstance()->Proc_GoogleLoad(-202);
    EXPECT_TRUE(G::GetInstance()->m_bAutoCloudSave);
    EXPECT_TRUE(start->m_bNetAnswered);
    EXPECT_FALSE(start->m_pSpinner->isVisible());
    EXPECT_EQ(start->m_iState, 6);
    advance(0.3f + 2 * kFrame);
    ASSERT_TRUE(atTitle());
    EXPECT_EQ(java.count("requestGoogleLoad"), 1);
}

TEST_F(StartScene, CloudFailureOtherThanNoBackupLeavesAutomaticSaveOff) {
    reachDataStep();
    answerNoOlderSave();
    JNI_Google::GetInstance()->Proc_GoogleLoad(-1);
    EXPECT_FALSE(G::GetInstance()->m_bAutoCloudSave);
    advance(0.3f + 2 * kFrame);
    EXPECT_TRUE(atTitle());
}

TEST_F(StartScene, LateCloudAnswerAfterTheTimeoutChangesNothing) {
    reachDataStep();
    answerNoOlderSave();
    // What the cloud would call back with, kept before the timeout empties the bridge.
    std::function<void()> found = JNI_Google::_successCallbackGoogleLoad;
    std::function<void(int)> failed = JNI_Google::_failCallbackGoogleLoad;
    // Calling an empty std::function throws, so the copies are checked before the test relies on
    // them.
    ASSERT_TRUE(found);
    ASSERT_TRUE(failed);

    advance(2.9f);
    EXPECT_FALSE(start->m_bNetTimeout);
    EXPECT_EQ(start->m_iState, CSceneStart::kStateWaitingForData);
    advance(0.1f + 2 * kFrame); // 3.0 s: the timer wins
    EXPECT_TRUE(start->m_bNetTimeout);
    EXPECT_EQ(start->m_iState, 6);
    EXPECT_FALSE(start->m_pSpinner->isVisible());
    // The bridge's own slot is empty now, but the copies can still be called, like an answer
    // already on its way.
    EXPECT_FALSE(JNI_Google::_successCallbackGoogleLoad) << "the request was stopped";

    advance(0.2f - 2 * kFrame); // 3.2 s: the cloud answers
    // The flag is set against what each answer might do: on before found(), off before
    // failed(-202), which in time would have switched it on.
    G::GetInstance()->m_bAutoCloudSave = true;
    found();
    EXPECT_EQ(start->getChildByName("CPopup_Load"), nullptr) << "no load popup after the timeout";
    EXPECT_TRUE(G::GetInstance()->m_bAutoCloudSave) << "a late found answer changes nothing";
    G::GetInstance()->m_bAutoCloudSave = false;
    failed(-202);
    EXPECT_FALSE(G::GetInstance()->m_bAutoCloudSave) << "a late no-backup answer changes nothing";
    EXPECT_FALSE(start->m_pSpinner->isVisible());
    // Now 3.4 s after the request, past the 3.0 s timeout plus the 0.3 s wait.
    advance(0.2f);
    ASSERT_TRUE(atTitle()) << "moved on 0.3 s after the timeout";
}

TEST_F(StartScene, CallbacksOfAGoneScreenDoNothing) {
    reachDataStep();
    answerNoOlderSave();
    std::function<void()> found = JNI_Google::_successCallbackGoogleLoad;
    // A failed answer sends the scene on to the title while the copy of the success callback is
    // kept for later.
    JNI_Google::GetInstance()->Proc_GoogleLoad(-1);
    advance(0.3f + 2 * kFrame);
    ASSERT_TRUE(atTitle());
    advance(kFrame); // the start screen is released
    found();         // a second result for the same request
    // Gives any scene change that found() might have asked for a step to show itself before the
    // check.
    step(kFrame);
    EXPECT_TRUE(atTitle());
}

// Marks below 200 are raised to 200 and flagged: 199 becomes 200 with the flag set, while 200 and
// 250 stay as they are, unflagged.
TEST_F(Scenes, TitleMarksOldDataAndLeadsToLoadingThroughAFade) {
    G* g = G::GetInstance();
    struct Case {
        int mark;
        bool flagged;
        int after;
    } cases[] = {{0, true, 200}, {199, true, 200}, {200, false, 200}, {250, false, 250}};
    for (const Case& c : cases) {
        eng::Director::getInstance().reset();
        g->m_iDataMark = c.mark;
        // The cases share one record, so the flag from the case before has to be cleared.
        g->m_bDataMark = false;
        eng::Director::getInstance().runWithScene(CSceneTitle::createScene());
        step(0);
        EXPECT_EQ(g->m_bDataMark, c.flagged) << "mark " << c.mark;
        EXPECT_EQ(g->m_iDataMark, c.after) << "mark " << c.mark;
    }
    // The title scene of the last case is still running and serves for the second half.
    CSceneTitle* title = runningLayer<CSceneTitle>();
    ASSERT_NE(title, nullptr);
    title->Move_Next();
    EXPECT_EQ(title->m_iState, 6);
    step(kFrame);
    EXPECT_NE(dynamic_cast<eng::TransitionFade*>(eng::Director::getInstance().getRunningScene()), nullptr);
    advance(0.3f + 2 * kFrame);
    EXPECT_NE(runningLayer<CSceneLoading>(), nullptr);
}

TEST_F(Scenes, LoadingGaugeRunsTwoSecondsThenEntersTheGame) {
    int made = 0;
    SceneFactory::SetGameSceneFactory([&] {
        ++made;
        eng::Scene* s = eng::Scene::create();
        eng::Layer* l = eng::Layer::create();
        l->setName("Gamelayer");
        s->addChild(l);
        return s;
    });
    // With -1 the loading scene shows the greeting looked for below.
    G::GetInstance()->m_i게임팁 = -1;
    eng::Director::getInstance().runWithScene(CSceneLoading::createScene());
    step(0);
    CSceneLoading* loading = runningLayer<CSceneLoading>();
    ASSERT_NE(loading, nullptr);
    ASSERT_NE(loading->m_pGauge, nullptr);
    ASSERT_NE(loading->m_pCard, nullptr);
    EXPECT_GE(loading->m_iCardNumber, 1);
    EXPECT_LE(loading->m_iCardNumber, 48);
    EXPECT_FLOAT_EQ(loading->m_pGauge->getTextureRect().size.width, 0);

    bool greeted = false;
    for (eng::Node* n : loading->getChildren())
        if (auto* l = dynamic_cast<eng::Label*>(n)) greeted = greeted || l->getString() == "\"준비됐나요?\"";
    EXPECT_TRUE(greeted) << "the first tip of a fresh record is the greeting";

    for (int i = 1; i <= 7; ++i) {
        step(0.25f);
        // The gauge grows 400 units a second and the card runs 80 ahead: after three steps, 0.75
        // s, the width is 300 and the card stands at 380.
        float width = 0.25f * i * 400;
        EXPECT_FLOAT_EQ(loading->m_pGauge->getTextureRect().size.width, width) << "after " << 0.25f * i << " s";
        EXPECT_FLOAT_EQ(loading->m_pCard->getPositionX(), width + 80);
        EXPECT_FLOAT_EQ(loading->m_pCard->getPositionY(), 120);
    }
    EXPECT_EQ(made, 0) << "1.75 s: still loading";
    step(0.25f); // 2.0 s
    EXPECT_EQ(made, 1);
    // The loading layer can still be read here, because the new scene replaces it only at the next
    // step.
    EXPECT_EQ(loading->m_iState, 6);
    EXPECT_FLOAT_EQ(loading->m_pGauge->getTextureRect().size.width, 800);
    EXPECT_FLOAT_EQ(loading->m_pCard->getPositionX(), 880);
    step(kFrame);
    EXPECT_EQ(made, 1) << "moves only once";
    eng::Scene* running = eng::Director::getInstance().getRunningScene();
    ASSERT_NE(running, nullptr);
    EXPECT_NE(running->getChildByName("Gamelayer"), nullptr);
}

TEST_F(Scenes, LoadingStaysWithoutAGameScene) {
    eng::Director::getInstance().runWithScene(CSceneLoading::createScene());
    step(0);
    CSceneLoading* loading = runningLayer<CSceneLoading>();
    ASSERT_NE(loading, nullptr);
    // One second past the end of the gauge: the width stays at 800 instead of reaching 1200, and
    // with no factory the scene stays though its state has moved on to 6.
    advance(3.0f, 0.25f);
    EXPECT_EQ(runningLayer<CSceneLoading>(), loading);
    EXPECT_EQ(loading->m_iState, 6);
    EXPECT_FLOAT_EQ(loading->m_pGauge->getTextureRect().size.width, 800);
}

} // namespace
