/*
 * Lays a number out from left to right as child sprites cut from one texture. The setters only
 * store the strip's geometry and the prefix and suffix, so they have to come before setNumber,
 * which clears the old row, adds prefix, digits and suffix while carrying a running x, and hands
 * the final width to fixPosition. Alignment is done there by moving the whole sprite, because the
 * glyphs always start at x 0.
 */
#include "presentation/numbers/CSpriteNumber.h"

#include <charconv>
#include <string_view>

namespace {
constexpr int kDigitsPerUnit = 4;      // 만, 억, 조 every four digits
constexpr int kDigitsPerSeparator = 3; // thousands
constexpr int kSeparatorColumn = 10;
constexpr int kLastUnitColumn = 3; // 조: the strip has no glyph for 10^16 and above
} // namespace

CSpriteNumber* CSpriteNumber::createWithTexture(eng::Texture2D* texture, int cellWidth, int cellHeight,
                                                ALIGN_TYPE align, bool visible) {
    auto* sprite = new CSpriteNumber();
    if (!sprite->initWithGlyphs(texture, cellWidth, cellHeight, align, visible)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

CSpriteNumber* CSpriteNumber::createWithTexture(int drawX, int drawY, eng::Texture2D* texture, int cellWidth,
                                                int cellHeight, ALIGN_TYPE align, bool visible) {
    CSpriteNumber* sprite = createWithTexture(texture, cellWidth, cellHeight, align, visible);
    if (sprite) sprite->positionDraw(drawX, drawY);
    return sprite;
}

bool CSpriteNumber::initWithGlyphs(eng::Texture2D* texture, int cellWidth, int cellHeight, ALIGN_TYPE align,
                                   bool visible) {
    if (!init()) return false;
    m_glyphs.reset(texture);
    m_iCellWidth = cellWidth;
    m_iCellHeight = cellHeight;
    m_iUnitWidth = cellWidth;
    m_iUnitHeight = cellHeight;
    m_iAlign = align;
    // Stays at the left whatever the alignment: fixPosition shifts the sprite instead, and an
    // aligned anchor here would shift it twice.
    setAnchorPoint(eng::Vec2(0, 0));
    setVisible(visible);
    return true;
}

void CSpriteNumber::positionDraw(int x, int y) {
    m_iDrawX = x;
    m_iDrawY = y;
    // Provisional for centred and right-aligned numbers: the shift by the row's width comes with
    // the next fixPosition.
    setPosition((float)x, (float)y);
}

void CSpriteNumber::positionCut(int x, int y) {
    m_iCutX = x;
    m_iCutY = y;
}

void CSpriteNumber::setUniSize(int w, int h) {
    m_iUnitWidth = w;
    m_iUnitHeight = h;
}

void CSpriteNumber::setPrefix(eng::Rect rect) {
    m_prefixRect = rect;
    m_bPrefix = true;
}

void CSpriteNumber::setSuffix(eng::Rect rect) {
    m_suffixRect = rect;
    m_bSuffix = true;
}

void CSpriteNumber::addGlyph(eng::Rect rect, int x) {
    eng::Sprite* glyph = eng::Sprite::createWithTexture(m_glyphs.get(), rect);
    if (!glyph) return;
    glyph->setAnchorPoint(eng::Vec2(0, 0.5f));
    glyph->setPosition((float)x, 0);
    addChild(glyph);
}

int CSpriteNumber::setNumber(int64_t value, int mode, int groupLimit) {
    removeAllChildrenWithCleanup(true);
    int x = 0;
    if (m_bPrefix) {
        addGlyph(m_prefixRect, x);
        x += (int)m_prefixRect.size.width;
    }
    x = addNumber(value, x, mode, groupLimit);
    if (m_bSuffix) {
        addGlyph(m_suffixRect, x);
        x += (int)m_suffixRect.size.width;
    }
    fixPosition(x);
    return x;
}

int CSpriteNumber::addNumber(int64_t value, int startX, int mode, int groupLimit) {
    char text[24];
    // to_chars writes no terminator, so the returned end marks the length; the longest int64_t
    // takes 20 characters with its sign.
    const char* end = std::to_chars(text, text + sizeof text, value).ptr;
    // Only digits have cells: a minus sign of a (wrongly) negative value is left out.
    const char* first = text + (text < end && *text == '-');
    const std::string_view digits(first, (size_t)(end - first));

    int x = startX;
    int groups = 0;
    bool skipZeros = false;
    const int count = (int)digits.size();
    for (int i = 0; i < count; ++i) {
        const int digit = digits[i] - '0';
        const int rest = count - 1 - i;
        if (mode == kKoreanUnits && skipZeros) {
            // Zeros after a unit glyph are dropped up to the next other digit: 100500 reads
            // 10만500. A group of only zeros passes its unit too, so 100000000 is just 1억.
            if (digit == 0) continue;
            skipZeros = false;
        }
        addGlyph(eng::Rect((float)(m_iCutX + digit * m_iCellWidth), (float)m_iCutY, (float)m_iCellWidth,
                           (float)m_iCellHeight),
                 x);
        x += m_iCellWidth;
        // rest counts the digits still to the right: in 12345 the 1 has rest 4 and gets column 1,
        // 만. At rest 16 the column would be 4, so no unit is added and 10^16 reads 10000조.
        if (mode == kKoreanUnits && rest > 0 && rest % kDigitsPerUnit == 0 &&
            rest / kDigitsPerUnit <= kLastUnitColumn) {
            addGlyph(eng::Rect((float)(m_iCutX + rest / kDigitsPerUnit * m_iUnitWidth),
                               (float)(m_iCutY + m_iUnitHeight), (float)m_iUnitWidth, (float)m_iUnitHeight),
                     x);
            x += m_iUnitWidth;
            skipZeros = true;
            ++groups;
        } else if (mode == kSeparators && rest > 0 && rest % kDigitsPerSeparator == 0) {
            addGlyph(eng::Rect((float)(m_iCutX + kSeparatorColumn * m_iUnitWidth), 0, (float)m_iUnitWidth,
                               (float)m_iUnitHeight),
                     x);
            // Advances by half the glyph's width, so the next digit overlaps its right half.
            x += m_iUnitWidth / 2;
            ++groups;
        }
        // Cuts the lower digits off without rounding: 123456789 in Korean units with limit 1 shows
        // 1억. A limit of 0 or less shows all, and plain mode never counts a group.
        if (groupLimit > 0 && groups >= groupLimit) break;
    }
    return x;
}

void CSpriteNumber::fixPosition(int width) {
    // Starts from the stored draw point, not the current position, so repeated calls do not add
    // up. Centred at 480 with width 101 and factor 1, x is 429.5, cut to 429 to stay on a whole
    // pixel.
    float x = (float)m_iDrawX;
    if (m_iAlign & ALIGN_RIGHT)
        x = (float)m_iDrawX - (float)width * m_fWidthFactor;
    else if (m_iAlign & ALIGN_HCENTER)
        x = (float)m_iDrawX - (float)width * m_fWidthFactor / 2;
    setPosition((float)(int)x, (float)m_iDrawY);
}
