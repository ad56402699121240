// The drawing renderer on its own: exact-fit and letterboxed mapping, textured and tinted
// triangles, clips, and the calls a frame costs.
#include <gtest/gtest.h>

#include <cmath>

#include "Support.h"
#include "engine/Backend.h"
#include "engine/backend/SdlRenderer.h"

namespace {

using eng::Color4B;
using eng::Rect;
using eng::Vertex;

constexpr Color4B kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255};

// Two triangles over a design rectangle, with the whole texture and one colour.
std::vector<Vertex> quad(Rect r, Color4B c, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1) {
    Vertex bl{r.minX(), r.minY(), u0, v1, c.r, c.g, c.b, c.a}, br{r.maxX(), r.minY(), u1, v1, c.r, c.g, c.b, c.a};
    Vertex tl{r.minX(), r.maxY(), u0, v0, c.r, c.g, c.b, c.a}, tr{r.maxX(), r.maxY(), u1, v0, c.r, c.g, c.b, c.a};
    return {bl, br, tr, bl, tr, tl};
}

class Offscreen : public ::testing::Test {
  protected:
    void open(int w, int h) {
        backend = support::make(eng::BackendKind::Offscreen, w, h);
        ASSERT_TRUE(backend);
        backend->beginFrame();
    }
    void fill(Rect r, Color4B c, const eng::Texture2D* tex = nullptr) {
        auto v = quad(r, c);
        backend->renderer().drawTriangles(tex, v.data(), (int)v.size());
    }
    support::Picture shot() {
        std::string path = support::scratchDir() + "renderer.png";
        EXPECT_TRUE(backend->savePNG(path));
        return support::readPicture(path);
    }
    std::unique_ptr<eng::Backend> backend;
};

TEST_F(Offscreen, DefaultSurfaceIsTheWindowSizeAndStartsBlack) {
    open(0, 0); // not positive: the default size
    support::Picture p = shot();
    EXPECT_EQ(p.width, 540);
    EXPECT_EQ(p.height, 900);
    EXPECT_COLOR_NEAR(p.at(270, 450), kBlack);
    EXPECT_TRUE(backend->renderer().drawsPixels());
    EXPECT_FALSE(backend->realTime());
    EXPECT_EQ(backend->createAudio(), nullptr);
}

// Design rectangles at the corners land on the matching pixel corners of a surface whose
// scale differs in x and y (960/300 and 1600/400): the design area is stretched, not fitted.
TEST_F(Offscreen, DesignAreaIsStretchedOverTheWholeSurface) {
    open(300, 400);
    fill(Rect(480, 800, 480, 800), kBlue); // the top-right quarter
    fill(Rect(0, 0, 32, 40), kRed);        // 10 x 10 pixels at the bottom left
    fill(Rect(928, 1560, 32, 40), kGreen); // 10 x 10 pixels at the top right
    support::Picture p = shot();
    ASSERT_EQ(p.width, 300);
    ASSERT_EQ(p.height, 400);
    struct Probe {
        int x, y;
        Color4B want;
    } probes[] = {
        {0, 399, kRed},     {9, 390, kRed},     {10, 399, kBlack}, {0, 389, kBlack},
        {299, 0, kGreen},   {290, 9, kGreen},   {289, 10, kBlue},  {150, 199, kBlue},
        {149, 199, kBlack}, {150, 200, kBlack}, {299, 199, kBlue}, {0, 0, kBlack},
    };
    for (const Probe& pr : probes) {
        SCOPED_TRACE("pixel " + std::to_string(pr.x) + "," + std::to_string(pr.y));
        EXPECT_COLOR_NEAR(p.at(pr.x, pr.y), pr.want);
    }
}

