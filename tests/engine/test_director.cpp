// Scene changes and their call-ins, the fade, the engine clock and the autorelease pool.
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

#include "EngineTestSupport.h"

using namespace enginetest;

namespace {

// A scene that writes its call-ins to a shared log. Each override calls the base first and notes
// afterwards; swapping the two would put the scene's line before its children's and break the
// orders compared below.
class LoggingScene : public eng::Scene {
  public:
    // The log is held as a plain pointer, so it must outlive the scene. It is set here and not in
    // a constructor, so no call-in may run before create returns, as note uses it unchecked.
    static LoggingScene* create(std::vector<std::string>* log, const std::string& name) {
        auto* s = eng::makeAutoreleased<LoggingScene>();
        s->m_log = log;
        s->setName(name);
        return s;
    }
    void onEnter() override {
        eng::Scene::onEnter();
        note("enter");
    }
    void onEnterTransitionDidFinish() override {
        eng::Scene::onEnterTransitionDidFinish();
        note("entered");
    }
    void onExitTransitionDidStart() override {
        eng::Scene::onExitTransitionDidStart();
        note("exitStart");
    }
    void onExit() override {
        eng::Scene::onExit();
        note("exit");
    }
    void cleanup() override {
        eng::Scene::cleanup();
        note("cleanup");
    }

  private:
    // Entries read like "A:enter", the form the expected lists are written in.
    void note(const std::string& what) { m_log->push_back(getName() + ":" + what); }
    std::vector<std::string>* m_log = nullptr;
};

// A node that notes its exit in a log, after running a hook as it starts to leave (before its
// children leave).
class HookedNode : public eng::Node {
  public:
    // The hook may be empty, in which case the node only notes its exit. What it captures by
    // reference must last until the node first leaves.
    static HookedNode* create(std::vector<std::string>* log, const std::string& name, std::function<void()> hook) {
        auto* n = eng::makeAutoreleased<HookedNode>();
        n->m_log = log;
        n->m_hook = std::move(hook);
        n->setName(name);
        return n;
    }
    void onExit() override {
        // The exchange empties m_hook before the call, so the hook runs at most once, even if it
        // makes this node leave again or the node is entered and left later.
        if (m_hook) std::exchange(m_hook, nullptr)();
        eng::Node::onExit();
        m_log->push_back(getName() + ":exit");
    }

  private:
    std::vector<std::string>* m_log = nullptr;
    std::function<void()> m_hook;
};

// An engine object with a payload of N bytes, to fill and check.
struct BlobBase : eng::Ref {
    // Virtual access lets blobs of different N sit in one vector and be filled and checked by the
    // same loops.
    virtual unsigned char* bytes() = 0;
    virtual size_t size() const = 0;
};
template <size_t N> struct Blob : BlobBase {
    unsigned char* bytes() override { return payload.data(); }
    size_t size() const override { return N; }
    std::array<unsigned char, N> payload;
};

// Turns a run-time index into a compile-time size. The fold counts i through the pack and
// allocates only where i equals which: with sizes 1, 8, 9 and which 2, it skips two and makes a
// Blob<9>. An index past the pack gives null. The caller owns the one reference.
template <size_t... N> BlobBase* makeBlob(size_t which, std::index_sequence<N...>) {
    BlobBase* made = nullptr;
    size_t i = 0;
    ((made = (i++ == which ? static_cast<BlobBase*>(new Blob<N>()) : made)), ...);
    return made;
}

} // namespace

class Scenes : public EngineTest {};

