// The deck: the full set of the round's cards (created once) and the face-down draw pile.
#pragma once
#include <vector>

#include "engine/Engine.h"

class Card;
class BadakSortSlot;

class BadakClosedSlot : public eng::Node {
  public:
    BadakClosedSlot() = default;
    bool init() override;
    static constexpr int kX = 480;
    static constexpr int kY = 898;

    static BadakClosedSlot* create();
    ~BadakClosedSlot() override;

    void init_badak_closed_slot();
    // Resets every card of the full set, leaves out bonus cards by the joker setting, shuffles
    // (or takes the forced order) and scatters the cards over the heap.
    void ShuffleCard(BadakSortSlot* heap);
    void AddCard(Card* card);
    Card* GetCard();
    void ResetAttr();

    // The order the next shuffle uses instead of a random one (heap order, first card first);
    // empty for a random shuffle. Consumed by that shuffle.
    void SetForcedOrder(std::vector<int> order) { m_vForced = std::move(order); }
    bool HasForcedOrder() const { return !m_vForced.empty(); }

    // The cards 1..51, for the lifetime of the deck.
    const std::vector<Card*>& GetFullSet() const { return m_vFullSet; }
    Card* FindInFullSet(int number) const;
    // The pile, bottom card first.
    const std::vector<Card*>& GetCards() const { return m_vPile; }
    int GetCardCount() const { return (int)m_vPile.size(); }
    eng::Sprite* GetPileShadow() const { return m_pShadow; }

    // The cards a round deals with this joker setting, in full-set order.
    static std::vector<int> DeckNumbers(int jokers);

  private:
    void layCard(Card* card, int index);

    std::vector<Card*> m_vFullSet; // one reference each, released with the deck
    std::vector<Card*> m_vPile;
    std::vector<int> m_vForced;
    eng::Sprite* m_pShadow = nullptr;
};
