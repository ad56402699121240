// The layer and node bases: touch bookkeeping, press feedback, pop animations, removal and
// the exit notification; the alignment anchors of the drawing helpers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "economy/G.h"
#include "engine/Engine.h"
#include "presentation/CDraw.h"
#include "presentation/ZemLayer.h"
#include "presentation/ZemNode.h"

namespace {

// One simulated frame, 1/60 s. Durations in the tests are written as multiples of it or rounded up
// to whole frames by advance.
constexpr float kFrame = 1.0f / 60;

// Runs the main loop in whole frames until the time is covered. The 1e-6 margin keeps float error
// in t from adding a frame: advance(kFrame) runs exactly one, and advance(0.2f) runs 12.
void advance(float seconds) {
    for (float t = 0; t < seconds - 1e-6f; t += kFrame)
        eng::Director::getInstance().mainLoop(kFrame);
}

// A popup following the usual handler pattern over two 100 x 100 buttons.
class TwoButtonPopup : public ZemLayer {
  public:
    // The result is autoreleased, so it must be added to a parent or otherwise retained before the
    // pool drains.
    static TwoButtonPopup* create() { return eng::makeAutoreleased<TwoButtonPopup>(); }
    bool init() override {
        if (!ZemLayer::init()) return false;
        setName("TwoButtonPopup");
        initListeners();
        // The box spans 280..680 by 650..950 on the screen. The buttons are its children, so their
        // positions count from its lower left corner: 280 + 100 = 380 and 650 + 150 = 800 for the
        // left one.
        box = m_pDraw->createNode(this, eng::Size(400, 300), eng::Vec2(480, 800), ALIGN_CENTER);
        left = m_pDraw->createNode(box, eng::Size(100, 100), eng::Vec2(100, 150), ALIGN_CENTER);
        right = m_pDraw->createNode(box, eng::Size(100, 100), eng::Vec2(300, 150), ALIGN_CENTER);
        return true;
    }
    // Returns true on every path, so the popup claims the touch even while it is not in state 1 or
    // when no button is hit. The tests with underTouches depend on that.
    bool onTouchBegan(eng::Touch* t, eng::Event*) override {
        if (m_iState != 1) return true;
        // Drops the record of the previous touch first. Without it, a press on empty space
        // followed by a release over a button could still match the button of an earlier tap.
        TouchCancel();
        eng::Vec2 p = t->getLocation();
        for (eng::Node* b : {left, right}) {
            // TouchDownCheck records the button it hits, and TouchUpCheck later compares against
            // that record. The loop stops at the first hit, so at most one button is shrunk.
            if (TouchDownCheck(b, (int)p.x, (int)p.y)) {
                ButtonDownEffect(b, true);
                break;
            }
        }
        return true;
    }
    // Restores the pressed button before looking at the release point, so the scale comes back
    // even when the finger has slid off. A button fires only if it was also the one recorded on
    // the way down: down on left and up on right adds nothing to fired.
    void onTouchEnded(eng::Touch* t, eng::Event*) override {
        if (m_iState != 1) return;
        if (m_pPressNode) ButtonUpEffect();
        eng::Vec2 p = t->getLocation();
        if (TouchUpCheck(left, (int)p.x, (int)p.y))
            fired.push_back("left");
        else if (TouchUpCheck(right, (int)p.x, (int)p.y))
            fired.push_back("right");
    }
    // Only counts, so the popup stays in the scene and its box can still be examined after the
    // closing animation.
    void Close() override { ++closes; }

