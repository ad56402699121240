/*
 * Flies a particle emitter from a card's place to a target and then removes itself with its own
 * callback. The start is fixed in create(), so the card may move or change parent afterwards
 * without altering the path.
 */
#include "presentation/effects/CEffect_StealPee.h"

#include "cards/Card.h"
#include "presentation/effects/EffectCommon.h"

CEffect_StealPee* CEffect_StealPee::create(Card* card, eng::Vec2 target, std::function<void()> callback) {
    auto* effect = new CEffect_StealPee();
    if (!effect->init()) {
        delete effect;
        return nullptr;
    }
    effect->setName("CEffect_StealPee");
    effect->setContentSize(eng::Size(960, 1600));
    effect->m_target = target;
    // Without a card the start equals the target, and the emitter spins in place.
    effect->m_start = target;
    if (card) {
        eng::Node* holder = card->getParent();
        effect->m_start = holder ? holder->convertToWorldSpace(card->getPosition()) : card->getPosition();
    }
    effect->m_callback = std::move(callback);
    effect->autorelease();
    return effect;
}

void CEffect_StealPee::onEnterTransitionDidFinish() {
    ZemNode::onEnterTransitionDidFinish();
    if (m_bStarted) return;
    m_bStarted = true;
    m_pEmitter = eng::ParticleSun::create();
    if (m_pEmitter) {
        m_pEmitter->setTexture(m_pDraw->GetTexture(effects::kFolder, "particle.png"));
        m_pEmitter->setStartColor(eng::Color4F{1, 1, 0.6f, 1});
        m_pEmitter->setEndColor(eng::Color4F{1, 1, 1, 0});
        // Lives of 0.2 to 0.4 s at 120 particles a second keep about 36 alive.
        m_pEmitter->setLife(0.3f);
        m_pEmitter->setLifeVar(0.1f);
        m_pEmitter->setStartSize(40);
        m_pEmitter->setEndSize(8);
        m_pEmitter->setEmissionRate(120);
        // Converted only now, since the node's own place in the scene counts.
        m_pEmitter->setPosition(convertToNodeSpace(m_start));
        addChild(m_pEmitter);
        m_pEmitter->runAction(eng::Spawn::create(
            {eng::MoveTo::create(kFlightTime, convertToNodeSpace(m_target)), eng::RotateBy::create(kFlightTime, 360)}));
    }
    // Runs on the node, so it ends even without an emitter, 0.1 s after the flight.
    runAction(eng::Sequence::create(
        {eng::DelayTime::create(kLifeTime), eng::CallFunc::create([this] { Remove_From_Parent(m_callback); })}));
}
