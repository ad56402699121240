// The table backgrounds: five different cloths, the fifth the dark night table, and the
// settings thumbnails in the colours of the tables they choose.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "util/Format.h"

namespace {

// Names such as "qmImage/badak/bg1.jpg" are joined straight on, so the macro has to end with a
// slash.
const std::string kRoot = GOSTOP_ASSET_DIR;

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Gives an empty pointer when the picture cannot be loaded. Otherwise the pixels are converted so
// that the bytes in memory run R, G, B, A on every platform, which is the layout meanColour reads.
Surface loadRgba(const std::string& name) {
    Surface raw(IMG_Load((kRoot + name).c_str()));
    if (!raw) return nullptr;
    return Surface(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

// Mean colour of the middle half of a picture (the part the edges' shade does not reach).
std::array<double, 3> meanColour(const SDL_Surface* s) {
    std::array<double, 3> sum{0, 0, 0};
    int count = 0;
    // Steps of two in both directions read a quarter of the pixels there: a 100 x 80 picture gives
    // 20 rows of 25 samples, 500 in all. The picture must be at least 2 x 2, or count stays zero
    // and the division below has no meaning.
    for (int y = s->h / 4; y < s->h * 3 / 4; y += 2)
        for (int x = s->w / 4; x < s->w * 3 / 4; x += 2) {
            // Rows are pitch bytes apart, which may be more than four bytes times the width. The
            // fourth byte, alpha, is left out of the mean, so transparent pixels count with
            // whatever colour they store.
            const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            for (int c = 0; c < 3; ++c)
                sum[c] += p[c];
            ++count;
        }
    for (double& v : sum)
        v /= count;
    return sum;
}

// The weights add up to 1, so brightness stays on the 0..255 scale of the channels.
double luminance(const std::array<double, 3>& c) { return 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2]; }

double distance(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    double d = 0;
    for (int c = 0; c < 3; ++c)
        d += (a[c] - b[c]) * (a[c] - b[c]);
    return std::sqrt(d);
}

class TableArt : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(SDL_Init(0), 0) << SDL_GetError();
        // IMG_Init returns a mask of formats, and only the JPEG bit is checked here.
        ASSERT_NE(IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) & IMG_INIT_JPG, 0) << IMG_GetError();
    }
    static void TearDownTestSuite() {
        IMG_Quit();
        SDL_Quit();
    }
};

TEST_F(TableArt, FiveDifferentTablesAndTheLastIsTheNightTable) {
    std::array<std::array<double, 3>, 5> colours{};
    for (int n = 1; n <= 5; ++n) {
        const std::string name = FormatText("qmImage/badak/bg%d.jpg", n);
        Surface s = loadRgba(name);
        ASSERT_TRUE(s) << name << ": " << IMG_GetError();
        colours[n - 1] = meanColour(s.get());
    }
    // Starting b above a compares each of the ten pairs once.
    for (int a = 0; a < 5; ++a)
        for (int b = a + 1; b < 5; ++b)
            EXPECT_GT(distance(colours[a], colours[b]), 30) << "bg" << a + 1 << " and bg" << b + 1 << " look alike";
    // Relative and absolute limits work together: each other table is over 20 brighter than the
    // fifth, and the fifth itself stays below 50.
    for (int n = 0; n < 4; ++n)
        EXPECT_GT(luminance(colours[n]), luminance(colours[4]) + 20)
            << "bg" << n + 1 << " is as dark as the night table";
    EXPECT_LT(luminance(colours[4]), 50);
}

// The background buttons of the settings page (pictures 15..19) preview tables 1..5: each
// thumbnail's colour is nearest to its own table's.
TEST_F(TableArt, SettingsThumbnailsShowTheirTables) {
    std::array<std::array<double, 3>, 5> tables{};
    for (int n = 1; n <= 5; ++n) {
        const std::string name = FormatText("qmImage/badak/bg%d.jpg", n);
        Surface s = loadRgba(name);
        ASSERT_TRUE(s) << name;
        tables[n - 1] = meanColour(s.get());
    }
    for (int n = 1; n <= 5; ++n) {
        // Table 1 belongs to set_btn15.png and table 5 to set_btn19.png.
        const std::string name = FormatText("qmImage/popup/set_btn%d.png", 14 + n);
        Surface thumb = loadRgba(name);
        ASSERT_TRUE(thumb) << name;
        const auto colour = meanColour(thumb.get());
        // Table 0 is the first candidate, so the search starts at 1; an equal distance keeps the
        // earlier table.
        int nearest = 0;
        for (int m = 1; m < 5; ++m)
            if (distance(colour, tables[m]) < distance(colour, tables[nearest])) nearest = m;
        EXPECT_EQ(nearest + 1, n) << name << " looks like table " << nearest + 1;
    }
}

} // namespace