TEST(DesignMapping, PixelsAndDesignPointsAreInverse) {
    eng::backend::DesignMapping m{{960, 1600}, 540, 900};
    struct Case {
        eng::Vec2 design, pixels;
    } cases[] = {{{0, 0}, {0, 900}}, {{960, 1600}, {540, 0}}, {{480, 800}, {270, 450}}, {{96, 1440}, {54, 90}}};
    for (const Case& c : cases) {
        eng::Vec2 px = m.toPixels(c.design), back = m.toDesign(c.pixels);
        EXPECT_FLOAT_EQ(px.x, c.pixels.x);
        EXPECT_FLOAT_EQ(px.y, c.pixels.y);
        EXPECT_FLOAT_EQ(back.x, c.design.x);
        EXPECT_FLOAT_EQ(back.y, c.design.y);
    }
    SDL_Rect r = m.toPixelRect(Rect(96, 160, 480, 800)); // y 160..960 -> pixels 360..810
    EXPECT_EQ(r.x, 54);
    EXPECT_EQ(r.y, 360);
    EXPECT_EQ(r.w, 270);
    EXPECT_EQ(r.h, 450);
}

// A 64 x 64 picture of four 32-pixel quadrants, v = 0 at its top.
eng::RefPtr<eng::Texture2D> quadrants(eng::Backend& b) {
    std::string path = support::writePicture("quadrants.png", {32, 32, {{kRed, kGreen}, {kBlue, kWhite}}});
    return support::adopt(b.loadTexture(path));
}

// Letterboxed, the design area keeps its proportions on any output: centred, one scale, bars
// on the sides that are too long; design and pixel points stay inverse (the touch mapping).
TEST(DesignMapping, LetterboxKeepsTheProportionsAtEverySize) {
    struct Case {
        int w, h;
        SDL_Rect view;
    } cases[] = {
        {540, 900, {0, 0, 540, 900}},    // the design's proportions: no bars
        {1080, 900, {270, 0, 540, 900}}, // wide: bars left and right
        {540, 1800, {0, 450, 540, 900}}, // tall: bars above and below
        {1366, 768, {452, 0, 461, 768}}, // a laptop screen, full screen: 460.8 wide
        {301, 900, {0, 199, 301, 502}},  // 501.7 high, the offset rounded down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        eng::backend::DesignMapping m{{960, 1600}, c.w, c.h, true};
        SDL_Rect v = m.viewport();
        EXPECT_NEAR(v.x, c.view.x, 1);
        EXPECT_NEAR(v.y, c.view.y, 1);
        EXPECT_NEAR(v.w, c.view.w, 1);
        EXPECT_NEAR(v.h, c.view.h, 1);
        EXPECT_NEAR((double)v.w / v.h, 0.6, 0.01) << "960:1600";
        for (eng::Vec2 d : {eng::Vec2{0, 0}, eng::Vec2{960, 1600}, eng::Vec2{480, 800}, eng::Vec2{96, 1440}}) {
            eng::Vec2 back = m.toDesign(m.toPixels(d));
            EXPECT_NEAR(back.x, d.x, 0.01);
            EXPECT_NEAR(back.y, d.y, 0.01);
        }
        // A click on a bar lies outside the design area, so it touches nothing.
        if (v.x > 0) {
            EXPECT_LT(m.toDesign({(float)v.x / 2, (float)c.h / 2}).x, 0);
        }
        if (v.y > 0) {
            EXPECT_GT(m.toDesign({(float)c.w / 2, (float)v.y / 2}).y, 1600);
        }
    }
}

// Quads in a row with one texture and one clip go out in one call; a change of texture or
// clip starts the next. The picture is the same as drawn one by one.
TEST_F(Offscreen, FrameIsDrawnInOneCallPerTextureAndClipRun) {
    open(540, 900);
    auto tex = quadrants(*backend);
    ASSERT_TRUE(tex);
    auto& r = backend->renderer();
    for (int i = 0; i < 4; ++i)
        fill(Rect(i * 100.f, 0, 90, 90), kWhite, tex.get()); // call 1
    fill(Rect(0, 200, 960, 100), kGreen);                    // call 2: solid
    fill(Rect(0, 300, 960, 100), kBlue);
    r.pushClip(Rect(0, 0, 480, 1600));
    fill(Rect(0, 1200, 960, 400), kRed); // call 3: clipped
    fill(Rect(0, 1000, 960, 100), kRed);
    r.popClip();
    fill(Rect(0, 500, 960, 100), kWhite);            // call 4: unclipped again
    fill(Rect(0, 600, 480, 100), kWhite, tex.get()); // call 5
    support::Picture p = shot();
    auto* sdl = dynamic_cast<eng::backend::SdlRenderer*>(&r);
    ASSERT_TRUE(sdl);
    EXPECT_EQ(sdl->lastFrame().submitted, 10);
    EXPECT_EQ(sdl->lastFrame().drawCalls, 5);
    EXPECT_EQ(sdl->lastFrame().triangles, 20);
    struct Probe {
        int x, y;
        Color4B want;
    } probes[] = {
        {10, 860, kRed},    {10, 892, kBlue},   {270, 760, kGreen}, {270, 700, kBlue},
        {100, 100, kRed},   {400, 100, kBlack}, {100, 300, kRed},   {400, 300, kBlack},
        {400, 590, kWhite}, {67, 520, kRed},    {200, 520, kGreen}, {400, 520, kBlack},
    };
    for (const Probe& pr : probes) {
        SCOPED_TRACE("pixel " + std::to_string(pr.x) + "," + std::to_string(pr.y));
        EXPECT_COLOR_NEAR(p.at(pr.x, pr.y), pr.want);
    }
}

