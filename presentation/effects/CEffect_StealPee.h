// Particle trail following a stolen junk card to the thief's pile.
#pragma once
#include <functional>

#include "presentation/ZemNode.h"

class Card;

class CEffect_StealPee : public ZemNode {
public:
    // Ends 0.6 s after it starts; the callback is kept per instance.
    static CEffect_StealPee* create(Card* card, eng::Vec2 target, std::function<void()> callback);

    bool init() override;
    void onEnterTransitionDidFinish() override;

    eng::Vec2 m_start;
    eng::Vec2 m_target;
    std::function<void()> m_callback;
};
