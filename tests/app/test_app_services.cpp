// AppManager: the Java layer's value queries, toasts, the game background, the busy
// indicator, the shake, the top header, and pausing with the app.
#include <gtest/gtest.h>

#include <chrono>

#include "AppTestSupport.h"
#include "app/AppDelegate.h"
#include "app/AppManager.h"
#include "economy/G.h"
#include "presentation/ZemLayer.h"

using namespace apptest;

namespace {

class Services : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Director::getInstance().reset();
        useGeneratedAssets();
        G::GetInstance()->ResetForTests();
        // Read after the record's reset, so what TearDown puts back is the reset value.
        savedBg = G::GetInstance()->m_i배경설정;
    }
    void TearDown() override {
        G::GetInstance()->m_i배경설정 = savedBg;
        eng::Director::getInstance().reset();
    }
    // The director holds the scene, so callers use the pointer only until the next reset.
    eng::Scene* runScene() {
        eng::Scene* s = eng::Scene::create();
        eng::Director::getInstance().runWithScene(s);
        step(0);
        return s;
    }
    AppManager* app = AppManager::GetInstance();
    int savedBg = 1;
};

TEST_F(Services, ValueQueriesOfTheJavaLayer) {
    // Key 1001 tells whether a scene is running: 0 before runScene, 1 after it. The other keys
    // tried give 0 even with a scene.
    EXPECT_EQ(app->getIntValue(1001), 0) << "no scene yet";
    runScene();
    EXPECT_EQ(app->getIntValue(1001), 1);
    EXPECT_EQ(app->getIntValue(1000), 0);
    EXPECT_EQ(app->getIntValue(-1), 0);

    // The same clock as the layer's: std::time reads a coarser one, which can still show the
    // second before.
    auto seconds = [] {
        using namespace std::chrono;
        // Cut down to whole seconds, the unit the app's answer is compared in.
        return (int64_t)duration_cast<std::chrono::seconds>(system_clock::now().time_since_epoch()).count();
    };
    // The clock is read on both sides of the call, since a second may turn in between: with 99
    // before and 100 after, either answer is right, while a test for equality could fail.
    int64_t before = seconds();
    int64_t now = app->getInt64Value(1001);
    int64_t after = seconds();
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);
    EXPECT_EQ(app->getInt64Value(1002), 0);
    for (int key : {0, 1001, 42})
        EXPECT_EQ(app->getStringValue(key), "");
}

// SetUp does not reset AppManager, so a test that changes one of these fields has to put it back.
TEST_F(Services, FieldsAtConstruction) {
    EXPECT_EQ(app->m_iAdInterval, 1);
    EXPECT_EQ(app->m_iAdCountdown, 1);
    EXPECT_EQ(app->m_iAppVersion, 100) << "until the Java layer reports the app information";
    EXPECT_FALSE(app->m_bTitleShown);
    EXPECT_EQ(app->m_appInfo.m_sText[2], "");
}

// Keeps what it is sent, in order, so a test can tell both whether a value arrived and which one.
class ValueLayer : public ZemLayer {
  public:
    static ValueLayer* create() { return eng::makeAutoreleased<ValueLayer>(); }
    void onSendIntValue(int v) override { values.push_back(v); }
    std::vector<int> values;
};

TEST_F(Services, SentValuesReachOnlyTheMainLayer) {
    app->onSendIntValue(5); // no scene: nothing happens
    eng::Scene* s = runScene();
    ValueLayer* game = ValueLayer::create();
    game->setName("Gamelayer");
    s->addChild(game);
    // There is a layer now, but none named mainlayer, so the value is dropped. It is not held back
    // either: the main layer added later ends up with 7 alone.
    app->onSendIntValue(6);
    EXPECT_TRUE(game->values.empty());
    ValueLayer* main = ValueLayer::create();
    main->setName("mainlayer");
    s->addChild(main);
    app->onSendIntValue(7);
    EXPECT_EQ(main->values, std::vector<int>{7});
}

TEST_F(Services, NetErrorToastsByCode) {
    JavaStandIn java;
    struct Case {
        int code;
        std::vector<std::string> toasts;
    } cases[] = {
        {1, {"광고 시청을 취소했어요."}},
        {10, {"광고 로드 실패.다시 시도해 주세요."}},
        {100, {"네트워크 연결을 확인해 주세요."}},
        {2, {}},
        {0, {}},
        {-1, {}},
        {101, {}},
    };
    for (const Case& c : cases) {
        java.calls->clear();
        app->showImgToastNetError(c.code);
        // Codes must match exactly: 100 gives the network message, 101 gives no toast.
        EXPECT_EQ(java.toasts(), c.toasts) << "code " << c.code;
    }
}

