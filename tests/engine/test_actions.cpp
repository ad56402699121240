// Actions on the virtual clock: end states, timing of composites, easing, repeats, blink,
// turns, and nodes that remove themselves from their own callbacks.
#include <algorithm>
#include <cmath>
#include <functional>

#include "EngineTestSupport.h"

using namespace enginetest;
using eng::Vec2;

namespace {

// Frames until the node has no running action (at most `limit`).
int framesUntilIdle(eng::Node* n, int limit = 1000) {
    // Steps first and looks afterwards, so the result counts the frame that ended the action and
    // is 1 for a node already idle. The limit turns an action that never ends into -1 instead of a
    // hang.
    for (int i = 1; i <= limit; ++i) {
        eng::Director::getInstance().mainLoop(kFrame);
        if (n->getNumberOfRunningActions() == 0) return i;
    }
    return -1;
}

// Frame (1-based) at which a flag is first set.
int framesUntil(const bool& flag, int limit = 1000) {
    // The flag is a reference, read again after each frame, so a callback that sets it during a
    // frame yields that frame's number.
    for (int i = 1; i <= limit; ++i) {
        eng::Director::getInstance().mainLoop(kFrame);
        if (flag) return i;
    }
    return -1;
}

} // namespace

class Actions : public EngineTest {
  protected:
    void SetUp() override {
        // Must run first: addNode() puts its node into the scene that the base creates.
        EngineTest::SetUp();
        node = addNode();
    }
    eng::Node* node = nullptr;
};

TEST_F(Actions, CompositesTakeTheirTimeOnTheClock) {
    struct Case {
        const char* what;
        // Takes the finishing call as an argument, so that each case can place it where its
        // composite ends.
        std::function<eng::Action*(eng::CallFunc*)> make;
        int frame; // the frame whose pass ends it
    } cases[] = {
        {"sequence of two halves hands on left-over time",
         [](eng::CallFunc* done) {
             // Each half is 30 frames. The second must begin with what the first left unused of
             // the frame, or the end would slip past frame 60.
             return eng::Sequence::create(
                 {eng::MoveTo::create(0.5f, {10, 0}), eng::MoveTo::create(0.5f, {20, 0}), done});
         },
         60},
        {"three thirds of a second",
         [](eng::CallFunc* done) {
             return eng::Sequence::create({eng::DelayTime::create(1.f / 3), eng::DelayTime::create(1.f / 3),
                                           eng::DelayTime::create(1.f / 3), done});
         },
         60},
        {"spawn lasts as long as its longest",
         [](eng::CallFunc* done) {
             // The short part has no say in the length: 0.75 s is 45 frames.
             return eng::Sequence::create(
                 {eng::Spawn::create({eng::DelayTime::create(0.1f), eng::DelayTime::create(0.75f)}), done});
         },
         45},
        {"speed two halves the time",
         [](eng::CallFunc* done) {
             // The factor applies to the whole sequence, so 1 s passes in 30 frames.
             return eng::Speed::create(eng::Sequence::create({eng::DelayTime::create(1.0f), done}), 2);
         },
         30},
        {"repeat three times",
         [](eng::CallFunc* done) {
             return eng::Sequence::create({eng::Repeat::create(eng::DelayTime::create(0.25f), 3), done});
         },
         45},
        {"steps shorter than a frame hand on their surplus",
         [](eng::CallFunc* done) {
             // Ten steps of 0.01 s make 0.1 s, or 6 frames. Starting at most one step a frame
             // would need at least ten.
             std::vector<eng::FiniteTimeAction*> steps;
             for (int i = 0; i < 10; ++i)
                 steps.push_back(eng::DelayTime::create(0.01f));
             steps.push_back(done);
             return eng::Sequence::create(steps);
         },
         6},
        {"nulls left out, with the parts kept inline and past them",
         [](eng::CallFunc* done) {
             // One delay remains here, and four of the seven entries in the list below: three
             // times 0.25 s is 45 frames.
             auto* few = eng::Sequence::create({nullptr, eng::DelayTime::create(0.25f), nullptr});
             return eng::Sequence::create(
                 {few, nullptr, eng::DelayTime::create(0.25f), nullptr, eng::DelayTime::create(0.25f), nullptr, done});
         },
         45},
        {"repeats shorter than a frame",
         [](eng::CallFunc* done) {
             // 25 x 0.01 s = 0.25 s, or 15 frames, so more than one repeat has to finish within a
             // frame.
             return eng::Sequence::create({eng::Repeat::create(eng::DelayTime::create(0.01f), 25), done});
         },
         15},
        {"nested sequences",
         [](eng::CallFunc* done) {
             // The inner sequence counts as one part of 0.5 s, and the two halves together end on
             // frame 60.
             auto* inner = eng::Sequence::create({eng::DelayTime::create(0.2f), eng::DelayTime::create(0.3f)});
             return eng::Sequence::create({inner, eng::DelayTime::create(0.5f), done});
         },
         60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool fired = false;
        double firedAt = -1;
        double start = director().getTotalTime();
        node->runAction(c.make(eng::CallFunc::create([&] {
            fired = true;
            firedAt = director().getTotalTime();
        })));
        EXPECT_EQ(framesUntil(fired), c.frame);
        // The call runs inside the frame's action pass, before the clock moves on.
        EXPECT_NEAR(firedAt - start, (c.frame - 1) * (double)kFrame, 1e-4);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0) << "done in the pass that ended it";
        // The callback refers to locals of this pass; an action left over from a failed case must
        // not run on into the next one.
        node->stopAllActions();
    }
}

