/*
 * Raises a card by 200, flips it and then ends with a class-wide callback. create() stores that
 * callback and carries the card; the motion waits until the node has entered the scene, where
 * Init_Node() attaches the card and queues the steps, the last being End(). The destructor drops
 * the card as well, which covers a node destroyed before End().
 */
#include "presentation/cardani/CPae_CardTurnDeck.h"

#include "cards/Card.h"
#include "cards/CardFlight.h"
#include "presentation/GameSpeedManager.h"
#include "presentation/SoundPlayManager.h"
#include "presentation/cardani/CardAniUtil.h"

std::function<void()> CPae_CardTurnDeck::_successCallback;

CPae_CardTurnDeck* CPae_CardTurnDeck::create(Card* card, std::function<void()> callback) {
    auto* node = new CPae_CardTurnDeck();
    if (!node->initWith(card, std::move(callback))) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool CPae_CardTurnDeck::initWith(Card* card, std::function<void()> callback) {
    if (!card || !ZemNode::init()) return false;
    setName("CPae_CardTurnDeck");
    setContentSize(eng::Size(960, 1600));
    _successCallback = std::move(callback);
    m_pCard = card;
    CardFlight::Carry(card);
    return true;
}

CPae_CardTurnDeck::~CPae_CardTurnDeck() { CardFlight::Drop(m_pCard); }

// Must match the sequence in Init_Node: the rise and the two half turns take one turn time each,
// then comes the delay. With 0.1 s and 0.2 s that gives 0.5 s.
float CPae_CardTurnDeck::TotalTime() {
    return 3 * GameSpeedManager::BadakClosedCardTurn() + GameSpeedManager::BadakClosedCardTurnDelay();
}

void CPae_CardTurnDeck::onEnterTransitionDidFinish() {
    ZemNode::onEnterTransitionDidFinish();
    if (m_bStarted) return;
    m_bStarted = true;
    SoundPlayManager::GetInstance()->fn_snd_turn_card();
    Init_Node();
}

void CPae_CardTurnDeck::Init_Node() {
    AttachCard(this, m_pCard);
    const float turn = GameSpeedManager::BadakClosedCardTurn();
    Card* card = m_pCard;
    // The back is hidden while the card stands edge-on, so the change of picture is not seen.
    m_pCard->runAction(eng::Sequence::create({
        eng::Spawn::create({eng::MoveBy::create(turn, eng::Vec2(0, 200)), eng::ScaleTo::create(turn, 1.0f)}),
        cardani::TurnToEdge(turn),
        eng::CallFunc::create([card] { card->HideCardBack(); }),
        cardani::TurnFromEdge(turn),
        eng::DelayTime::create(GameSpeedManager::BadakClosedCardTurnDelay()),
        eng::CallFunc::create([this] { End(); }),
    }));
}

void CPae_CardTurnDeck::End() {
    CardFlight::Drop(m_pCard);
    DetachCard(m_pCard);
    Remove_From_Parent(cardani::TakeShared(_successCallback, m_live.Count()));
}
