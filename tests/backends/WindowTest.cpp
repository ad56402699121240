// The window backend, where a display exists (run under Xvfb): drawing, input and sound.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Support.h"
#include "engine/Backend.h"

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
        key(SDL_KEYDOWN, SDLK_a), // not a key of the game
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

TEST_F(Window, HasSoundOnTheDummyDriver) {
    auto audio = backend->createAudio();
    ASSERT_TRUE(audio);
    EXPECT_EQ(audio->play(support::scratchDir() + "missing.wav", false, 1.0f), -1);
}

} // namespace