TEST_F(Actions, EndStatesAreExact) {
    // Fractions that a float cannot hold exactly: adding up steps could miss the target by a last
    // bit, and the checks below use plain equality.
    node->setPosition(0.1f, 0.7f);
    node->runAction(eng::MoveTo::create(0.37f, {0.3f, 1234.567f}));
    auto* other = addNode({5, 5});
    other->setScale(0.3f);
    other->setOpacity(3);
    other->runAction(eng::Spawn::create({eng::ScaleTo::create(0.2f, 1.7f, 0.9f), eng::FadeTo::create(0.3f, 201),
                                         eng::TintTo::create(0.1f, {1, 2, 3}), eng::RotateBy::create(0.4f, 725),
                                         eng::MoveBy::create(0.33f, {-0.1f, 0.2f})}));
    // About 0.67 s, longer than the longest action here (0.4 s).
    frames(40);
    EXPECT_EQ(node->getPosition(), Vec2(0.3f, 1234.567f));
    EXPECT_EQ(other->getScaleX(), 1.7f);
    EXPECT_EQ(other->getScaleY(), 0.9f);
    EXPECT_EQ(other->getOpacity(), 201);
    EXPECT_EQ(other->getColor(), (eng::Color3B{1, 2, 3}));
    // The angle is kept as turned, not brought back to 5.
    EXPECT_EQ(other->getRotation(), 725.f);
    EXPECT_EQ(other->getPosition(), Vec2(5 - 0.1f, 5 + 0.2f));
    EXPECT_EQ(director().getActionManager().totalActions(), 0);
}

