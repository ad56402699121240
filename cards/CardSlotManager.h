// The table of a round: the seven card containers, created once and reset every round.
#pragma once
#include <string>
#include <vector>

// The containers come with the manager: whoever reaches the table uses them.
#include "cards/BadakClosedSlot.h"
#include "cards/BadakOpenedSlot.h"
#include "cards/BadakSortSlot.h"
#include "cards/Card.h"
#include "cards/UserClosedSlot.h"
#include "cards/UserOpenedSlot.h"
#include "engine/Engine.h"

// Where a card is: a container, and the floor place for the floor.
enum class CardHome { Heap, Deck, Floor, ComPile, ComHand, UserPile, UserHand, InFlight };

struct CardWhere {
    const Card* card;
    int cardNum;
    CardHome home;
    int place; // floor place 0..11, otherwise -1
};

class CardSlotManager : public eng::Node {
  public:
    CardSlotManager() = default;
    bool init() override;
    // Autoreleased, as every create(); the owner keeps it with retain.
    static CardSlotManager* create();

    void init_card_slot_manager();
    void CardShuffle();

    // The heap order (first card first) the next CardShuffle uses instead of a random one.
    void SetForcedDeck(std::vector<int> order);
    // Checks an order for the joker setting: known cards only, no duplicates, the right count.
    static bool ValidateDeck(const std::vector<int>& order, int jokers, std::string* error);

    BadakSortSlot* GetHeap() const { return m_pHeap; }
    BadakClosedSlot* GetDeck() const { return m_pDeck; }
    BadakOpenedSlot* GetFloor() const { return m_pFloor; }
    UserClosedSlot* GetHand(int player) const { return player == 1 ? m_pUserHand : m_pComHand; }
    UserOpenedSlot* GetCaptured(int player) const { return player == 1 ? m_pUserPile : m_pComPile; }

    // Every card held by a container or carried by a running animation, with its place.
    std::vector<CardWhere> CountCards() const;
    // Empty when each dealt card (and only those) is found exactly once; else what is wrong.
    std::string CheckCards(int jokers) const;

    static const char* HomeName(CardHome home);

  private:
    BadakSortSlot* m_pHeap = nullptr;
    BadakClosedSlot* m_pDeck = nullptr;
    BadakOpenedSlot* m_pFloor = nullptr;
    UserOpenedSlot* m_pComPile = nullptr;
    UserClosedSlot* m_pComHand = nullptr;
    UserOpenedSlot* m_pUserPile = nullptr;
    UserClosedSlot* m_pUserHand = nullptr;
};
