// Texts: the same size in every backend, lines stacked and aligned, white glyphs to be tinted.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "Support.h"
#include "engine/Backend.h"
#include "engine/backend/SdlTexture.h"

namespace {

struct Backends {
    std::unique_ptr<eng::Backend> headless, offscreen;
    Backends() {
        headless = support::make(eng::BackendKind::Headless);
        offscreen = support::make(eng::BackendKind::Offscreen);
    }
};

// In align, 0 is left, 1 centred and 2 right, as the alignment test below measures.
struct TextCase {
    const char* text;
    float size;
    int align;
};

// gtest finds this by the argument's type, so it must stay in the namespace of TextCase. It names
// a failing case by size and alignment.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.size << " pt, align " << c.align; }

class TextSizes : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextSizes, HeadlessEqualsOffscreen) {
    const TextCase& c = GetParam();
    Backends b;
    auto h = support::adopt(b.headless->renderText(support::fontPath(), c.size, c.text, c.align));
    auto o = support::adopt(b.offscreen->renderText(support::fontPath(), c.size, c.text, c.align));
    ASSERT_TRUE(h && o);
    EXPECT_GT(h->getPixelsWide(), 0);
    EXPECT_EQ(h->getPixelsWide(), o->getPixelsWide());
    EXPECT_EQ(h->getPixelsHigh(), o->getPixelsHigh());
    // The headless backend measures text without keeping pixels; only the offscreen one has any to
    // show.
    EXPECT_EQ(h->getPixels(), nullptr);
    EXPECT_NE(o->getPixels(), nullptr);
}

// Covers one line, Hangul mixed with digits, several lines, an empty line in the middle and a
// fractional size.
INSTANTIATE_TEST_SUITE_P(Texts, TextSizes,
                         ::testing::Values(TextCase{"Go", 30, 0}, TextCase{"1,234만 냥", 42, 1},
                                           TextCase{"고스톱\n모라비", 24, 2}, TextCase{"a\n\nlonger line", 18, 1},
                                           TextCase{"피박 광박 멍박", 55.6f, 0}));

// Height of a one-line text, or 0 when no texture could be made.
int lineHeight(eng::Backend& b, float size) {
    auto t = support::adopt(b.renderText(support::fontPath(), size, "X", 0));
    return t ? t->getPixelsHigh() : 0;
}

TEST(TextLayout, SizesFollowTheTextAndTheFont) {
    Backends b;
    // A failed render yields -1 by -1, which a real size can't be mistaken for.
    auto size = [&](const char* text, float points) {
        auto t = support::adopt(b.headless->renderText(support::fontPath(), points, text, 0));
        return t ? eng::Size(t->getContentSize()) : eng::Size(-1, -1);
    };
    eng::Size one = size("stop", 30), longer = size("stop stop", 30), bigger = size("stop", 60);
    eng::Size two = size("stop\nstop", 30), three = size("stop\nstop\nstop", 30);
    EXPECT_GT(longer.width, one.width);
    // Twice the points should give about twice the size; 1.5 leaves room for rounding in the
    // font's metrics.
    EXPECT_GT(bigger.width, one.width * 1.5f);
    EXPECT_GT(bigger.height, one.height * 1.5f);
    EXPECT_EQ(two.width, one.width) << "the widest line gives the width";
    EXPECT_GT(two.height, one.height);
    // If one line is 40 high and two are 75, three must be 110.
    EXPECT_EQ(three.height - two.height, two.height - one.height) << "lines stack by a fixed skip";
    // "stop" and "X" have different shapes but equal height, so the height comes from the font and
    // not from the glyphs used.
    EXPECT_EQ(one.height, lineHeight(*b.headless, 30));

    // An empty text still has the height of a line, and a missing font gives no texture.
    auto empty = support::adopt(b.offscreen->renderText(support::fontPath(), 30, "", 0));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->getPixelsWide(), 0);
    EXPECT_EQ(empty->getPixelsHigh(), one.height);
    // adopt passes a null texture through, so the result can be tested directly.
    EXPECT_FALSE(support::adopt(b.headless->renderText("/no/such/font.ttf", 30, "x", 0)));
    EXPECT_FALSE(support::adopt(b.offscreen->renderText("/no/such/font.ttf", 30, "x", 0)));
}

// Columns of the first line (rows [0, lineH)) that hold any glyph pixel.
std::pair<int, int> inkColumns(SDL_Surface* s, int rowFrom, int rowTo) {
    // These start values mean "no ink": if no pixel counts, first stays at the width and last at
    // -1, so first > last and the caller's check fails. Alpha of 64 or less is ignored, which
    // keeps faint smoothed edges from widening the span.
    int first = s->w, last = -1;
    for (int y = rowFrom; y < rowTo && y < s->h; ++y) {
        auto* row = (const Uint32*)((const Uint8*)s->pixels + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) > 64) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    }
    return {first, last};
}

TEST(TextLayout, LinesAreAlignedAndGlyphsAreWhite) {
    Backends b;
    // Measured with the same backend, font and size as the text below, so rows 0 to lineH - 1
    // cover just its first line.
    const int lineH = lineHeight(*b.offscreen, 32);
    for (int align : {0, 1, 2}) {
        SCOPED_TRACE("align " + std::to_string(align));
        auto t = support::adopt(b.offscreen->renderText(support::fontPath(), 32, "ab\nabcdefghij", align));
        ASSERT_TRUE(t);
        auto* pixels = static_cast<eng::backend::SurfacePixels*>(t->getPixels());
        // Owns the decoded surface, so it is freed even when an ASSERT leaves the test early.
        std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> decoded(pixels->decode(), SDL_FreeSurface);
        SDL_Surface* s = decoded.get();
        ASSERT_TRUE(s);
        // Checked before any pixel is read, since the code below takes alpha from the top byte of
        // a 32-bit pixel.
        ASSERT_EQ(s->format->format, SDL_PIXELFORMAT_ARGB8888);
        auto [first, last] = inkColumns(s, 0, lineH);
        ASSERT_LE(first, last) << "the short line has ink";
        // Empty columns on either side of the ink: with a width of 200 and ink in columns 0 to 39,
        // the left room is 0 and the right room 160.
        int leftRoom = first, rightRoom = s->w - 1 - last;
        // The short line sits at its side with the room on the other; centred, room on both.
        int nearRoom = align == 0 ? leftRoom : rightRoom, farRoom = align == 0 ? rightRoom : leftRoom;
        if (align == 1) {
            EXPECT_NEAR(leftRoom, rightRoom, 6);
            // Equal rooms alone would also fit a line that fills the whole width; this shows there
            // is real space beside it.
            EXPECT_GT(leftRoom, s->w / 5);
        } else {
            EXPECT_LT(nearRoom, 6);
            EXPECT_GT(farRoom, s->w / 3);
        }

        // Every pixel is white; only alpha carries the glyphs, so the node colour tints them.
        int inked = 0;
        // Fully transparent pixels must be white too, not just those inside the glyphs.
        for (int y = 0; y < s->h; ++y) {
            auto* row = (const Uint32*)((const Uint8*)s->pixels + y * s->pitch);
            for (int x = 0; x < s->w; ++x) {
                ASSERT_EQ(row[x] & 0xFFFFFFu, 0xFFFFFFu) << x << "," << y;
                // Adds 1 for each fully opaque pixel.
                inked += (row[x] >> 24) == 255;
            }
        }
        // Without this, a texture that is white but wholly transparent would pass the loop above.
        EXPECT_GT(inked, 50);
    }
}

} // namespace