TEST_F(Actions, EasingKeepsItsEndPointsAndItsCharacter) {
    struct Case {
        // The first two bounds come from powers: out with rate 2 gives 0.25^(1/2) = 0.5, in with
        // rate 3 gives 0.5^3 = 0.125. The last three probe where the curve leaves the range 0 to
        // 1.
        const char* what;
        eng::ActionEase* ease;
        float probe, atLeast, atMost; // ease(probe) within [atLeast, atMost]
    } cases[] = {
        {"out rate 2 runs ahead", eng::EaseOut::create(eng::DelayTime::create(1), 2), 0.25f, 0.49f, 0.51f},
        {"in rate 3 lags", eng::EaseIn::create(eng::DelayTime::create(1), 3), 0.5f, 0.12f, 0.13f},
        {"back in pulls back first", eng::EaseBackIn::create(eng::DelayTime::create(1)), 0.2f, -0.1f, -0.01f},
        {"back out overshoots", eng::EaseBackOut::create(eng::DelayTime::create(1)), 0.8f, 1.01f, 1.1f},
        {"elastic out overshoots", eng::EaseElasticOut::create(eng::DelayTime::create(1)), 0.15f, 1.05f, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // These eases are never run on a node, so a reference held here keeps each one alive
        // through its checks.
        eng::RefPtr<eng::ActionEase> keep(c.ease);
        EXPECT_NEAR(c.ease->ease(0), 0, 1e-6);
        EXPECT_NEAR(c.ease->ease(1), 1, 1e-6);
        float mid = c.ease->ease(c.probe);
        EXPECT_GE(mid, c.atLeast);
        EXPECT_LE(mid, c.atMost);
    }
    // Eased moves still end exactly on their target.
    node->runAction(eng::EaseBackOut::create(eng::MoveTo::create(0.25f, {100, 50})));
    auto* other = addNode();
    other->runAction(eng::EaseElasticOut::create(eng::ScaleTo::create(0.6f, 1.25f)));
    frames(10);
    EXPECT_GT(node->getPositionX(), 50); // well on its way, pulled by the ease
    // 50 frames in all, past the 36 of the longer action. An overshoot on the way must not show in
    // the final values.
    frames(40);
    EXPECT_EQ(node->getPosition(), Vec2(100, 50));
    EXPECT_EQ(other->getScale(), 1.25f);
}

TEST_F(Actions, EasingACompositeStepsItToTheEasedTime) {
    bool fired = false;
    node->runAction(eng::EaseIn::create(
        eng::Sequence::create({eng::MoveBy::create(0.5f, {100, 0}), eng::CallFunc::create([&] { fired = true; })}), 2));
    // Rate 2 squares the time: after 15 of 30 frames 0.5 x 0.5 = 0.25, so 25 of 100. The call at
    // the end of the sequence waits for eased time 1, which is another 15 frames away.
    frames(15); // half the time, a quarter of the way
    EXPECT_NEAR(node->getPositionX(), 25, 0.5f);
    EXPECT_FALSE(fired);
    EXPECT_EQ(framesUntil(fired), 15);
    EXPECT_EQ(node->getPositionX(), 100);
    frames(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(Actions, RepeatsRestartTheirInnerActionCarryingTime) {
    int count = 0;
    node->runAction(eng::Repeat::create(
        eng::Sequence::create({eng::MoveBy::create(0.25f, {10, 0}), eng::CallFunc::create([&] { ++count; })}), 3));
    // Notes the frames in which the count rises. Each round lasts 0.25 s, or 15 frames, and no
    // frame is lost between rounds. The moves add up to 30, as each starts from where the last one
    // ended.
    std::vector<int> at;
    for (int f = 1; f <= 60; ++f) {
        int before = count;
        frames(1);
        if (count != before) at.push_back(f);
    }
    EXPECT_EQ(at, (std::vector<int>{15, 30, 45}));
    EXPECT_FLOAT_EQ(node->getPositionX(), 30);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);

    int ticks = 0;
    auto* forever = eng::RepeatForever::create(
        eng::Sequence::create({eng::DelayTime::create(0.1f), eng::CallFunc::create([&] { ++ticks; })}));
    node->runAction(forever);
    frames(60);
    // 0.1 s is 6 frames, so 60 frames hold ten rounds.
    EXPECT_EQ(ticks, 10);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
    // A zero-length body runs once a frame rather than spinning.
    int instants = 0;
    auto* other = addNode();
    other->runAction(eng::RepeatForever::create(eng::Sequence::create({eng::CallFunc::create([&] { ++instants; })})));
    frames(5);
    EXPECT_EQ(instants, 5);
}

TEST_F(Actions, BlinkRestoresTheVisibilityItFound) {
    // A node that starts hidden is covered too: ending a blink by simply showing the node would
    // pass for the visible one only.
    for (bool initially : {true, false}) {
        SCOPED_TRACE(initially ? "visible" : "hidden");
        node->setVisible(initially);
        node->runAction(eng::Blink::create(1.0f, 5));
        int changes = 0;
        bool last = node->isVisible();
        // Stops one frame short of the full second, so the switches are counted before the ending
        // restores the start state.
        for (int f = 0; f < 59; ++f) {
            frames(1);
            if (node->isVisible() != last) ++changes;
            last = node->isVisible();
        }
        // On and off five times is ten switches; the bound of 8 leaves room for those at either
        // end of the sampled span.
        EXPECT_GE(changes, 8); // five blinks: on and off each
        frames(1);
        EXPECT_EQ(node->isVisible(), initially);
        // Stopped half-way it restores too.
        node->runAction(eng::Blink::create(1.0f, 3));
        frames(10);
        node->stopAllActions();
        EXPECT_EQ(node->isVisible(), initially);
    }
}

TEST_F(Actions, RotateToTakesTheShortWayAndEndsOnTheTarget) {
    struct Case {
        // half is the angle after 30 of 60 frames. From 350 to 10 the short way is +20, so it
        // passes 360. From 720 to 90 the difference of -630 becomes +90 after two whole turns,
        // which gives 765 half-way. From 0 to 360 nothing is left to turn, so the node stays at 0
        // until the end.
        float from, to, half;
    } cases[] = {
        {350, 10, 360},
        {10, 350, 0},
        {0, 90, 45},
        {-170, 170, -180},
        {720, 90, 765},
        {30, 30, 30},
        // About a whole turn apart, either side of it.
        {0, 360, 0},
        {0, -360, 0},
        {0, 359.5f, -0.25f},
        {10, 380, 15},
        {380, 10, 375},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        node->setRotation(c.from);
        node->runAction(eng::RotateTo::create(1.0f, c.to));
        frames(30);
        EXPECT_NEAR(node->getRotation(), c.half, 0.01f);
        frames(30);
        // The target is set as given, whatever the path was: 350 to 10 runs up towards 370 but
        // reads 10 at the end.
        EXPECT_EQ(node->getRotation(), c.to);
    }
}

TEST_F(Actions, OrbitCameraFlipTurnsEdgeOnAndBack) {
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(100, 100);
    // Centred on x 100 with width 60, the node spans 70 to 130; the last check relies on that
    // right edge.
    node->setContentSize({60, 90});
    bool halfway = false;
    float widthAtHalf = -1;
    // The first part turns from 0 to 90, where the node is edge-on. The second starts at 270, also
    // edge-on, and reaches 360, so the node opens flat. Going on from 90 to 180 would leave it
    // mirrored.
    node->runAction(
        eng::Sequence::create({eng::OrbitCamera::create(0.25f, 1, 0, 0, 90, 0, 0), eng::CallFunc::create([&] {
                                   halfway = true;
                                   widthAtHalf = node->getBoundingBox().size.width;
                               }),
                               eng::OrbitCamera::create(0.25f, 1, 0, 270, 90, 0, 0)}));
    // Frame 8 of 15 is 48 degrees, and 60 x cos 48 is about 40.
    frames(8);
    EXPECT_NEAR(node->getBoundingBox().size.width, 60 * std::cos(8 / 15.0 * 90 * M_PI / 180), 0.5);
    EXPECT_EQ(framesUntil(halfway), 15 - 8);
    EXPECT_NEAR(widthAtHalf, 0, 1e-3);
    EXPECT_EQ(framesUntilIdle(node), 15);
    EXPECT_NEAR(node->getBoundingBox().size.width, 60, 1e-3);
    // Flat again and not mirrored: the right edge is on the right.
    EXPECT_NEAR(node->convertToWorldSpace({60, 0}).x, 130, 1e-3);
}

TEST_F(Actions, StoppingIsPerNodeAndPausedNodesWait) {
    auto* other = addNode();
    // 60 units in 60 frames is one unit a frame, so the positions below can be read as the number
    // of frames the move has run.
    node->runAction(eng::MoveBy::create(1, {60, 0}));
    other->runAction(eng::MoveBy::create(1, {60, 0}));
    frames(10);
    node->stopAllActions();
    frames(10);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10);
    EXPECT_FLOAT_EQ(other->getPositionX(), 20);

    // Holds this node alone, while director().pause() further down stops the clock as well.
    other->pause();
    frames(10);
    EXPECT_FLOAT_EQ(other->getPositionX(), 20);
    other->resume();
    director().pause();
    double clock = director().getTotalTime();
    frames(10);
    EXPECT_FLOAT_EQ(other->getPositionX(), 20);
    EXPECT_EQ(director().getTotalTime(), clock);
    director().resume();
    frames(10);
    EXPECT_FLOAT_EQ(other->getPositionX(), 30);

    // A node outside the running scene waits until it is added.
    eng::RefPtr<eng::Node> loose(eng::Node::create());
    loose->runAction(eng::MoveBy::create(0.5f, {30, 0}));
    frames(10);
    EXPECT_EQ(loose->getPositionX(), 0);
    scene->addChild(loose.get());
    frames(30);
    EXPECT_EQ(loose->getPositionX(), 30);

    // Tags find and stop one action.
    auto* tagged = eng::MoveBy::create(1, {0, 60});
    tagged->setTag(5);
    other->runAction(tagged);
    // The first move of this node is over by now, having run 20 + 10 + 10 + 30 = 70 frames against
    // its 60, so after the tagged one is stopped this is the one action left.
    other->runAction(eng::MoveBy::create(1, {60, 0}));
    EXPECT_EQ(other->getActionByTag(5), tagged);
    other->stopActionByTag(5);
    EXPECT_EQ(other->getActionByTag(5), nullptr);
    EXPECT_EQ(other->getNumberOfRunningActions(), 1);
}

// The manager's own pause of a target's actions: paused ones wait, one stopped while paused stays
// stopped once the target resumes, and one added paused waits for the resume.
TEST_F(Actions, PausedTargetsWaitAndStoppedActionsStayStoppedOnResume) {
    eng::ActionManager& actions = director().getActionManager();
    // Both actions advance by one unit a frame, so 10 means ten frames run.
    auto* kept = eng::MoveBy::create(1, {60, 0});
    auto* stopped = eng::RotateBy::create(1, 60);
    node->runAction(kept);
    node->runAction(stopped);
    frames(10);
    actions.pauseTarget(node);
    frames(10);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10);
    EXPECT_FLOAT_EQ(node->getRotation(), 10);
    // The count drops at once, even though the target is paused. After the resume the move goes on
    // to 20 while the rotation stays at 10.
    actions.removeAction(stopped);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
    actions.resumeTarget(node);
    frames(10);
    EXPECT_FLOAT_EQ(node->getPositionX(), 20);
    EXPECT_FLOAT_EQ(node->getRotation(), 10);

    auto* other = addNode();
    // The last argument adds the action paused: it counts as running but does not move the node.
    actions.addAction(eng::MoveBy::create(1, {60, 0}), other, true);
    frames(10);
    EXPECT_EQ(other->getPositionX(), 0);
    EXPECT_EQ(other->getNumberOfRunningActions(), 1);
    actions.resumeTarget(other);
    frames(10);
    EXPECT_FLOAT_EQ(other->getPositionX(), 10);
}