TEST_F(Services, ToastsFromTheMessageTable) {
    JavaStandIn java;
    app->showToastIdx(0);
    app->showToastIdx(13);
    // The table runs from 0 to 13, so 14 and -1 fall just outside it. With the null text that
    // makes three of the six calls silent, and three toasts remain.
    app->showToastIdx(14);
    app->showToastIdx(-1);
    app->showToast("직접");
    app->showToast(nullptr);
    EXPECT_EQ(java.toasts(), (std::vector<std::string>{"고스톱 모라비", "자동치기 취소.", "직접"}));
    EXPECT_EQ(AppManager::messageText(14), nullptr);
}

// An index of 1 or more picks the picture whatever the setting is: index 3 gives bg3 with setting
// 2 or 0. Index 0 gives bg1 even with setting 4. Index -1 takes the setting, held between 1 and 5:
// -4 gives bg1, 6 and the largest int give bg5.
TEST_F(Services, GameBackgroundPictureByIndexAndSetting) {
    struct Case {
        int index, setting;
        const char* picture;
    } cases[] = {
        {0, 4, "qmImage/badak/bg1.jpg"}, {-5, 0, "qmImage/badak/bg1.jpg"}, {3, 2, "qmImage/badak/bg3.jpg"},
        {3, 0, "qmImage/badak/bg3.jpg"}, {-1, 2, "qmImage/badak/bg2.jpg"}, {-1, -4, "qmImage/badak/bg1.jpg"},
        {1, 3, "qmImage/badak/bg1.jpg"}, {-1, 6, "qmImage/badak/bg5.jpg"}, {-1, 2147483647, "qmImage/badak/bg5.jpg"},
    };
    eng::Scene* s = runScene();
    for (const Case& c : cases) {
        G::GetInstance()->m_i배경설정 = c.setting;
        eng::Sprite* bg = app->make_game_bg(s, eng::Vec2(480, 800), c.index);
        ASSERT_NE(bg, nullptr);
        // Must stop the test here, as the next check reads the texture's path.
        ASSERT_NE(bg->getTexture(), nullptr) << c.picture << " is one of the generated pictures";
        EXPECT_NE(bg->getTexture()->getPath().find(c.picture), std::string::npos)
            << "index " << c.index << " setting " << c.setting << " gave " << bg->getTexture()->getPath();
        EXPECT_EQ(bg->getParent(), s);
        EXPECT_EQ(bg->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
        EXPECT_EQ(bg->getPosition(), eng::Vec2(480, 800));
    }
    G::GetInstance()->m_i배경설정 = 2;
    EXPECT_EQ(app->get_game_bg_texure(-1), app->get_game_bg_texure(2));
    // Unlike make_game_bg, which turned index 0 into bg1 in the table above.
    EXPECT_EQ(app->get_game_bg_texure(0), nullptr) << "the texture lookup uses the number unchanged";
    // A record's setting beyond the tables there are: the nearest table, never a black one.
    G::GetInstance()->m_i배경설정 = 9;
    EXPECT_EQ(app->get_game_bg_texure(-1), app->get_game_bg_texure(5));
    // Needed beside the comparison above, because two null textures would also be equal.
    EXPECT_NE(app->get_game_bg_texure(-1), nullptr);
}

TEST_F(Services, BusyIndicatorComesAndGoesByTag) {
    eng::Scene* s = runScene();
    // Both texts run on the same scene, so the second pass also shows that the indicator can be
    // made again after a stop.
    for (bool backup : {true, false}) {
        app->make_proc_bar(s, backup);
        for (int tag : {5001, 5002, 5003})
            EXPECT_NE(s->getChildByTag(tag), nullptr) << tag;
        auto* text = dynamic_cast<eng::Label*>(s->getChildByTag(5002));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getString(), backup ? "게임데이터 백업하기" : "게임데이터 불러오기");
        eng::Node* spinner = s->getChildByTag(5001);
        EXPECT_EQ(spinner->getNumberOfRunningActions(), 1);
        // The rotation is looked at after some time has passed, as the spinner has to run before
        // it shows a turn.
        advance(0.3f + 1.0f / 60);
        EXPECT_NE(spinner->getRotation(), 0.0f) << "the spinner turns";
        app->stop_proc_bar(s);
        for (int tag : {5001, 5002, 5003})
            EXPECT_EQ(s->getChildByTag(tag), nullptr) << tag;
    }
    int children = s->getChildrenCount();
    // Stopping again with no indicator there must not remove any other child.
    app->stop_proc_bar(s);
    EXPECT_EQ(s->getChildrenCount(), children);
}

