// One-card-short warning: marks the board while both hands hold cards, then ends at once.
#pragma once
#include <functional>

#include "presentation/ZemNode.h"

class CEffect_Alert : public ZemNode {
  public:
    enum Kind { kRed = 1, kBlue = 2, kGreen = 3, kGodori = 4 };

    // The callback is kept per instance and called once when the effect ends.
    static CEffect_Alert* create(int who, int kind, std::function<void()> callback);

    void onEnterTransitionDidFinish() override;

    int m_iWho = 0;
    int m_iKind = 0; // 1 red-poem, 2 blue, 3 grass ribbons, 4 godori
    std::function<void()> m_callback;

  private:
    bool bothHandsHoldCards() const;
    bool m_bStarted = false;
};
