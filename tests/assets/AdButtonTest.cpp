// The big-game offer lays the round "AD" badge over the left end of its advertisement
// button; the caption baked into the button must stay clear of it.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

namespace {

const std::string kRoot = GOSTOP_ASSET_DIR;

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

Surface loadRgba(const std::string& name) {
    Surface raw(IMG_Load((kRoot + name).c_str()));
    if (!raw) return nullptr;
    return Surface(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

const uint8_t* pixel(const SDL_Surface* s, int x, int y) {
    return static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
}

// The caption is filled white; the amber body and its highlight never get near white.
bool isCaption(const SDL_Surface* s, int x, int y) {
    const uint8_t* p = pixel(s, x, y);
    return p[0] >= 225 && p[1] >= 225 && p[2] >= 225 && p[3] >= 200;
}

// Centres inside the popup box (y grows upwards), as the big-game popup places them.
constexpr int kButtonX = 562, kButtonY = 136;
constexpr int kBadgeX = 406, kBadgeY = 156;
// Caption pixels closer than this to the badge's opaque part count as covered.
constexpr int kGap = 3;

class AdButton : public ::testing::TestWithParam<const char*> {
  protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(SDL_Init(0), 0) << SDL_GetError();
        ASSERT_NE(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, 0) << IMG_GetError();
    }
    static void TearDownTestSuite() {
        IMG_Quit();
        SDL_Quit();
    }
};

TEST_P(AdButton, CaptionIsWholeAndClearOfTheBadge) {
    const std::string name = std::string("qmImage/popup/") + GetParam();
    Surface button = loadRgba(name);
    Surface badge = loadRgba("qmImage/popup/mark_ad.png");
    ASSERT_TRUE(button) << name << ": " << IMG_GetError();
    ASSERT_TRUE(badge) << IMG_GetError();

    // Badge pixel (bx, by) lies over button pixel (bx + dx, by + dy), both counted from the top left.
    const int dx = (kBadgeX - badge->w / 2) - (kButtonX - button->w / 2);
    const int dy = (kButtonY + button->h / 2) - (kBadgeY + badge->h / 2);

    int captionPixels = 0, covered = 0, firstColumn = button->w, lastColumn = -1;
    for (int y = 0; y < button->h; ++y)
        for (int x = 0; x < button->w; ++x) {
            if (!isCaption(button.get(), x, y)) continue;
            ++captionPixels;
            firstColumn = std::min(firstColumn, x);
            lastColumn = std::max(lastColumn, x);
            bool near = false;
            for (int by = y - dy - kGap; by <= y - dy + kGap && !near; ++by)
                for (int bx = x - dx - kGap; bx <= x - dx + kGap && !near; ++bx)
                    near = bx >= 0 && by >= 0 && bx < badge->w && by < badge->h && pixel(badge.get(), bx, by)[3] > 0;
            if (near) ++covered;
        }

    EXPECT_GT(captionPixels, 500) << name << " has no readable caption";
    EXPECT_EQ(covered, 0) << name << ": " << covered << " caption pixels under the badge; caption starts at column "
                          << firstColumn << ", badge reaches column " << dx + badge->w - 1;
    EXPECT_LT(lastColumn, button->w - 8) << name << ": caption runs into the right edge";
}

INSTANTIATE_TEST_SUITE_P(BigGameOffers, AdButton, ::testing::Values("pop_btn26.png", "pop_btn27.png", "pop_btn28.png"));

} // namespace
