// Capture sparkle over a floor slot.
#pragma once
#include <functional>

#include "presentation/ZemNode.h"

class CEffect_Star : public ZemNode {
  public:
    static constexpr float kFrameTime = 0.05f;
    static constexpr int kFrames = 10;

    // The callback is kept per instance and called once when the effect ends.
    static CEffect_Star* create(int who, int slot, std::function<void()> callback);

    void onEnterTransitionDidFinish() override;

    int m_iWho = 0;
    int m_iSlot = 0;
    std::function<void()> m_callback;
    eng::Sprite* m_pStrip = nullptr;

  private:
    bool m_bStarted = false;
};
