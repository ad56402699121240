// The frame loop: the virtual clock, input dispatch, ending, and shots from the right frame.
#include <gtest/gtest.h>

#include <ostream>

#include <chrono>
#include <cmath>
#include <deque>
#include <filesystem>

#include "Support.h"
#include "engine/Engine.h"

namespace {

using eng::Director;
using eng::InputEvent;

class Loop : public ::testing::Test {
  protected:
    // Every test starts from a reset director with a scene already running. The step of 1/60 s
    // matters for the frame counts expected below; VirtualClock replaces it with its own interval
    // after this has run.
    void SetUp() override {
        Director::getInstance().reset();
        Director::getInstance().setAnimationInterval(1.0 / 60);
        scene = eng::Scene::create();
        Director::getInstance().runWithScene(scene.get());
    }
    // The director is shared by all tests in the process, so an interval changed by a test is put
    // back here. The current backend is cleared because a test may have registered one that lived
    // only in its body.
    void TearDown() override {
        Director::getInstance().reset();
        Director::getInstance().setAnimationInterval(1.0 / 60);
        eng::Backend::setCurrent(nullptr);
    }
    static eng::RunOptions runFor(eng::BackendKind kind, double seconds) {
        eng::RunOptions o;
        o.kind = kind;
        o.endAtSeconds = seconds;
        return o;
    }
    eng::RefPtr<eng::Scene> scene;
};

// One run: its length, the step per frame, and the frame count expected from the loop, which is
// the smallest n of at least 1 for which n * interval reaches endAt.
struct ClockCase {
    double endAt, interval;
    int frames;
};

void PrintTo(const ClockCase& c, std::ostream* os) { *os << "run " << c.endAt << " s at " << c.interval << " s"; }

class VirtualClock : public Loop, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(VirtualClock, EndsOnTheFirstFrameThatReachesTheRunTime) {
    const ClockCase& c = GetParam();
    Director& d = Director::getInstance();
    d.setAnimationInterval(c.interval);
    for (auto kind : {eng::BackendKind::Headless, eng::BackendKind::Offscreen}) {
        auto backend = support::make(kind);
        ASSERT_TRUE(backend);
        int calls = 0;
        // Both backend kinds run on the same director with no reset in between, so its totals keep
        // growing. The checks therefore compare differences with the values taken here.
        unsigned framesBefore = d.getTotalFrames();
        double timeBefore = d.getTotalTime();
        EXPECT_EQ(eng::runLoop(*backend, runFor(kind, c.endAt), [&] { ++calls; }), 0);
        EXPECT_EQ(calls, c.frames);
        EXPECT_EQ(d.getTotalFrames() - framesBefore, (unsigned)c.frames);
        EXPECT_NEAR(d.getTotalTime() - timeBefore, c.frames * c.interval, 1e-4) << "every step is the interval";
    }
}

// The edges: 0.0 s still runs one frame, 0.01 s is passed within the first step of 0.0167 s, and
// 0.02 s needs a second step, to 0.0333 s. 1.0 s must give exactly 60 frames although 1/60 has no
// exact binary form, so rounding in the summed time must not add or lose a frame.
INSTANTIATE_TEST_SUITE_P(Times, VirtualClock,
                         ::testing::Values(ClockCase{1.0, 1.0 / 60, 60}, ClockCase{0.5, 1.0 / 30, 15},
                                           ClockCase{0.0, 1.0 / 60, 1}, ClockCase{0.01, 1.0 / 60, 1},
                                           ClockCase{0.02, 1.0 / 60, 2}, ClockCase{10.0, 0.25, 40}),
                         [](const auto& info) {
                             // GoogleTest needs unique names made of letters, digits and
                             // underscores. The index separates the two cases that both read
                             // 1framesAt60fps, and lround guards against a quotient just below a
                             // whole number being cut to the next lower one.
                             return "case" + std::to_string(info.index) + "_" + std::to_string(info.param.frames) +
                                    "framesAt" + std::to_string((int)std::lround(1 / info.param.interval)) + "fps";
                         });

TEST_F(Loop, VirtualClockDoesNotWaitForTheWallClock) {
    auto backend = support::make(eng::BackendKind::Headless);
    // At the fixture's step, 120 s makes 120 * 60 = 7200 frames. The 5 s bound is far below the
    // simulated time, so a loop that sleeps between frames fails, while a slow machine still has
    // room.
    auto start = std::chrono::steady_clock::now();
    int calls = 0;
    EXPECT_EQ(eng::runLoop(*backend, runFor(eng::BackendKind::Headless, 120.0), [&] { ++calls; }), 0);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(calls, 7200);
    EXPECT_LT(wall, 5.0) << "two minutes of game time took " << wall << " s";
}

// A headless backend that delivers scripted input, one batch per frame.
class ScriptedBackend : public eng::Backend {
  public:
    ScriptedBackend() : m_inner(support::make(eng::BackendKind::Headless)) {}
    std::deque<std::vector<InputEvent>> script;
    eng::Texture2D* loadTexture(const std::string& p) override { return m_inner->loadTexture(p); }
    eng::Texture2D* renderText(const std::string& f, float s, const std::string& t, int a) override {
        return m_inner->renderText(f, s, t, a);
    }
    eng::Renderer& renderer() override { return m_inner->renderer(); }
    std::unique_ptr<eng::AudioDevice> createAudio() override { return nullptr; }
    // Takes one batch off the front per call and leaves out untouched once the script is used up.
    // An empty batch still uses up a call, which is how the tests place an event in a chosen
    // frame.
    void pollInput(std::vector<InputEvent>& out) override {
        if (script.empty()) return;
        out = script.front();
        script.pop_front();
    }
    void beginFrame() override {}
    void endFrame() override {}
    bool savePNG(const std::string&) override { return false; }
    bool realTime() const override { return false; }

