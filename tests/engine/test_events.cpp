// Touch and key dispatch: topmost first, swallowing, claiming, skipped listeners, and
// listeners or nodes that go away while a touch is being dispatched.
#include <algorithm>
#include <functional>

#include "EngineTestSupport.h"

using namespace enginetest;
using eng::Vec2;

// Tests put nodes into the scene, give them listeners through listen(), dispatch touches and
// compare joined() with the expected order of calls. The log is the only record of who was asked,
// so a listener that was skipped shows up as a missing entry. The nodes' drawing order decides the
// order of asking, not the order in which listeners were added.
class Touches : public EngineTest {
  protected:
    // A listener on `node` that logs "name:phase" and answers `claim` on touch-down.
    eng::EventListenerTouchOneByOne* listen(eng::Node* node, const std::string& name, bool claim, bool swallow) {
        auto* l = eng::EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // Name and claim are captured by value because the listener stays registered after
        // listen() has returned.
        l->onTouchBegan = [this, name, claim](eng::Touch*, eng::Event*) {
            log.push_back(name + ":began");
            return claim;
        };
        l->onTouchMoved = [this, name](eng::Touch* t, eng::Event*) {
            log.push_back(name + ":moved");
            // Overwritten by each move, so after several it holds the last one's delta.
            lastDelta = t->getDelta();
        };
        l->onTouchEnded = [this, name](eng::Touch* t, eng::Event*) {
            log.push_back(name + ":ended");
            lastEnd = t->getLocation();
        };
        l->onTouchCancelled = [this, name](eng::Touch*, eng::Event*) { log.push_back(name + ":cancelled"); };
        events().addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
    // A whole touch at one point. The end is reported only to listeners that claimed the
    // beginning, so with none claiming only began entries appear.
    void tap(Vec2 p = {10, 10}) {
        events().dispatchTouchBegan(p);
        events().dispatchTouchEnded(p);
    }
    // Leaves a space after each entry, the last included, which is why the expected strings end in
    // one.
    std::string joined() const {
        std::string s;
        for (const std::string& e : log)
            s += e + " ";
        return s;
    }
    std::vector<std::string> log;
    std::vector<std::string> drawn; // of logging nodes, which outlive a test's body
    Vec2 lastDelta, lastEnd;
};

TEST_F(Touches, TopmostDrawnNodeIsAskedFirst) {
    // Drawing order: back, parent, kid (z 0), front (z 5); under (z -1 child of parent) before parent.
    auto* back = addNode();
    auto* parent = addNode();
    auto* under = eng::Node::create();
    auto* kid = eng::Node::create();
    // A negative z puts this child behind its own parent, so it is asked after the parent and not
    // before.
    parent->addChild(under, -1);
    parent->addChild(kid, 0);
    auto* front = eng::Node::create();
    scene->addChild(front, 5);
    // Registered in a scrambled order: registration order must not matter.
    listen(kid, "kid", false, false);
    listen(back, "back", false, false);
    listen(front, "front", false, false);
    listen(under, "under", false, false);
    listen(parent, "parent", false, false);
    tap();
    EXPECT_EQ(joined(), "front:began kid:began parent:began under:began back:began ");
    // Raising a node changes the order.
    log.clear();
    // Changed after a touch was already dispatched, so an order worked out for that one must not
    // be used again.
    back->setLocalZOrder(10);
    tap();
    EXPECT_EQ(joined(), "back:began front:began kid:began parent:began under:began ");
}

TEST_F(Touches, AskedInTheReverseOfDrawingOrderThroughADeepTree) {
    // A tree of four levels with children at negative, zero and positive z, a listener on every
    // node, two on one of them; the drawn order read back from a frame is the oracle.
    std::vector<eng::Node*> nodes;
    unsigned seed = 7;
    // A small generator with a fixed seed, so every run grows the same tree. Unsigned arithmetic
    // wraps around by definition, and the shift drops the low bits, which vary least in such a
    // generator.
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    // A std::function and not auto, because the lambda calls itself by name for the next level.
    std::function<void(eng::Node*, int, const std::string&)> grow = [&](eng::Node* parent, int depth,
                                                                        const std::string& name) {
        // Four children at the top and three below each node over four levels: 4 + 12 + 36 + 108 =
        // 160 nodes.
        for (int i = 0; i < (depth == 0 ? 4 : 3); ++i) {
            const std::string child = name + std::to_string(i);
            auto* n = LoggingNode::create(&drawn, child);
            // The remainder 0..4 less 2 gives a z from -2 to 2. Many siblings share a z, so the
            // order among equals is tested too.
            parent->addChild(n, (int)(next() % 5) - 2);
            nodes.push_back(n);
            if (depth < 3) grow(n, depth + 1, child);
        }
    };
    grow(scene, 0, "n");
    std::vector<eng::Node*> scrambled = nodes;
    std::reverse(scrambled.begin(), scrambled.end());
    // Reversed and then shifted by 17, so the order of registration is neither that of creation
    // nor its mirror image.
    std::rotate(scrambled.begin(), scrambled.begin() + 17, scrambled.end());
    for (eng::Node* n : scrambled)
        listen(n, n->getName(), false, false);
    listen(nodes[5], nodes[5]->getName() + "'", false, false);
    // One subtree leaves the scene: its listeners are not asked.
    eng::RefPtr<eng::Node> gone(nodes[1]);
    // The RefPtr keeps the subtree alive after its removal. Its listeners are therefore still
    // registered, and only the nodes' absence from the scene can keep them from being asked.
    gone->removeFromParent();

    drawn.clear();
    RecordingRenderer r;
    director().drawScene(r);
    std::string expected;
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        // An entry in the drawing log begins with the node's name up to a colon, and the listener
        // on that node was given the same name.
        const std::string name = it->substr(0, it->find(':'));
        expected += name + ":began ";
        if (name == nodes[5]->getName()) expected += name + "':began ";
    }
    // Protects the oracle itself: an empty drawing log would agree with a dispatcher that asks
    // nobody. Of 160 nodes, the removed one takes 13 along with itself counted, which leaves 147.
    ASSERT_GT(drawn.size(), 100u);
    tap();
    EXPECT_EQ(joined(), expected);
}

