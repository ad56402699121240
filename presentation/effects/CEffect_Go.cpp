/*
 * Shows a balloon with the Go count and a burst behind the text, then reports through a class-wide
 * callback. Text and pictures are built during create(), while sound, counters and motion wait
 * until the node has entered the scene and beginShow() agrees. The timer goes through dismiss(),
 * and Close() does the final removal.
 */
#include "presentation/effects/CEffect_Go.h"

#include "economy/G.h"
#include "presentation/SoundPlayManager.h"
#include "util/TxUtil.h"

std::function<void(int)> CEffect_Go::_successCallback;

namespace {
using namespace effects;
constexpr float kGrowTime = 0.2f;
constexpr float kSettleTime = 0.1f;
constexpr float kHoldTime = 0.7f;
constexpr float kHitFadeTime = 0.3f;
} // namespace

CEffect_Go* CEffect_Go::create(int who, int goCount, std::function<void(int)> callback) {
    auto* effect = new CEffect_Go();
    if (!effect->initGo(who, goCount, std::move(callback))) {
        delete effect;
        return nullptr;
    }
    effect->autorelease();
    return effect;
}

bool CEffect_Go::initGo(int who, int goCount, std::function<void(int)> callback) {
    if (!initEffect("CEffect_Go")) return false;
    // Stored only after initEffect succeeds, so a failed create leaves the previous callback in
    // place.
    _successCallback = std::move(callback);
    m_iWho = who;
    m_iGoCount = goCount;
    Make_Display();
    return true;
}

void CEffect_Go::Make_Display() {
    // The draw is 1-based, hence the - 1 below: count 3 with index 2 gives "3고입니다".
    m_iTextIndex = TxUtil::GetRandom(1, 3);
    m_sText = TxUtil::to_string(m_iGoCount) + kEndings[m_iTextIndex - 1];
    const eng::Vec2 pos = m_iWho == kUser ? eng::Vec2(480, 584) : eng::Vec2(480, 1266);
    m_pBox = MakeBalloon(this, BalloonPicture(m_sText), pos, m_iWho, m_sText, eng::Vec2(280, 120), 60);
    if (m_pBox) {
        m_pHit =
            m_pDraw->createSpriteWithTexture(m_pBox, kFolder, "hit.png", eng::Vec2(266, 124), ALIGN_CENTER, true, 1.5f);
        // Starts invisible; the fade-in after entry brings it up.
        if (m_pHit) m_pHit->setOpacity(0);
        // The burst is added after the text; lift the text over it so the count stays readable.
        for (eng::Node* child : m_pBox->getChildren())
            if (dynamic_cast<eng::Label*>(child)) child->setLocalZOrder(1);
    }
}

void CEffect_Go::onEnterTransitionDidFinish() {
    TapAwayEffect::onEnterTransitionDidFinish();
    if (!beginShow()) return;
    G* g = G::GetInstance();
    CountUp(g->m_i고);
    SoundPlayManager::GetInstance()->fn_snd_go(m_iWho, m_iGoCount);
    // The achievement check is for the user's Go only, while the counter above runs for either
    // player.
    if (m_iWho == kUser) g->fn_ach_go(m_iWho, m_iGoCount);
    m_iState = 1;
    auto* close = eng::CallFunc::create([this] { dismiss(); });
    if (!m_pBox) {
        runAction(eng::Sequence::create({eng::DelayTime::create(kGrowTime + kSettleTime + kHoldTime), close}));
        return;
    }
    // The 0.3 s fade equals growing plus settling (0.2 + 0.1), so the burst is full when the
    // balloon comes to rest.
    if (m_pHit) m_pHit->runAction(eng::FadeIn::create(kHitFadeTime));
    m_pBox->runAction(
        eng::Sequence::create({eng::ScaleTo::create(kGrowTime, 1.2f), eng::ScaleTo::create(kSettleTime, 1.0f),
                               eng::DelayTime::create(kHoldTime), close}));
}

// Stopping the balloon's actions keeps its queued dismiss from firing later when a tap closes the
// effect early.
void CEffect_Go::Close() {
    if (m_pBox) m_pBox->stopAllActions();
    m_iState = 6;
    Remove_From_Parent(_successCallback, kClosedValue);
}
