// Every effect ends by itself at its time on the virtual clock, removes itself and calls back
// once; the four announcements can be tapped away or dismissed with the back key.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "EffectsTestSupport.h"
#include "cards/Card.h"
#include "presentation/GameSpeedManager.h"
#include "presentation/effects/CEffect_Alert.h"
#include "presentation/effects/CEffect_Bomb.h"
#include "presentation/effects/CEffect_Go.h"
#include "presentation/effects/CEffect_Popup.h"
#include "presentation/effects/CEffect_President.h"
#include "presentation/effects/CEffect_Shake.h"
#include "presentation/effects/CEffect_Star.h"
#include "presentation/effects/CEffect_StealPee.h"

using namespace fxtest;

namespace {

// Runs effects on the virtual clock and checks when they end, what they report and that they leave
// the layer. A row of the table creates its effect, adds it to the fixture's layer and hands it a
// callback that writes into a Calls record in the test body; the tests step frames and read that
// record in between. The callbacks hold the record by reference, so an effect must have ended
// before its record goes out of scope. Some tests pick rows by index, which ties them to the
// table's order.
struct Calls {
    int count = 0;
    // Stays -1 for effects whose callback has no argument; the announcements report 3.
    int value = -1;
    // Clock reading at the latest call; a second call overwrites it, so the tests check the count
    // too.
    double at = -1;
    bool detached = false; // the effect had left its parent when the callback ran
};

// Creates one effect, adds it to the layer and returns it; the callback records into `calls`.
using Make = std::function<eng::Node*(GameLayer*, Calls&)>;

struct Kind {
    const char* name;
    Make make;
    float seconds; // at speed setting 3
    bool layer;    // a tap-away announcement
};

// A failed create() comes back as null instead of reaching the layer, so the caller's ASSERT_NE
// can report it.
template <class T> eng::Node* addLayer(GameLayer* parent, T* effect) {
    return effect ? parent->Add_Child_Layer(effect) : nullptr;
}
template <class T> eng::Node* addNode(GameLayer* parent, T* effect) {
    return effect ? parent->Add_Child_Node(effect) : nullptr;
}

// Records the call and whether the layer still holds the named effect then.
std::function<void(int)> recordInt(GameLayer* parent, Calls& c, const char* name) {
    // The layer pointer and the name are copied but the record is not, so the record must outlive
    // the effect.
    return [parent, &c, name](int v) {
        ++c.count;
        c.value = v;
        c.at = now();
        // Looked up when the call arrives: an effect that called back before leaving the layer
        // would still be found here.
        c.detached = parent->getChildByName(name) == nullptr;
    };
}
std::function<void()> recordVoid(GameLayer* parent, Calls& c, const char* name) {
    return [parent, &c, name] {
        ++c.count;
        c.at = now();
        c.detached = parent->getChildByName(name) == nullptr;
    };
}

// 0.7 + 0.06 = 0.76 s, about 46 frames.
const float kPanel = 7 * 0.1f + 0.2f * 0.3f; // seven Shake() steps, then ShakeDelay() at speed 3

// Tests below read rows 0, 2, 3 and 4 by index, so inserting a row before those means changing the
// indices as well.
const Kind kKinds[] = {
    {"CEffect_Popup",
     [](GameLayer* l, Calls& c) {
         // The name passed on must be the one the layer knows the effect by; with a wrong name the
         // lookup would find nothing and detached would be true regardless.
         return addLayer(l, CEffect_Popup::create(CEffect_Popup::kKiss, 1, recordInt(l, c, "CEffect_Popup")));
     },
     1.0f, true},
    {"CEffect_Go",
     [](GameLayer* l, Calls& c) { return addLayer(l, CEffect_Go::create(0, 2, recordInt(l, c, "CEffect_Go"))); }, 1.0f,
     true},
    {"CEffect_President",
     [](GameLayer* l, Calls& c) {
         G::GetInstance()->m_iChongTongMonth = 3;
         return addLayer(l, CEffect_President::create(1, 1, recordInt(l, c, "CEffect_President")));
     },
     kPanel, true},
    {"CEffect_Shake",
     [](GameLayer* l, Calls& c) {
         return addLayer(l, CEffect_Shake::create(1, 1, 2, 3, recordInt(l, c, "CEffect_Shake")));
     },
     kPanel, true},
    {"CEffect_Bomb",
     [](GameLayer* l, Calls& c) { return addNode(l, CEffect_Bomb::create(1, 4, recordVoid(l, c, "CEffect_Bomb"))); },
     8 * 0.08f, false},
    {"CEffect_Star",
     [](GameLayer* l, Calls& c) { return addNode(l, CEffect_Star::create(0, 7, recordVoid(l, c, "CEffect_Star"))); },
     10 * 0.05f, false},
    {"CEffect_StealPee",
     [](GameLayer* l, Calls& c) {
         // With no card as its source the effect must still last its full time; the trail from a
         // real card has a test of its own.
         return addNode(l,
                        CEffect_StealPee::create(nullptr, eng::Vec2(100, 200), recordVoid(l, c, "CEffect_StealPee")));
     },
     0.6f, false},
};

class EffectTiming : public SceneFixture {};

TEST_F(EffectTiming, EachEffectEndsAtItsTimeAndCallsBackOnceAfterLeaving) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        Calls calls;
        const double start = now();
        eng::Node* effect = k.make(layer, calls);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(layer->getChildByName(k.name), effect);
        EXPECT_EQ(effect->getLocalZOrder(), 10000);
        // Stops two frames short of the nominal end, then runs to two past it. For 1.0 s that is
        // frame 58 and frame 62, which leaves room for rounding to whole frames.
        step(framesFor(k.seconds) - 2);
        EXPECT_EQ(calls.count, 0) << "ended early, at " << now() - start;
        step(4);
        EXPECT_EQ(calls.count, 1);
        EXPECT_NEAR(calls.at - start, k.seconds, 2.5 * kFrame);
        EXPECT_TRUE(calls.detached);
        if (k.layer) {
            EXPECT_EQ(calls.value, 3);
        }
        // One more second gives a leftover timer the chance to fire again. The layer must also be
        // empty before the next kind is added.
        step(framesFor(1.0f));
        EXPECT_EQ(calls.count, 1) << "called back again";
        EXPECT_EQ(layer->getChildrenCount(), 0);
    }
}

