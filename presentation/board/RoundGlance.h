// The state at a glance, shown with the round details: the cards left in the deck on the
// deck, the computer's hand count beside its score, and the last card each side played and
// turned marked for a moment. It listens to the round and reads the containers; it never
// steers.
#pragma once
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "round/RoundObserver.h"

class Card;
class CardSlotManager;

class RoundGlance : public eng::Node, public RoundObserver {
  public:
    static constexpr float kMarkTime = 2.5f; // how long a played or turned card stays marked
    static constexpr const char* kMarkName = "RoundGlance.mark";

    // The computer's hand count goes on `bar` (the game bar, drawn over the table) when given.
    static RoundGlance* create(CardSlotManager* slots, eng::Node* bar = nullptr);
    ~RoundGlance() override;

    // Texts and visibility from the containers and the option, now.
    void Refresh();
    const std::string& DeckText() const { return m_sDeck; }
    const std::string& ComHandText() const { return m_sComHand; }
    bool Shown() const;

    void OnRoundStart(int roundNumber, int leader, const std::vector<int>& heapOrder) override;
    void OnDeal(const std::vector<std::vector<int>>& floor, const std::vector<int>& userHand,
                const std::vector<int>& comHand) override;
    void OnCardPlayed(int player, int card) override;
    void OnCardTurned(int player, int card) override;
    void OnCapture(int player, const std::vector<int>& cards) override;
    void OnTurnEnd(int player) override;

    // The cards marked now, by side (0 computer, 1 user).
    std::vector<int> MarkedCards(int player) const;

  private:
    bool initWith(CardSlotManager* slots, eng::Node* bar);
    void Mark(int player, int card);
    void Unmark(int player);

    CardSlotManager* m_pSlots = nullptr; // kept by G for the process
    eng::Label* m_pDeckLabel = nullptr;
    eng::RefPtr<eng::Label> m_pComHandLabel; // on another node: removed with the glance
    std::string m_sDeck, m_sComHand;
    int m_iDeckShown = 0, m_iHandShown = 0; // the counts the texts were built from
    bool m_bTextsMade = false;
    // The glance removes its marks itself: a card moved between containers loses the actions
    // of its children, so a mark cannot time itself.
    struct Marked {
        eng::RefPtr<Card> card;
        eng::RefPtr<eng::Node> frame;
    };
    std::vector<Marked> m_marks[2];
    // Frames taken off, kept for the next marks of that side: the same four strips every turn.
    std::vector<eng::RefPtr<eng::Node>> m_spareFrames[2];
    bool m_bTurned[2] = {false, false}; // the side's marks include its turned card
};