TEST_F(Scenes, ReplacementTakesEffectNextFrameInCallInOrder) {
    auto* a = LoggingScene::create(&nodeLog, "A");
    a->addChild(LoggingNode::create(&nodeLog, "a1"));
    // The first scene is entered within this call, with no frame needed, unlike a replacement.
    director().runWithScene(a);
    // Each node notes a call-in after passing it on, so children show up first.
    EXPECT_EQ(nodeLog, (std::vector<std::string>{"a1:enter", "A:enter", "a1:entered", "A:entered"}));
    // A child added to a running scene is entered at once.
    nodeLog.clear();
    a->addChild(LoggingNode::create(&nodeLog, "a2"));
    EXPECT_EQ(nodeLog, (std::vector<std::string>{"a2:enter", "a2:entered"}));

    // Set by an action due after 0.5 s, to show later whether the old scene's actions outlived it.
    bool oldActionRan = false;
    a->runAction(
        eng::Sequence::create({eng::DelayTime::create(0.5f), eng::CallFunc::create([&] { oldActionRan = true; })}));
    nodeLog.clear();
    auto* b = LoggingScene::create(&nodeLog, "B");
    // This only queues B. Until the next frame, A stays the running scene and no call-in is sent.
    director().replaceScene(b);
    EXPECT_TRUE(nodeLog.empty());
    EXPECT_EQ(director().getRunningScene(), a);
    frames(1);
    EXPECT_EQ(director().getRunningScene(), b);
    // A is taken through its whole exit and clean-up before B enters. The deletions come last, so
    // A's children still exist while B enters.
    EXPECT_EQ(nodeLog,
              (std::vector<std::string>{"a1:exitStart", "a2:exitStart", "A:exitStart", "a1:exit", "a2:exit", "A:exit",
                                        "A:cleanup", "B:enter", "B:entered", "a1:deleted", "a2:deleted"}));
    // 60 frames are 1 s, twice the delay of the old action, so it would have fired by now had it
    // still been running.
    frames(60);
    EXPECT_FALSE(oldActionRan); // cleaned up with its scene
}

TEST_F(Scenes, FadeFinishesTheEntryAfterItsDuration) {
    auto* a = LoggingScene::create(&nodeLog, "A");
    director().runWithScene(a);
    auto* b = LoggingScene::create(&nodeLog, "B");
    bool touched = false;
    auto* l = eng::EventListenerTouchOneByOne::create();
    // The assignment doubles as the return value, so the listener records the touch and claims it.
    l->onTouchBegan = [&](eng::Touch*, eng::Event*) { return touched = true; };
    // Tied to B's place in the scene graph, the listener can serve both checks: no touch during
    // the fade, one after it.
    events().addEventListenerWithSceneGraphPriority(l, b);
    nodeLog.clear();
    // Read before the fade is queued, so the time measured includes the frame that starts it.
    double start = director().getTotalTime();
    auto* fade = eng::TransitionFade::create(0.3f, b);
    EXPECT_EQ(fade->getInScene(), b);
    director().replaceScene(fade);
    frames(1);
    // The first frame does only half of the change: A has begun to leave and B is in, but A:exit
    // and B:entered wait for the end of the fade.
    EXPECT_EQ(nodeLog, (std::vector<std::string>{"A:exitStart", "B:enter"}));
    // For as long as it lasts, the fade is itself the running scene; B takes over when it is done.
    EXPECT_EQ(director().getRunningScene(), fade);
    // Input is held back while the scenes change.
    events().dispatchTouchBegan({5, 5});
    // Ending the touch completes the pair, so the touch sent after the fade starts afresh.
    events().dispatchTouchEnded({5, 5});
    EXPECT_FALSE(touched);
    // Drawn: the old scene under a darkening cover, later the new one under a lifting one.
    RecordingRenderer early;
    director().drawScene(early);
    // An assertion that stops the test, since back() on an empty list would be undefined.
    ASSERT_FALSE(early.calls.empty());
    // The cover is drawn on top, so it is the last call, and the alpha of its first vertex tells
    // how dark it is.
    uint8_t earlyCover = early.calls.back().vertices[0].a;

    // Starts at 1 because the frame that began the fade has already run.
    int frame = 1;
    // The limit of 100 frames makes a fade that never finishes fail the count below instead of
    // hanging the test.
    while (std::find(nodeLog.begin(), nodeLog.end(), "B:entered") == nodeLog.end() && frame < 100) {
        frames(1);
        ++frame;
    }
    EXPECT_EQ(frame, 18); // 0.3 s of 1/60 steps, counted from the frame that began the fade
    EXPECT_NEAR(director().getTotalTime() - start, 0.3, 1e-4);
    EXPECT_EQ(director().getRunningScene(), b);
    // At the end A leaves and is cleaned up before B is told that its entry is finished.
    EXPECT_EQ(nodeLog, (std::vector<std::string>{"A:exitStart", "B:enter", "A:exit", "A:cleanup", "B:entered"}));
    EXPECT_GT(earlyCover, 0);
    events().dispatchTouchBegan({5, 5});
    EXPECT_TRUE(touched);
}

