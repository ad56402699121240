// A short text drawn through a character-map label over a glyph strip. The character list
// gives the order of the glyphs in the strip (by default the digits 0..9).
#pragma once
#include <string>

#include "engine/Engine.h"
#include "presentation/CDraw.h"

class CSpriteChar : public eng::Sprite {
  public:
    static CSpriteChar* createWithTexture(eng::Texture2D* texture, int cellWidth, int cellHeight, ALIGN_TYPE align,
                                          bool visible);
    static CSpriteChar* createWithTexture(int drawX, int drawY, eng::Texture2D* texture, int cellWidth, int cellHeight,
                                          ALIGN_TYPE align, bool visible);

    void SetText(const std::string& text);
    const std::string& GetText() const { return m_sText; }
    void AddChar(char c);
    void AddChar(const std::string& chars);
    void ResetChar();
    // Position of the character in the list; 0 when it is not there.
    int CharToIndex(char c) const;

    eng::CharMapLabel* GetLabel() const { return m_pLabel; }

    int m_iCellWidth = 0;
    int m_iCellHeight = 0;
    int m_iAlign = 0;
    std::string m_sChars = "0123456789";
    std::string m_sText;

  private:
    bool initWithGlyphs(eng::Texture2D* texture, int cellWidth, int cellHeight, ALIGN_TYPE align, bool visible);

    eng::CharMapLabel* m_pLabel = nullptr; // child
};