    // Null until init has run. These are plain pointers to nodes held by the popup's own tree.
    eng::Node* box = nullptr;
    eng::Node* left = nullptr;
    eng::Node* right = nullptr;
    // One entry per completed button tap, in order. Tests clear it between cases.
    std::vector<std::string> fired;
    int closes = 0;
};

// Button centres in design coordinates (box centred at 480, 800; 400 x 300).
const eng::Vec2 kLeftAt{380, 800};
const eng::Vec2 kRightAt{580, 800};

// Gives each test a running scene with the popup at z 10000 over a full-screen node that has its
// own touch listener. The popup starts in state 0, since no opening animation is played; tests
// that need it to react set m_iState to 1 themselves.
class LayerFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // The director and G are singletons, so whatever the previous test left there is reset or
        // set again before anything is built.
        eng::Director::getInstance().reset();
        G::GetInstance()->m_bSound = true;
        scene = eng::Scene::create();
        // A listener under the popup, to see whether touches get through.
        under = eng::Node::create();
        under->setContentSize(eng::Size(960, 1600));
        scene->addChild(under);
        auto* l = eng::EventListenerTouchOneByOne::create();
        // Also claims its touches, so underTouches goes up once for every touch the popup lets
        // through.
        l->onTouchBegan = [this](eng::Touch*, eng::Event*) {
            ++underTouches;
            return true;
        };
        eng::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(l, under);
        popup = TwoButtonPopup::create();
        scene->addChild(popup, 10000);
        eng::Director::getInstance().runWithScene(scene);
        // One frame runs before the test body, so the scene is already running when touches and
        // actions start.
        advance(kFrame);
    }
    void TearDown() override { eng::Director::getInstance().reset(); }

    // Dispatches both halves of the tap directly, with no frame between them, so the results can
    // be checked as soon as it returns.
    void tap(eng::Vec2 down, eng::Vec2 up) {
        auto& d = eng::Director::getInstance().getEventDispatcher();
        d.dispatchTouchBegan(down);
        d.dispatchTouchEnded(up);
    }

    // Plain pointers that own nothing. They must not be dereferenced once the director's reset has
    // dropped the scene.
    eng::Scene* scene = nullptr;
    eng::Node* under = nullptr;
    TwoButtonPopup* popup = nullptr;
    int underTouches = 0;
};

TEST_F(LayerFixture, ButtonFiresOnlyWhenTheSameButtonIsHitDownAndUp) {
    popup->m_iState = 1;
    struct Case {
        eng::Vec2 down, up;
        // The point 480, 1400 lies well above the box, whose top edge is at 800 + 150 = 950, so it
        // stands for a press or release that misses both buttons.
        std::vector<std::string> fired;
    } cases[] = {
        {kLeftAt, kLeftAt, {"left"}}, {kRightAt, kRightAt, {"right"}}, {kLeftAt, kRightAt, {}},
        {kRightAt, kLeftAt, {}},      {kLeftAt, {480, 1400}, {}},      {{480, 1400}, kLeftAt, {}},
    };
    for (const Case& c : cases) {
        popup->fired.clear();
        tap(c.down, c.up);
        EXPECT_EQ(popup->fired, c.fired) << "down " << c.down.x << " up " << c.up.x << "," << c.up.y;
        // Checked after every case, because a button pressed but not released on must return to
        // full size too.
        EXPECT_FLOAT_EQ(popup->left->getScale(), 1.0f);
        EXPECT_FLOAT_EQ(popup->right->getScale(), 1.0f);
    }
    EXPECT_EQ(underTouches, 0);
}

TEST_F(LayerFixture, ClosedOrOpeningPopupSwallowsAndIgnoresTouches) {
    // State 0 is the popup before its opening has finished, state 6 is what fn_Pop_End sets. In
    // both, onTouchBegan returns before TouchDownCheck, so no node is recorded.
    for (int state : {0, 6}) {
        popup->m_iState = state;
        popup->fired.clear();
        tap(kLeftAt, kLeftAt);
        EXPECT_TRUE(popup->fired.empty()) << "state " << state;
        EXPECT_EQ(popup->m_pTouchNode, nullptr) << "state " << state;
        EXPECT_FLOAT_EQ(popup->left->getScale(), 1.0f);
    }
    EXPECT_EQ(underTouches, 0);
}

