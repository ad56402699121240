// Particle trail following a stolen junk card to the thief's pile.
#pragma once
#include <functional>

#include "presentation/ZemNode.h"

class Card;

class CEffect_StealPee : public ZemNode {
  public:
    static constexpr float kFlightTime = 0.5f;
    static constexpr float kLifeTime = 0.6f;

    // Starts where the card is shown and flies to `target` (design coordinates). Ends 0.6 s
    // after it starts; the callback is kept per instance.
    static CEffect_StealPee* create(Card* card, eng::Vec2 target, std::function<void()> callback);

    void onEnterTransitionDidFinish() override;

    eng::Vec2 m_start; // design coordinates
    eng::Vec2 m_target;
    std::function<void()> m_callback;
    eng::ParticleSun* m_pEmitter = nullptr;

  private:
    bool m_bStarted = false;
};
