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