TEST_F(Scenes, ClockPauseAndPool) {
    double t0 = director().getTotalTime();
    unsigned f0 = director().getTotalFrames();
    frames(30);
    // 30 frames of 1/60 s make 0.5 s; the tolerance allows for rounding in the added steps.
    EXPECT_NEAR(director().getTotalTime() - t0, 0.5, 1e-5);
    EXPECT_EQ(director().getTotalFrames() - f0, 30u);

    // What create returns lives until the frame ends unless someone keeps it.
    auto* loose = LoggingNode::create(&nodeLog, "loose");
    auto* kept = LoggingNode::create(&nodeLog, "kept");
    // Takes a second reference, so the node outlasts the one the pool drops at the end of the
    // frame.
    eng::RefPtr<eng::Node> owner(kept);
    // The single reference is the pool's own; nobody else holds this node.
    EXPECT_EQ(loose->getReferenceCount(), 1);
    frames(1);
    EXPECT_EQ(std::count(nodeLog.begin(), nodeLog.end(), "loose:deleted"), 1);
    EXPECT_EQ(std::count(nodeLog.begin(), nodeLog.end(), "kept:deleted"), 0);
    // Back to one, now the owner's, as the pool has let go.
    EXPECT_EQ(kept->getReferenceCount(), 1);
    // Dropping the last reference deletes the node at once, without waiting for a frame to end.
    owner.reset();
    EXPECT_EQ(std::count(nodeLog.begin(), nodeLog.end(), "kept:deleted"), 1);

    EXPECT_FALSE(director().isEnding());
    director().end();
    EXPECT_TRUE(director().isEnding());
}

TEST_F(Scenes, ResetFromInsideACallbackFreesAtTheFrameEnd) {
    auto* n = LoggingNode::create(&nodeLog, "n");
    scene->addChild(n);
    // Lets the pool drop its reference from create, so only the scene tree keeps n and the reset
    // really decides its life.
    frames(1);
    bool aliveAfterReset = false;
    // With a delay of 0 the callback fires in the next frame, so the reset happens in the middle
    // of the director's own update.
    n->scheduleOnce(
        [&](float) {
            director().reset();
            // The deletion count is tested first, and && stops there if n is gone, so a deleted
            // node is never read.
            aliveAfterReset =
                std::count(nodeLog.begin(), nodeLog.end(), "n:deleted") == 0 && n->getName() == "n" && !n->isRunning();
        },
        0, "reset");
    frames(1);
    EXPECT_TRUE(aliveAfterReset);
    // The node outlived the callback but not the frame.
    EXPECT_EQ(std::count(nodeLog.begin(), nodeLog.end(), "n:deleted"), 1);
    EXPECT_EQ(director().getRunningScene(), nullptr);
    frames(1); // a frame without a scene is harmless
}

