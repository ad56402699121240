/*
 * Keeps the cards of one floor place in a list and fans them out from a fixed anchor. AddCard and
 * takeAt, through which the card getters remove, both change the list first, then call
 * UpdateSlotInfo and last UpdatePosition, because the fan's step depends on the new count. The
 * list holds plain pointers while the node tree holds the references, so the two have to change
 * together. The Find methods only read the list, whereas CheckChongTong also writes its result to
 * G.
 */
#include "cards/Slot.h"

#include <array>

#include "cards/Card.h"
#include "cards/CardFlight.h"
#include "economy/G.h"

namespace {
// Indexed by place number; the size of this table is also the range check for slot IDs.
constexpr std::array<eng::Vec2, 12> kAnchors = {{
    {332, 1128},
    {332, 696},
    {628, 1128},
    {626, 696},
    {252, 912},
    {708, 912},
    {154, 1128},
    {154, 696},
    {806, 1128},
    {806, 696},
    {80, 912},
    {880, 912},
}};
} // namespace

eng::Vec2 Slot::Anchor(int slotID) {
    if (slotID < 0 || slotID >= (int)kAnchors.size()) return eng::Vec2(0, 0);
    return kAnchors[slotID];
}

Slot* Slot::create(int slotID) {
    Slot* slot = new Slot();
    if (!slot->initWithID(slotID)) {
        delete slot;
        return nullptr;
    }
    slot->autorelease();
    return slot;
}

bool Slot::initWithID(int slotID) {
    if (slotID < 0 || slotID >= (int)kAnchors.size() || !eng::Node::init()) return false;
    setName("nodeSlot");
    setContentSize(eng::Size(960, 1600));
    m_iSlotID = slotID;
    m_iX = (int)kAnchors[slotID].x;
    m_iY = (int)kAnchors[slotID].y;
    init_slot();
    return true;
}

// The list is emptied together with the children, since its pointers would not keep the cards
// alive.
void Slot::init_slot() {
    m_vCards.clear();
    removeAllChildren();
    m_iCardID = 0;
    m_iCount = 0;
    m_iDepth = 16;
    m_iBBukUser = kNone;
}

void Slot::AddCard(Card* card) {
    if (!card) return;
    // Off the tree before its parts change, so that hiding the shadow and back does not touch the
    // running scene.
    if (card->getParent() != this) DetachCard(card);
    card->setRotation(0);
    card->setRotationY(0);
    card->ShowCardMiddle();
    card->HideCardShadow();
    card->HideCardBack();
    AttachCard(this, card);
    // Only the first card sets the month. Later cards leave it as it is, and it returns to 0 when
    // the place empties.
    if (m_vCards.empty()) m_iCardID = card->m_iCardID;
    m_vCards.push_back(card);
    UpdateSlotInfo();
    UpdatePosition();
}

// The index must be valid; callers check it. The returned card has no parent, so the caller must
// attach or retain it before the next drain if nothing else holds it.
Card* Slot::takeAt(size_t index) {
    Card* card = m_vCards[index];
    m_vCards.erase(m_vCards.begin() + (long)index);
    DetachCard(card);
    card->ShowCardShadow();
    UpdateSlotInfo();
    UpdatePosition();
    return card;
}

Card* Slot::GetCard(int index) {
    if (index < 0 || index >= (int)m_vCards.size()) return nullptr;
    return takeAt((size_t)index);
}

Card* Slot::GetBonusCard() {
    for (size_t i = 0; i < m_vCards.size(); ++i)
        if (m_vCards[i]->m_bBonus) return takeAt(i);
    return nullptr;
}

Card* Slot::GetCardReference(int index) const {
    if (index < 0 || index >= (int)m_vCards.size()) return nullptr;
    return m_vCards[(size_t)index];
}

int Slot::GetCardNum(int index) const {
    const Card* card = GetCardReference(index);
    return card ? card->m_iCardNum : 0;
}

int Slot::GetBonusCardCount() const {
    int n = 0;
    for (const Card* c : m_vCards)
        n += c->m_bBonus ? 1 : 0;
    return n;
}

// A pair is spread wider than a larger fan: two cards lie 30 apart, three lie at offsets 0, 16 and
// 32.
void Slot::SetDrawDepth() { m_iDepth = m_iCount == 2 ? 30 : 16; }

// Offset of the last card from the anchor: 30 for two cards, 32 for three, 0 for one. An empty
// place gives -16, so check the count first.
int Slot::GetDrawDepth() const { return m_iDepth * (m_iCount - 1); }

void Slot::UpdatePosition() {
    for (size_t k = 0; k < m_vCards.size(); ++k) {
        const float step = (float)(m_iDepth * (int)k);
        m_vCards[k]->setPosition((float)m_iX + step, (float)m_iY - step);
        // Later cards on top.
        m_vCards[k]->setLocalZOrder((int)k);
    }
}

void Slot::UpdateSlotInfo() {
    m_iCount = (int)m_vCards.size();
    SetDrawDepth();
    if (m_iCount == 0) {
        m_iCardID = 0;
        m_iBBukUser = kNone;
    }
}

// Stops at the first match and gives false for an empty place.
template <class Pred> bool Slot::any(Pred pred) const {
    for (const Card* c : m_vCards)
        if (pred(c)) return true;
    return false;
}

bool Slot::FindGodori() const {
    return any([](const Card* c) { return c->m_bGodori; });
}
bool Slot::FindHongDan() const {
    return any([](const Card* c) { return c->m_bHongDan; });
}
bool Slot::FindChungDan() const {
    return any([](const Card* c) { return c->m_bChungDan; });
}
bool Slot::FindChoDan() const {
    return any([](const Card* c) { return c->m_bChoDan; });
}
bool Slot::FindGwang() const {
    return any([](const Card* c) { return c->m_bGwang; });
}
bool Slot::FindMission() const {
    return any([](const Card* c) { return c->m_bMission; });
}
bool Slot::FindJokBo() const {
    return any([](const Card* c) { return c->m_bGodori || c->m_bHongDan || c->m_bChungDan || c->m_bChoDan; });
}
bool Slot::FindSSangPee() const {
    return any([](const Card* c) { return c->m_bPee && c->m_iPeeCount >= 2; });
}

// Counting by month lets a bonus card lie among the four: five cards with four of the place's
// month still qualify. G is written only on success, so an earlier result is not cleared here.
bool Slot::CheckChongTong() {
    if (m_iCount <= 3) return false;
    int same = 0;
    for (const Card* c : m_vCards)
        same += c->m_iCardID == m_iCardID ? 1 : 0;
    if (same < 4) return false;
    G* g = G::GetInstance();
    g->m_bChongTongEnd = 1;
    g->m_iChongTongMonth = m_iCardID;
    return true;
}
