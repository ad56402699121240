// The top deck card rises and is turned face up.
#pragma once
#include <functional>

#include "presentation/ZemNode.h"
#include "presentation/cardani/CardAniUtil.h"

class Card;

class CPae_CardTurnDeck : public ZemNode {
  public:
    static CPae_CardTurnDeck* create(Card* card, std::function<void()> callback);
    static float TotalTime();

    void onEnterTransitionDidFinish() override;
    void Init_Node();
    void End();

    // Shared by the whole class: each successful create replaces it, also for an object still
    // running.
    static std::function<void()> _successCallback;

  private:
    CPae_CardTurnDeck() = default;
    ~CPae_CardTurnDeck() override;
    bool initWith(Card* card, std::function<void()> callback);

    Card* m_pCard = nullptr;
    bool m_bStarted = false;
    // Includes this object, so a count of 1 in End means that no other can still need the
    // callback.
    cardani::LiveCount<CPae_CardTurnDeck> m_live;
};