TEST_F(LayerFixture, PressShrinksToNineTenthsAndCancelRestores) {
    // Starting from 1.2 rather than 1 shows that the press multiplies the current scale: 1.2 x 0.9
    // = 1.08. Setting a flat 0.9 would fail here, and so would restoring a flat 1.
    popup->left->setScale(1.2f);
    popup->ButtonDownEffect(popup->left, false);
    EXPECT_FLOAT_EQ(popup->left->getScale(), 1.2f * 0.9f);
    EXPECT_NEAR(popup->left->getScale(), 1.08f, 1e-6f);
    EXPECT_EQ(popup->m_pPressNode, popup->left);

    popup->ButtonUpEffect();
    EXPECT_FLOAT_EQ(popup->left->getScale(), 1.2f);
    EXPECT_EQ(popup->m_pPressNode, popup->left) << "release keeps the record until TouchCancel";

    popup->ButtonDownEffect(popup->left, false);
    // Fills m_pTouchNode as well, so the TouchCancel below has both records to clear and a scale
    // to put back.
    popup->TouchDownCheck(popup->left, kLeftAt.x, kLeftAt.y);
    popup->TouchCancel();
    EXPECT_FLOAT_EQ(popup->left->getScale(), 1.2f);
    EXPECT_EQ(popup->m_pPressNode, nullptr);
    EXPECT_EQ(popup->m_pTouchNode, nullptr);
    EXPECT_FLOAT_EQ(popup->m_fPressScale, 1.0f);

    // A null button must leave no press record, even when the sound is asked for.
    popup->ButtonDownEffect(nullptr, true);
    EXPECT_EQ(popup->m_pPressNode, nullptr);
}

TEST_F(LayerFixture, PressPlaysTheButtonSoundOnlyWhenAsked) {
    std::vector<std::string> played;
    // The observer refers to the local vector, so it has to be removed before the test returns.
    eng::AudioEngine::setPlayObserver([&](const std::string& path, bool) { played.push_back(path); });
    popup->ButtonDownEffect(popup->left, false);
    popup->TouchCancel();
    popup->ButtonDownEffect(popup->left, true);
    popup->TouchCancel();
    // The third form names its own file, which replaces the default button sound. With the first
    // press silent, three presses give two entries.
    popup->ButtonDownEffect(popup->right, "eff_popup5.mp3");
    eng::AudioEngine::setPlayObserver(nullptr);
    EXPECT_EQ(played, (std::vector<std::string>{"sounds/eff_button.mp3", "sounds/eff_popup5.mp3"}));
}

TEST_F(LayerFixture, ButtonFlashShowsAtTheButtonForAFifthOfASecond) {
    std::vector<std::string> played;
    eng::AudioEngine::setPlayObserver([&](const std::string& path, bool) { played.push_back(path); });
    eng::Node* flash = eng::Node::create();
    flash->setVisible(false);
    popup->box->addChild(flash);
    for (bool up : {false, true}) {
        played.clear();
        // Moved away before each round, so the position check proves that the call itself placed
        // the flash. Flash and button share the box as parent, so their positions compare
        // directly.
        flash->setPosition(0, 0);
        if (up)
            popup->fn_btn_eff_up(popup->right, flash);
        else
            popup->fn_btn_eff_down(popup->right, flash);
        EXPECT_EQ(flash->getPosition(), popup->right->getPosition());
        EXPECT_TRUE(flash->isVisible());
        // Nine frames, 0.15 s, are inside the 0.2 s the flash lasts. The five frames that follow
        // bring it to about 0.23 s, past the end.
        advance(0.15f);
        EXPECT_TRUE(flash->isVisible()) << "up " << up;
        advance(0.05f + 2 * kFrame);
        EXPECT_FALSE(flash->isVisible()) << "up " << up;
        // Only the release variant plays a sound.
        EXPECT_EQ(played.size(), up ? 1u : 0u);
    }
    eng::AudioEngine::setPlayObserver(nullptr);
}

