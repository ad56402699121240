// A number drawn as a row of glyph sprites cut from one picture strip: plain digits, Korean
// units (만 억 조) or thousands separators, with an optional prefix and suffix glyph, aligned
// on a fixed anchor point.
//
// Strip layout: digits 0..9 side by side from (cut x, cut y), cell width each; the separator
// at column 10 of the first row (unit width, from y 0); the unit glyphs 만 억 조 at columns
// 1, 2, 3 of the row below (cut y + unit height), unit width each.
#pragma once
#include <cstdint>

#include "engine/Engine.h"
#include "presentation/CDraw.h"

class CSpriteNumber : public eng::Sprite {
  public:
    enum Mode { kPlain = 0, kKoreanUnits = 1, kSeparators = 2 };

    static CSpriteNumber* createWithTexture(eng::Texture2D* texture, int cellWidth, int cellHeight, ALIGN_TYPE align,
                                            bool visible);
    static CSpriteNumber* createWithTexture(int drawX, int drawY, eng::Texture2D* texture, int cellWidth,
                                            int cellHeight, ALIGN_TYPE align, bool visible);

    void positionDraw(int x, int y);
    void positionCut(int x, int y);
    void setUniSize(int w, int h);
    void setPrefix(eng::Rect rect);
    void setSuffix(eng::Rect rect);

    // Rebuilds every glyph; returns the laid-out width in pixels. Callers pass values >= 0.
    int setNumber(int64_t value, int mode, int groupLimit);
    // Adds the glyphs of the value from startX without clearing; returns the x after the last.
    int addNumber(int64_t value, int startX, int mode, int groupLimit);
    // Places the sprite for a row of the given width by the alignment.
    void fixPosition(int width);

    int m_iCellWidth = 0;
    int m_iCellHeight = 0;
    int m_iDrawX = 0;
    int m_iDrawY = 0;
    int m_iCutX = 0;
    int m_iCutY = 0;
    int m_iUnitWidth = 0;
    int m_iUnitHeight = 0;
    eng::Rect m_prefixRect;
    bool m_bPrefix = false;
    eng::Rect m_suffixRect;
    bool m_bSuffix = false;
    int m_iAlign = 0;
    float m_fWidthFactor = 1.0f;

  private:
    bool initWithGlyphs(eng::Texture2D* texture, int cellWidth, int cellHeight, ALIGN_TYPE align, bool visible);
    // One glyph cut from the strip, anchored at its left middle, at (x, 0).
    void addGlyph(eng::Rect rect, int x);

    eng::RefPtr<eng::Texture2D> m_glyphs;
};
