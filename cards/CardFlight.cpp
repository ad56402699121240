#include "cards/CardFlight.h"

#include <algorithm>

#include "cards/Card.h"

namespace {
// Constant-initialised (an empty vector), so reachable from any static constructor too.
std::vector<Card*> g_carried;
std::vector<Card*>& carried() { return g_carried; }
} // namespace

void CardFlight::Carry(Card* card) {
    if (card) carried().push_back(card);
}

void CardFlight::Drop(Card* card) {
    auto& cards = carried();
    auto it = std::find(cards.begin(), cards.end(), card);
    if (it != cards.end()) cards.erase(it);
}

const std::vector<Card*>& CardFlight::Cards() { return carried(); }

void CardFlight::Clear() { carried().clear(); }

void DetachCard(Card* card) {
    if (!card || !card->getParent()) return;
    // The parent's reference goes at the next drain, as with any child removed.
    card->removeFromParentAndCleanup(false);
}

void AttachCard(eng::Node* parent, Card* card) {
    if (!card || !parent) return;
    if (card->getParent() == parent) return;
    if (!card->getParent()) { // mostly: taken off before its parts were set
        parent->addChild(card);
        return;
    }
    card->retain();
    card->removeFromParentAndCleanup(false);
    parent->addChild(card);
    card->release();
}
