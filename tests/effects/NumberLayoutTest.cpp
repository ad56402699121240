// Bitmap numbers: digits, Korean units, separators, group limits, prefix and suffix, the
// alignment on the anchor point; the character-strip sprite's mapping.
#include <gtest/gtest.h>

#include "EffectsTestSupport.h"
#include "presentation/CDraw.h"
#include "presentation/numbers/CSpriteChar.h"

using fxtest::readGlyphs;

namespace {

// Lays out numbers from a real digit strip and checks the result glyph by glyph: which cell of the
// strip each one shows, where it sits and how wide the row becomes. The fixture loads the strip
// and makes a left-aligned number with 30 x 48 cells. The tests call setNumber() and turn its
// child sprites back into text with readGlyphs(), so the expected values are plain strings.
// Prefix, suffix, cut position and unit size are set before setNumber(), which builds the row from
// them. The last test does without the fixture and checks how a character strip maps text to
// cells.
class NumberLayout : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::FileUtils::getInstance().setAssetRoot(GOSTOP_ASSET_DIR);
        strip = CDraw::GetInstance()->GetTexture("qmImage/badak/", "num_0.png");
        ASSERT_NE(strip, nullptr) << "num_0.png not generated";
        number = CSpriteNumber::createWithTexture(strip, 30, 48, ALIGN_LEFT_MIDDLE, true);
        ASSERT_TRUE(number);
    }
    eng::Texture2D* strip = nullptr;
    eng::RefPtr<CSpriteNumber> number;
};

TEST_F(NumberLayout, ValuesAreDrawnAsDigitsUnitsAndSeparators) {
    // Mode 0 draws plain digits, mode 1 groups by four digits with units, mode 2 by three with
    // separators. A limit keeps that many groups from the top and 0 keeps them all: 12345678901 is
    // 123억, 4567만 and 8901, and limit 2 drops the 8901. Groups of zero vanish and inner groups are
    // not padded, so 100000005 reads 1억5. In mode 2 the separator after a kept group stays, as in
    // "1,".
    struct Case {
        int64_t value;
        int mode, limit;
        const char* text;
    } cases[] = {
        {0, 0, 0, "0"},
        {7, 0, 0, "7"},
        {1234567, 0, 0, "1234567"},
        {12000345, 1, 0, "1200만345"},
        {10000, 1, 0, "1만"},
        {100000000, 1, 0, "1억"},
        {100010000, 1, 0, "1억1만"},
        {100000005, 1, 0, "1억5"},
        {1000000000000LL, 1, 0, "1조"},
        {1234567890123LL, 1, 0, "1조2345억6789만123"},
        {12000345, 1, 1, "1200만"},
        {12345678901LL, 1, 2, "123억4567만"},
        {999, 1, 0, "999"},
        {1234567, 2, 0, "1,234,567"},
        {999, 2, 0, "999"},
        {1000, 2, 0, "1,000"},
        {1234567, 2, 1, "1,"},
        // Above 10^16 the strip has no unit: the digits run on up to 조.
        {9000000000000000000LL, 1, 2, "9000000조"},
        {12345678901234567LL, 1, 0, "12345조6789억123만4567"},
    };
    for (const Case& c : cases) {
        // The same object serves all cases, so nothing of the previous value may remain.
        number->setNumber(c.value, c.mode, c.limit);
        EXPECT_EQ(readGlyphs(number.get()).text, c.text) << c.value << " mode " << c.mode << " limit " << c.limit;
    }
}

TEST_F(NumberLayout, GlyphsSitSideBySideAndTheWidthCountsHalfSeparators) {
    // Mode 1: digit cells 30 wide, unit cells 30 wide.
    int width = number->setNumber(12000345, 1, 0); // 1 2 0 0 만 3 4 5
    auto row = readGlyphs(number.get());
    std::vector<float> expected = {0, 30, 60, 90, 120, 150, 180, 210};
    EXPECT_EQ(row.xs, expected);
    EXPECT_EQ(width, 240);

    // Mode 2: a separator advances half its width.
    width = number->setNumber(1234567, 2, 0); // 1 , 2 3 4 , 5 6 7
    row = readGlyphs(number.get());
    // The separator at 30 advances by 15 only, which puts the 2 at 45. In all 7 x 30 + 2 x 15 =
    // 240, equal to the width above only because of the values chosen.
    expected = {0, 30, 45, 75, 105, 135, 150, 180, 210};
    EXPECT_EQ(row.xs, expected);
    EXPECT_EQ(width, 240);

    // Every glyph is anchored at its left middle, so the row's middle lies on draw y.
    for (eng::Node* glyph : number->getChildren()) {
        EXPECT_FLOAT_EQ(glyph->getAnchorPoint().x, 0.0f);
        EXPECT_FLOAT_EQ(glyph->getAnchorPoint().y, 0.5f);
        EXPECT_FLOAT_EQ(glyph->getPositionY(), 0.0f);
    }
}

TEST_F(NumberLayout, SetNumberReplacesTheOldGlyphs) {
    number->setNumber(123456789, 0, 0);
    number->setNumber(5, 0, 0);
    EXPECT_EQ(number->getChildrenCount(), 1);
    EXPECT_EQ(readGlyphs(number.get()).text, "5");
}

