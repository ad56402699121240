// Timers, per-frame updates and the main-thread hand-over on the virtual clock.
#include <atomic>
#include <thread>

#include "EngineTestSupport.h"

using namespace enginetest;

namespace {

// Counts the per-frame updates it receives and keeps the latest step, so a test can tell a held
// node from a running one.
class Counter : public eng::Node {
  public:
    static Counter* create() { return eng::makeAutoreleased<Counter>(); }
    void update(float dt) override {
        ++updates;
        lastDt = dt;
    }
    int updates = 0;
    float lastDt = 0;
};

} // namespace

class Timers : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        node = addNode();
    }
    // The frames (1-based) in which `fired` grew, over n frames.
    std::vector<int> firingFrames(const int& fired, int n) {
        // `fired` is a reference to the counter the callback raises, so its growth shows here
        // while the frames run.
        std::vector<int> at;
        for (int f = 1; f <= n; ++f) {
            int before = fired;
            frames(1);
            // Comparing the count around every single frame ties a firing to its frame; two
            // firings in one frame would list that frame twice.
            for (int k = before; k < fired; ++k)
                at.push_back(f);
        }
        return at;
    }
    eng::Node* node = nullptr;
};

TEST_F(Timers, OneShotsFireOnceAtTheirFrame) {
    struct Case {
        float delay;
        int frame;
    } cases[] = {{0, 1}, {0.1f, 6}, {0.5f, 30}, {1.0f, 60}, {0.11f, 7}};
    // The expected frames work out to sixty a second, and a delay rounds up to the frame that
    // reaches it: 0.11 s is 6.6 frames, so frame 7. A delay of 0 still waits for frame 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        int fired = 0;
        float passed = 0;
        node->scheduleOnce(
            [&](float dt) {
                ++fired;
                passed = dt;
            },
            c.delay, "once");
        EXPECT_TRUE(node->isScheduled("once"));
        // Ninety frames go past the longest delay, so the one-entry list also shows that nothing
        // fires twice, and the captured locals outlive the timer.
        EXPECT_EQ(firingFrames(fired, 90), std::vector<int>{c.frame});
        EXPECT_FALSE(node->isScheduled("once"));
        // The callback gets the time waited since scheduling, not the length of one frame; a zero
        // delay is measured against one frame.
        EXPECT_NEAR(passed, std::max(c.delay, kFrame), kFrame);
    }
}

TEST_F(Timers, RepeatingTimersKeepTheirCadenceUntilUnscheduled) {
    int quarter = 0, every = 0;
    node->schedule([&](float) { ++quarter; }, 0.25f, "quarter");
    node->schedule([&](float) { ++every; }, 0, "every");
    // 0.25 s is 15 frames, hence four firings in 60. The timer with interval 0 runs in each of the
    // same frames.
    EXPECT_EQ(firingFrames(quarter, 60), (std::vector<int>{15, 30, 45, 60}));
    EXPECT_EQ(every, 60);
    node->unschedule("quarter");
    frames(30);
    EXPECT_EQ(quarter, 4);
    EXPECT_EQ(every, 90);
    // The same key replaces the timer.
    int replaced = 0;
    node->schedule([&](float) { ++replaced; }, 0, "every");
    frames(3);
    EXPECT_EQ(every, 90);
    EXPECT_EQ(replaced, 3);
    node->unscheduleAllCallbacks();
    EXPECT_EQ(director().getScheduler().timerCount(), 0);
}

TEST_F(Timers, CallbacksMayUnscheduleOrRescheduleThemselves) {
    int selfStop = 0, chain = 0;
    node->schedule(
        [&](float) {
            // The timer is removed while its own callback runs; the count staying at 3 over the
            // remaining frames shows that this took hold.
            if (++selfStop == 3) node->unschedule("self");
        },
        0, "self");
    // The lambda captures `again` itself by reference, so that variable has to live until the
    // chain has ended.
    std::function<void(float)> again = [&](float) {
        ++chain;
        // Each link counts its 0.1 s from the frame that scheduled it, giving steps of 6 frames,
        // and the fourth call schedules nothing more.
        if (chain < 4) node->scheduleOnce(again, 0.1f, "chain"); // same key, from inside
    };
    node->scheduleOnce(again, 0.1f, "chain");
    EXPECT_EQ(firingFrames(chain, 60), (std::vector<int>{6, 12, 18, 24}));
    EXPECT_EQ(selfStop, 3);
    EXPECT_EQ(director().getScheduler().timerCount(), 0);
}

TEST_F(Timers, PausedNodesAndDirectorHoldTheirTimers) {
    auto* counter = Counter::create();
    scene->addChild(counter);
    counter->scheduleUpdate();
    int fired = 0;
    counter->scheduleOnce([&](float) { ++fired; }, 0.2f, "t");
    frames(5);
    EXPECT_EQ(counter->updates, 5);
    EXPECT_FLOAT_EQ(counter->lastDt, kFrame);
    counter->pause();
    frames(30);
    EXPECT_EQ(counter->updates, 5);
    EXPECT_EQ(fired, 0);
    counter->resume();
    // The node is running again here, but the stopped director has to hold its timer all the same.
    director().pause();
    frames(30);
    EXPECT_EQ(fired, 0);
    director().resume();
    EXPECT_EQ(firingFrames(fired, 10), std::vector<int>{7}); // 12 frames in all
    // 5 updates before the holds and 10 after them; neither pause is made up for later.
    EXPECT_EQ(counter->updates, 15);
    counter->unscheduleUpdate();
    frames(2);
    EXPECT_EQ(counter->updates, 15);
}

TEST_F(Timers, RemovedNodesLoseTheirTimers) {
    int fired = 0;
    auto* doomed = addNode();
    doomed->schedule([&](float) { ++fired; }, 0, "tick");
    doomed->scheduleUpdate();
    frames(2);
    doomed->removeFromParent(); // with cleanup
    frames(2);
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(director().getScheduler().timerCount(), 0);
}

TEST_F(Timers, FunctionsFromOtherThreadsRunOnTheMainThreadNextFrame) {
    const std::thread::id main = std::this_thread::get_id();
    std::atomic<int> ran{0};
    std::thread::id ranOn;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i)
            director().getScheduler().performFunctionInMainThread([&] {
                ranOn = std::this_thread::get_id();
                ++ran;
            });
    });
    // Joining first puts all hundred functions in the queue before the frame, and the zero count
    // after it shows that none ran on the worker.
    worker.join();
    EXPECT_EQ(ran, 0);
    frames(1);
    EXPECT_EQ(ran, 100);
    EXPECT_EQ(ranOn, main);
    // One queued from inside a hand-over waits for the following frame; a paused director
    // still hands over.
    bool inner = false;
    director().getScheduler().performFunctionInMainThread(
        [&] { director().getScheduler().performFunctionInMainThread([&] { inner = true; }); });
    director().pause();
    frames(1);
    EXPECT_FALSE(inner);
    frames(1);
    EXPECT_TRUE(inner);
}
