// The state at a glance, shown with the round details: the cards left in the deck on the
// deck, the computer's hand count beside its score, and the last card each side played and
// turned marked for a moment. It listens to the round and reads the containers; it never
// steers.
#pragma once
#include <string>

#include "engine/Engine.h"
#include "round/RoundObserver.h"

class CardSlotManager;

class RoundGlance : public eng::Node, public RoundObserver {
  public:
    static constexpr float kMarkTime = 2.5f; // how long a played or turned card stays marked
    static constexpr const char* kMarkName = "RoundGlance.mark";

    static RoundGlance* create(CardSlotManager* slots);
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

  private:
    bool initWith(CardSlotManager* slots);
    void Mark(int player, int card);

    CardSlotManager* m_pSlots = nullptr; // kept by G for the process
    eng::Label* m_pDeckLabel = nullptr;
    eng::Label* m_pComHandLabel = nullptr;
    std::string m_sDeck, m_sComHand;
};