// With self true the child itself shakes, with false its parent does. The shake lasts 0.48 s,
// stays within 10 units on each axis and ends where it began.
TEST_F(Services, ShakeMovesTheNodeOrItsParentAndPutsItBack) {
    eng::Scene* s = runScene();
    for (bool self : {true, false}) {
        eng::Node* parent = eng::Node::create();
        parent->setPosition(100, 200);
        s->addChild(parent);
        eng::Node* child = eng::Node::create();
        child->setPosition(5, 6);
        parent->addChild(child);
        eng::Node* shaken = self ? child : parent;
        // Taken before the shake starts, as both the offsets and the final place are measured from
        // it.
        eng::Vec2 home = shaken->getPosition();
        ASSERT_NE(app->createShakeAction(child, self), nullptr);
        bool moved = false;
        float longest = 0;
        for (int i = 0; i < 24; ++i) { // 0.40 s
            step(1.0f / 60);
            eng::Vec2 d = shaken->getPosition() - home;
            // Each axis is measured by itself, so an offset of (10, 10) passes although its length
            // is about 14.
            longest = std::max(longest, std::max(std::abs(d.x), std::abs(d.y)));
            moved = moved || !(shaken->getPosition() == home);
        }
        EXPECT_TRUE(moved) << "self " << self;
        EXPECT_LE(longest, 10.0f + 1e-3f) << "self " << self;
        EXPECT_EQ(shaken->getNumberOfRunningActions(), 1) << "still shaking before 0.48 s";
        // 0.40 s and 0.12 s make 0.52 s, just past the end of the shake.
        advance(0.12f);
        EXPECT_EQ(shaken->getNumberOfRunningActions(), 0) << "done after 0.48 s";
        EXPECT_EQ(shaken->getPosition(), home) << "self " << self;
        // The node that was not asked to shake must not have moved: the parent in the first pass,
        // the child in the second.
        EXPECT_EQ((self ? parent : child)->getPosition(), self ? eng::Vec2(100, 200) : eng::Vec2(5, 6));
    }
    eng::Node* orphan = eng::Node::create();
    EXPECT_EQ(app->createShakeAction(orphan, false), nullptr) << "no parent to shake";
}

TEST_F(Services, TopHeaderBarAndTitle) {
    eng::Scene* s = runScene();
    app->make_top_header(s, "통계");
    // Must be exactly two, since the lines below fetch the bar and the title by their place in the
    // list.
    ASSERT_EQ(s->getChildrenCount(), 2);
    auto* bar = dynamic_cast<eng::DrawNode*>(s->getChildren()[0]);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->rectCount(), 1);
    auto* title = dynamic_cast<eng::Label*>(s->getChildren()[1]);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "통계");
    // On a screen of 960 by 1600 this is the middle across and 64 below the top edge.
    EXPECT_EQ(title->getPosition(), eng::Vec2(480, 1536));
    EXPECT_FLOAT_EQ(title->getFontSize(), 60);
}

// The director stops and restarts under either layer name; the name decides only whether the layer
// itself is paused as well.
TEST_F(Services, BackgroundPausesOnlyTheMainLayer) {
    for (const char* name : {"mainlayer", "Gamelayer"}) {
        eng::Director::getInstance().reset();
        eng::Scene* s = runScene();
        ValueLayer* layer = ValueLayer::create();
        layer->setName(name);
        s->addChild(layer);
        step(0);
        AppDelegate::applicationDidEnterBackground();
        EXPECT_TRUE(eng::Director::getInstance().isPaused());
        EXPECT_FALSE(eng::Director::getInstance().isAnimating());
        // Expects true for mainlayer and false for Gamelayer.
        EXPECT_EQ(layer->isPaused(), std::string(name) == "mainlayer") << name;
        AppDelegate::applicationWillEnterForeground();
        EXPECT_FALSE(eng::Director::getInstance().isPaused());
        EXPECT_TRUE(eng::Director::getInstance().isAnimating());
        // Holds for both names: the main layer is resumed and the game layer was not paused to
        // begin with.
        EXPECT_FALSE(layer->isPaused()) << name;
    }
}

} // namespace
