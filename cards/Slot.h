// One of the floor's twelve places: the cards of one month (or the bonus cards) fanned out
// diagonally from the place's anchor.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/Engine.h"

class Card;

class Slot : public eng::Node {
  public:
    static constexpr int kNone = 9; // stuck owner: nobody

    static Slot* create(int slotID);

    // Anchor of a place (centre of its first card); (0, 0) outside 0..11.
    static eng::Vec2 Anchor(int slotID);

    void init_slot();
    void AddCard(Card* card);
    Card* GetCard(int index);
    Card* GetBonusCard();
    Card* GetCardReference(int index) const;

    int GetCardID() const { return m_iCardID; }
    int GetCardNum(int index) const;
    int GetCount() const { return m_iCount; }
    int GetSlotID() const { return m_iSlotID; }
    int GetBonusCardCount() const;
    int GetBBukUser() const { return m_iBBukUser; }
    void SetBBukUser(int player) { m_iBBukUser = player; }
    const std::vector<Card*>& GetCards() const { return m_vCards; }

    void SetDrawDepth();
    int GetDrawDepth() const;
    int GetDepthStep() const { return m_iDepth; }
    void UpdatePosition();
    void UpdateSlotInfo();

    bool FindGodori() const;
    bool FindHongDan() const;
    bool FindChungDan() const;
    bool FindChoDan() const;
    bool FindGwang() const;
    bool FindMission() const;
    bool FindJokBo() const;
    bool FindSSangPee() const;
    // Four cards of the place's month: recorded in G as a four-of-a-month on the floor.
    bool CheckChongTong();

    int32_t m_iSlotID = 0;
    int32_t m_iCardID = 0;
    int32_t m_iCount = 0;
    int32_t m_iX = 0;
    int32_t m_iY = 0;
    int32_t m_iDepth = 16;
    int32_t m_iBBukUser = kNone;

  private:
    Slot() = default;
    bool initWithID(int slotID);
    Card* takeAt(size_t index);
    template <class Pred> bool any(Pred pred) const;

    std::vector<Card*> m_vCards;
};
