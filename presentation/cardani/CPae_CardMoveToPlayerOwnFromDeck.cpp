/*
 * Flies one card from the deck to a point in the user's or the computer's hand. A successful
 * create stores the callback in the static for that side and returns an autoreleased node, and
 * nothing moves until that node has entered the scene. The flight runs as an action on the card,
 * whose last step calls End. End removes the node and then hands the card to the callback.
 */
#include "presentation/cardani/CPae_CardMoveToPlayerOwnFromDeck.h"

#include "cards/Card.h"
#include "cards/CardFlight.h"
#include "economy/G.h"
#include "presentation/GameSpeedManager.h"
#include "presentation/SoundPlayManager.h"
#include "presentation/cardani/CardAniUtil.h"

// One static for each side, so a flight to the user does not overwrite the callback of a flight to
// the computer. Flights to the same side share one.
CPae_CardMoveToPlayerOwnFromDeck::Callback CPae_CardMoveToPlayerOwnFromDeck::_successCallbackUser;
CPae_CardMoveToPlayerOwnFromDeck::Callback CPae_CardMoveToPlayerOwnFromDeck::_successCallbackCom;

CPae_CardMoveToPlayerOwnFromDeck* CPae_CardMoveToPlayerOwnFromDeck::create(Card* card, eng::Vec2 target, bool user,
                                                                           Callback callback) {
    auto* node = new CPae_CardMoveToPlayerOwnFromDeck();
    if (!node->initWith(card, target, user, std::move(callback))) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool CPae_CardMoveToPlayerOwnFromDeck::initWith(Card* card, eng::Vec2 target, bool user, Callback callback) {
    // A failed check returns before the static callback is replaced.
    if (!card || !ZemNode::init()) return false;
    setName("CPae_CardMoveToPlayerOwnFromDeck");
    setContentSize(eng::Size(960, 1600));
    (user ? _successCallbackUser : _successCallbackCom) = std::move(callback);
    m_pCard = card;
    m_iX = (int)target.x;
    m_iY = (int)target.y;
    m_bUser = user;
    CardFlight::Carry(card);
    return true;
}

// Covers a node that is destroyed before its flight reaches End.
CPae_CardMoveToPlayerOwnFromDeck::~CPae_CardMoveToPlayerOwnFromDeck() { CardFlight::Drop(m_pCard); }

float CPae_CardMoveToPlayerOwnFromDeck::TotalTime() { return GameSpeedManager::BadakClosedToUserClosed(); }

void CPae_CardMoveToPlayerOwnFromDeck::onEnterTransitionDidFinish() {
    ZemNode::onEnterTransitionDidFinish();
    if (m_bStarted) return;
    m_bStarted = true;
    Init_Node();
}

void CPae_CardMoveToPlayerOwnFromDeck::Init_Node() {
    AttachCard(this, m_pCard);
    SoundPlayManager::GetInstance()->fn_snd_move_card();
    const bool large = m_bUser && !G::GetInstance()->m_bUserHandSmall;
    m_pCard->runAction(eng::Sequence::create({
        cardani::MoveAndScale(TotalTime(), eng::Vec2((float)m_iX, (float)m_iY),
                              large ? Card::kScaleLarge : Card::kScaleMiniview),
        eng::CallFunc::create([this] { End(); }),
    }));
}

void CPae_CardMoveToPlayerOwnFromDeck::End() {
    // The card stays a child of this node until the callback adds it to the hand.
    Callback done = cardani::TakeShared(m_bUser ? _successCallbackUser : _successCallbackCom, m_live.Count());
    // Copied to a local, as the node may be gone once it has removed itself.
    Card* card = m_pCard;
    CardFlight::Drop(card);
    cardani::RemoveOnlySelf(this);
    if (done) done(card);
}