TEST_F(NumberLayout, PrefixAndSuffixFrameTheNumber) {
    // readGlyphs() compares with these two rectangles before it tries digits and units, so they
    // come back as <p> and <s>.
    number->setPrefix(eng::Rect(0, 48, 30, 48));
    number->setSuffix(eng::Rect(180, 48, 30, 48));
    // Both frame cells count towards the width: 4 x 30 = 120.
    int width = number->setNumber(12, 0, 0);
    auto row = readGlyphs(number.get());
    EXPECT_EQ(row.text, "<p>12<s>");
    EXPECT_EQ(row.xs, (std::vector<float>{0, 30, 60, 90}));
    EXPECT_EQ(width, 120);
}

TEST_F(NumberLayout, CutPositionAndUnitSizeMoveTheCells) {
    number->positionCut(10, 4);
    number->setUniSize(20, 40);
    // Drawn as 1만: the digit 1 and the first unit are both in column 1 of their rows, hence the
    // factor 1 in each expected x.
    number->setNumber(10000, 1, 0);
    ASSERT_EQ(number->getChildrenCount(), 2);
    auto* digit = dynamic_cast<eng::Sprite*>(number->getChildren()[0]);
    auto* unit = dynamic_cast<eng::Sprite*>(number->getChildren()[1]);
    EXPECT_EQ(digit->getTextureRect(), eng::Rect(40, 4, 30, 48)); // 10 + 1 x 30
    EXPECT_EQ(unit->getTextureRect(), eng::Rect(30, 44, 20, 40)); // 10 + 1 x 20, 4 + 40
    // The unit starts where the 30 wide digit ends; its own width of 20 would only move a glyph
    // after it.
    EXPECT_FLOAT_EQ(unit->getPositionX(), 30.0f);
}

TEST_F(NumberLayout, AlignmentPlacesTheRowOnItsAnchor) {
    struct Case {
        int align;
        int width; // via fixPosition
        float x;
    } cases[] = {
        {ALIGN_RIGHT_MIDDLE, 90, 824},                                         // 914 - 90
        {ALIGN_CENTER, 90, 869},                                               // 914 - 45
        {ALIGN_LEFT_MIDDLE, 90, 914},  {ALIGN_RIGHT | ALIGN_HCENTER, 90, 824}, // right wins when both bits are set
        {ALIGN_CENTER, 91, 868},                                               // 914 - 45.5, truncated
    };
    for (const Case& c : cases) {
        // The alignment is fixed at creation, so each case makes its own number at (914, 50).
        eng::RefPtr<CSpriteNumber> n(CSpriteNumber::createWithTexture(914, 50, strip, 30, 48, c.align, true));
        // Moves the node itself instead of its anchor point: right alignment takes off the whole
        // width, centre half of it, left nothing.
        n->fixPosition(c.width);
        EXPECT_FLOAT_EQ(n->getPositionX(), c.x) << "align " << c.align << " width " << c.width;
        EXPECT_FLOAT_EQ(n->getPositionY(), 50.0f);
        EXPECT_EQ(n->getAnchorPoint(), eng::Vec2(0, 0));
    }
    // setNumber aligns by the width it laid out: three digits = 90.
    eng::RefPtr<CSpriteNumber> right(
        CSpriteNumber::createWithTexture(914, 50, strip, 30, 48, ALIGN_RIGHT_MIDDLE, true));
    EXPECT_EQ(right->setNumber(123, 0, 0), 90);
    EXPECT_FLOAT_EQ(right->getPositionX(), 824.0f);
}

TEST(SpriteChar, TextMapsThroughTheCharacterList) {
    eng::FileUtils::getInstance().setAssetRoot(GOSTOP_ASSET_DIR);
    eng::Texture2D* strip = CDraw::GetInstance()->GetTexture("qmImage/badak/", "num_mark.png");
    ASSERT_NE(strip, nullptr);
    eng::RefPtr<CSpriteChar> chars(CSpriteChar::createWithTexture(88, 88, strip, 96, 96, ALIGN_CENTER, true));
    ASSERT_NE(chars.get(), nullptr);
    EXPECT_EQ(chars->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
    EXPECT_EQ(chars->getPosition(), eng::Vec2(88, 88));
    ASSERT_NE(chars->GetLabel(), nullptr);

    // Three cells of 96 give the width of 288, for the sprite as well as its label.
    chars->SetText("305");
    EXPECT_EQ(chars->GetLabel()->getString(), "305"); // default list: digits map to themselves
    EXPECT_EQ(chars->getContentSize(), eng::Size(288, 96));
    EXPECT_EQ(chars->GetLabel()->getContentSize(), eng::Size(288, 96));

    // Empties the default list; from here a character's index is its place in the order of adding.
    // That makes '0' unknown too, and unknown characters give index 0.
    chars->ResetChar();
    chars->AddChar("x+");
    chars->AddChar('9');
    struct Case {
        char c;
        int index;
    } cases[] = {{'x', 0}, {'+', 1}, {'9', 2}, {'q', 0}, {'0', 0}};
    for (const Case& c : cases)
        EXPECT_EQ(chars->CharToIndex(c.c), c.index) << c.c;
    chars->SetText("9+q");
    EXPECT_EQ(chars->GetLabel()->getString(), "210"); // cells 2, 1 and 0 for the unknown q
}

} // namespace