// A node that overrides one call-in only, and notes it.
template <int Which> class OneCallInNode : public eng::Node {
  public:
    static OneCallInNode* create(std::vector<std::string>* log) {
        auto* n = eng::makeAutoreleased<OneCallInNode>();
        n->m_log = log;
        return n;
    }
    void onEnter() override {
        eng::Node::onEnter();
        // Which selects the call-in that is noted: 0 enter, 1 entered, 2 exitStart, 3 exit, 4
        // cleanup. The other overrides just pass the call on to Node.
        if (Which == 0) m_log->push_back("enter");
    }
    void onEnterTransitionDidFinish() override {
        eng::Node::onEnterTransitionDidFinish();
        if (Which == 1) m_log->push_back("entered");
    }
    void onExitTransitionDidStart() override {
        eng::Node::onExitTransitionDidStart();
        if (Which == 2) m_log->push_back("exitStart");
    }
    void onExit() override {
        eng::Node::onExit();
        if (Which == 3) m_log->push_back("exit");
    }
    void cleanup() override {
        eng::Node::cleanup();
        if (Which == 4) m_log->push_back("cleanup");
    }

  private:
    std::vector<std::string>* m_log = nullptr;
};

TEST_F(Scenes, ACallInOverriddenDeepUnderPlainNodesIsStillCalled) {
    // Plain parents, running or not when the listener comes under them, each call-in in turn.
    using Make = eng::Node* (*)(std::vector<std::string>*);
    // Each Which makes a separate class, so the cases hold plain function pointers; the lambdas
    // convert to them because they capture nothing.
    struct Case {
        const char* callIn;
        Make make;
    } cases[] = {
        {"enter", [](std::vector<std::string>* log) -> eng::Node* { return OneCallInNode<0>::create(log); }},
        {"entered", [](std::vector<std::string>* log) -> eng::Node* { return OneCallInNode<1>::create(log); }},
        {"exitStart", [](std::vector<std::string>* log) -> eng::Node* { return OneCallInNode<2>::create(log); }},
        {"exit", [](std::vector<std::string>* log) -> eng::Node* { return OneCallInNode<3>::create(log); }},
        {"cleanup", [](std::vector<std::string>* log) -> eng::Node* { return OneCallInNode<4>::create(log); }},
    };
    for (const Case& c : cases) {
        for (bool addedWhileRunning : {false, true}) {
            SCOPED_TRACE(std::string(c.callIn) + (addedWhileRunning ? " added while running" : " added first"));
            std::vector<std::string> log;
            auto* top = eng::Node::create();
            auto* middle = eng::Node::create();
            auto* plainLeaf = eng::Node::create();
            top->addChild(middle);
            middle->addChild(plainLeaf);
            eng::Node* listener = c.make(&log);
            if (!addedWhileRunning) middle->addChild(listener);
            scene->addChild(top);
            // Here the parents are already running, so the listener has to be entered by addChild
            // itself and not by the walk down from the scene.
            if (addedWhileRunning) middle->addChild(listener);
            for (eng::Node* n : {top, middle, plainLeaf, listener}) {
                EXPECT_TRUE(n->isRunning());
                EXPECT_TRUE(n->isTransitionFinished());
            }
            // A timer makes clean-up visible for all five cases, including those that don't note
            // it.
            listener->schedule([](float) {}, 0, "tick");
            eng::RefPtr<eng::Node> keep(listener);
            top->removeFromParent();
            for (eng::Node* n : {top, middle, plainLeaf, listener}) {
                EXPECT_FALSE(n->isRunning());
                EXPECT_FALSE(n->isTransitionFinished());
            }
            EXPECT_FALSE(listener->isScheduled("tick")); // cleaned up
            const std::string heard = c.callIn;
            // The count alone would allow stray entries beside the expected one; the size check
            // below rules them out.
            EXPECT_EQ(std::count(log.begin(), log.end(), heard), 1) << ::testing::PrintToString(log);
            EXPECT_EQ(log.size(), 1u);
        }
    }
}

