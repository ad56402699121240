// The floor: twelve places, the search for a card's place, the round engine's questions about
// months on the table and the tidying at the end of every turn.
#pragma once
#include <array>

#include "cards/Slot.h"
#include "engine/Engine.h"

class Card;

class BadakOpenedSlot : public eng::Node {
  public:
    BadakOpenedSlot() = default;
    bool init() override;
    static constexpr int kSlots = 12;

    static BadakOpenedSlot* create();
    virtual void init_badak_opened_slot();

    int AddCard(Card* card);
    void AddCard(Card* card, int place);
    int FindSlot(Card* card) const;
    int FindSlotID(int cardID) const;
    Slot* GetSlot(int place) const;
    int GetCardIDCount(int cardID) const;
    int GetCardCount() const;

    int GetCardCount(int place) const;
    Card* GetCard(int place, int index);
    Card* GetCardReference(int place, int index) const;
    int GetCardID(int place) const;
    int GetCardNum(int place, int index) const;
    int GetBonusCardCount(int place) const;
    Card* GetBonusCard(int place);
    int GetBBukUser(int place) const;
    void SetBBukUser(int place, int player);
    int GetDrawDepth(int place) const;
    Card* GetLastCard(int place);

    Card* SearchBonusCard();
    void CheckChongTong();
    void InitSlotCardArrange();
    void ReArrangeSlot();

  private:
    int firstEmpty() const;

    std::array<Slot*, kSlots> m_aSlots{};
};
