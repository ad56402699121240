// A card flies onto a floor place (its top, by the place's draw depth). The node removes
// only itself: the callback finds the card still its child and places it on the floor.
#pragma once
#include <functional>

#include "presentation/ZemNode.h"
#include "presentation/cardani/CardAniUtil.h"

class Card;

class CPae_CardMoveToTableFromPlayerOwn : public ZemNode {
  public:
    using Callback = std::function<void(Card*, int)>;

    static CPae_CardMoveToTableFromPlayerOwn* create(Card* card, int slot, Callback callback);
    // The landing point on a place with the given draw depth (negative depth counts as 0).
    static eng::Vec2 TargetPosition(int slot, int drawDepth);
    // Flight time onto a place that already holds cards, or onto an empty one.
    static float TotalTime(bool slotHasCards);

    void onEnterTransitionDidFinish() override;
    void Init_Node();
    void End();

    static Callback _successCallbackEx;

  private:
    CPae_CardMoveToTableFromPlayerOwn() = default;
    ~CPae_CardMoveToTableFromPlayerOwn() override;
    bool initWith(Card* card, int slot, Callback callback);

    Card* m_pCard = nullptr;
    int m_iSlot = 0;
    bool m_bStarted = false;
    cardani::LiveCount<CPae_CardMoveToTableFromPlayerOwn> m_live;
};