// Kept out of the table, whose test expects a stretch without a callback; here a single frame must
// bring both the call and the removal.
TEST_F(EffectTiming, AlertEndsAtOnce) {
    Calls calls;
    ASSERT_NE(
        addNode(layer, CEffect_Alert::create(1, CEffect_Alert::kGodori, recordVoid(layer, calls, "CEffect_Alert"))),
        nullptr);
    step();
    EXPECT_EQ(calls.count, 1);
    EXPECT_TRUE(calls.detached);
    EXPECT_EQ(layer->getChildrenCount(), 0);
}

TEST_F(EffectTiming, AnnouncementsCloseAtOnceOnTapOrBackKeyWithThree) {
    enum How { kTap, kBack };
    for (const Kind& k : kKinds) {
        if (!k.layer) continue;
        for (How how : {kTap, kBack}) {
            SCOPED_TRACE(std::string(k.name) + (how == kTap ? " tap" : " back"));
            Calls calls;
            k.make(layer, calls);
            // Six frames lie well inside the shortest announcement (0.76 s), so a callback seen
            // below comes from the input and not from the timer.
            step(framesFor(0.1f)); // still growing or shaking
            ASSERT_EQ(calls.count, 0);
            auto& events = eng::Director::getInstance().getEventDispatcher();
            if (how == kTap) {
                events.dispatchTouchBegan(eng::Vec2(50, 50)); // anywhere: every touch is claimed
                EXPECT_EQ(calls.count, 0) << "closed on touch-down";
                events.dispatchTouchEnded(eng::Vec2(50, 50));
            } else {
                events.dispatchKey(eng::KeyCode::Back, true);
                events.dispatchKey(eng::KeyCode::Back, false);
            }
            EXPECT_EQ(calls.count, 1);
            EXPECT_EQ(calls.value, 3);
            EXPECT_TRUE(calls.detached);
            // Outlasts the longest announcement (1.0 s), so a timer that closing had not stopped
            // would show up as a second call.
            step(framesFor(1.5f));
            EXPECT_EQ(calls.count, 1) << "the timer called back as well";
        }
    }
}

TEST_F(EffectTiming, AnnouncementIgnoresInputBeforeItIsShownAndSwallowsTouches) {
    int under = 0;
    auto* below = eng::EventListenerTouchOneByOne::create();
    below->onTouchBegan = [&under](eng::Touch*, eng::Event*) {
        ++under;
        return true;
    };
    eng::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(below, layer);

    Calls calls;
    // Held by a reference of the test's own, because the popup is used here before it has a
    // parent.
    eng::RefPtr<CEffect_Popup> popup(
        CEffect_Popup::create(CEffect_Popup::kStop, 1, recordInt(layer, calls, "CEffect_Popup")));
    ASSERT_TRUE(popup);
    // Not shown yet: state 0, a touch-up or back key does nothing.
    EXPECT_EQ(popup->m_iState, 0);
    eng::Event event;
    popup->onTouchEnded(nullptr, &event);
    popup->onKeyReleased(eng::KeyCode::Back, &event);
    EXPECT_EQ(calls.count, 0);
    EXPECT_EQ(popup->m_iState, 0);
    EXPECT_TRUE(event.isStopped()); // every key event is marked handled

    layer->Add_Child_Layer(popup.get());
    // Being added takes the state from 0 to 1, and from then on a touch-up closes the popup.
    EXPECT_EQ(popup->m_iState, 1);
    auto& events = eng::Director::getInstance().getEventDispatcher();
    events.dispatchKey(eng::KeyCode::Menu, false); // other keys do not close it
    EXPECT_EQ(calls.count, 0);
    events.dispatchTouchBegan(eng::Vec2(480, 584));
    events.dispatchTouchEnded(eng::Vec2(480, 584));
    EXPECT_EQ(calls.count, 1);
    EXPECT_EQ(under, 0) << "a touch reached the layer below the balloon";
}