TEST_F(Offscreen, TextureIsSampledTopDownAndTintedPerVertex) {
    open(540, 900);
    auto tex = quadrants(*backend);
    ASSERT_TRUE(tex);
    fill(Rect(0, 800, 480, 800), kWhite, tex.get());             // top-left quarter, untinted
    fill(Rect(480, 800, 480, 800), {255, 0, 0, 255}, tex.get()); // tinted red
    fill(Rect(0, 0, 480, 800), {255, 255, 255, 128}, tex.get()); // half transparent over black
    support::Picture p = shot();
    // Quadrant centres of the untinted copy (pixels 0..270 x 0..450).
    EXPECT_COLOR_NEAR(p.at(67, 112), kRed);
    EXPECT_COLOR_NEAR(p.at(202, 112), kGreen);
    EXPECT_COLOR_NEAR(p.at(67, 337), kBlue);
    EXPECT_COLOR_NEAR(p.at(202, 337), kWhite);
    // Red tint: red stays, green and blue go black, white turns red.
    EXPECT_COLOR_NEAR(p.at(270 + 67, 112), kRed);
    EXPECT_COLOR_NEAR(p.at(270 + 202, 112), kBlack);
    EXPECT_COLOR_NEAR(p.at(270 + 67, 337), kBlack);
    EXPECT_COLOR_NEAR(p.at(270 + 202, 337), kRed);
    // Alpha 128 blends half over the black background.
    EXPECT_COLOR_NEAR(p.at(202, 450 + 337), (Color4B{128, 128, 128, 255}));
    EXPECT_COLOR_NEAR(p.at(67, 450 + 112), (Color4B{128, 0, 0, 255}));
}

// A quad turned 45 degrees (a diamond) is drawn as true triangles, not as a rectangle copy.
TEST_F(Offscreen, TurnedQuadMapsTheTextureAlongItsEdges) {
    open(540, 900);
    auto tex = quadrants(*backend);
    ASSERT_TRUE(tex);
    // The picture's top-left corner at the top, its top-right corner at the right.
    Vertex top{480, 1200, 0, 0, 255, 255, 255, 255}, right{880, 800, 1, 0, 255, 255, 255, 255};
    Vertex bottom{480, 400, 1, 1, 255, 255, 255, 255}, left{80, 800, 0, 1, 255, 255, 255, 255};
    Vertex v[6] = {top, right, bottom, top, bottom, left};
    backend->renderer().drawTriangles(tex.get(), v, 6);
    support::Picture p = shot();
    struct Probe {
        int x, y;
        Color4B want;
    } probes[] = {
        {270, 337, kRed},   {326, 450, kGreen}, {214, 450, kBlue},
        {270, 562, kWhite}, {84, 253, kBlack},  {456, 647, kBlack},
    };
    for (const Probe& pr : probes) {
        SCOPED_TRACE("pixel " + std::to_string(pr.x) + "," + std::to_string(pr.y));
        EXPECT_COLOR_NEAR(p.at(pr.x, pr.y), pr.want);
    }
}

