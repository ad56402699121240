/*
 * Holds a player's hand as an ordered list in which a card's index decides its position and
 * drawing order. AddCard and SortCard place cards at once through layCard, while GetCard and a
 * change of view go through ViewChange, which glides the cards to their new points. SetEnableCard
 * compares the hand with the floor and both captured piles and stores the result as flags on the
 * cards, which their marks then show. The table and the view flag are reached through G, and the
 * list itself owns no references.
 */
#include "cards/UserClosedSlot.h"

#include <algorithm>
#include <array>

#include "cards/BadakOpenedSlot.h"
#include "cards/Card.h"
#include "cards/CardFlight.h"
#include "cards/CardSlotManager.h"
#include "cards/Slot.h"
#include "cards/UserOpenedSlot.h"
#include "economy/G.h"
#include "presentation/GameSpeedManager.h"

namespace {
constexpr int kRowLength = 7; // cards in the first row of the enlarged view

CardSlotManager* slots() { return G::GetInstance()->m_pCardSlotManager; }
} // namespace

UserClosedSlot* UserClosedSlot::create(int player) {
    UserClosedSlot* hand = new UserClosedSlot();
    if (!hand->initWithPlayer(player)) {
        delete hand;
        return nullptr;
    }
    hand->autorelease();
    return hand;
}

bool UserClosedSlot::initWithPlayer(int player) {
    if (!eng::Node::init()) return false;
    setName("UserOpenedSlot");
    setContentSize(eng::Size(960, 1600));
    m_iPlayer = player == 1 ? 1 : 0;
    return true;
}

void UserClosedSlot::init_user_closed_slot() {
    m_vCards.clear();
    removeAllChildren();
}

bool UserClosedSlot::IsSmallView() const { return m_iPlayer == 1 && G::GetInstance()->m_bUserHandSmall != 0; }

// The computer's hand has the same scale as the user's small view; only the user's enlarged view
// is larger.
float UserClosedSlot::ViewScale() const {
    if (m_iPlayer != 1 || IsSmallView()) return Card::kScaleMiniview;
    return Card::kScaleLarge;
}

// The point where the next card will land, so ask before AddCard: with three cards held it is the
// point of index 3.
eng::Vec2 UserClosedSlot::GetAddCardPoint() const { return GetAddCardPoint((int)m_vCards.size()); }

eng::Vec2 UserClosedSlot::GetAddCardPoint(int index) const { return pointOf(index, IsSmallView()); }

// Steps follow the card width at each scale: 204 * 0.47 is about 96 and 204 * 0.665 about 136, so
// neighbours just touch. In the enlarged view index 6 lies at (890, 166) and index 7 starts the
// second row at (74, 376).
eng::Vec2 UserClosedSlot::pointOf(int index, bool small) const {
    if (m_iPlayer != 1) return eng::Vec2((float)(48 + 96 * index), 1600);
    if (small) return eng::Vec2((float)(48 + 96 * index), 136);
    if (index < kRowLength) return eng::Vec2((float)(74 + 136 * index), 166);
    return eng::Vec2((float)(74 + 136 * (index - kRowLength)), 376);
}

// Puts the card in place without animation and leaves its running actions alone; ViewChange is
// what stops those.
void UserClosedSlot::layCard(Card* card, int index) {
    card->setRotation(0);
    card->setRotationY(0);
    card->HideCardShadow();
    if (m_iPlayer == 1)
        card->HideCardBack();
    else
        card->ShowCardBack();
    card->setScale(ViewScale());
    card->setPosition(GetAddCardPoint(index));
    card->setLocalZOrder(index);
}

void UserClosedSlot::AddCard(Card* card) {
    if (!card) return;
    m_vCards.push_back(card);
    // The card is laid out between detaching and attaching, so it enters the scene already turned,
    // scaled and positioned.
    if (card->getParent() != this) DetachCard(card);
    layCard(card, (int)m_vCards.size() - 1);
    AttachCard(this, card);
}

void UserClosedSlot::removeAt(size_t index) { m_vCards.erase(m_vCards.begin() + (long)index); }

