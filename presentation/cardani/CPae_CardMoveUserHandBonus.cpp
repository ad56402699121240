/*
 * Flies a bonus card from the hand to a target point, face up and shrinking on the way. Entering
 * the scene plays the player's bonus sound and starts the flight; the card's own sequence ends in
 * End. End lets go of the card first and then removes the node, passing on the callback held in
 * the class's static.
 */
#include "presentation/cardani/CPae_CardMoveUserHandBonus.h"

#include "cards/Card.h"
#include "cards/CardFlight.h"
#include "presentation/GameSpeedManager.h"
#include "presentation/SoundPlayManager.h"
#include "presentation/cardani/CardAniUtil.h"

std::function<void()> CPae_CardMoveUserHandBonus::_successCallback;

CPae_CardMoveUserHandBonus* CPae_CardMoveUserHandBonus::create(int player, Card* card, eng::Vec2 target,
                                                               std::function<void()> callback) {
    auto* node = new CPae_CardMoveUserHandBonus();
    if (!node->initWith(player, card, target, std::move(callback))) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool CPae_CardMoveUserHandBonus::initWith(int player, Card* card, eng::Vec2 target, std::function<void()> callback) {
    if (!card || !ZemNode::init()) return false;
    setName("CPae_CardMoveUserHandBonus");
    setContentSize(eng::Size(960, 1600));
    _successCallback = std::move(callback);
    m_pCard = card;
    m_iPlayer = player;
    // The fraction is cut off, so a target x of 120.8 becomes 120.
    m_iX = (int)target.x;
    m_iY = (int)target.y;
    CardFlight::Carry(card);
    return true;
}

CPae_CardMoveUserHandBonus::~CPae_CardMoveUserHandBonus() { CardFlight::Drop(m_pCard); }

float CPae_CardMoveUserHandBonus::TotalTime() { return GameSpeedManager::SelectBonusCardPutDown(); }

void CPae_CardMoveUserHandBonus::onEnterTransitionDidFinish() {
    ZemNode::onEnterTransitionDidFinish();
    if (m_bStarted) return;
    m_bStarted = true;
    SoundPlayManager::GetInstance()->fn_snd_hand_bonus(m_iPlayer);
    Init_Node();
}

void CPae_CardMoveUserHandBonus::Init_Node() {
    // A card still held by another parent is taken out of it before it is attached here.
    if (m_pCard->getParent() != this) DetachCard(m_pCard);
    // Turned before the flight starts, so the card shows its face all the way.
    m_pCard->HideCardBack();
    AttachCard(this, m_pCard);
    m_pCard->runAction(eng::Sequence::create({
        cardani::MoveAndScale(TotalTime(), eng::Vec2((float)m_iX, (float)m_iY), Card::kScaleSmall),
        eng::CallFunc::create([this] { End(); }),
    }));
}

void CPae_CardMoveUserHandBonus::End() {
    // The card is released before the node is removed, so it does not go with it.
    CardFlight::Drop(m_pCard);
    DetachCard(m_pCard);
    Remove_From_Parent(cardani::TakeShared(_successCallback, m_live.Count()));
}
