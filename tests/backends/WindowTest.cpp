// The window backend, where a display exists (run under Xvfb): drawing, input and sound,
// letterboxing, full screen, and frames that are drawn only when they change.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Support.h"
#include "engine/Engine.h"
#include "engine/backend/Backends.h"
#include "engine/backend/SdlRenderer.h"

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

SDL_Event windowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

// A full-screen fill of the design area (solid, or a texture), the same each time.
void fillDesign(eng::Backend& b, Color4B c, const eng::Texture2D* tex = nullptr, float right = 960) {
    eng::Vertex bl{0, 0, 0, 1, c.r, c.g, c.b, c.a}, br{right, 0, 1, 1, c.r, c.g, c.b, c.a};
    eng::Vertex tl{0, 1600, 0, 0, c.r, c.g, c.b, c.a}, tr{right, 1600, 1, 0, c.r, c.g, c.b, c.a};
    eng::Vertex v[6] = {bl, br, tr, bl, tr, tl};
    b.renderer().drawTriangles(tex, v, 6);
}

// A frame that records what is already on screen is neither drawn nor presented; a change,
// an exposed or resized window, or a shot draws it again.
TEST_F(Window, FrameLikeTheOneOnScreenIsNotDrawnAgain) {
    auto* r = dynamic_cast<eng::backend::SdlRenderer*>(&backend->renderer());
    ASSERT_TRUE(r);
    auto frame = [&](Color4B c, float right = 960) {
        backend->beginFrame();
        fillDesign(*backend, c, nullptr, right);
        fillDesign(*backend, {0, 0, 255, 128}, nullptr, 480);
        backend->endFrame();
        return r->lastFrame();
    };
    struct Step {
        const char* what;
        std::function<void()> before;
        Color4B colour;
        float right;
        bool drawn;
    } steps[] = {
        {"first frame", [] {}, {255, 0, 0, 255}, 960, true},
        {"the same again", [] {}, {255, 0, 0, 255}, 960, false},
        {"and again", [] {}, {255, 0, 0, 255}, 960, false},
        {"another colour", [] {}, {0, 255, 0, 255}, 960, true},
        {"moved by a little", [] {}, {0, 255, 0, 255}, 959.5f, true},
        {"still", [] {}, {0, 255, 0, 255}, 959.5f, false},
        {"window exposed", [&] { deliver({windowEvent(SDL_WINDOWEVENT_EXPOSED)}); }, {0, 255, 0, 255}, 959.5f, true},
        {"still after the expose", [] {}, {0, 255, 0, 255}, 959.5f, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.before();
        auto stats = frame(s.colour, s.right);
        EXPECT_EQ(stats.drawn, s.drawn);
        EXPECT_EQ(stats.drawCalls, s.drawn ? 1 : 0) << "both fills are solid: one call";
        EXPECT_EQ(stats.submitted, 2);
    }
    // A shot of an unchanged frame still has the picture.
    backend->beginFrame();
    fillDesign(*backend, {0, 255, 0, 255}, nullptr, 959.5f);
    fillDesign(*backend, {0, 0, 255, 128}, nullptr, 480);
    std::string path = support::scratchDir() + "still.png";
    ASSERT_TRUE(backend->savePNG(path));
    backend->endFrame();
    EXPECT_COLOR_NEAR(support::readPicture(path).at(400, 450), (Color4B{0, 255, 0, 255}));
}

// A texture made again in its place (a text that changed to one of the same size) is a change
// even where the geometry is the same.
TEST_F(Window, NewTextureInTheSamePlaceIsAChange) {
    auto* r = dynamic_cast<eng::backend::SdlRenderer*>(&backend->renderer());
    ASSERT_TRUE(r);
    std::string font = support::fontPath();
    for (const char* text : {"1,000", "1,000", "2,000"}) {
        auto tex = support::adopt(backend->renderText(font, 40, text, 0));
        ASSERT_TRUE(tex);
        backend->beginFrame();
        fillDesign(*backend, {255, 255, 255, 255}, tex.get());
        backend->endFrame();
        EXPECT_TRUE(r->lastFrame().drawn) << text << ": a new texture each time";
    }
}

// Any window shape shows the whole design area at its proportions, with black bars; clicks
// map through the same fit, so a click on the picture lands where it is drawn.
TEST_F(Window, WideWindowIsLetterboxedAndTheMouseFollows) {
    SDL_Window* w = SDL_GetWindowFromID(1);
    ASSERT_TRUE(w);
    SDL_SetWindowSize(w, 1080, 900);
    // The renderer follows once the display has answered the resize.
    for (int i = 0; i < 30; ++i) {
        SDL_Delay(10);
        drain();
    }
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    if (ww != 1080 || wh != 900) GTEST_SKIP() << "the display kept the window at " << ww << "x" << wh;
    // A GL drawable takes its new size at the next present.
    backend->beginFrame();
    backend->endFrame();
    backend->beginFrame();
    fillDesign(*backend, {255, 0, 0, 255});
    std::string path = support::scratchDir() + "wide.png";
    ASSERT_TRUE(backend->savePNG(path));
    backend->endFrame();
    support::Picture p = support::readPicture(path);
    ASSERT_EQ(p.width, 1080);
    EXPECT_COLOR_NEAR(p.at(100, 450), (Color4B{0, 0, 0, 255})) << "left bar";
    EXPECT_COLOR_NEAR(p.at(980, 450), (Color4B{0, 0, 0, 255})) << "right bar";
    EXPECT_COLOR_NEAR(p.at(280, 10), (Color4B{255, 0, 0, 255}));
    EXPECT_COLOR_NEAR(p.at(800, 890), (Color4B{255, 0, 0, 255}));

    auto got = deliver({mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 270 + 54, 810),
                        mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 450)});
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NEAR(got[0].location.x, 96, 0.01);
    EXPECT_NEAR(got[0].location.y, 160, 0.01);
    EXPECT_LT(got[1].location.x, 0) << "a click on a bar is off the design area";
}

