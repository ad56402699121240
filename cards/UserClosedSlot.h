// A player's hand: up to ten cards sorted by number, the user's face up in a small or an
// enlarged view, the computer's face down; marks which cards match the floor.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/Engine.h"

class Card;

class UserClosedSlot : public eng::Node {
  public:
    static constexpr int kMaxCards = 10;

    static UserClosedSlot* create(int player);

    void init_user_closed_slot();
    void AddCard(Card* card);
    eng::Vec2 GetAddCardPoint() const;
    eng::Vec2 GetAddCardPoint(int index) const;
    Card* GetCard(int index);
    Card* GetCardByCardID(int cardID);
    Card* GetCardReference(int index) const;
    int GetCardCount() const { return (int)m_vCards.size(); }
    int GetCardNumCompare(int cardID) const;
    int GetCardNumCompare(int cardID, int exceptNum) const;
    // Cards of the month in the hand.
    int GetCardIDCount(int cardID) const;

    static bool SortComp(const Card* a, const Card* b);
    void SortCard();
    void ViewChange();
    void UpdatePosition() { ViewChange(); }
    void SetEnableCard();
    bool CheckChongTong() const;
    bool FindCardOpenedSlot(int cardID) const;
    int TouchCheck(float x, float y) const;

    // The user's hand in its small one-row view (the flag lives in G).
    bool IsSmallView() const;
    float ViewScale() const;
    const std::vector<Card*>& GetCards() const { return m_vCards; }

    int32_t m_iPlayer = 0;

  private:
    UserClosedSlot() = default;
    bool initWithPlayer(int player);
    void layCard(Card* card, int index);
    void removeAt(size_t index);
    eng::Vec2 pointOf(int index, bool small) const;

    std::vector<Card*> m_vCards;
};
