// Reads the generated card faces and checks that each card shows the marks of its kind:
// the round bright mark, the ribbon's colour and writing, the double-junk tag. The card
// kinds are written out here from the catalogue, independently of the generator.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "util/Format.h"

namespace {

const std::string kRoot = GOSTOP_ASSET_DIR;

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

struct Rgb {
    int r, g, b;
};

bool isRed(Rgb c) { return c.r > 150 && c.g < 70 && c.b < 70; }
bool isBlue(Rgb c) { return c.b > 110 && c.r < 80 && c.b > c.g + 40; }
bool isLight(Rgb c) { return c.r > 200 && c.g > 190 && c.b > 160; }
bool isBlack(Rgb c) { return c.r < 60 && c.g < 60 && c.b < 60; }

class CardFaces : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(SDL_Init(0), 0) << SDL_GetError();
        ASSERT_NE(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, 0) << IMG_GetError();
    }
    static void TearDownTestSuite() {
        IMG_Quit();
        SDL_Quit();
    }

    static Surface card(int number) {
        Surface raw(IMG_Load((kRoot + FormatText("qmImage/card/%02d.png", number)).c_str()));
        if (!raw) return nullptr;
        return Surface(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
    }

    static Rgb at(const SDL_Surface* s, double x, double y) {
        const int ix = static_cast<int>(std::lround(x)), iy = static_cast<int>(std::lround(y));
        const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + iy * s->pitch + ix * 4;
        return {p[0], p[1], p[2]};
    }

    // Share of the sampled points of which `test` holds.
    static double share(const SDL_Surface* s, const std::vector<std::pair<double, double>>& points,
                        const std::function<bool(Rgb)>& test) {
        int hits = 0;
        for (const auto& [x, y] : points)
            hits += test(at(s, x, y)) ? 1 : 0;
        return points.empty() ? 0 : static_cast<double>(hits) / points.size();
    }
};

const std::set<int> kBrights = {1, 9, 29, 41, 45};
const std::set<int> kPoemRibbons = {2, 6, 10};
const std::set<int> kBlueRibbons = {22, 34, 38};
const std::set<int> kGrassRibbons = {14, 18, 26};
const int kRainRibbon = 47;
const std::set<int> kTaggedJunk = {42, 48, 49, 50, 51}; // double and triple junk
const int kMayBeDoubleJunk = 33;

// Points on a circle around the bright mark's centre in the upper right corner.
std::vector<std::pair<double, double>> circle(double r) {
    std::vector<std::pair<double, double>> out;
    for (int i = 0; i < 48; ++i)
        out.push_back({170 + r * std::cos(i * M_PI / 24), 42 + r * std::sin(i * M_PI / 24)});
    return out;
}

TEST_F(CardFaces, OnlyTheBrightsCarryTheRoundMark) {
    for (int n = 1; n <= 52; ++n) {
        SCOPED_TRACE("card " + std::to_string(n));
        Surface s = card(n);
        ASSERT_TRUE(s);
        // A light ring with a red disc inside it, the character in the middle.
        const double ring = share(s.get(), circle(23), isLight);
        const double disc = share(s.get(), circle(18), isRed);
        const bool marked = ring > 0.8 && disc > 0.8;
        EXPECT_EQ(marked, kBrights.count(n) == 1) << "ring " << ring << ", disc " << disc;
    }
}

// The ribbon hangs from (72, 30), turned 0.16 rad clockwise; `along` and `across` are measured
// in the ribbon's own direction.
std::vector<std::pair<double, double>> ribbonBand(double from, double to) {
    std::vector<std::pair<double, double>> out;
    const double a = 0.16;
    for (double along = from; along <= to; along += 3)
        for (double across = -10; across <= 14; across += 3)
            out.push_back(
                {72 + across * std::cos(a) + along * std::sin(a), 30 - across * std::sin(a) + along * std::cos(a)});
    return out;
}

TEST_F(CardFaces, RibbonsShowTheirColourAndOnlyPoemAndBlueRibbonsCarryWriting) {
    const auto top = ribbonBand(8, 34);      // above the writing
    const auto writing = ribbonBand(44, 72); // the first character
    for (int n = 1; n <= 48; ++n) {
        SCOPED_TRACE("card " + std::to_string(n));
        Surface s = card(n);
        ASSERT_TRUE(s);
        const bool blue = kBlueRibbons.count(n) == 1;
        const bool red = kPoemRibbons.count(n) || kGrassRibbons.count(n) || n == kRainRibbon;
        if (blue) {
            EXPECT_GT(share(s.get(), top, isBlue), 0.7);
        } else {
            EXPECT_LT(share(s.get(), top, isBlue), 0.1) << "blue where only the blue ribbons are";
        }
        if (red) {
            EXPECT_GT(share(s.get(), top, isRed), 0.7);
        }
        if (blue || red) {
            const double light = share(s.get(), writing, isLight);
            if (blue || kPoemRibbons.count(n)) {
                EXPECT_GT(light, 0.1) << "no writing on the ribbon";
            } else {
                EXPECT_LT(light, 0.02) << "writing on a plain ribbon";
            }
        }
    }
}

TEST_F(CardFaces, DoubleAndTripleJunkCarryTheTag) {
    std::vector<std::pair<double, double>> inside;
    for (double x = 126; x <= 188; x += 2)
        for (double y = 277; y <= 297; y += 2)
            inside.push_back({x, y});
    for (int n = 1; n <= 52; ++n) {
        SCOPED_TRACE("card " + std::to_string(n));
        Surface s = card(n);
        ASSERT_TRUE(s);
        const double black = share(s.get(), inside, isBlack), light = share(s.get(), inside, isLight);
        // A dark tag with light writing on it; card 33 the same tag hollow (light with dark writing).
        const bool tag = black > 0.45 && light > 0.04;
        const bool hollowTag = light > 0.45 && black > 0.04;
        EXPECT_EQ(tag, kTaggedJunk.count(n) == 1) << "black " << black << ", light " << light;
        if (n == kMayBeDoubleJunk) {
            EXPECT_TRUE(hollowTag) << "black " << black << ", light " << light;
        }
    }
}

// Month cards lie on cream paper (the pampas month's red sky aside); the back is red all over.
TEST_F(CardFaces, FacesLieOnCreamPaperAndTheBackIsRed) {
    std::vector<std::pair<double, double>> edge;
    for (double y = 40; y <= 276; y += 4)
        edge.push_back({7, y});
    for (int n : {2, 6, 10, 14, 18, 22, 26, 34, 38, 1, 5, 9, 13, 17, 21, 25, 33, 37, 41, 45, 46}) {
        Surface s = card(n);
        ASSERT_TRUE(s);
        // A cream edge: light, warm, not white.
        const double cream =
            share(s.get(), edge, [](Rgb c) { return c.r > 200 && c.g > 180 && c.b > 140 && c.r > c.b + 10; });
        EXPECT_GT(cream, 0.3) << "card " << n;
    }
    Surface raw(IMG_Load((kRoot + "qmImage/card/back1.png").c_str()));
    ASSERT_TRUE(raw);
    Surface back(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
    std::vector<std::pair<double, double>> middle;
    for (double y = 40; y < 280; y += 8)
        for (double x = 30; x < 180; x += 8)
            middle.push_back({x, y});
    EXPECT_GT(share(back.get(), middle, [](Rgb c) { return c.r > 110 && c.r > 2 * c.g && c.r > 2 * c.b; }), 0.9);
}

} // namespace
