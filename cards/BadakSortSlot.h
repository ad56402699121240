// The heap: the cards scattered face down over the middle of the table while they are stirred.
#pragma once
#include <vector>

#include "engine/Engine.h"

class Card;

class BadakSortSlot : public eng::Node {
  public:
    BadakSortSlot() = default;
    bool init() override;
    static constexpr int kMinX = 340, kMaxX = 656, kMinY = 696, kMaxY = 1128;

    static BadakSortSlot* create();

    void AddCard(Card* card);
    void SetRandomPosition();
    // The first card, taken off; it shows its shadow as it flies unless it goes straight to a
    // container that lays it without one.
    Card* GetCard(bool withShadow = true);
    const std::vector<Card*>& GetCards() const { return m_vCards; }
    int GetCardCount() const { return (int)m_vCards.size(); }

    int m_iRandX = 0;
    int m_iRandY = 0;

  private:
    void drawPosition();

    std::vector<Card*> m_vCards;
};
