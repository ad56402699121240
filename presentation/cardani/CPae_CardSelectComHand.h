// The computer's chosen hand card flies to beside its floor place and is turned face up.
#pragma once
#include <functional>

#include "presentation/ZemNode.h"
#include "presentation/cardani/CardAniUtil.h"

class Card;

class CPae_CardSelectComHand : public ZemNode {
  public:
    static CPae_CardSelectComHand* create(Card* card, int slot, std::function<void()> callback);
    // The card must not be null: its flags are read before the slot is looked at.
    static eng::Vec2 RevealPosition(const Card* card, int slot);
    static float TotalTime();

    void onEnterTransitionDidFinish() override;
    void Init_Node();
    void End();

    // A successful create replaces this for the whole class, so a selection still running would
    // find the newer callback.
    static std::function<void()> _successCallback;

  private:
    CPae_CardSelectComHand() = default;
    ~CPae_CardSelectComHand() override;
    bool initWith(Card* card, int slot, std::function<void()> callback);

    Card* m_pCard = nullptr;
    int m_iSlot = 0;
    bool m_bStarted = false;
    cardani::LiveCount<CPae_CardSelectComHand> m_live;
};