// F11 and Alt+Enter switch full screen on and off and are not keys of the game; Enter alone is.
TEST_F(Window, F11AndAltEnterToggleFullScreen) {
    SDL_Window* w = SDL_GetWindowFromID(1);
    ASSERT_TRUE(w);
    auto fullscreen = [&] { return (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN) != 0; };
    auto altEnter = [](Uint32 type, bool repeat = false) {
        SDL_Event e = key(type, SDLK_RETURN, repeat);
        e.key.keysym.mod = KMOD_LALT;
        return e;
    };
    ASSERT_FALSE(fullscreen());
    eng::WindowPlace before;
    ASSERT_TRUE(backend->windowPlace(before));
    EXPECT_FALSE(before.fullscreen);

    EXPECT_TRUE(deliver({key(SDL_KEYDOWN, SDLK_F11), key(SDL_KEYUP, SDLK_F11)}).empty());
    EXPECT_TRUE(fullscreen());
    eng::WindowPlace during;
    ASSERT_TRUE(backend->windowPlace(during));
    EXPECT_TRUE(during.fullscreen);
    EXPECT_EQ(during.width, before.width) << "the place to return to";
    EXPECT_EQ(during.height, before.height);

    EXPECT_TRUE(deliver({altEnter(SDL_KEYDOWN), altEnter(SDL_KEYDOWN, true), key(SDL_KEYUP, SDLK_RETURN)}).empty())
        << "its repeat and the release of its Enter are not game keys either";
    EXPECT_FALSE(fullscreen()) << "one toggle: the repeat is not a second press";

    auto got = deliver({key(SDL_KEYDOWN, SDLK_RETURN), key(SDL_KEYUP, SDLK_RETURN)});
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].key, eng::KeyCode::Enter);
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

