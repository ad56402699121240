// Bomb explosion strip over a floor slot, shaking the game layer.
#pragma once
#include <functional>

#include "presentation/ZemNode.h"

class CEffect_Bomb : public ZemNode {
  public:
    static constexpr float kFrameTime = 0.08f;
    static constexpr int kFrames = 8;

    // The callback is kept per instance and called once when the effect ends.
    static CEffect_Bomb* create(int who, int slot, std::function<void()> callback);

    void onEnterTransitionDidFinish() override;

    int m_iWho = 0;
    int m_iSlot = 0;
    std::function<void()> m_callback;
    eng::Sprite* m_pStrip = nullptr;

  private:
    bool m_bStarted = false;
};