TEST_F(Offscreen, SolidTrianglesBlendByTheirAlpha) {
    open(540, 900);
    fill(Rect(0, 0, 960, 1600), kWhite);
    fill(Rect(0, 0, 480, 1600), {0, 0, 255, 64});
    support::Picture p = shot();
    EXPECT_COLOR_NEAR(p.at(100, 450), (Color4B{191, 191, 255, 255}));
    EXPECT_COLOR_NEAR(p.at(400, 450), kWhite);
}

TEST_F(Offscreen, ClipsNestAndIntersect) {
    open(540, 900);
    auto& r = backend->renderer();
    r.pushClip(Rect(0, 0, 480, 1600)); // left half
    fill(Rect(0, 1200, 960, 400), kRed);
    r.pushClip(Rect(240, 0, 720, 800)); // intersected: x 240..480, y 0..800
    fill(Rect(0, 0, 960, 1600), kGreen);
    r.pushClip(Rect(600, 0, 100, 100)); // outside the enclosing clip: nothing
    fill(Rect(0, 0, 960, 1600), kBlue);
    r.popClip();
    r.popClip();
    fill(Rect(0, 800, 960, 100), kWhite); // left half again
    r.popClip();
    fill(Rect(0, 1500, 960, 100), kBlue); // unclipped
    support::Picture p = shot();
    struct Probe {
        int x, y;
        Color4B want;
    } probes[] = {
        {100, 100, kRed},   {400, 100, kBlack}, {100, 700, kBlack}, {140, 700, kGreen},
        {260, 700, kGreen}, {300, 700, kBlack}, {100, 420, kWhite}, {400, 420, kBlack},
        {100, 20, kBlue},   {500, 20, kBlue},   {360, 880, kBlack},
    };
    for (const Probe& pr : probes) {
        SCOPED_TRACE("pixel " + std::to_string(pr.x) + "," + std::to_string(pr.y));
        EXPECT_COLOR_NEAR(p.at(pr.x, pr.y), pr.want);
    }
}

// A picture of 1-pixel cells in colours and alphas that all differ, so that any change in
// how it is scaled shows in the pixels.
eng::RefPtr<eng::Texture2D> noise(eng::Backend& b, const std::string& name, bool opaque) {
    support::Blocks blocks{1, 1, {}};
    uint32_t seed = opaque ? 7u : 11u;
    for (int y = 0; y < 41; ++y) {
        blocks.rows.emplace_back();
        for (int x = 0; x < 53; ++x) {
            seed = seed * 1664525u + 1013904223u;
            uint8_t a = opaque ? 255 : (uint8_t)(seed >> 24);
            blocks.rows.back().push_back({(uint8_t)(seed >> 8), (uint8_t)(seed >> 14), (uint8_t)(seed >> 20), a});
        }
    }
    return support::adopt(b.loadTexture(support::writePicture(name, blocks)));
}