TEST_F(Scenes, PlainLeavesEnterLeaveAndAreCleanedUpWithTheirParents) {
    // Leaves at two depths, with actions and timers, under plain parents: removal with clean-up
    // stops what each holds, removal without keeps it for the next entry.
    for (bool cleanup : {true, false}) {
        SCOPED_TRACE(cleanup ? "with clean-up" : "without");
        auto* top = eng::Node::create();
        auto* middle = eng::Node::create();
        auto* near = eng::Node::create();
        auto* deep = eng::Node::create();
        auto* idle = eng::Node::create();
        top->addChild(near);
        top->addChild(middle);
        middle->addChild(deep);
        middle->addChild(idle);
        // An endless action can't finish by itself, so a count of 0 later can only come from
        // clean-up.
        near->runAction(eng::RepeatForever::create(eng::DelayTime::create(1)));
        deep->schedule([](float) {}, 0, "tick");
        scene->addChild(top);
        const std::vector<eng::Node*> all = {top, middle, near, deep, idle};
        for (eng::Node* n : all)
            EXPECT_TRUE(n->isRunning() && n->isTransitionFinished());
        // Keeps the tree alive between its removal and its second entry.
        eng::RefPtr<eng::Node> keep(top);
        top->removeFromParentAndCleanup(cleanup);
        for (eng::Node* n : all)
            EXPECT_FALSE(n->isRunning() || n->isTransitionFinished());
        EXPECT_EQ(near->getNumberOfRunningActions(), cleanup ? 0 : 1);
        EXPECT_EQ(deep->isScheduled("tick"), !cleanup);
        // The tree must be able to enter again either way, cleaned up or not.
        scene->addChild(top);
        for (eng::Node* n : all)
            EXPECT_TRUE(n->isRunning() && n->isTransitionFinished());
        // Removes with clean-up, so what the second round kept is stopped as well.
        top->removeFromParent();
    }
}

TEST_F(Scenes, CallInsReachTheChildrenFoundWhenTheTreeChangesUnderThem) {
    // p has c1, c2 (with g), c3 (with many plain children) and c4. As c2 leaves it takes c1 (gone
    // already) and c3 away and adds c5: c3 leaves through its removal, c5 (never entered) is not
    // asked, the others are asked once each, nested calls in between.
    auto* p = LoggingNode::create(&nodeLog, "p");
    auto* c1 = LoggingNode::create(&nodeLog, "c1");
    auto* c3 = LoggingNode::create(&nodeLog, "c3");
    auto* c4 = LoggingNode::create(&nodeLog, "c4");
    auto* c5 = LoggingNode::create(&nodeLog, "c5");
    eng::RefPtr<eng::Node> keep5(c5);
    eng::RefPtr<eng::Node> keep1(c1);
    // Runs inside p's walk over its children, so it changes the very list being walked.
    auto* c2 = HookedNode::create(&nodeLog, "c2", [&] {
        p->removeChild(c1);
        p->removeChild(c3);
        p->addChild(c5);
    });
    c2->addChild(LoggingNode::create(&nodeLog, "g"));
    std::vector<eng::Node*> plain;
    for (int i = 0; i < 200; ++i) {
        plain.push_back(eng::Node::create());
        c3->addChild(plain.back());
    }
    for (eng::Node* c : {(eng::Node*)c1, (eng::Node*)c2, (eng::Node*)c3, (eng::Node*)c4})
        p->addChild(c);
    scene->addChild(p);
    // Drops the notes of the entry; only the removal is compared.
    nodeLog.clear();
    eng::RefPtr<eng::Node> keepP(p);
    p->removeFromParent();
    // The exitStart pass ends before the exit pass begins. In the second, c2's hook removes c3,
    // which gets its own exitStart and exit there, hence its second exitStart. g follows, as the
    // hook runs before c2 passes the exit on. c2 has no exitStart entry because HookedNode notes
    // only its exit.
    EXPECT_EQ(nodeLog, (std::vector<std::string>{"c1:exitStart", "g:exitStart", "c3:exitStart", "c4:exitStart",
                                                 "p:exitStart", "c1:exit", "c3:exitStart", "c3:exit", "g:exit",
                                                 "c2:exit", "c4:exit", "p:exit"}));
    EXPECT_FALSE(c5->isRunning());
    // Not being entered doesn't undo the adding: c5 stays a child and is entered with p next time.
    EXPECT_EQ(c5->getParent(), p);
    EXPECT_TRUE(std::none_of(plain.begin(), plain.end(), [](eng::Node* n) { return n->isRunning(); }));
    // Entering again reaches the children p has now.
    nodeLog.clear();
    scene->addChild(p);
    // c1 and c3 are gone and c5 has joined at the end. c2 shows only through g, since it notes no
    // entry.
    EXPECT_EQ(nodeLog, (std::vector<std::string>{"g:enter", "c4:enter", "c5:enter", "p:enter", "g:entered",
                                                 "c4:entered", "c5:entered", "p:entered"}));
}

