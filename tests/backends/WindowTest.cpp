// The window backend, where a display exists (run under Xvfb): drawing, input and sound.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "Support.h"
#include "engine/Engine.h"

namespace {

using eng::Color4B;
using eng::InputEvent;

class Window : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY";
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        eng::RunOptions options;
        options.title = "backend test";
        std::string error;
        backend = eng::createBackend(options, error);
        ASSERT_TRUE(backend) << error;
        drain();
    }
    void drain() {
        std::vector<InputEvent> ignored;
        backend->pollInput(ignored);
    }
    std::vector<InputEvent> deliver(const std::vector<SDL_Event>& events) {
        for (SDL_Event e : events)
            SDL_PushEvent(&e);
        std::vector<InputEvent> out;
        backend->pollInput(out);
        return out;
    }
    std::unique_ptr<eng::Backend> backend;
};

SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event mouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
SDL_Event key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

TEST_F(Window, DrawsTheDesignAreaStretchedAndSavesTheFrame) {
    EXPECT_TRUE(backend->realTime());
    ASSERT_TRUE(backend->renderer().drawsPixels());
    backend->beginFrame();
    auto fill = [&](eng::Rect r, Color4B c) {
        eng::Vertex bl{r.minX(), r.minY(), 0, 1, c.r, c.g, c.b, c.a}, br{r.maxX(), r.minY(), 1, 1, c.r, c.g, c.b, c.a};
        eng::Vertex tl{r.minX(), r.maxY(), 0, 0, c.r, c.g, c.b, c.a}, tr{r.maxX(), r.maxY(), 1, 0, c.r, c.g, c.b, c.a};
        eng::Vertex v[6] = {bl, br, tr, bl, tr, tl};
        backend->renderer().drawTriangles(nullptr, v, 6);
    };
    fill({0, 0, 480, 800}, {255, 0, 0, 255});
    fill({480, 800, 480, 800}, {0, 0, 255, 255});
    std::string path = support::scratchDir() + "window.png";
    ASSERT_TRUE(backend->savePNG(path));
    backend->endFrame();
    support::Picture p = support::readPicture(path);
    ASSERT_EQ(p.width, 540);
    ASSERT_EQ(p.height, 900);
    EXPECT_COLOR_NEAR(p.at(0, 899), (Color4B{255, 0, 0, 255}));
    EXPECT_COLOR_NEAR(p.at(539, 0), (Color4B{0, 0, 255, 255}));
    EXPECT_COLOR_NEAR(p.at(539, 899), (Color4B{0, 0, 0, 255}));
}

TEST_F(Window, MouseIsTheTouchInDesignCoordinates) {
    auto got = deliver({
        mouseMotion(10, 10),                                      // not pressed: no touch
        mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1), // other buttons: no touch
        mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 54, 810), mouseMotion(270, 450),
        mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 540, 0), mouseMotion(20, 20), // released: no touch
        mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 5, 5),                        // a second release: nothing
    });
    struct Want {
        InputEvent::Kind kind;
        eng::Vec2 at;
    } want[] = {
        {InputEvent::TouchDown, {96, 160}}, {InputEvent::TouchMove, {480, 800}}, {InputEvent::TouchUp, {960, 1600}}};
    ASSERT_EQ(got.size(), std::size(want));
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].kind, want[i].kind) << i;
        EXPECT_NEAR(got[i].location.x, want[i].at.x, 0.01) << i;
        EXPECT_NEAR(got[i].location.y, want[i].at.y, 0.01) << i;
    }
}

TEST_F(Window, BackKeysAndClosing) {
    auto got = deliver({
        key(SDL_KEYDOWN, SDLK_ESCAPE),
        key(SDL_KEYDOWN, SDLK_ESCAPE, true), // auto-repeat: not a new press
        key(SDL_KEYUP, SDLK_ESCAPE),
        key(SDL_KEYDOWN, SDLK_z), // not a key of the game
        key(SDL_KEYDOWN, SDLK_BACKSPACE),
        key(SDL_KEYUP, SDLK_BACKSPACE),
    });
    ASSERT_EQ(got.size(), 4u);
    const bool pressed[] = {true, false, true, false};
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].kind, InputEvent::Key) << i;
        EXPECT_EQ(got[i].key, eng::KeyCode::Back) << i;
        EXPECT_EQ(got[i].pressed, pressed[i]) << i;
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    got = deliver({quit});
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].kind, InputEvent::Quit);
}