TEST_F(LayerFixture, PopOpenEndsAtFullScaleInStateOneAfterPopupTime) {
    // The box drops to scale 0 within the call, before any frame has run. State 1 is set only when
    // the animation ends.
    popup->fn_Pop_Start(popup->box, false);
    EXPECT_FLOAT_EQ(popup->box->getScale(), 0.0f);
    advance(0.2f);
    EXPECT_EQ(popup->m_iState, 0) << "still opening";
    // Five more frames after the first twelve make 17, about 0.28 s. The two frames beyond 0.25 s
    // allow for rounding and for the step in which the end is reached.
    advance(0.25f - 0.2f + 2 * kFrame);
    EXPECT_FLOAT_EQ(popup->box->getScale(), 1.0f);
    EXPECT_EQ(popup->m_iState, 1);
}

TEST_F(LayerFixture, PopOpenWithCallbackRunsItInsteadOfOpenDone) {
    int calls = 0;
    popup->fn_Pop_Start(popup->box, [&] { ++calls; });
    advance(0.25f + 2 * kFrame);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(popup->m_iState, 0) << "the callback sets the state itself";
    EXPECT_FLOAT_EQ(popup->box->getScale(), 1.0f);
}

TEST_F(LayerFixture, PopCloseIgnoresInputAtOnceAndClosesAfterPopupTime) {
    popup->m_iState = 1;
    // State 6 is set inside the call, so the tap below is ignored although the box has not begun
    // to shrink. Close follows only after the 0.25 s animation.
    popup->fn_Pop_End(popup->box);
    EXPECT_EQ(popup->m_iState, 6);
    tap(kLeftAt, kLeftAt);
    EXPECT_TRUE(popup->fired.empty());
    advance(0.2f);
    EXPECT_EQ(popup->closes, 0);
    advance(0.05f + 2 * kFrame);
    EXPECT_EQ(popup->closes, 1);
    EXPECT_FLOAT_EQ(popup->box->getScale(), 0.0f);

    popup->fn_Pop_End(nullptr);
    advance(0.3f);
    EXPECT_EQ(popup->closes, 1) << "without a box nothing closes";
}

TEST_F(LayerFixture, RemoveFromParentCallsBackAfterLeavingTheParent) {
    // Static, like a callback shared by a whole class. The lambda refers to locals of this test,
    // so it must not stay stored after the test ends; it clears itself when called.
    static std::function<void(int)> s_callback;
    int value = -1;
    bool hadParent = true;
    int listenersAtCallback = -1;
    int childrenAtCallback = -1;
    s_callback = [&](int v) {
        value = v;
        hadParent = scene->getChildByName("TwoButtonPopup") != nullptr;
        listenersAtCallback = eng::Director::getInstance().getEventDispatcher().listenerCount();
        childrenAtCallback = scene->getChildrenCount();
        s_callback = nullptr; // a class-wide callback replaced from inside itself
    };
    popup->m_iState = 6;
    // The callback is passed from the very variable it clears, so the call has to run a copy of
    // its own. Invoking s_callback through a reference would destroy the lambda while it is
    // executing.
    popup->Remove_From_Parent(s_callback, 3);
    EXPECT_EQ(value, 3);
    EXPECT_FALSE(hadParent);
    EXPECT_EQ(childrenAtCallback, 1) << "only the node under the popup is left";
    EXPECT_EQ(listenersAtCallback, 1) << "the popup's touch and key listeners went with it";
    advance(kFrame); // the pool drains without trouble
}

TEST_F(LayerFixture, RemoveFromParentWithoutCallbackJustLeaves) {
    // An empty function must be tested before the call, since invoking an empty std::function
    // throws std::bad_function_call.
    popup->Remove_From_Parent(std::function<void()>());
    EXPECT_EQ(scene->getChildByName("TwoButtonPopup"), nullptr);
}

// Counts onExitCC calls, to show that leaving the scene triggers the hook exactly once.
class CountingNode : public ZemNode {
  public:
    static CountingNode* create() { return eng::makeAutoreleased<CountingNode>(); }
    void onExitCC() override { ++exits; }
    int exits = 0;
};