TEST_F(Actions, ANodeMayRemoveItselfAndDropItsLastReferenceInItsCallback) {
    std::vector<std::string>& log = nodeLog;
    auto* self = LoggingNode::create(&log, "self");
    auto* child = LoggingNode::create(&log, "child");
    self->addChild(child);
    scene->addChild(self);
    bool after = false;
    bool stillThere = false;
    self->runAction(eng::Sequence::create({eng::DelayTime::create(0.1f), eng::CallFunc::create([&] {
                                               self->removeFromParent(); // drops the only owner
                                               // Still alive for the rest of this call.
                                               stillThere = self->getChildByName("child") == child;
                                           }),
                                           eng::CallFunc::create([&] { after = true; })}));
    // Lasts far longer than the test, so the total of 0 below shows that removing the parent also
    // ends the actions of its children.
    child->runAction(eng::MoveBy::create(5, {1, 1}));
    // Six frames are 0.1 s: the sixth runs the callback, and at its end the node is deleted.
    frames(6);
    EXPECT_TRUE(stillThere);
    EXPECT_FALSE(after); // the removal with cleanup stopped the rest of the sequence
    // Gone once the frame's pool drained, children with it.
    EXPECT_NE(std::find(log.begin(), log.end(), "self:deleted"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "child:deleted"), log.end());
    EXPECT_EQ(director().getActionManager().totalActions(), 0);
    frames(2);

    // From a timer, which does not keep its node.
    log.clear();
    auto* timed = LoggingNode::create(&log, "timed");
    scene->addChild(timed);
    bool aliveInCallback = false;
    timed->scheduleOnce(
        [&](float) {
            timed->removeFromParent();
            // Asks the node for its name after the removal as well as searching the log, so the
            // object itself must still be usable.
            aliveInCallback = std::count(log.begin(), log.end(), "timed:deleted") == 0 && timed->getName() == "timed";
        },
        0.05f, "bye");
    // 0.05 s is 3 frames, so the last of these runs the timer and the deletion follows within it.
    frames(3);
    EXPECT_TRUE(aliveInCallback);
    EXPECT_EQ(std::count(log.begin(), log.end(), "timed:deleted"), 1);

    // RemoveSelf does the same inside a sequence.
    log.clear();
    auto* other = LoggingNode::create(&log, "other");
    scene->addChild(other);
    other->runAction(eng::Sequence::create({eng::DelayTime::create(0.05f), eng::RemoveSelf::create()}));
    // Two frames are still short of the 0.05 s; the third ends the delay and removes the node.
    frames(2);
    EXPECT_EQ(other->getParent(), scene);
    frames(2);
    // Deletion has to be the last entry, after the call-ins the node gets on leaving the scene.
    EXPECT_EQ(log.back(), "other:deleted");
}

