/*
 * Builds the seven card containers of the table, resets them and audits where the cards are.
 * CardShuffle hands the heap to the deck, and a forced order affects a shuffle only if it is set
 * beforehand. CountCards flattens the containers and the cards in flight into one list, which
 * CheckCards compares with the numbers the deck should hold. ValidateDeck starts from the same
 * DeckNumbers list, so a checked order and a later audit agree on what a full deck is.
 */
#include "cards/CardSlotManager.h"

#include <algorithm>
#include <map>
#include <set>

#include "cards/BadakClosedSlot.h"
#include "cards/BadakOpenedSlot.h"
#include "cards/BadakSortSlot.h"
#include "cards/Card.h"
#include "cards/CardFlight.h"
#include "cards/UserClosedSlot.h"
#include "cards/UserOpenedSlot.h"

CardSlotManager* CardSlotManager::create() { return eng::makeAutoreleased<CardSlotManager>(); }

bool CardSlotManager::init() {
    if (!eng::Node::init()) return false;
    setContentSize(eng::Size(960, 1600));
    // The members are plain pointers: addChild below is what keeps the containers alive, so taking
    // one out of the tree could leave its pointer dangling.
    m_pHeap = BadakSortSlot::create();
    m_pDeck = BadakClosedSlot::create();
    m_pFloor = BadakOpenedSlot::create();
    m_pComPile = UserOpenedSlot::create(0);
    m_pComHand = UserClosedSlot::create(0);
    m_pUserPile = UserOpenedSlot::create(1);
    m_pUserHand = UserClosedSlot::create(1);
    if (!m_pHeap || !m_pDeck || !m_pFloor || !m_pComPile || !m_pComHand || !m_pUserPile || !m_pUserHand) return false;
    // Later containers draw over earlier ones.
    for (eng::Node* n : std::initializer_list<eng::Node*>{m_pDeck, m_pHeap, m_pFloor, m_pComPile, m_pComHand,
                                                          m_pUserPile, m_pUserHand})
        addChild(n);
    return true;
}

// The heap is the one container not reset here; it is only passed to the deck by CardShuffle.
void CardSlotManager::init_card_slot_manager() {
    m_pDeck->init_badak_closed_slot();
    m_pFloor->init_badak_opened_slot();
    m_pComPile->init_user_opened_slot();
    m_pUserPile->init_user_opened_slot();
    m_pComHand->init_user_closed_slot();
    m_pUserHand->init_user_closed_slot();
}

void CardSlotManager::CardShuffle() { m_pDeck->ShuffleCard(m_pHeap); }

void CardSlotManager::SetForcedDeck(std::vector<int> order) { m_pDeck->SetForcedOrder(std::move(order)); }

bool CardSlotManager::ValidateDeck(const std::vector<int>& order, int jokers, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    const std::vector<int> expected = BadakClosedSlot::DeckNumbers(jokers);
    // Relies on DeckNumbers giving a non-empty list with its largest number last.
    const int highest = expected.back();
    std::set<int> seen;
    for (int n : order) {
        // The bomb blank, 52, is refused as well, since it is not part of a dealt deck.
        if (n < 1 || n > 51) return fail("unknown card " + std::to_string(n));
        if (n > highest)
            return fail("card " + std::to_string(n) + " is not in a deck with " +
                        std::to_string(std::clamp(jokers, 0, 3)) + " jokers");
        if (!seen.insert(n).second) return fail("card " + std::to_string(n) + " appears twice");
    }
    // The total is compared last so that a bad card is named first: {5, 5} fails as card 5
    // appearing twice, not as a deck of two cards.
    if (order.size() != expected.size())
        return fail("the deck needs " + std::to_string(expected.size()) + " cards, got " +
                    std::to_string(order.size()));
    // Clearing on success keeps a caller that reuses the string from showing an earlier message.
    if (error) error->clear();
    return true;
}

std::vector<CardWhere> CardSlotManager::CountCards() const {
    std::vector<CardWhere> out;
    auto add = [&](const std::vector<Card*>& cards, CardHome home, int place) {
        for (const Card* c : cards)
            out.push_back({c, c->m_iCardNum, home, place});
    };
    add(m_pHeap->GetCards(), CardHome::Heap, -1);
    add(m_pDeck->GetCards(), CardHome::Deck, -1);
    for (int i = 0; i < BadakOpenedSlot::kSlots; ++i)
        add(m_pFloor->GetSlot(i)->GetCards(), CardHome::Floor, i);
    add(m_pComPile->GetAllCards(), CardHome::ComPile, -1);
    add(m_pComHand->GetCards(), CardHome::ComHand, -1);
    add(m_pUserPile->GetAllCards(), CardHome::UserPile, -1);
    add(m_pUserHand->GetCards(), CardHome::UserHand, -1);
    // A card listed in a container and in flight comes out twice, which is how CheckCards notices
    // it.
    add(CardFlight::Cards(), CardHome::InFlight, -1);
    return out;
}

const char* CardSlotManager::HomeName(CardHome home) {
    switch (home) {
    case CardHome::Heap:
        return "heap";
    case CardHome::Deck:
        return "deck";
    case CardHome::Floor:
        return "floor";
    case CardHome::ComPile:
        return "computer's pile";
    case CardHome::ComHand:
        return "computer's hand";
    case CardHome::UserPile:
        return "user's pile";
    case CardHome::UserHand:
        return "user's hand";
    case CardHome::InFlight:
        return "in flight";
    }
    return "?";
}

std::string CardSlotManager::CheckCards(int jokers) const {
    std::map<const Card*, int> seenObject;
    std::map<int, int> seenNumber;
    std::string problems;
    for (const CardWhere& w : CountCards()) {
        // Testing for exactly 2 reports an object once even if it turns up three times. Card 7 on
        // the floor and also in flight gives "card 7 held twice" here and "card 7 found 2 times"
        // below.
        if (++seenObject[w.card] == 2) problems += "card " + std::to_string(w.cardNum) + " held twice; ";
        // Blanks share one number, so they are checked by object only and several may be out at
        // once.
        if (w.cardNum != Card::kBombBlank) ++seenNumber[w.cardNum];
    }
    const std::vector<int> expected = BadakClosedSlot::DeckNumbers(jokers);
    for (int n : expected) {
        const int count = seenNumber.count(n) ? seenNumber[n] : 0;
        if (count != 1) problems += "card " + std::to_string(n) + " found " + std::to_string(count) + " times; ";
        // Numbers still in the map after this loop do not belong to the deck and are reported by
        // the next one.
        seenNumber.erase(n);
    }
    for (const auto& [n, count] : seenNumber)
        problems += "card " + std::to_string(n) + " is not in this deck (" + std::to_string(count) + "); ";
    return problems;
}
