/*
 * Plays an explosion strip near a floor slot, shakes through AppManager and then removes itself
 * with its own callback. create() only stores the values; the strip is loaded and started once the
 * node has entered the scene, and a flag keeps a second entry from starting it again.
 */
#include "presentation/effects/CEffect_Bomb.h"

#include "app/AppManager.h"
#include "presentation/SoundPlayManager.h"
#include "presentation/effects/EffectCommon.h"

CEffect_Bomb* CEffect_Bomb::create(int who, int slot, std::function<void()> callback) {
    auto* effect = new CEffect_Bomb();
    if (!effect->init()) {
        delete effect;
        return nullptr;
    }
    effect->setName("CEffect_Bomb");
    effect->setContentSize(eng::Size(960, 1600));
    effect->m_iWho = who;
    effect->m_iSlot = slot;
    effect->m_callback = std::move(callback);
    effect->autorelease();
    return effect;
}

void CEffect_Bomb::onEnterTransitionDidFinish() {
    ZemNode::onEnterTransitionDidFinish();
    if (m_bStarted) return;
    m_bStarted = true;
    SoundPlayManager::GetInstance()->fn_snd_bomb_eff();
    std::vector<eng::AnimationFrame> frames = effects::StripFrames("bomb_%d.png", 0, kFrames - 1);
    // The sprite begins with the first frame, or with no texture if the strip is empty.
    m_pStrip = m_pDraw->createSpriteWithTexture(this, frames.empty() ? nullptr : frames[0].texture.get(),
                                                effects::SlotCentre(m_iSlot) + eng::Vec2(18, -24), ALIGN_CENTER);
    AppManager::GetInstance()->createShakeAction(this, false);
    // The strip's length decides the end, also when pictures are missing.
    auto* end = eng::CallFunc::create([this] { Remove_From_Parent(m_callback); });
    // Without a sprite to animate, the node itself waits 8 x 0.08 = 0.64 s, so the callback comes
    // at the time of a full strip.
    if (m_pStrip && !frames.empty())
        m_pStrip->runAction(eng::Sequence::create({eng::Animate::create(frames, kFrameTime), end}));
    else
        runAction(eng::Sequence::create({eng::DelayTime::create(kFrameTime * kFrames), end}));
}
