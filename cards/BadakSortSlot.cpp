/*
 * Scatters face-down cards at random positions and angles and hands them out again in the order
 * they came. AddCard places a card at once, SetRandomPosition sends all cards to new spots, and
 * GetCard takes the front one. The stirring is for the eye only: the order in m_vCards, set by the
 * deck's shuffle, decides the deal.
 */
#include "cards/BadakSortSlot.h"

#include "cards/Card.h"
#include "cards/CardFlight.h"
#include "util/TxUtil.h"

namespace {
constexpr float kStirTime = 0.2f;
}

BadakSortSlot* BadakSortSlot::create() { return eng::makeAutoreleased<BadakSortSlot>(); }

bool BadakSortSlot::init() {
    if (!eng::Node::init()) return false;
    setContentSize(eng::Size(960, 1600));
    return true;
}

// Leaves the drawn point in the two public members, where each caller reads it before the next
// draw replaces it.
void BadakSortSlot::drawPosition() {
    m_iRandX = TxUtil::GetRandom(kMinX, kMaxX);
    m_iRandY = TxUtil::GetRandom(kMinY, kMaxY);
}

void BadakSortSlot::AddCard(Card* card) {
    if (!card) return;
    m_vCards.push_back(card);
    if (card->getParent() != this) DetachCard(card);
    drawPosition();
    const int angle = TxUtil::GetRandom(0, 360);
    card->setRotation((float)angle);
    card->setRotationY(0);
    card->ShowCardMiddle();
    card->HideCardShadow();
    card->ShowCardBack();
    AttachCard(this, card);
    card->setPosition((float)m_iRandX, (float)m_iRandY);
}

void BadakSortSlot::SetRandomPosition() {
    for (Card* card : m_vCards) {
        drawPosition();
        const int angle = TxUtil::GetRandom(0, 360);
        // The move and the turn run together and both take 0.2 s.
        card->runAction(eng::Spawn::create({
            eng::MoveTo::create(kStirTime, eng::Vec2((float)m_iRandX, (float)m_iRandY)),
            eng::RotateTo::create(kStirTime, (float)angle),
        }));
    }
}

Card* BadakSortSlot::GetCard(bool withShadow) {
    if (m_vCards.empty()) return nullptr;
    Card* card = m_vCards.front();
    // Taking from the front keeps a forced order: its first number is the first card to leave.
    m_vCards.erase(m_vCards.begin());
    DetachCard(card);
    if (withShadow) card->ShowCardShadow();
    return card;
}