  private:
    std::unique_ptr<eng::Backend> m_inner;
};

InputEvent touch(InputEvent::Kind kind, float x, float y) { return {kind, {x, y}}; }
InputEvent keyEvent(eng::KeyCode k, bool pressed) {
    InputEvent e{InputEvent::Key, {}};
    e.key = k;
    e.pressed = pressed;
    return e;
}

TEST_F(Loop, InputReachesTheListenersAndQuitEndsTheLoop) {
    std::vector<std::string> seen;
    auto* layer = eng::Layer::create();
    scene->addChild(layer);
    auto* touches = eng::EventListenerTouchOneByOne::create();
    auto where = [](eng::Touch* t) {
        return std::to_string((int)t->getLocation().x) + "," + std::to_string((int)t->getLocation().y);
    };
    touches->onTouchBegan = [&](eng::Touch* t, eng::Event*) {
        seen.push_back("began " + where(t));
        // Returning true claims the touch; otherwise a one-by-one listener gets no moved or ended
        // calls for it.
        return true;
    };
    touches->onTouchMoved = [&](eng::Touch* t, eng::Event*) { seen.push_back("moved " + where(t)); };
    touches->onTouchEnded = [&](eng::Touch* t, eng::Event*) { seen.push_back("ended " + where(t)); };
    auto* keys = eng::EventListenerKeyboard::create();
    keys->onKeyPressed = [&](eng::KeyCode k, eng::Event*) { seen.push_back("down " + std::to_string((int)k)); };
    keys->onKeyReleased = [&](eng::KeyCode k, eng::Event*) { seen.push_back("up " + std::to_string((int)k)); };
    auto& events = Director::getInstance().getEventDispatcher();
    events.addEventListenerWithSceneGraphPriority(touches, layer);
    events.addEventListenerWithSceneGraphPriority(keys, layer);

    ScriptedBackend backend;
    // In order: nothing, a press and a move within one frame, the lift, a key pressed and released
    // within one frame, then Quit. Neither the touch at (1, 1) queued behind Quit nor the one at
    // (2, 2) in the next batch may show up in seen.
    backend.script = {
        {},
        {touch(InputEvent::TouchDown, 100, 200), touch(InputEvent::TouchMove, 110, 210)},
        {touch(InputEvent::TouchUp, 120, 220)},
        {keyEvent(eng::KeyCode::Back, true), keyEvent(eng::KeyCode::Back, false)},
        {{InputEvent::Quit, {}}, touch(InputEvent::TouchDown, 1, 1)},
        {touch(InputEvent::TouchDown, 2, 2)},
    };
    int calls = 0;
    unsigned framesBefore = Director::getInstance().getTotalFrames();
    EXPECT_EQ(eng::runLoop(backend, {}, [&] { ++calls; }), 0);
    const std::string back = std::to_string((int)eng::KeyCode::Back);
    EXPECT_EQ(seen, (std::vector<std::string>{"began 100,200", "moved 110,210", "ended 120,220", "down " + back,
                                              "up " + back}));
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(Director::getInstance().getTotalFrames() - framesBefore, 4u) << "the quitting frame does not run";
}

TEST_F(Loop, AQuitRunsTheProgramsEndingOnceThenEndsTheLoop) {
    struct Case {
        const char* how;
        bool posted; // postQuit, as a signal handler does; else a Quit input event
    };
    for (const Case& c : {Case{"window closed", false}, Case{"signal", true}}) {
        SCOPED_TRACE(c.how);
        Director::getInstance().reset();
        Director::getInstance().runWithScene(eng::Scene::create());
        int endings = 0, calls = 0;
        eng::setQuitHandler([&] {
            ++endings;
            Director::getInstance().end();
        });
        ScriptedBackend backend;
        backend.script = {{}, {}, {}, {}, {}, {}, {}, {}};
        // The third batch carries two Quit events, so the single ending expected below also shows
        // that a repeated request does not run the handler again.
        if (!c.posted) backend.script[2] = {{InputEvent::Quit, {}}, {InputEvent::Quit, {}}};
        eng::runLoop(backend, {}, [&] {
            if (++calls == 3 && c.posted) eng::postQuit();
        });
        // The handler outlives the loop and captures endings by reference, so it has to be removed
        // before this iteration's locals go away. Removing it also leaves the last part of the
        // test without a handler.
        eng::setQuitHandler({});
        EXPECT_EQ(endings, 1);
        EXPECT_EQ(calls, 3) << "the loop stops in the frame of the request";
    }
    // Without a handler a quit just ends the loop.
    Director::getInstance().reset();
    Director::getInstance().runWithScene(eng::Scene::create());
    ScriptedBackend backend;
    backend.script = {{}, {{InputEvent::Quit, {}}}, {}};
    int calls = 0;
    EXPECT_EQ(eng::runLoop(backend, {}, [&] { ++calls; }), 0);
    EXPECT_EQ(calls, 2);
}

TEST_F(Loop, DirectorEndingEndsTheLoop) {
    auto backend = support::make(eng::BackendKind::Headless);
    int calls = 0;
    // The 10 s run time would allow 600 frames. It is only a backstop, so that a loop ignoring
    // end() fails the count instead of hanging.
    EXPECT_EQ(eng::runLoop(*backend, runFor(eng::BackendKind::Headless, 10),
                           [&] {
                               if (++calls == 3) Director::getInstance().end();
                           }),
              0);
    EXPECT_EQ(calls, 3);
}

// Counts how often the scene is drawn.
class DrawCounter : public eng::Node {
  public:
    int draws = 0;
    void draw(eng::Renderer&, const eng::DrawState&) override { ++draws; }
};

TEST_F(Loop, ShotsComeFromTheFirstFrameReachingTheirTime) {
    auto backend = support::make(eng::BackendKind::Offscreen, 60, 100);
    ASSERT_TRUE(backend);
    eng::Backend::setCurrent(backend.get());
    auto* layer = eng::LayerColor::create({0, 0, 0, 255});
    scene->addChild(layer);
    eng::RefPtr<DrawCounter> counter(new DrawCounter);
    // A new node starts with one reference held by its creator, and RefPtr adds its own. Giving up
    // the first leaves counter, and then the scene, as the owners.
    counter->release();
    scene->addChild(counter.get());

    const std::string late = support::scratchDir() + "late.png", early = support::scratchDir() + "early.png";
    std::filesystem::remove(late);
    std::filesystem::remove(early);
    eng::RunOptions o;
    o.kind = eng::BackendKind::Offscreen;
    o.shots = {{late, 0.5}, {early, 0.25}}; // any order
    int frame = 0;
    // Frame n shows red 8n, so each shot tells which frame it came from.
    EXPECT_EQ(eng::runLoop(*backend, o, [&] { ++frame, layer->setColor({(uint8_t)(8 * frame), 0, 0}); }), 0);
    EXPECT_EQ(frame, 30) << "without a run time the last shot ends the run";
    EXPECT_EQ(counter->draws, 2) << "offscreen draws only the frames it saves";
    support::Picture a = support::readPicture(early), b = support::readPicture(late);
    ASSERT_EQ(a.width, 60);
    ASSERT_EQ(b.height, 100);
    // With steps of 1/60 s, 0.25 s is reached in frame 15 and 0.5 s in frame 30, which gives red 8
    // * 15 = 120 and 8 * 30 = 240. A shot later than frame 31 would overflow the uint8_t red, so
    // longer times need a smaller factor.
    EXPECT_COLOR_NEAR(a.at(30, 50), (eng::Color4B{120, 0, 0, 255}));
    EXPECT_COLOR_NEAR(b.at(30, 50), (eng::Color4B{240, 0, 0, 255}));
}

// One run whose only shot cannot be produced. The what text doubles as the test name, so it must
// be unique and free of spaces or punctuation. An endAt of -1 sets no run time.
struct FailedShotCase {
    const char* what;
    eng::BackendKind kind;
    const char* file;
    double at, endAt;
};

void PrintTo(const FailedShotCase& c, std::ostream* os) { *os << c.what; }

class FailedShots : public Loop, public ::testing::WithParamInterface<FailedShotCase> {};

TEST_P(FailedShots, AreReportedByTheResult) {
    const FailedShotCase& c = GetParam();
    auto backend = support::make(c.kind);
    eng::RunOptions o;
    o.kind = c.kind;
    o.endAtSeconds = c.endAt;
    std::string path = c.file[0] == '/' ? c.file : support::scratchDir() + c.file;
    // A picture left by an earlier run would fail the existence check below. Removing a path that
    // does not exist merely returns false.
    std::filesystem::remove(path);
    o.shots = {{path, c.at}};
    EXPECT_NE(eng::runLoop(*backend, o), 0);
    EXPECT_FALSE(std::filesystem::exists(path));
}

// Three ways to lose a shot: its directory does not exist, the headless backend yields no picture,
// or the run ends at 1.0 s before the shot's 2.0 s. The last shows that a shot never reached
// counts as a failure too.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailedShots,
    ::testing::Values(FailedShotCase{"unwritable", eng::BackendKind::Offscreen, "/nonexistent/dir/shot.png", 0.1, -1},
                      FailedShotCase{"headless", eng::BackendKind::Headless, "headless.png", 0.1, -1},
                      FailedShotCase{"afterTheEnd", eng::BackendKind::Offscreen, "after.png", 2.0, 1.0}),
    [](const auto& info) { return std::string(info.param.what); });

} // namespace