TEST_F(Actions, ClonesRunIndependently) {
    auto* proto = eng::Sequence::create({eng::MoveBy::create(0.25f, {10, 0}), eng::MoveBy::create(0.25f, {0, 10})});
    auto* other = addNode({100, 100});
    node->runAction(proto);
    other->runAction(proto->clone());
    // The running action cannot be started a second time.
    other->runAction(proto);
    // 0.5 s, the length of both moves together. The second node must end at 110 and not at 120,
    // which it would reach if the refused action ran beside the clone.
    frames(30);
    EXPECT_EQ(node->getPosition(), Vec2(10, 10));
    EXPECT_EQ(other->getPosition(), Vec2(110, 110));
}

// A spawn steps, skips and ends each part as that part alone would: a node running the spawn shows
// at every pass what nodes running each part on its own show, property by property.
TEST_F(Actions, ASpawnMovesEachPartAsThePartAlone) {
    using Parts = std::vector<std::function<eng::FiniteTimeAction*()>>;
    // Functions instead of actions, since each part is made twice: once inside the spawn and once
    // for a node of its own, and a running action cannot be started again.
    const Parts even = {[] {
                            return eng::MoveTo::create(0.4f, {40, 9});
                        },
                        [] { return eng::ScaleTo::create(0.4f, 2.5f); }, [] { return eng::RotateTo::create(0.4f, 75); },
                        [] { return eng::FadeTo::create(0.4f, 30); }, [] { return eng::Blink::create(0.4f, 3); }};
    // The parts end at 0.25, 0.4 and 0.1 s, so the spawn has to finish some of them while others
    // go on.
    const Parts apart = {[] {
                             return eng::MoveTo::create(0.25f, {40, 9});
                         },
                         [] { return eng::ScaleTo::create(0.4f, 2.5f); }, [] { return eng::FadeTo::create(0.1f, 30); }};
    using Wrap = std::function<eng::Action*(const std::vector<eng::FiniteTimeAction*>&)>;
    struct Case {
        const char* what;
        const Parts& parts;
        Wrap wrap; // around the spawn, and around each part alone
        int frames;
    } cases[] = {
        {"parts as long as the whole", even, [](const auto& p) { return eng::Spawn::create(p); }, 40},
        {"parts that end apart", apart, [](const auto& p) { return eng::Spawn::create(p); }, 40},
        {"started with the time a part before left over", even,
         [](const auto& p) {
             // 0.11 s is 6.6 frames, so the spawn starts in the middle of the seventh with the
             // rest of that frame already to spend.
             return eng::Sequence::create({eng::DelayTime::create(0.11f), eng::Spawn::create(p)});
         },
         50},
        {"repeated for ever", even, [](const auto& p) { return eng::RepeatForever::create(eng::Spawn::create(p)); },
         130},
    };
    for (const Case& c : cases) {
        for (bool jump : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (jump ? ", passed at once" : ", stepped"));
            // The loop below counts the director's frames up from 0, so each run needs a fresh
            // one, with a scene of its own.
            director().reset();
            auto* scene = eng::Scene::create();
            director().runWithScene(scene);
            auto* whole = eng::Node::create();
            scene->addChild(whole);
            std::vector<eng::FiniteTimeAction*> parts;
            for (const auto& make : c.parts)
                parts.push_back(make());
            whole->runAction(c.wrap(parts));
            std::vector<eng::Node*> alone;
            for (const auto& make : c.parts) {
                alone.push_back(eng::Node::create());
                scene->addChild(alone.back());
                // The lone part goes through the same wrapper as the spawn, so both start at the
                // same moment and can be compared at each pass.
                alone.back()->runAction(c.wrap({make()}));
            }
            // The parts' own properties, in the order they are made.
            auto shown = [](const eng::Node* n, size_t part) {
                switch (part) {
                case 0:
                    return std::vector<float>{n->getPosition().x, n->getPosition().y};
                case 1:
                    return std::vector<float>{n->getScaleX(), n->getScaleY()};
                case 2:
                    return std::vector<float>{n->getRotation()};
                case 3:
                    return std::vector<float>{(float)n->getOpacity()};
                default:
                    return std::vector<float>{(float)n->isVisible()};
                }
            };
            int passes = 0;
            while ((int)director().getTotalFrames() < c.frames) {
                // advance() may cover several frames in one call. It is given the frames still
                // missing, and the loop repeats until the count is full, comparing wherever it
                // stopped.
                if (jump)
                    director().advance(kFrame, c.frames - (unsigned)director().getTotalFrames());
                else
                    director().mainLoop(kFrame);
                ++passes;
                for (size_t i = 0; i < alone.size(); ++i)
                    ASSERT_EQ(shown(whole, i), shown(alone[i], i))
                        << "part " << i << " at frame " << director().getTotalFrames();
            }
            // Single steps take exactly c.frames passes. A jump has to take fewer, otherwise it
            // skipped nothing and the comparison proved no more than stepping did.
            EXPECT_EQ(passes < c.frames, jump);
        }
    }
}

