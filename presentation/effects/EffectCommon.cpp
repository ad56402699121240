/*
 * Builds the sprites, actions and frame lists that announcement effects are put together from, and
 * runs the closing logic of layers that go away on a tap or the back key. The sprite builders
 * return null when their main sprite cannot be made. The layers turn on one state number:
 * initEffect sets 0, beginShow passes only at 0, taps and the back key act only at 1, and dismiss
 * sets 6 before closing.
 */
#include "presentation/effects/EffectCommon.h"

#include <climits>
#include <cstdio>

#include "cards/Slot.h"
#include "presentation/GameSpeedManager.h"
#include "util/Format.h"
#include "util/TxUtil.h"

namespace effects {

const char* BalloonPicture(const std::string& text) {
    // Characters count, not bytes: three Hangul syllables take nine bytes in UTF-8 yet give
    // speech2.png.
    const int n = TxUtil::countUtf8Characters(text);
    if (n < 3) return "speech1.png";
    if (n <= 4) return "speech2.png";
    if (n <= 6) return "speech3.png";
    return "speech4.png";
}

eng::Sprite* MakeBalloon(eng::Node* parent, const std::string& picture, eng::Vec2 pos, int who, const std::string& text,
                         eng::Vec2 textPos, int fontSize) {
    CDraw* draw = CDraw::GetInstance();
    eng::Sprite* balloon = draw->createSpriteWithTexture(parent, kFolder, picture, pos, ALIGN_CENTER);
    if (!balloon) return nullptr;
    balloon->setFlippedY(who == kCom);
    draw->DrawText(balloon, text, (int)textPos.x, (int)textPos.y, kFont, fontSize, eng::Color4B{0, 0, 0, 255},
                   ALIGN_CENTER);
    return balloon;
}

eng::Sprite* MakeCardPanel(eng::Node* parent, const std::string& title, const std::vector<int>& cards,
                           const std::vector<eng::Vec2>& places) {
    CDraw* draw = CDraw::GetInstance();
    eng::Sprite* box =
        draw->createSpriteWithTexture(parent, "qmImage/popup/", "pop_box2.png", eng::Vec2(480, 920), ALIGN_CENTER);
    if (!box) return nullptr;
    draw->DrawText(box, title, 420, 396, kFont, 72, eng::Color4B{255, 255, 255, 255}, ALIGN_CENTER);
    for (size_t i = 0; i < cards.size() && i < places.size(); ++i) {
        // Both lists share the index, so a skipped card leaves its place empty: {5, 0, 12} draws
        // 12 at places[2].
        if (cards[i] < 1 || cards[i] > 52) continue;
        draw->createSpriteWithTexture(box, "qmImage/card/", FormatText("%02d.png", cards[i]), places[i], ALIGN_CENTER,
                                      true, 0.8f);
    }
    return box;
}

eng::FiniteTimeAction* PanelShake() {
    std::vector<eng::FiniteTimeAction*> steps;
    // The offsets add up to 0 and swing 20 to either side, so the panel ends where it began and
    // repeated shakes do not drift.
    for (float dx : {-20.0f, 40.0f, -40.0f, 40.0f, -40.0f, 40.0f, -20.0f})
        steps.push_back(eng::MoveBy::create(GameSpeedManager::Shake(), eng::Vec2(dx, 0)));
    steps.push_back(eng::DelayTime::create(GameSpeedManager::ShakeDelay()));
    return eng::Sequence::create(steps);
}

void CountUp(int32_t& counter) {
    if (counter < INT32_MAX) ++counter;
}

std::vector<eng::AnimationFrame> StripFrames(const char* pattern, int first, int last) {
    eng::TextureCache& cache = eng::TextureCache::getInstance();
    const std::vector<std::string>& paths = CDraw::GetInstance()->StripPaths(kFolder, pattern, first, last);
    std::vector<eng::AnimationFrame> frames;
    frames.reserve(paths.size());
    // Pictures that fail to load are dropped, so the list can be shorter than first..last.
    for (const std::string& path : paths)
        if (eng::Texture2D* tex = cache.addImage(path)) frames.push_back({eng::RefPtr<eng::Texture2D>(tex), {}});
    return frames;
}

eng::Vec2 SlotCentre(int slot) { return Slot::Anchor(slot); }

} // namespace effects

bool TapAwayEffect::initEffect(const char* name) {
    if (!ZemLayer::init()) return false;
    initListeners();
    setName(name);
    setContentSize(eng::Size(960, 1600));
    m_iState = 0;
    return true;
}

bool TapAwayEffect::onTouchBegan(eng::Touch*, eng::Event*) { return true; }

void TapAwayEffect::onTouchEnded(eng::Touch*, eng::Event*) {
    if (m_iState == 1) dismiss();
}

void TapAwayEffect::onKeyReleased(eng::KeyCode key, eng::Event* event) {
    if (event) event->stopPropagation();
    if (key == eng::KeyCode::Back && m_iState == 1) dismiss();
}

void TapAwayEffect::dismiss() {
    if (m_pBox) m_pBox->stopAllActions();
    // Set before Close, so that a further tap or key no longer finds state 1 and cannot dismiss
    // twice.
    m_iState = 6;
    Close();
}

// Only tests the state: the caller has to leave 0 itself, or a repeated notification would pass
// again.
bool TapAwayEffect::beginShow() { return m_iState == 0; }