// Removes the card, then lets ViewChange close the gap. The card comes back without a parent, so
// the caller must attach or retain it before the next drain if nothing else holds it.
Card* UserClosedSlot::GetCard(int index) {
    if (index < 0 || index >= (int)m_vCards.size()) return nullptr;
    Card* card = m_vCards[(size_t)index];
    removeAt((size_t)index);
    DetachCard(card);
    card->ShowCardShadow();
    card->HideCardAttr();
    ViewChange();
    return card;
}

// Takes the lowest-numbered card of the month when the hand is sorted, as the first match wins.
Card* UserClosedSlot::GetCardByCardID(int cardID) {
    for (size_t i = 0; i < m_vCards.size(); ++i)
        if (m_vCards[i]->m_iCardID == cardID) return GetCard((int)i);
    return nullptr;
}

Card* UserClosedSlot::GetCardReference(int index) const {
    if (index < 0 || index >= (int)m_vCards.size()) return nullptr;
    return m_vCards[(size_t)index];
}

// The blank's number, 52, doubles as the answer for "no such card".
int UserClosedSlot::GetCardNumCompare(int cardID) const {
    for (const Card* c : m_vCards)
        if (c->m_iCardID == cardID) return c->m_iCardNum;
    return Card::kBombBlank;
}

// Finds a companion for a card already chosen: with cards 9 and 10 of one month, excluding 9 gives
// 10.
int UserClosedSlot::GetCardNumCompare(int cardID, int exceptNum) const {
    for (const Card* c : m_vCards)
        if (c->m_iCardID == cardID && c->m_iCardNum != exceptNum) return c->m_iCardNum;
    return Card::kBombBlank;
}

int UserClosedSlot::GetCardIDCount(int cardID) const {
    return (int)std::count_if(m_vCards.begin(), m_vCards.end(), [&](const Card* c) { return c->m_iCardID == cardID; });
}

bool UserClosedSlot::SortComp(const Card* a, const Card* b) { return a->m_iCardNum < b->m_iCardNum; }

void UserClosedSlot::SortCard() {
    // Blanks all carry the highest number, so they gather at the end, and the stable sort keeps
    // equal numbers in their order.
    std::stable_sort(m_vCards.begin(), m_vCards.end(), SortComp);
    for (size_t i = 0; i < m_vCards.size(); ++i)
        layCard(m_vCards[i], (int)i);
    // The cards already stand at their targets, so this starts no moves; it stops old actions and
    // refreshes the user's marks.
    ViewChange();
}

void UserClosedSlot::ViewChange() {
    const float time = GameSpeedManager::ViewModeChange();
    const float scale = ViewScale();
    const bool small = IsSmallView(); // one view for the whole hand
    for (size_t i = 0; i < m_vCards.size(); ++i) {
        Card* card = m_vCards[i];
        // Stopped before the position is compared, so a card caught halfway starts its new move
        // from where it is and two moves never compete.
        card->stopAllActions();
        card->setLocalZOrder((int)i);
        const eng::Vec2 to = pointOf((int)i, small);
        // A card already standing where it belongs gets no move that would not move it.
        const bool there = card->getPosition() == to && (m_iPlayer != 1 || card->getScale() == scale);
        if (m_iPlayer != 1) {
            if (!there) card->runAction(eng::MoveTo::create(time, to));
            continue;
        }
        if (!there)
            card->runAction(eng::Spawn::create({eng::MoveTo::create(time, to), eng::ScaleTo::create(time, scale)}));
        if (small)
            card->CardMiniAttr();
        else
            card->CardLargeAttr();
    }
}

bool UserClosedSlot::FindCardOpenedSlot(int cardID) const {
    CardSlotManager* m = slots();
    if (!m) return false;
    for (int player : {1, 0})
        if (UserOpenedSlot* pile = m->GetCaptured(player); pile && pile->FindCard(cardID)) return true;
    return false;
}

