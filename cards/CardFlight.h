// Cards carried by running card animations, so that a count of the table can find every card
// even while it flies between two containers.
#pragma once
#include <vector>

class Card;

class CardFlight {
  public:
    static void Carry(Card* card);
    static void Drop(Card* card);
    static const std::vector<Card*>& Cards();
    static void Clear();
};

namespace eng {
class Node;
}

// Takes a card off its parent without stopping its actions; it stays alive at least until the
// end of the frame even if nothing else holds it.
void DetachCard(Card* card);
// Moves a card under a new parent (detaching it first), keeping its running actions. The
// containers set a moving card's parts while it is off the tree, between DetachCard and
// AttachCard: a part shown or hidden there does not enter or leave the running scene.
void AttachCard(eng::Node* parent, Card* card);