TEST(RefMemory, ObjectsOfEverySizeGetSeparateAlignedMemoryAcrossReuseAndThreads) {
    // Sizes about every boundary of the recycled blocks, the largest past what is recycled.
    using Sizes = std::index_sequence<1, 8, 9, 24, 25, 40, 100, 255, 500, 990, 1000, 1010, 1100, 4000>;
    constexpr size_t kinds = Sizes::size();
    std::vector<BlobBase*> live;
    auto make = [&](size_t n) {
        for (size_t i = 0; i < n; ++i) {
            BlobBase* b = makeBlob(i * 7 % kinds, Sizes{});
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b) % alignof(std::max_align_t), 0u);
            // Fills the object with its index in live, cut to a byte: number 300 gets 44. Memory
            // shared with another object would then show up as a wrong byte.
            std::fill(b->bytes(), b->bytes() + b->size(), (unsigned char)live.size());
            live.push_back(b);
        }
    };
    // Works out each fill byte again from the index and compares the whole payload. A reference
    // count other than 1 also fails, as it would mean the object's header was overwritten.
    auto intact = [&] {
        for (size_t i = 0; i < live.size(); ++i) {
            if (!live[i]) continue;
            const unsigned char* p = live[i]->bytes();
            if (std::any_of(p, p + live[i]->size(), [&](unsigned char c) { return c != (unsigned char)i; }))
                return false;
            if (live[i]->getReferenceCount() != 1) return false;
        }
        return true;
    };
    make(3000); // more than one slab of every size
    EXPECT_TRUE(intact());
    for (size_t i = 0; i < live.size(); i += 2) {
        live[i]->release();
        // The slot is nulled and not erased, because erasing would shift the later objects away
        // from the index their bytes were made from.
        live[i] = nullptr;
    }
    make(2000); // reuses what was freed, and more
    EXPECT_TRUE(intact());

    // Made on one thread, freed on another, made again on the first.
    std::vector<BlobBase*> theirs;
    // Joined at once, so theirs needs no lock and is complete before this thread reads it. Going
    // through i % kinds makes at least 35 objects of each size.
    std::thread([&] {
        for (size_t i = 0; i < 500; ++i)
            theirs.push_back(makeBlob(i % kinds, Sizes{}));
    }).join();
    for (BlobBase* b : theirs)
        b->release();
    // Another new thread makes the same sizes and frees them itself, after the blocks above were
    // released on the main thread.
    std::thread([&] {
        std::vector<BlobBase*> again;
        for (size_t i = 0; i < 500; ++i)
            again.push_back(makeBlob(i % kinds, Sizes{}));
        for (BlobBase* b : again)
            b->release();
    }).join();
    make(500);
    // Also checks the objects from before the threads, whose memory must not have been handed out
    // a second time.
    EXPECT_TRUE(intact());
    for (BlobBase* b : live)
        if (b) b->release();

    // An over-aligned object keeps its alignment.
    struct alignas(64) Wide : eng::Ref {
        char c = 0;
    };
    std::vector<Wide*> wide;
    // All 16 are kept alive together, so each needs its own address and a single lucky one can't
    // pass the test.
    for (int i = 0; i < 16; ++i) {
        wide.push_back(new Wide());
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wide.back()) % 64, 0u);
    }
    for (Wide* w : wide)
        w->release();
}
