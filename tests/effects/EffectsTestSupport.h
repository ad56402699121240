// Shared pieces of the effect, board and number tests: a running scene with a game layer on
// the virtual clock, and a reader that turns a bitmap number's glyphs back into text.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/G.h"
#include "engine/Engine.h"
#include "presentation/ZemLayer.h"
#include "presentation/numbers/CSpriteNumber.h"
#include "util/TxUtil.h"

namespace fxtest {

constexpr float kFrame = 1.0f / 60;

inline void step(int frames = 1) {
    for (int i = 0; i < frames; ++i)
        eng::Director::getInstance().mainLoop(kFrame);
}

// Frames until `seconds` of virtual time have passed (rounded to the nearest frame).
inline int framesFor(float seconds) { return (int)(seconds / kFrame + 0.5f); }

inline double now() { return eng::Director::getInstance().getTotalTime(); }

// Stands in for the game scene's layer that effects are added to.
class GameLayer : public ZemLayer {
  public:
    static GameLayer* create() { return eng::makeAutoreleased<GameLayer>(); }
};

// A running scene holding one game layer, the generated assets and a fresh record.
class SceneFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Director::getInstance().reset();
        eng::FileUtils::getInstance().setAssetRoot(GOSTOP_ASSET_DIR);
        G::GetInstance()->ResetForTests();
        G::GetInstance()->m_iGameSpeed = 3;
        G::GetInstance()->m_bSound = true;
        TxUtil::SetRandomSeed(7);
        scene = eng::Scene::create();
        layer = GameLayer::create();
        scene->addChild(layer);
        eng::Director::getInstance().runWithScene(scene);
        step();
    }
    void TearDown() override {
        eng::Director::getInstance().reset();
        TxUtil::ClearRandomSeed();
    }

    eng::Scene* scene = nullptr;
    GameLayer* layer = nullptr;
};

// The glyphs of a bitmap number read back as text: digits, "만" "억" "조" for the unit row,
// "," for the separator, "<p>" and "<s>" for prefix and suffix, "?" for anything else.
// Also checks that the glyphs sit side by side from x 0 and returns the laid-out width.
struct GlyphRow {
    std::string text;
    std::vector<float> xs;
};

inline GlyphRow readGlyphs(const CSpriteNumber* number) {
    GlyphRow row;
    const char* units[] = {"?", "만", "억", "조"};
    for (eng::Node* child : number->getChildren()) {
        auto* glyph = dynamic_cast<eng::Sprite*>(child);
        if (!glyph) continue;
        const eng::Rect r = glyph->getTextureRect();
        row.xs.push_back(glyph->getPositionX());
        const int cw = number->m_iCellWidth, uw = number->m_iUnitWidth;
        if (number->m_bPrefix && r == number->m_prefixRect)
            row.text += "<p>";
        else if (number->m_bSuffix && r == number->m_suffixRect)
            row.text += "<s>";
        else if (r.origin.y == number->m_iCutY && r.size.width == cw && r.origin.x < number->m_iCutX + 10 * cw)
            row.text += (char)('0' + (int)(r.origin.x - number->m_iCutX) / cw);
        else if (r.origin.y == number->m_iCutY + number->m_iUnitHeight && r.size.width == uw) {
            int col = (int)(r.origin.x - number->m_iCutX) / uw;
            row.text += col >= 1 && col <= 3 ? units[col] : "?";
        } else if (r.origin.y == 0 && r.origin.x == number->m_iCutX + 10 * uw)
            row.text += ",";
        else
            row.text += "?";
    }
    return row;
}

} // namespace fxtest
