/*
 * Manages the floor's twelve places, each a Slot child that holds cards of one month and maybe
 * bonus cards. A card goes to the place that already shows its month, or else to the first empty
 * one, and FindSlot tells that place in advance. Most queries by place go through GetSlot, so a
 * place out of range yields null, zero or kNone instead of an access past the array.
 * InitSlotCardArrange groups the dealt cards and ReArrangeSlot moves cards from the outer places 8
 * to 11 inwards.
 */
#include "cards/BadakOpenedSlot.h"

#include "cards/Card.h"

namespace {
// Where the cards of an outer place go at turn end: the first empty place in this order.
struct Tidy {
    int from;
    std::vector<int> order;
};
const std::vector<Tidy>& tidyOrders() {
    // Entries run from top to bottom, so places 8 and 9 are emptied first and can then take the
    // cards of 10 and 11. Each pair searches from opposite ends.
    static const std::vector<Tidy> orders = {
        {8, {0, 1, 2, 3, 4, 5, 6, 7}},
        {9, {7, 6, 5, 4, 3, 2, 1, 0}},
        {10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {11, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
    };
    return orders;
}
} // namespace

BadakOpenedSlot* BadakOpenedSlot::create() { return eng::makeAutoreleased<BadakOpenedSlot>(); }

bool BadakOpenedSlot::init() {
    if (!eng::Node::init()) return false;
    setContentSize(eng::Size(960, 1600));
    for (int i = 0; i < kSlots; ++i) {
        Slot* slot = Slot::create(i);
        if (!slot) return false;
        slot->setPosition(0, 0);
        addChild(slot);
        m_aSlots[i] = slot;
    }
    return true;
}

void BadakOpenedSlot::init_badak_opened_slot() {
    for (Slot* slot : m_aSlots)
        slot->init_slot();
}

int BadakOpenedSlot::firstEmpty() const {
    for (int i = 0; i < kSlots; ++i)
        if (m_aSlots[i]->GetCount() == 0) return i;
    return -1;
}

// Gives the place AddCard would choose, without adding. Place 0 is also the answer for a null card
// or a full floor, so 0 alone does not prove there is room.
int BadakOpenedSlot::FindSlot(Card* card) const {
    if (!card) return 0;
    int place = FindSlotID(card->m_iCardID);
    if (place < 0) place = firstEmpty();
    return place < 0 ? 0 : place;
}

int BadakOpenedSlot::AddCard(Card* card) {
    if (!card) return 0;
    int place = FindSlotID(card->m_iCardID);
    if (place < 0) place = firstEmpty();
    // A full floor without the month: nothing is added.
    if (place < 0) return 0;
    m_aSlots[place]->AddCard(card);
    return place;
}

void BadakOpenedSlot::AddCard(Card* card, int place) {
    if (Slot* slot = GetSlot(place)) slot->AddCard(card);
}

int BadakOpenedSlot::FindSlotID(int cardID) const {
    // The count is tested first, so the ID of an empty place is never taken for a match.
    for (int i = 0; i < kSlots; ++i)
        if (m_aSlots[i]->GetCount() > 0 && m_aSlots[i]->GetCardID() == cardID) return i;
    return -1;
}

Slot* BadakOpenedSlot::GetSlot(int place) const {
    if (place < 0 || place >= kSlots) return nullptr;
    return m_aSlots[place];
}

int BadakOpenedSlot::GetCardIDCount(int cardID) const {
    int place = FindSlotID(cardID);
    if (place < 0) return 0;
    // Bonus cards lying on the place do not count towards its month: three cards with one bonus
    // among them give 2.
    return m_aSlots[place]->GetCount() - m_aSlots[place]->GetBonusCardCount();
}

int BadakOpenedSlot::GetCardCount() const {
    int n = 0;
    for (const Slot* slot : m_aSlots)
        n += slot->GetCount();
    return n;
}

int BadakOpenedSlot::GetCardCount(int place) const {
    const Slot* slot = GetSlot(place);
    return slot ? slot->GetCount() : 0;
}

Card* BadakOpenedSlot::GetCard(int place, int index) {
    Slot* slot = GetSlot(place);
    return slot ? slot->GetCard(index) : nullptr;
}

Card* BadakOpenedSlot::GetCardReference(int place, int index) const {
    const Slot* slot = GetSlot(place);
    return slot ? slot->GetCardReference(index) : nullptr;
}

int BadakOpenedSlot::GetCardID(int place) const {
    const Slot* slot = GetSlot(place);
    return slot ? slot->GetCardID() : 0;
}

int BadakOpenedSlot::GetCardNum(int place, int index) const {
    const Slot* slot = GetSlot(place);
    return slot ? slot->GetCardNum(index) : 0;
}

int BadakOpenedSlot::GetBonusCardCount(int place) const {
    const Slot* slot = GetSlot(place);
    return slot ? slot->GetBonusCardCount() : 0;
}

Card* BadakOpenedSlot::GetBonusCard(int place) {
    Slot* slot = GetSlot(place);
    return slot ? slot->GetBonusCard() : nullptr;
}

int BadakOpenedSlot::GetBBukUser(int place) const {
    const Slot* slot = GetSlot(place);
    return slot ? slot->GetBBukUser() : Slot::kNone;
}

void BadakOpenedSlot::SetBBukUser(int place, int player) {
    if (Slot* slot = GetSlot(place)) slot->SetBBukUser(player);
}

int BadakOpenedSlot::GetDrawDepth(int place) const {
    const Slot* slot = GetSlot(place);
    return slot ? slot->GetDrawDepth() : 0;
}

Card* BadakOpenedSlot::GetLastCard(int place) {
    Slot* slot = GetSlot(place);
    if (!slot || slot->GetCount() == 0) return nullptr;
    // Takes the card off its place, as InitSlotCardArrange needs; GetCardReference is the call for
    // looking only.
    return slot->GetCard(slot->GetCount() - 1);
}

Card* BadakOpenedSlot::SearchBonusCard() {
    for (Slot* slot : m_aSlots)
        if (Card* card = slot->GetBonusCard()) return card;
    return nullptr;
}

void BadakOpenedSlot::CheckChongTong() {
    for (Slot* slot : m_aSlots)
        slot->CheckChongTong();
}

// Works in two passes: every top card of places 0 to 7 is lifted before any is put back, so the
// search for places sees only what remains. If the first three places held one card each of months
// 5, 2 and 5 and the rest were empty, the cards end on places 0, 1 and 0.
void BadakOpenedSlot::InitSlotCardArrange() {
    std::vector<Card*> dealt;
    for (int i = 0; i < 8; ++i)
        if (Card* card = GetLastCard(i)) dealt.push_back(card);
    for (Card* card : dealt)
        AddCard(card);
}

void BadakOpenedSlot::ReArrangeSlot() {
    for (const Tidy& tidy : tidyOrders()) {
        Slot* from = m_aSlots[tidy.from];
        if (from->GetCount() == 0) continue;
        int target = -1;
        for (int place : tidy.order)
            if (m_aSlots[place]->GetCount() == 0) {
                target = place;
                break;
            }
        // With no empty place in its list, an outer place keeps its cards until a later call.
        if (target < 0) continue;
        // Read while the cards are still on the old place and set after the last has arrived, so
        // the owner does not depend on what moving cards does to either slot.
        const int owner = from->GetBBukUser();
        Slot* to = m_aSlots[target];
        while (from->GetCount() > 0) {
            // Index 0 is taken each time, so the cards arrive in their old order. The loop ends
            // because GetCard removes the card.
            Card* card = from->GetCard(0);
            card->HideCardShadow();
            to->AddCard(card);
        }
        to->SetBBukUser(owner);
    }
}
