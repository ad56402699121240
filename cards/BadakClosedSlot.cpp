/*
 * Owns the round's cards and keeps the face-down draw pile. The full set is built once in init and
 * holds one reference to each card, so cards can move between the pile, the heap and other
 * containers without being destroyed. A round starts with ShuffleCard, which resets the cards and
 * hands the chosen ones to the heap; AddCard then builds the pile and GetCard draws from its top.
 */
#include "cards/BadakClosedSlot.h"

#include <algorithm>
#include <random>

#include "cards/BadakSortSlot.h"
#include "cards/Card.h"
#include "cards/CardFlight.h"
#include "cards/CardSlotManager.h"
#include "economy/G.h"
#include "presentation/CDraw.h"
#include "util/TxUtil.h"

namespace {
constexpr int kPlainCards = 48;
constexpr int kFullSet = 51;

int clampJokers(int jokers) { return std::clamp(jokers, 0, 3); }
} // namespace

BadakClosedSlot* BadakClosedSlot::create() { return eng::makeAutoreleased<BadakClosedSlot>(); }

BadakClosedSlot::~BadakClosedSlot() {
    // Gives back the reference that Card::create returned to init.
    for (Card* card : m_vFullSet)
        card->release();
}

bool BadakClosedSlot::init() {
    if (!eng::Node::init()) return false;
    setContentSize(eng::Size(960, 1600));
    for (int n = 1; n <= kFullSet; ++n) {
        Card* card = Card::create(n);
        if (!card) return false;
        m_vFullSet.push_back(card);
    }
    init_badak_closed_slot();
    return m_pShadow != nullptr;
}

std::vector<int> BadakClosedSlot::DeckNumbers(int jokers) {
    // With a joker setting of 2 the deck is 1 to 50; a setting of 7 is clamped to 3 and gives 1 to
    // 51.
    const int count = kPlainCards + clampJokers(jokers);
    std::vector<int> numbers;
    numbers.reserve(count);
    for (int n = 1; n <= count; ++n)
        numbers.push_back(n);
    return numbers;
}

Card* BadakClosedSlot::FindInFullSet(int number) const {
    if (number < 1 || number > (int)m_vFullSet.size()) return nullptr;
    return m_vFullSet[(size_t)number - 1];
}

void BadakClosedSlot::init_badak_closed_slot() {
    // Emptying the pile loses no card, since the full set still holds them. The old shadow leaves
    // with the other children, so a new one is made.
    m_vPile.clear();
    removeAllChildren();
    m_pShadow = CDraw::GetInstance()->createSpriteWithTexture(this, "qmImage/card/", "shadow.png", eng::Vec2(kX, kY),
                                                              ALIGN_CENTER, false, 1.0f);
}

void BadakClosedSlot::ShuffleCard(BadakSortSlot* heap) {
    const int jokers = clampJokers(G::GetInstance()->m_i조커개수);
    for (Card* card : m_vFullSet)
        card->init_card();

    std::vector<Card*> work;
    // Taken out before it is checked, so an order that fails the check is used up as well.
    std::vector<int> forced = std::move(m_vForced);
    m_vForced.clear();
    if (!forced.empty() && CardSlotManager::ValidateDeck(forced, jokers, nullptr)) {
        for (int n : forced)
            work.push_back(FindInFullSet(n));
    } else {
        // An unusable forced order falls back to a random deal rather than a broken deck.
        for (int n : DeckNumbers(jokers))
            work.push_back(FindInFullSet(n));
        // Forward Fisher-Yates on the game's one random source, so seeded runs repeat.
        std::mt19937& engine = TxUtil::RandomEngine();
        const size_t count = work.size();
        for (size_t i = 0; i + 1 < count; ++i) {
            // The pick is an offset from i: with 50 cards the first step draws 0 to 49 and the
            // last, at i = 48, draws 0 or 1. The final card has nothing left to swap with.
            std::uniform_int_distribution<size_t> pick(0, count - 1 - i);
            const size_t j = pick(engine);
            if (j != 0) std::swap(work[i], work[i + j]);
        }
    }
    if (heap)
        for (Card* card : work)
            heap->AddCard(card);
}

void BadakClosedSlot::layCard(Card* card, int index) {
    card->setRotation(0);
    card->setRotationY(0);
    card->ShowCardMiddle();
    card->HideCardShadow();
    card->ShowCardBack();
    // Each card lies 2 units higher than the one below, so index 3 stands at y = 904.
    card->setPosition((float)kX, (float)(kY + 2 * index));
}

void BadakClosedSlot::AddCard(Card* card) {
    if (!card) return;
    m_vPile.push_back(card);
    if (card->getParent() != this) DetachCard(card);
    // The card is already in the pile, so its index is the size less one.
    layCard(card, (int)m_vPile.size() - 1);
    AttachCard(this, card);
    if (m_vPile.size() >= 2 && m_pShadow) m_pShadow->setVisible(true);
}

Card* BadakClosedSlot::GetCard() {
    if (m_vPile.empty()) return nullptr;
    Card* card = m_vPile.back();
    m_vPile.pop_back();
    DetachCard(card);
    card->ShowCardShadow();
    // The shadow appears with the second card but goes only with the last, so a pile drawn down to
    // one card keeps it.
    if (m_vPile.empty() && m_pShadow) m_pShadow->setVisible(false);
    return card;
}

void BadakClosedSlot::ResetAttr() {
    for (size_t i = 0; i < m_vPile.size(); ++i)
        layCard(m_vPile[i], (int)i);
}