TEST_F(Window, CtrlQQuitsAndTheGameKeysArrive) {
    SDL_Event ctrlQ = key(SDL_KEYDOWN, SDLK_q);
    ctrlQ.key.keysym.mod = KMOD_LCTRL;
    auto got = deliver({key(SDL_KEYDOWN, SDLK_q), ctrlQ});
    ASSERT_EQ(got.size(), 1u) << "Q alone is no key of the game";
    EXPECT_EQ(got[0].kind, InputEvent::Quit);

    const std::pair<SDL_Keycode, eng::KeyCode> keys[] = {
        {SDLK_1, eng::KeyCode::Digit1},     {SDLK_9, eng::KeyCode::Digit9},    {SDLK_0, eng::KeyCode::Digit0},
        {SDLK_KP_1, eng::KeyCode::Digit1},  {SDLK_KP_0, eng::KeyCode::Digit0}, {SDLK_LEFT, eng::KeyCode::Left},
        {SDLK_RIGHT, eng::KeyCode::Right},  {SDLK_UP, eng::KeyCode::Up},       {SDLK_DOWN, eng::KeyCode::Down},
        {SDLK_a, eng::KeyCode::KeyA},       {SDLK_m, eng::KeyCode::Menu},      {SDLK_SPACE, eng::KeyCode::Space},
        {SDLK_RETURN, eng::KeyCode::Enter},
    };
    for (const auto& [sym, code] : keys) {
        got = deliver({key(SDL_KEYDOWN, sym)});
        ASSERT_EQ(got.size(), 1u) << sym;
        EXPECT_EQ(got[0].key, code) << sym;
    }
    EXPECT_EQ(eng::DigitOf(eng::KeyCode::Digit7), 7);
    EXPECT_EQ(eng::DigitOf(eng::KeyCode::Enter), -1);
}

TEST_F(Window, TheWheelScrollsAtThePointer) {
    SDL_Event up{}, flipped{};
    up.type = flipped.type = SDL_MOUSEWHEEL;
    up.wheel.y = 2;
    flipped.wheel.y = 1;
    flipped.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    auto got = deliver({up, flipped});
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].kind, InputEvent::Scroll);
    EXPECT_EQ(got[0].notches, 2);
    EXPECT_EQ(got[1].notches, -1) << "a flipped wheel turns the other way";
}

TEST_F(Window, HasSoundOnTheDummyDriver) {
    auto audio = backend->createAudio();
    ASSERT_TRUE(audio);
    EXPECT_EQ(audio->play(support::scratchDir() + "missing.wav", false, 1.0f), -1);
}

// The window runs on the wall clock at the animation interval, and a click pushed before the
// loop arrives through it in design coordinates.
TEST_F(Window, LoopFollowsTheWallClockAndDeliversTheMouse) {
    eng::Director& d = eng::Director::getInstance();
    d.reset();
    d.setAnimationInterval(1.0 / 60);
    auto* scene = eng::Scene::create();
    auto* layer = eng::Layer::create();
    scene->addChild(layer);
    d.runWithScene(scene);
    std::vector<eng::Vec2> began;
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](eng::Touch* t, eng::Event*) {
        began.push_back(t->getLocation());
        return true;
    };
    d.getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, layer);

    int frames = 0;
    eng::RunOptions o;
    o.endAtSeconds = 0.5;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(eng::runLoop(*backend, o,
                           [&] {
                               // The scene is running from the second frame on.
                               if (++frames == 2) {
                                   SDL_Event e = mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 270, 225);
                                   SDL_PushEvent(&e);
                               }
                           }),
              0);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    d.reset();
    EXPECT_GE(wall, 0.45);
    EXPECT_LT(wall, 3.0);
    EXPECT_GE(frames, 5) << "frames are at most 0.1 s apart";
    EXPECT_LE(frames, 40) << "about 30 frames at 60 per second";
    ASSERT_EQ(began.size(), 1u);
    EXPECT_NEAR(began[0].x, 480, 0.01);
    EXPECT_NEAR(began[0].y, 1200, 0.01);
}

// Keeps an environment variable set to a value for one scope, then puts it back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old, m_had = true;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_had)
            setenv(m_name, m_old.c_str(), 1);
        else
            unsetenv(m_name);
    }

  private:
    const char* m_name;
    std::string m_old;
    bool m_had = false;
};

TEST(WindowWithoutDisplay, IsRefusedWithTheReason) {
    ScopedEnv driver("SDL_VIDEODRIVER", "x11"), display("DISPLAY", nullptr);
    std::string error;
    auto backend = eng::createBackend(eng::RunOptions{}, error);
    EXPECT_FALSE(backend);
    EXPECT_EQ(error.rfind("cannot open a window: ", 0), 0u) << error;
    EXPECT_GT(error.size(), std::string("cannot open a window: ").size()) << "with SDL's reason";
}

} // namespace