// What a composite learns of its parts as it takes them: its length, whether it ends as a whole
// (parts all simple clocks of one length) and whether its own clock tells its end. Nulls are
// left out wherever they stand, the first included.
TEST_F(Actions, ACompositeLearnsItsLengthAndClockFromThePartsItKeeps) {
    auto move = [](float d) { return eng::MoveTo::create(d, {3, 4}); };
    auto delay = [](float d) { return eng::DelayTime::create(d); };
    struct Case {
        const char* what;
        std::function<eng::FiniteTimeAction*()> make;
        float duration;
        bool whole, plain;
    } cases[] = {
        {"a spawn of equal parts",
         [&] {
             return eng::Spawn::create({move(0.4f), eng::ScaleTo::create(0.4f, 2)});
         },
         0.4f, true, true},
        {"a spawn whose first entry is null",
         [&] {
             // The leading null must not be taken for the first part, whose length the others are
             // compared with.
             return eng::Spawn::create({nullptr, move(0.4f), nullptr, eng::ScaleTo::create(0.4f, 2)});
         },
         0.4f, true, true},
        {"a spawn of parts that end apart",
         [&] {
             // The length is that of the longest part. The spawn does not end as a whole, since
             // the move is over 0.15 s earlier.
             return eng::Spawn::create({move(0.25f), delay(0.4f)});
         },
         0.4f, false, true},
        {"a spawn with a sequence in it",
         [&] {
             // The sequence is shorter than the move, so the length stays 0.4 s; its presence
             // alone costs the spawn its plain clock.
             return eng::Spawn::create({move(0.4f), eng::Sequence::create({delay(0.2f), delay(0.1f)})});
         },
         0.4f, false, false},
        {"a spawn with a spawn in it",
         [&] {
             // The inner spawn contributes its own longest part, 0.5 s. Unlike a sequence it
             // leaves the clock plain.
             return eng::Spawn::create({move(0.3f), eng::Spawn::create({delay(0.5f), delay(0.1f)})});
         },
         0.5f, false, true},
        {"a spawn of more parts than are kept inline",
         [&] {
             // Six parts remain once the null is dropped, all 0.3 s long, so the longer list must
             // give the same answers as a short one.
             return eng::Spawn::create(std::vector<eng::FiniteTimeAction*>{
                 move(0.3f), delay(0.3f), nullptr, delay(0.3f), move(0.3f), delay(0.3f), move(0.3f)});
         },
         0.3f, true, true},
        {"an empty spawn", [] { return eng::Spawn::create({nullptr}); }, 0, false, true},
        {"a sequence",
         [&] {
             // Lengths add up here, 0.25 + 0.5, where a spawn would take the larger.
             return eng::Sequence::create({nullptr, delay(0.25f), nullptr, move(0.5f)});
         },
         0.75f, false, false},
        {"a long sequence",
         [&] {
             // The expected length is written as the same sum in the same order, because the
             // comparison is exact and rounding depends on the order of adding.
             return eng::Sequence::create({delay(0.1f), delay(0.2f), delay(0.3f), nullptr, delay(0.4f), delay(0.5f)});
         },
         0.1f + 0.2f + 0.3f + 0.4f + 0.5f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const eng::FiniteTimeAction* a = c.make();
        EXPECT_EQ(a->getDuration(), c.duration);
        EXPECT_EQ(a->endsAsAWhole(), c.whole);
        EXPECT_EQ(a->plainClock() != nullptr, c.plain);
    }
}

// A blink gives back the visibility it found when stopped: a spawn stopped early stops its parts,
// and one that ran out has stopped each part as it ended.
TEST_F(Actions, ASpawnStopsItsPartsWhenStoppedEarlyAndAsTheyEnd) {
    struct Case {
        const char* name;
        // Equal lengths let the spawn end as a whole; 0.5 s makes it end its parts one by one.
        float otherPart; // duration of the part beside the blink (1 s): equal or apart
    } cases[] = {{"parts as long as the whole", 1.0f}, {"parts that end apart", 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        node->setVisible(true);
        node->runAction(eng::Spawn::create({eng::Blink::create(1, 5), eng::FadeTo::create(c.otherPart, 0)}));
        // Five blinks in 1 s take 12 frames each, so frame 3 lies inside the hidden first six.
        frames(3); // a blink's first half: hidden
        EXPECT_FALSE(node->isVisible());
        node->stopAllActions();
        EXPECT_TRUE(node->isVisible());

        node->runAction(eng::Spawn::create({eng::Blink::create(1, 5), eng::FadeTo::create(c.otherPart, 0)}));
        // The blink sets the length in both cases. Where the fade ends at frame 30, its opacity of
        // 0 must hold for the other 30 frames.
        EXPECT_EQ(framesUntilIdle(node), 60);
        EXPECT_TRUE(node->isVisible());
        EXPECT_EQ(node->getOpacity(), 0);
    }
}

TEST_F(Actions, AnimateStepsThroughItsFramesAndRestores) {
    eng::RefPtr<eng::Texture2D> strip(new eng::Texture2D(300, 100, nullptr));
    // new gives one reference and the RefPtr adds another; this drops the first, so the RefPtr
    // alone decides how long the test keeps the texture.
    strip->release();
    eng::RefPtr<eng::Texture2D> first(new eng::Texture2D(10, 10, nullptr));
    first->release();
    auto* sprite = eng::Sprite::createWithTexture(first.get());
    scene->addChild(sprite);
    std::vector<eng::AnimationFrame> framesOf;
    for (int i = 0; i < 3; ++i)
        framesOf.push_back({strip, eng::Rect(i * 100.f, 0, 100, 100)});
    sprite->runAction(eng::Animate::create(framesOf, 0.1f, true));
    std::vector<float> xs;
    // Three frames of 0.1 s are 18 passes. Stopping at 17 keeps the third picture on show, before
    // the end restores the first texture.
    for (int f = 0; f < 17; ++f) {
        frames(1);
        // Notes the left edge only when it changes, so each picture appears once, however many
        // passes it lasted.
        if (xs.empty() || xs.back() != sprite->getTextureRect().minX()) xs.push_back(sprite->getTextureRect().minX());
    }
    EXPECT_EQ(xs, (std::vector<float>{0, 100, 200}));
    EXPECT_EQ(sprite->getTexture(), strip.get());
    // The size follows the frame's rectangle and not the 300 wide strip.
    EXPECT_EQ(sprite->getContentSize(), eng::Size(100, 100));
    frames(1);
    EXPECT_EQ(sprite->getTexture(), first.get()); // restored at the end
    EXPECT_EQ(sprite->getContentSize(), eng::Size(10, 10));
}