// Upright quads drawn again at the same size are copied from a picture scaled once; the
// frame is the same, pixel for pixel, as the first one that the renderer scaled itself.
// Where a clip cuts a quad, the renderer scales only the part left, so such a quad is not
// copied. Turned or mirrored quads stay triangles.
TEST_F(Offscreen, QuadsCopiedFromAScaledPictureGiveTheSamePixels) {
    struct Case {
        const char* name;
        Rect at;  // design rectangle
        Rect src; // texture pixels
        Color4B color;
        bool opaque; // the opaque picture, copied rather than blended
        bool clip;   // under a clip of design (100, 100)-(700, 1300)
        bool flipX;
        float turn; // radians
        bool copied;
    } cases[] = {
        {"whole, untinted", Rect(13.3f, 17.9f, 300.7f, 211.1f), Rect(0, 0, 53, 41), kWhite, false, false, false, 0,
         true},
        {"part, tinted",
         Rect(101.1f, 333.3f, 77.7f, 501.9f),
         Rect(5, 3, 31, 17),
         {200, 90, 255, 255},
         false,
         false,
         false,
         0,
         true},
        // u and v of this part land just under whole pixels: the renderer truncates them.
        {"part, edges truncated", Rect(333.3f, 901.1f, 250.2f, 180.9f), Rect(1, 1, 14, 6), kWhite, false, false, false,
         0, true},
        {"half transparent",
         Rect(0.5f, 0.5f, 959, 1599),
         Rect(0, 0, 53, 41),
         {255, 255, 255, 97},
         false,
         false,
         false,
         0,
         true},
        {"opaque", Rect(250.25f, 700.75f, 400.5f, 300.5f), Rect(0, 0, 53, 41), kWhite, true, false, false, 0, true},
        {"opaque, tinted",
         Rect(250.25f, 700.75f, 400.5f, 300.5f),
         Rect(2, 2, 40, 30),
         {255, 128, 0, 255},
         true,
         false,
         false,
         0,
         true},
        {"leaves the output", Rect(-60.6f, 1450.2f, 400.3f, 300.9f), Rect(0, 0, 53, 41), kWhite, false, false, false, 0,
         true},
        {"inside the clip", Rect(150.3f, 150.7f, 500.1f, 900.4f), Rect(0, 0, 53, 41), kWhite, false, true, false, 0,
         true},
        {"cut by the clip", Rect(50.3f, 150.7f, 500.1f, 900.4f), Rect(0, 0, 53, 41), kWhite, false, true, false, 0,
         false},
        {"mirrored", Rect(13.3f, 17.9f, 300.7f, 211.1f), Rect(0, 0, 53, 41), kWhite, false, false, true, 0, false},
        {"turned", Rect(300, 300, 300, 200), Rect(0, 0, 53, 41), kWhite, false, false, false, 0.3f, false},
    };
    open(540, 900);
    auto blended = noise(*backend, "noise.png", false), opaque = noise(*backend, "noise-opaque.png", true);
    ASSERT_TRUE(blended && opaque);
    auto* sdl = dynamic_cast<eng::backend::SdlRenderer*>(&backend->renderer());
    ASSERT_TRUE(sdl);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> first;
        for (int frame = 0; frame < 3; ++frame) {
            sdl->invalidate(); // drawn whole, not only where it changed
            backend->beginFrame();
            auto& r = backend->renderer();
            fill(Rect(0, 0, 960, 1600), {40, 80, 120, 255}); // something to blend over
            if (c.clip) r.pushClip(Rect(100, 100, 600, 1200));
            eng::AffineTransform t{std::cos(c.turn), std::sin(c.turn), -std::sin(c.turn),
                                   std::cos(c.turn), c.at.minX(),      c.at.minY()};
            r.drawQuad((c.opaque ? opaque : blended).get(), c.src, c.at.size.width, c.at.size.height, t, c.color,
                       c.flipX);
            if (c.clip) r.popClip();
            support::Picture p = shot();
            if (frame == 0) {
                first = p.argb;
                EXPECT_EQ(sdl->lastFrame().scaledCopies, 0); // a size seen once is scaled by the renderer
                continue;
            }
            EXPECT_EQ(sdl->lastFrame().scaledCopies, c.copied ? 1 : 0) << "frame " << frame;
            EXPECT_TRUE(p.argb == first) << "frame " << frame << " differs from the renderer's own scaling";
        }
    }
}