TEST_F(LayerFixture, NodeStopsItsActionsOnExitAndCallsBackAfterRemoval) {
    CountingNode* node = CountingNode::create();
    // Keeps the node alive after its removal, so that its counter and actions can still be read.
    eng::RefPtr<CountingNode> keep(node);
    scene->addChild(node);
    advance(kFrame);
    // Ten seconds is far longer than the three frames run below, so the action is certainly
    // unfinished when the node leaves.
    node->runAction(eng::MoveBy::create(10.0f, eng::Vec2(100, 0)));
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, 0, "tick");
    advance(3 * kFrame);
    // Removed without asking for cleanup, so the stopped action and timer must come from the
    // node's own exit handling.
    scene->removeChild(node, false);
    EXPECT_EQ(node->exits, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
    EXPECT_FALSE(node->isScheduled("tick"));

    CountingNode* other = CountingNode::create();
    eng::RefPtr<CountingNode> keepOther(other);
    scene->addChild(other);
    eng::Node* child = eng::Node::create();
    // On a node, Add_Child_Node returns the node it was called on. On a layer it returns the child
    // that was added, as the next test shows.
    EXPECT_EQ(other->Add_Child_Node(child), other);
    EXPECT_EQ(child->getLocalZOrder(), 10000);
    bool leftBeforeCallback = false;
    // The callback runs before Remove_From_Parent returns, so no frame is needed before the flag
    // is checked.
    other->Remove_From_Parent([&] { leftBeforeCallback = other->getParent() == nullptr; });
    EXPECT_TRUE(leftBeforeCallback);
    EXPECT_EQ(other->getChildrenCount(), 0);
    EXPECT_EQ(scene->getChildrenCount(), 2) << "the node under the popup and the popup itself";
}

TEST_F(LayerFixture, ChildLayersAndNodesStackAboveTheScreen) {
    auto* child = TwoButtonPopup::create();
    EXPECT_EQ(popup->Add_Child_Layer(child), child);
    EXPECT_EQ(child->getLocalZOrder(), 10000);
    eng::Node* n = eng::Node::create();
    EXPECT_EQ(popup->Add_Child_Node(n), n);
    EXPECT_EQ(n->getLocalZOrder(), 10000);
}

TEST_F(LayerFixture, OpenLayersAreKeptAsTheyEnterAndExitTopmostLast) {
    // Takes a fresh copy of the list on each call, so every check sees its current state.
    auto open = [] { return ZemLayer::OpenLayers(); };
    ASSERT_EQ(open(), std::vector<ZemLayer*>{popup});

    // A layer waiting outside the scene is not open; with its child it opens when it is added.
    auto* second = TwoButtonPopup::create();
    // The child is attached while its parent is still outside the scene, so neither is listed yet.
    // Adding the parent lists both, parent first.
    auto* child = second->Add_Child_Layer(TwoButtonPopup::create());
    EXPECT_EQ(open(), std::vector<ZemLayer*>{popup});
    scene->addChild(second, 10000);
    EXPECT_EQ(open(), (std::vector<ZemLayer*>{popup, second, child}));

    // The first one leaves: the others keep their order.
    popup->Remove_From_Parent(std::function<void()>{});
    EXPECT_EQ(open(), (std::vector<ZemLayer*>{second, child}));
    // Leaving takes the children along.
    second->removeFromParentAndCleanup(true);
    EXPECT_TRUE(open().empty());
    // The scene going away empties it as well.
    scene->addChild(TwoButtonPopup::create(), 10000);
    EXPECT_EQ(open().size(), 1u);
    // From here popup, second and child may only be regarded as old addresses; the list is checked
    // for being empty, not for its contents.
    eng::Director::getInstance().reset();
    EXPECT_TRUE(open().empty());
}

TEST_F(LayerFixture, LayerAsksNothingUnlessItSaysSo) {
    // State 1 is the one that accepts input, so the empty answers come from the layer's defaults
    // and not from it being closed.
    popup->m_iState = 1;
    EXPECT_EQ(popup->Prompt().kind, PlayerPrompt::kNone);
    eng::Vec2 at;
    EXPECT_FALSE(popup->AnswerPoint(0, &at));
}

