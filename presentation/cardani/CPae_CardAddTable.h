// The landing of a card on the floor: dust on an empty place; on matching cards a small tilt,
// a spark and, for emphasised or crowded places, a large burst. Keeps its own callback.
#pragma once
#include <functional>

#include "presentation/ZemNode.h"

class Card;

class CPae_CardAddTable : public ZemNode {
  public:
    static constexpr int kDustFrames = 12;
    static constexpr int kHitFrames = 6;
    static constexpr int kBurstFrames = 3;

    static CPae_CardAddTable* create(int player, Card* card, int slot, bool emphasis, std::function<void()> callback);
    // Seconds from being shown to the callback: dust on an empty place, else the spark.
    static float TotalTime(bool emptyPlace);

    void onEnterTransitionDidFinish() override;
    void Init_Node();
    void End();

    // Which pictures ran, for tests.
    bool PlayedDust() const { return m_bDust; }
    bool PlayedBurst() const { return m_bBurst; }
    int TiltDegrees() const { return m_iTilt; }

  private:
    CPae_CardAddTable() = default;
    ~CPae_CardAddTable() override;
    bool initWith(int player, Card* card, int slot, bool emphasis, std::function<void()> callback);
    eng::Sprite* playStrip(const char* pattern, int first, int count, eng::Vec2 at, float scale, bool ends);

    std::function<void()> m_callback;
    Card* m_pCard = nullptr;
    int m_iPlayer = 0;
    int m_iSlot = 0;
    bool m_bEmphasis = false;
    bool m_bStarted = false;
    bool m_bDust = false;
    bool m_bBurst = false;
    int m_iTilt = 0;
};
