// The drawing renderer on its own: exact-fit mapping, textured and tinted triangles, clips.
#include <gtest/gtest.h>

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
