// A card flies from the deck into a hand. The node removes only itself: the callback finds
// the card still its child and adds it to the hand.
#pragma once
#include <functional>

#include "presentation/ZemNode.h"
#include "presentation/cardani/CardAniUtil.h"

class Card;

class CPae_CardMoveToPlayerOwnFromDeck : public ZemNode {
  public:
    using Callback = std::function<void(Card*)>;

    static CPae_CardMoveToPlayerOwnFromDeck* create(Card* card, eng::Vec2 target, bool user, Callback callback);
    static float TotalTime();

    void onEnterTransitionDidFinish() override;
    void Init_Node();
    void End();

    static Callback _successCallbackUser;
    static Callback _successCallbackCom;

  private:
    CPae_CardMoveToPlayerOwnFromDeck() = default;
    ~CPae_CardMoveToPlayerOwnFromDeck() override;
    bool initWith(Card* card, eng::Vec2 target, bool user, Callback callback);

    Card* m_pCard = nullptr;
    int m_iX = 0;
    int m_iY = 0;
    bool m_bUser = false;
    bool m_bStarted = false;
    cardani::LiveCount<CPae_CardMoveToPlayerOwnFromDeck> m_live;
};