// Works out, for each card, whether its month can be matched, bombed or is finished. The result is
// a snapshot, so it has to be run again after the floor, the hand or a pile changes.
void UserClosedSlot::SetEnableCard() {
    CardSlotManager* m = slots();
    BadakOpenedSlot* floor = m ? m->GetFloor() : nullptr;
    // The months already captured, gathered once rather than searched for card by card.
    uint64_t captured = 0;
    if (m)
        for (int player : {1, 0})
            if (UserOpenedSlot* pile = m->GetCaptured(player)) captured |= pile->MonthMask();
    // The floor's place and the hand's count of each month, found once for the whole hand.
    constexpr int kMonths = 64;
    // One entry per bit of the captured mask; a month outside 0..63 takes the slower searches
    // below instead.
    std::array<const Slot*, kMonths> placeOf{};
    std::array<int, kMonths> inHand{};
    if (floor)
        for (int i = BadakOpenedSlot::kSlots - 1; i >= 0; --i) // the first place of a month wins
            if (const Slot* s = floor->GetSlot(i);
                s && s->GetCount() > 0 && s->GetCardID() >= 0 && s->GetCardID() < kMonths)
                placeOf[(size_t)s->GetCardID()] = s;
    for (const Card* c : m_vCards)
        if (c->m_iCardID >= 0 && c->m_iCardID < kMonths) ++inHand[(size_t)c->m_iCardID];
    for (Card* c : m_vCards) {
        // Bonus cards and blanks need no match on the floor, so they stay playable and carry no
        // mark flags.
        if (c->m_bBonus || c->m_bBombCard) {
            c->m_bEnable = true;
            c->m_bBeginMark = c->m_bEndMark = false;
            c->m_bShakeBomb = c->m_bTwoBomb = false;
            continue;
        }
        const int month = c->m_iCardID;
        const bool known = month >= 0 && month < kMonths;
        const int n = known ? inHand[(size_t)month] : GetCardIDCount(month);
        const Slot* place = !floor  ? nullptr
                            : known ? placeOf[(size_t)month]
                                    : floor->GetSlot(floor->FindSlotID(month));
        const bool onFloor = place != nullptr;
        // Bonus cards lying on the place do not count towards the month: two month cards and one
        // bonus card give 2.
        const int floorCount = place ? place->GetCount() - place->GetBonusCardCount() : 0;
        // The range test also guards the shift, which is undefined for 64 or more.
        const bool inPile = month >= 0 && month < 64 ? (captured >> month & 1) != 0 : FindCardOpenedSlot(month);
        // A month counts as finished once a pile holds a card of it or three of its cards lie on
        // the floor.
        const bool finished = inPile || floorCount >= 3;

        c->m_bEnable = onFloor;
        c->m_bShakeBomb = n == 3 || n == 4;
        // A pair in the hand meeting exactly two cards of its month on the floor.
        c->m_bTwoBomb = n == 2 && floorCount == 2;
        c->m_bBeginMark = c->m_bEndMark = false;
        if (n == 2 && !onFloor)
            c->m_bEndMark = finished;
        else if (onFloor) {
            // On the floor exactly one of the two marks is set. A single card with one match gets
            // the begin mark, and the end mark once its month is in a pile. A single card without
            // a match gets neither.
            c->m_bEndMark = finished;
            c->m_bBeginMark = !finished;
        }
        c->ShowCardAttr();
    }
}

// Checks the user's hand only and gives false for the computer's. As in SetEnableCard, blanks are
// passed over; they share an ID, so four of them would otherwise pass for a month.
bool UserClosedSlot::CheckChongTong() const {
    if (m_iPlayer != 1) return false;
    for (const Card* c : m_vCards) {
        if (c->m_bBonus || c->m_bBombCard) continue;
        if (GetCardIDCount(c->m_iCardID) == 4) {
            G* g = G::GetInstance();
            g->m_bChongTongEnd = 1;
            g->m_iChongTongMonth = c->m_iCardID;
            return true;
        }
    }
    return false;
}

// Returns the index for GetCard, or -1 when no card is hit. Where boxes overlap, the lower index
// wins.
int UserClosedSlot::TouchCheck(float x, float y) const {
    for (size_t i = 0; i < m_vCards.size(); ++i)
        if (m_vCards[i]->TouchCheck(x, y)) return (int)i;
    return -1;
}
