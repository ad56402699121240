/*
 * Flies a hand card onto a floor place and leaves the landing to the callback. The place's card
 * count sets the flight time and its draw depth shifts the landing point, so both are read from
 * the floor when the flight starts. The static callback is shared by the flights of this class,
 * and a new create replaces it.
 */
#include "presentation/cardani/CPae_CardMoveToTableFromPlayerOwn.h"

#include <algorithm>

#include "cards/BadakOpenedSlot.h"
#include "cards/Card.h"
#include "cards/CardFlight.h"
#include "cards/CardSlotManager.h"
#include "economy/G.h"
#include "presentation/GameSpeedManager.h"
#include "presentation/cardani/CardAniUtil.h"

CPae_CardMoveToTableFromPlayerOwn::Callback CPae_CardMoveToTableFromPlayerOwn::_successCallbackEx;

namespace {
// Null when there is no slot manager; Init_Node then treats the place as empty.
BadakOpenedSlot* floorOfTable() {
    CardSlotManager* slots = G::GetInstance()->m_pCardSlotManager;
    return slots ? slots->GetFloor() : nullptr;
}
} // namespace

CPae_CardMoveToTableFromPlayerOwn* CPae_CardMoveToTableFromPlayerOwn::create(Card* card, int slot, Callback callback) {
    auto* node = new CPae_CardMoveToTableFromPlayerOwn();
    if (!node->initWith(card, slot, std::move(callback))) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool CPae_CardMoveToTableFromPlayerOwn::initWith(Card* card, int slot, Callback callback) {
    if (!card || !ZemNode::init()) return false;
    setName("CPae_CardMoveToTableFromPlayerOwn");
    setContentSize(eng::Size(960, 1600));
    _successCallbackEx = std::move(callback);
    m_pCard = card;
    m_iSlot = slot;
    CardFlight::Carry(card);
    return true;
}

CPae_CardMoveToTableFromPlayerOwn::~CPae_CardMoveToTableFromPlayerOwn() { CardFlight::Drop(m_pCard); }

eng::Vec2 CPae_CardMoveToTableFromPlayerOwn::TargetPosition(int slot, int drawDepth) {
    // Each level of depth shifts the landing point by one unit right and one down: depth 3 lands
    // at centre.x + 3, centre.y - 3.
    const float d = (float)std::max(drawDepth, 0);
    const eng::Vec2 centre = cardani::SlotCentre(slot);
    return eng::Vec2(centre.x + d, centre.y - d);
}

float CPae_CardMoveToTableFromPlayerOwn::TotalTime(bool slotHasCards) {
    return slotHasCards ? GameSpeedManager::SelectCardPutDown() : GameSpeedManager::SelectCardPutDownNone();
}

void CPae_CardMoveToTableFromPlayerOwn::onEnterTransitionDidFinish() {
    ZemNode::onEnterTransitionDidFinish();
    if (m_bStarted) return;
    m_bStarted = true;
    Init_Node();
}

void CPae_CardMoveToTableFromPlayerOwn::Init_Node() {
    AttachCard(this, m_pCard);
    BadakOpenedSlot* floor = floorOfTable();
    // Read here and not in create, so cards laid between the two calls count. Cards that land
    // during the flight no longer change its target.
    const int count = floor ? floor->GetCardCount(m_iSlot) : 0;
    const int depth = floor ? floor->GetDrawDepth(m_iSlot) : 0;
    m_pCard->runAction(eng::Sequence::create({
        cardani::MoveAndScale(TotalTime(count > 0), TargetPosition(m_iSlot, depth), Card::kScaleMiddle),
        eng::CallFunc::create([this] { End(); }),
    }));
}

void CPae_CardMoveToTableFromPlayerOwn::End() {
    // The card stays a child of this node until the callback places it.
    Callback done = cardani::TakeShared(_successCallbackEx, m_live.Count());
    Card* card = m_pCard;
    // Card and slot are copied before the node removes itself, because the callback runs after
    // that and needs both.
    const int slot = m_iSlot;
    CardFlight::Drop(card);
    cardani::RemoveOnlySelf(this);
    if (done) done(card, slot);
}