TEST_F(Touches, ClaimingAndSwallowingDecideWhoSeesTheTouch) {
    struct Case {
        const char* what;
        // Swallowing counts only together with a claim: in the first case top swallows but does
        // not claim, and low is still asked.
        bool topClaims, topSwallows;
        const char* expected;
    } cases[] = {
        {"not claimed passes on", false, true, "top:began low:began low:ended "},
        {"claimed without swallowing passes on, both own it", true, false, "top:began low:began top:ended low:ended "},
        {"claimed and swallowed stops there", true, true, "top:began top:ended "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The nodes of earlier cases stay in the scene, but without listeners they can add nothing
        // to the log.
        events().removeAllEventListeners();
        log.clear();
        auto* low = addNode();
        auto* top = addNode();
        // This one claims whenever it is asked, so its began and ended entries show whether the
        // touch got past the top node.
        listen(low, "low", true, true);
        listen(top, "top", c.topClaims, c.topSwallows);
        tap();
        EXPECT_EQ(joined(), c.expected);
    }
}

TEST_F(Touches, MovesAndEndsGoToTheOwnerOnly) {
    auto* low = addNode();
    auto* top = addNode();
    listen(low, "low", true, false);
    listen(top, "top", false, false);
    events().dispatchTouchBegan({10, 10});
    events().dispatchTouchMoved({14, 7});
    events().dispatchTouchEnded({20, 30});
    EXPECT_EQ(joined(), "top:began low:began low:moved low:ended ");
    // Measured from the point before: (14, 7) less (10, 10). The end at (20, 30) is no move and
    // leaves it alone.
    EXPECT_EQ(lastDelta, Vec2(4, -3));
    EXPECT_EQ(lastEnd, Vec2(20, 30));
    EXPECT_FALSE(events().isTouchActive());
    // A move without a touch down reaches no one.
    log.clear();
    // The end above released the owner, so low must not receive this move.
    events().dispatchTouchMoved({1, 1});
    EXPECT_EQ(joined(), "");
}

TEST_F(Touches, ListenersOfPausedDisabledOrAbsentNodesAreSkipped) {
    auto* bottom = addNode();
    auto* paused = addNode();
    auto* disabled = addNode();
    auto* pausedByDispatcher = addNode();
    // Held by a RefPtr because it has no parent that would keep it alive.
    eng::RefPtr<eng::Node> offstage(eng::Node::create());
    listen(bottom, "bottom", true, true);
    listen(paused, "paused", true, true);
    listen(disabled, "disabled", true, true)->setEnabled(false);
    listen(pausedByDispatcher, "pausedByDispatcher", true, true);
    listen(offstage.get(), "offstage", true, true);
    paused->pause();
    events().pauseEventListenersForTarget(pausedByDispatcher);
    // Every listener here claims and swallows, so a single one wrongly asked would keep the touch
    // from the bottom node. That the bottom one alone answers proves all four others were skipped.
    tap();
    EXPECT_EQ(joined(), "bottom:began bottom:ended ");
    log.clear();
    events().resumeEventListenersForTarget(pausedByDispatcher);
    tap();
    // After resuming, the topmost node takes the touch again and bottom gets nothing.
    EXPECT_EQ(joined(), "pausedByDispatcher:began pausedByDispatcher:ended ");
}

TEST_F(Touches, ListenersRemovedDuringDispatchAreNotCalledAgain) {
    auto* low = addNode();
    auto* mid = addNode();
    auto* top = addNode();
    eng::EventListenerTouchOneByOne* lowListener = listen(low, "low", true, true);
    listen(mid, "mid", false, false);
    auto* topListener = eng::EventListenerTouchOneByOne::create();
    topListener->onTouchBegan = [&](eng::Touch*, eng::Event*) {
        log.push_back("top:began");
        events().removeEventListener(lowListener); // a later one
        // The running callback belongs to the listener it removes, so the dispatcher must keep
        // that listener alive until the callback has returned.
        events().removeEventListener(topListener); // itself, while running
        return false;
    };
    events().addEventListenerWithSceneGraphPriority(topListener, top);
    tap();
    // The low listener was due in this same dispatch but is already removed when its turn comes.
    EXPECT_EQ(joined(), "top:began mid:began ");
    EXPECT_EQ(events().listenerCount(), 1);
}

TEST_F(Touches, ALayerMayRemoveItselfFromItsTouchHandler) {
    auto* under = addNode();
    listen(under, "under", true, true);
    std::vector<std::string>& nodes = nodeLog;
    auto* layer = LoggingNode::create(&nodes, "layer");
    scene->addChild(layer);
    auto* l = eng::EventListenerTouchOneByOne::create();
    l->setSwallowTouches(true);
    l->onTouchBegan = [&](eng::Touch*, eng::Event*) {
        log.push_back("layer:began");
        events().removeEventListenersForTarget(layer);
        layer->removeFromParent();
        log.push_back("still " + layer->getName()); // alive until the frame ends
        // Claims and swallows although its listener is gone by now. The node below must still not
        // be asked for this touch, and the end has no listener left to go to, so neither appears
        // in the log.
        return true;
    };
    l->onTouchEnded = [&](eng::Touch*, eng::Event*) { log.push_back("layer:ended"); };
    events().addEventListenerWithSceneGraphPriority(l, layer);
    frames(1); // the parent is now the layer's only owner
    tap();
    EXPECT_EQ(joined(), "layer:began still layer ");
    // Removal from the parent gave up the last lasting owner, yet deletion waits for the end of
    // the frame; otherwise the handler would go on in a destroyed node.
    EXPECT_EQ(std::count(nodes.begin(), nodes.end(), "layer:deleted"), 0);
    frames(1);
    EXPECT_EQ(std::count(nodes.begin(), nodes.end(), "layer:deleted"), 1);
    log.clear();
    tap();
    EXPECT_EQ(joined(), "under:began under:ended ");
}

TEST_F(Touches, DestroyedNodesTakeTheirListenersWithThem) {
    auto* gone = addNode();
    listen(gone, "gone", true, true);
    auto* kept = addNode();
    listen(kept, "kept", false, false);
    // Removed without unregistering: once it is destroyed, its listener goes too.
    gone->removeFromParent();
    // The node is destroyed only when the frame ends, so its listener cannot be expected to be
    // gone before this.
    frames(1);
    EXPECT_EQ(events().listenerCount(), 1);
    tap();
    EXPECT_EQ(joined(), "kept:began ");
}

class Keys : public EngineTest {};

TEST_F(Keys, BackKeyReleaseReachesListenersTopmostFirstUntilStopped) {
    std::vector<std::string> log;
    auto listenKeys = [&](eng::Node* n, const std::string& name, bool stop) {
        auto* l = eng::EventListenerKeyboard::create();
        l->onKeyPressed = [&log, name](eng::KeyCode, eng::Event*) { log.push_back(name + ":pressed"); };
        l->onKeyReleased = [&log, name, stop](eng::KeyCode k, eng::Event* e) {
            log.push_back(name + (k == eng::KeyCode::Back ? ":back" : ":other"));
            // Only a release is ever stopped; presses go on to the next listener in any case.
            if (stop) e->stopPropagation();
        };
        events().addEventListenerWithSceneGraphPriority(l, n);
    };
    auto* screen = addNode();
    auto* popup = addNode();
    listenKeys(screen, "screen", false);
    listenKeys(popup, "popup", false);
    events().dispatchKey(eng::KeyCode::Back, true);
    events().dispatchKey(eng::KeyCode::Back, false);
    // The popup was added later and lies on top, so it hears both the press and the release first.
    EXPECT_EQ(log, (std::vector<std::string>{"popup:pressed", "screen:pressed", "popup:back", "screen:back"}));

    log.clear();
    auto* modal = addNode();
    listenKeys(modal, "modal", true);
    events().dispatchKey(eng::KeyCode::Menu, false);
    // The modal node stops the release of any key, so popup and screen hear nothing of it.
    EXPECT_EQ(log, (std::vector<std::string>{"modal:other"}));

    log.clear();
    // A paused node's listener is skipped and thus cannot stop the key either, so it reaches the
    // two below again.
    modal->pause();
    events().dispatchKey(eng::KeyCode::Back, false);
    EXPECT_EQ(log, (std::vector<std::string>{"popup:back", "screen:back"}));
}
