/*
 * Plays a sparkle strip centred on a floor slot, then removes itself with the callback kept in the
 * instance. Loading and playing begin when the node has entered the scene, and the started flag
 * limits that to the first entry.
 */
#include "presentation/effects/CEffect_Star.h"

#include "presentation/effects/EffectCommon.h"

CEffect_Star* CEffect_Star::create(int who, int slot, std::function<void()> callback) {
    auto* effect = new CEffect_Star();
    if (!effect->init()) {
        delete effect;
        return nullptr;
    }
    effect->setName("CEffect_Star");
    effect->setContentSize(eng::Size(960, 1600));
    effect->m_iWho = who;
    effect->m_iSlot = slot;
    effect->m_callback = std::move(callback);
    effect->autorelease();
    return effect;
}

void CEffect_Star::onEnterTransitionDidFinish() {
    ZemNode::onEnterTransitionDidFinish();
    if (m_bStarted) return;
    m_bStarted = true;
    std::vector<eng::AnimationFrame> frames = effects::StripFrames("spread_%d.png", 0, kFrames - 1);
    m_pStrip = m_pDraw->createSpriteWithTexture(this, frames.empty() ? nullptr : frames[0].texture.get(),
                                                effects::SlotCentre(m_iSlot), ALIGN_CENTER);
    auto* end = eng::CallFunc::create([this] { Remove_From_Parent(m_callback); });
    // With no sprite or no frames, the node waits 10 x 0.05 = 0.5 s instead, so the callback keeps
    // the timing of a full strip.
    if (m_pStrip && !frames.empty())
        m_pStrip->runAction(eng::Sequence::create({eng::Animate::create(frames, kFrameTime), end}));
    else
        runAction(eng::Sequence::create({eng::DelayTime::create(kFrameTime * kFrames), end}));
}