// The software renderer draws a frame again only where it differs from the one on the output.
// Frame after frame of moving, turning, appearing, vanishing and reordered quads, solid and
// textured, clipped and not, the picture is the same, pixel for pixel, as each frame drawn whole.
TEST(PartialRedraw, FramesDrawnWhereTheyChangedEqualFramesDrawnWhole) {
    auto partial = support::make(eng::BackendKind::Offscreen, 540, 900);
    auto whole = support::make(eng::BackendKind::Offscreen, 540, 900);
    ASSERT_TRUE(partial && whole);
    struct Pictures {
        eng::RefPtr<eng::Texture2D> blended, opaque;
    };
    Pictures pa{noise(*partial, "noise.png", false), noise(*partial, "noise-opaque.png", true)};
    Pictures pw{noise(*whole, "noise.png", false), noise(*whole, "noise-opaque.png", true)};
    ASSERT_TRUE(pa.blended && pa.opaque && pw.blended && pw.opaque);
    const Rect all(0, 0, 53, 41);
    auto at = [](float x, float y, float turn = 0) {
        return eng::AffineTransform{std::cos(turn), std::sin(turn), -std::sin(turn), std::cos(turn), x, y};
    };
    auto drawFrame = [&](eng::Renderer& r, const Pictures& p, int f) {
        r.fillRect({0, 0}, {960, 1600}, {}, {30, 60, 90, 255});
        r.drawQuad(p.opaque.get(), all, 900, 700, at(30, 850), kWhite);          // still, copied
        r.drawQuad(p.blended.get(), Rect(3, 2, 40, 30), 300, 250, at(600, 1300), // still, tinted
                   {255, 200, 120, 200});
        r.drawQuad(p.blended.get(), all, 220, 180, at(40 + 37.3f * f, 100 + 11.1f * f), kWhite); // moving
        r.drawQuad(p.blended.get(), all, 200, 160, at(450, 250, 0.15f * f), kWhite);             // turning
        if (f >= 2 && f < 4) r.drawQuad(p.opaque.get(), all, 150, 150, at(700, 200), kWhite);    // comes, goes
        // Two overlapping quads that change places in the drawing order.
        eng::Texture2D* first = f < 3 ? p.opaque.get() : p.blended.get();
        eng::Texture2D* second = f < 3 ? p.blended.get() : p.opaque.get();
        r.drawQuad(first, all, 260, 200, at(100, 1250), kWhite);
        r.drawQuad(second, all, 260, 200, at(200, 1300), kWhite);
        r.fillRect({0, 0}, {120, 90}, at(320 + 25.5f * f, 450), {255, 255, 0, 120}); // a moving shade
        r.pushClip(Rect(600, 700, 300, 400));
        r.drawQuad(p.blended.get(), all, 250, 300, at(560, 650), kWhite); // cut by its clip, still
        // Inside the clip, moving; once over the quad the clip cuts, which is then drawn whole.
        if (f >= 5) r.drawQuad(p.opaque.get(), all, 100, 80, at(640 + 9.7f * f, f == 6 ? 900.f : 1010.f), kWhite);
        r.popClip();
    };
    auto* sdlPartial = dynamic_cast<eng::backend::SdlRenderer*>(&partial->renderer());
    auto* sdlWhole = dynamic_cast<eng::backend::SdlRenderer*>(&whole->renderer());
    ASSERT_TRUE(sdlPartial && sdlWhole);
    int partialFrames = 0;
    for (int f = 0; f < 8; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        std::vector<uint32_t> shots[2];
        for (int which = 0; which < 2; ++which) {
            eng::Backend& b = which == 0 ? *partial : *whole;
            if (which == 1) sdlWhole->invalidate();
            b.beginFrame();
            drawFrame(b.renderer(), which == 0 ? pa : pw, f);
            const std::string path = support::scratchDir() + "partial-" + std::to_string(which) + ".png";
            EXPECT_TRUE(b.savePNG(path));
            b.endFrame();
            shots[which] = support::readPicture(path).argb;
        }
        EXPECT_FALSE(sdlWhole->lastFrame().partial);
        if (sdlPartial->lastFrame().partial) {
            ++partialFrames;
            EXPECT_LT(sdlPartial->lastFrame().redrawnPixels, 540L * 900 / 2);
        }
        ASSERT_EQ(shots[0].size(), shots[1].size());
        EXPECT_TRUE(shots[0] == shots[1]) << "drawn where it changed differs from drawn whole";
    }
    EXPECT_GE(partialFrames, 4);
}

TEST_F(Offscreen, TexturesOfAnotherBackendStillDraw) {
    open(540, 900);
    auto other = support::make(eng::BackendKind::Offscreen);
    auto tex = quadrants(*other);
    other.reset(); // its renderer and the texture made for it are gone; the pixels are not
    fill(Rect(0, 0, 960, 1600), kWhite, tex.get());
    auto headlessTex =
        support::adopt(support::make(eng::BackendKind::Headless)->loadTexture(support::scratchDir() + "quadrants.png"));
    ASSERT_TRUE(headlessTex);
    fill(Rect(0, 0, 480, 800), kWhite, headlessTex.get()); // no pixels: draws nothing
    support::Picture p = shot();
    EXPECT_COLOR_NEAR(p.at(135, 225), kRed);
    EXPECT_COLOR_NEAR(p.at(405, 675), kWhite);
    EXPECT_COLOR_NEAR(p.at(135, 675), kBlue);
}

} // namespace