// The low two bits give x: 0 left, 1 right, 2 and 3 centre. The next two give y: 0 bottom, 16 top,
// 32 and 48 middle. So 33 = 32 + 1 gives (1, 0.5), and 51 = 48 + 3 gives the same (0.5, 0.5) as
// 34.
TEST(AlignType, AnchorTable) {
    struct Case {
        ALIGN_TYPE align;
        float x, y;
    } cases[] = {
        {0, 0, 0},     {1, 1, 0},     {2, 0.5f, 0},  {3, 0.5f, 0},     {16, 0, 1},    {17, 1, 1},
        {18, 0.5f, 1}, {32, 0, 0.5f}, {33, 1, 0.5f}, {34, 0.5f, 0.5f}, {48, 0, 0.5f}, {51, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        eng::Vec2 a = CDraw::getAnchorPoint(c.align);
        EXPECT_FLOAT_EQ(a.x, c.x) << "align " << c.align;
        EXPECT_FLOAT_EQ(a.y, c.y) << "align " << c.align;
    }
}

// Does not use the fixture, so it resets the director at both ends and builds its own scene.
TEST(CDrawHelpers, BlindSpritesAndDelayedCalls) {
    eng::Director::getInstance().reset();
    eng::Scene* scene = eng::Scene::create();
    eng::Director::getInstance().runWithScene(scene);
    advance(kFrame);
    CDraw* draw = CDraw::GetInstance();

    eng::DrawNode* blind = draw->make_blind(scene, 0, 60, 960, 1480, eng::Color4F{0, 0, 0, 0.6f});
    ASSERT_NE(blind, nullptr);
    EXPECT_EQ(blind->getParent(), scene);
    EXPECT_EQ(blind->rectCount(), 1);

    // Position, anchor and scale are applied even though no texture was found, so callers can
    // place the sprite without a separate path for a missing picture.
    eng::Sprite* missing = draw->createSpriteWithTexture(scene, "qmImage/none/", "missing.png", eng::Vec2(10, 20),
                                                         ALIGN_RIGHT_MIDDLE, false, 0.5f);
    ASSERT_NE(missing, nullptr) << "a missing picture gives an empty sprite";
    EXPECT_EQ(missing->getTexture(), nullptr);
    EXPECT_FALSE(missing->isVisible());
    EXPECT_FLOAT_EQ(missing->getScale(), 0.5f);
    EXPECT_EQ(missing->getAnchorPoint(), eng::Vec2(1, 0.5f));
    EXPECT_EQ(missing->getPosition(), eng::Vec2(10, 20));

    eng::Sprite* plain = draw->makeDefaultSprite(scene, 5, 6, true, -1, -1);
    EXPECT_EQ(plain->getTag(), -1);
    eng::Sprite* tagged = draw->makeDefaultSprite(scene, 5, 6, true, 7, 3);
    EXPECT_EQ(tagged->getTag(), 7);
    EXPECT_EQ(tagged->getLocalZOrder(), 3);

    // A name of 400 characters must end as a null texture, like any file that cannot be found.
    std::string longName(400, 'a');
    EXPECT_EQ(draw->GetTexture("qmImage/", longName), nullptr);

    int calls = 0;
    draw->delay_and_callfunc(scene, 0.5f, [&] { ++calls; });
    draw->delay_and_callfunc(
        scene, 0.5f, [&] { ++calls; }, true, 2.0f);
    // Without a node there is nothing to run the action on: it is created and returned but never
    // fires. Adding 100 would make a stray call show up in the counts below.
    eng::Action* idle = draw->delay_and_callfunc(nullptr, 0.0f, [&] { calls += 100; });
    EXPECT_NE(idle, nullptr);
    // At 0.3 s only the call at double speed is due, 0.5 / 2 = 0.25 s. The plain one follows
    // before 0.6 s.
    advance(0.3f);
    EXPECT_EQ(calls, 1) << "the doubled speed calls at 0.25 s";
    advance(0.3f);
    EXPECT_EQ(calls, 2);
    eng::Director::getInstance().reset();
}

} // namespace
