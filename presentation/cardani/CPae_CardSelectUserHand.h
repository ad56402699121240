// The user's chosen hand card is lifted towards the floor place it will be laid on.
#pragma once
#include <functional>

#include "presentation/ZemNode.h"
#include "presentation/cardani/CardAniUtil.h"

class Card;

class CPae_CardSelectUserHand : public ZemNode {
  public:
    static CPae_CardSelectUserHand* create(Card* card, int slot, std::function<void()> callback);
    // Where the card is lifted to: beside its floor place, or straight up for a bonus card or
    // a bomb blank (from the card's current position).
    static eng::Vec2 LiftPosition(const Card* card, int slot);
    // Seconds from being shown to the callback.
    static float TotalTime();

    void onEnterTransitionDidFinish() override;
    void Init_Node();
    void End();

    static std::function<void()> _successCallback;

  private:
    CPae_CardSelectUserHand() = default;
    ~CPae_CardSelectUserHand() override;
    bool initWith(Card* card, int slot, std::function<void()> callback);

    Card* m_pCard = nullptr;
    int m_iSlot = 0;
    bool m_bStarted = false;
    cardani::LiveCount<CPae_CardSelectUserHand> m_live;
};