TEST_F(EffectTiming, PanelsFollowTheGameSpeedAndBalloonsDoNot) {
    // Seven steps of 0.1 s plus 0.2 s times a factor set by the speed: 0.88 s at speed 1, 0.82 s
    // at 2 and 0.734 s at 4. Speed 3 is kPanel.
    struct Case {
        int speed;
        float panel;
    } cases[] = {{1, 0.7f + 0.2f * 0.9f}, {2, 0.7f + 0.2f * 0.6f}, {4, 0.7f + 0.2f * 0.17f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        G::GetInstance()->m_iGameSpeed = c.speed;
        for (int which = 0; which < 3; ++which) {
            // Row 0 is the balloon, which keeps its 1.0 s at each speed; rows 2 and 3 are the two
            // panels.
            const Kind& k = which == 0 ? kKinds[0] : which == 1 ? kKinds[2] : kKinds[3];
            Calls calls;
            const double start = now();
            k.make(layer, calls);
            step(framesFor(2.0f));
            ASSERT_EQ(calls.count, 1) << k.name;
            EXPECT_NEAR(calls.at - start, which == 0 ? 1.0f : c.panel, 2.5 * kFrame) << k.name;
        }
    }
}

TEST_F(EffectTiming, ASecondAnnouncementOfAClassTakesOverTheCallback) {
    // Both records must live until both effects have closed, since the callback is shared by the
    // class and not kept per instance.
    Calls first, second;
    layer->Add_Child_Layer(CEffect_Go::create(1, 1, recordInt(layer, first, "CEffect_Go")));
    layer->Add_Child_Layer(CEffect_Go::create(0, 1, recordInt(layer, second, "CEffect_Go")));
    step(framesFor(1.2f));
    EXPECT_EQ(first.count, 0);
    EXPECT_EQ(second.count, 2); // both instances close through the callback given last
}

TEST_F(EffectTiming, BombShakesTheGameLayerAndPutsItBack) {
    const eng::Vec2 home = layer->getPosition();
    Calls calls;
    kKinds[4].make(layer, calls);
    bool moved = false;
    // Looks after each of 24 frames, since a shaking layer may stand at home in any single one;
    // one frame away from home is enough.
    for (int i = 0; i < framesFor(0.4f); ++i) {
        step();
        moved = moved || !(layer->getPosition() == home);
    }
    EXPECT_TRUE(moved);
    // 0.4 + 0.5 = 0.9 s, past the bomb's 0.64 s, so the shake must be over and undone.
    step(framesFor(0.5f));
    EXPECT_EQ(layer->getPosition(), home);
}

TEST_F(EffectTiming, StolenJunkTrailStartsAtTheCardAndFliesToTheTargetTurningOnce) {
    // The card is shown inside a pile node that is itself moved.
    eng::Node* pile = eng::Node::create();
    // Pile (300, 40) plus card (10, 20) gives the expected start (310, 60); the card's own
    // position alone would give (10, 20).
    pile->setPosition(300, 40);
    layer->addChild(pile);
    Card* card = Card::create(33);
    ASSERT_NE(card, nullptr);
    card->setPosition(10, 20);
    pile->addChild(card);
    // Drops the test's own reference once the pile holds the card; the order matters, as the pile
    // must take its reference first.
    card->release();

    Calls calls;
    auto* steal = CEffect_StealPee::create(card, eng::Vec2(100, 1400), recordVoid(layer, calls, "CEffect_StealPee"));
    ASSERT_NE(steal, nullptr);
    layer->Add_Child_Node(steal);
    ASSERT_NE(steal->m_pEmitter, nullptr);
    eng::RefPtr<eng::ParticleSun> emitter(steal->m_pEmitter);
    EXPECT_EQ(emitter->getPosition(), eng::Vec2(310, 60));
    step(framesFor(0.25f));
    EXPECT_GT(emitter->getPositionY(), 60.0f);
    EXPECT_LT(emitter->getPositionY(), 1400.0f);
    // 0.55 s in all: the flight and its full turn are done, but the effect lasts 0.6 s, so the
    // callback is still due. The last 0.1 s brings it.
    step(framesFor(0.3f));
    EXPECT_EQ(emitter->getPosition(), eng::Vec2(100, 1400));
    EXPECT_FLOAT_EQ(emitter->getRotation(), 360.0f);
    EXPECT_EQ(calls.count, 0);
    step(framesFor(0.1f));
    EXPECT_EQ(calls.count, 1);
}

} // namespace
