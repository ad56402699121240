/*
 * Draws a text by turning each character into its index in m_sChars and handing the label a string
 * of cells counted from '0'. The factories build the sprite with its label child, and the text
 * then comes through SetText. The character list has to be ready before SetText, since changing it
 * later does not redraw what is shown.
 */
#include "presentation/numbers/CSpriteChar.h"

namespace {

// The label loads its strip by asset path; a texture may know its path only in full.
std::string assetPathOf(const eng::Texture2D* texture) {
    if (!texture) return {};
    const std::string& path = texture->getPath();
    const std::string& root = eng::FileUtils::getInstance().getAssetRoot();
    // With the root "assets/", "assets/num/a.png" becomes "num/a.png"; a path outside the root is
    // returned whole.
    if (!root.empty() && path.compare(0, root.size(), root) == 0) return path.substr(root.size());
    return path;
}

} // namespace

CSpriteChar* CSpriteChar::createWithTexture(eng::Texture2D* texture, int cellWidth, int cellHeight, ALIGN_TYPE align,
                                            bool visible) {
    auto* sprite = new CSpriteChar();
    if (!sprite->initWithGlyphs(texture, cellWidth, cellHeight, align, visible)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

CSpriteChar* CSpriteChar::createWithTexture(int drawX, int drawY, eng::Texture2D* texture, int cellWidth,
                                            int cellHeight, ALIGN_TYPE align, bool visible) {
    CSpriteChar* sprite = createWithTexture(texture, cellWidth, cellHeight, align, visible);
    if (sprite) sprite->setPosition((float)drawX, (float)drawY);
    return sprite;
}

bool CSpriteChar::initWithGlyphs(eng::Texture2D* texture, int cellWidth, int cellHeight, ALIGN_TYPE align,
                                 bool visible) {
    if (!init()) return false;
    m_iCellWidth = cellWidth;
    m_iCellHeight = cellHeight;
    m_iAlign = align;
    setAnchorPoint(CDraw::getAnchorPoint(align));
    setVisible(visible);
    // Without a label the sprite is still created: it keeps its text and size but draws no glyphs,
    // hence the later check of m_pLabel.
    m_pLabel = eng::CharMapLabel::create("", assetPathOf(texture), cellWidth, cellHeight, '0');
    if (m_pLabel) {
        m_pLabel->setAnchorPoint(eng::Vec2(0, 0));
        addChild(m_pLabel);
    }
    return true;
}

void CSpriteChar::SetText(const std::string& text) {
    m_sText = text;
    const eng::Size size((float)(m_iCellWidth * (int)text.size()), (float)m_iCellHeight);
    setContentSize(size);
    std::string cells;
    // With "," added to the default list its index is 10, so the label gets ':', the character ten
    // after '0'.
    for (char c : text)
        cells += (char)('0' + CharToIndex(c));
    if (m_pLabel) {
        m_pLabel->setString(cells);
        m_pLabel->setContentSize(size);
    }
}

// Appends after the default digits; a strip that does not start with them needs ResetChar first.
void CSpriteChar::AddChar(char c) { m_sChars += c; }

void CSpriteChar::AddChar(const std::string& chars) { m_sChars += chars; }

void CSpriteChar::ResetChar() { m_sChars.clear(); }

int CSpriteChar::CharToIndex(char c) const {
    size_t at = m_sChars.find(c);
    return at == std::string::npos ? 0 : (int)at;
}