// At a still table the loop runs on (game time passes) but draws only when something changes.
TEST_F(Window, LoopDrawsAStillSceneOnce) {
    auto* r = dynamic_cast<eng::backend::SdlRenderer*>(&backend->renderer());
    ASSERT_TRUE(r);
    eng::Director& d = eng::Director::getInstance();
    d.reset();
    auto* scene = eng::Scene::create();
    auto* layer = eng::LayerColor::create({0, 128, 0, 255});
    scene->addChild(layer);
    d.runWithScene(scene);
    // The first frames draw, also again when the new window is shown or exposed (late on a
    // busy machine, so a redraw the window asked for is not counted); once 10 frames in a row
    // drew nothing the window has settled, and it stays still for 15 frames until the colour
    // changes.
    int frames = 0, settling = 0, quietRun = 0, settledAt = -1, still = 0, afterChange = 0, askedStill = 0;
    eng::RunOptions o;
    o.endAtSeconds = 60; // ended by frames, not time, so a busy machine gives the same count
    eng::runLoop(*backend, o, [&] {
        ++frames;
        // The stats are those of the frame before.
        const bool drawn = frames > 1 && r->lastFrame().drawn && !r->lastFrame().asked;
        const bool asked = frames > 1 && r->lastFrame().asked;
        if (settledAt < 0) {
            settling += drawn;
            quietRun = drawn ? 0 : quietRun + 1;
            if (quietRun == 10 || frames == 300) settledAt = frames;
            return;
        }
        if (frames <= settledAt + 15) {
            still += drawn;
            askedStill += asked;
        } else
            afterChange += drawn;
        if (frames == settledAt + 15) layer->setColor({0, 0, 128});
        if (frames == settledAt + 30) d.end();
    });
    d.reset();
    ASSERT_GT(settledAt, 0);
    EXPECT_EQ(frames, settledAt + 30);
    EXPECT_GE(settling, 1);
    EXPECT_EQ(still, 0);
    EXPECT_LE(askedStill, 6) << "a late expose asks for two frames, not every frame";
    EXPECT_EQ(afterChange, 1) << "the frame that changed colour, then nothing";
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

// A new window: where it was last if that is still on a display, else fitted to the usable
// area at the design's proportions, or the size asked for.
TEST(WindowPlace, RememberedOrFittedToTheUsableArea) {
    const SDL_Rect laptop{0, 0, 1366, 738}; // 1366 x 768 less a 30-pixel panel
    const SDL_Rect second{1366, 0, 1920, 1050};
    auto remembered = [](int x, int y, int w, int h, bool full = false) {
        eng::RunOptions o;
        o.fitToDisplay = true;
        o.hasPlace = true;
        o.place = {x, y, w, h, full};
        return o;
    };
    eng::RunOptions fit;
    fit.fitToDisplay = true;
    eng::RunOptions given; // --size: as asked, centred
    given.windowWidth = 700;
    given.windowHeight = 700;
    const int C = SDL_WINDOWPOS_CENTERED;
    struct Case {
        const char* what;
        eng::RunOptions options;
        std::vector<SDL_Rect> usable;
        eng::WindowPlace want;
    } cases[] = {
        {"first run on a laptop", fit, {laptop}, {484, 37, 398, 664, false}},
        {"first run on a tall screen: the design size", fit, {{0, 0, 1920, 1200}}, {690, 150, 540, 900, false}},
        {"remembered, on the second display",
         remembered(1500, 40, 600, 1000),
         {laptop, second},
         {1500, 40, 600, 1000, false}},
        {"remembered, full screen", remembered(100, 30, 450, 700, true), {laptop}, {100, 30, 450, 700, true}},
        {"remembered larger than the display: kept within",
         remembered(-50, 20, 900, 1400),
         {laptop},
         {0, 0, 900, 738, false}},
        {"remembered on a display now gone", remembered(3500, 100, 540, 900), {laptop}, {484, 37, 398, 664, false}},
        {"remembered, too small to use", remembered(10, 10, 20, 30), {laptop}, {484, 37, 398, 664, false}},
        {"size given", given, {laptop}, {C, C, 700, 700, false}},
        {"no display known", fit, {}, {C, C, 540, 900, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::WindowPlace got = eng::backend::chooseWindowPlace(c.options, c.usable);
        EXPECT_EQ(got.x, c.want.x);
        EXPECT_EQ(got.y, c.want.y);
        EXPECT_EQ(got.width, c.want.width);
        EXPECT_EQ(got.height, c.want.height);
        EXPECT_EQ(got.fullscreen, c.want.fullscreen);
    }
}

// SDL's stand-in drivers would open a window nobody sees; the window backend refuses them.
TEST(WindowWithoutDisplay, StandInVideoDriversAreRefused) {
    for (const char* driver : {"offscreen", "dummy"}) {
        SCOPED_TRACE(driver);
        ScopedEnv env("SDL_VIDEODRIVER", driver);
        std::string error;
        auto backend = eng::createBackend(eng::RunOptions{}, error);
        EXPECT_FALSE(backend);
        EXPECT_NE(error.find("no display"), std::string::npos) << error;
        EXPECT_NE(error.find(driver), std::string::npos) << error;
    }
}

TEST(WindowWithoutDisplay, IsRefusedWithTheReason) {
    ScopedEnv driver("SDL_VIDEODRIVER", "x11"), display("DISPLAY", nullptr);
    std::string error;
    auto backend = eng::createBackend(eng::RunOptions{}, error);
    EXPECT_FALSE(backend);
    EXPECT_EQ(error.rfind("cannot open a window: ", 0), 0u) << error;
    EXPECT_GT(error.size(), std::string("cannot open a window: ").size()) << "with SDL's reason";
}

} // namespace

// A display that is named but not yet answering (an X server still starting, or too busy to take
// the connection) is asked again for a moment instead of ending up with a window nobody sees.
TEST(WindowWithoutDisplay, ADisplayThatAnswersAMomentLateIsWaitedFor) {
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "no Xvfb";
    const std::string display = ":" + std::to_string(600 + getpid() % 300);
    ScopedEnv driver("SDL_VIDEODRIVER", nullptr), shown("DISPLAY", display.c_str()),
        wayland("WAYLAND_DISPLAY", nullptr);
    const pid_t server = fork();
    ASSERT_GE(server, 0);
    if (server == 0) {
        usleep(600 * 1000); // the first attempts find nothing
        execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp", (char*)nullptr);
        _exit(127);
    }
    std::string error;
    auto backend = eng::createBackend(eng::RunOptions{}, error);
    const bool opened = backend != nullptr;
    backend.reset();
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    EXPECT_TRUE(opened) << error;
}
