/*
 * Connects the mission to the cards in play: it marks the mission's cards across the deck's full
 * set and finds out from the two captured piles who holds them. Without a slot manager nothing is
 * marked or decided.
 */
#include "cards/CardSlotManager.h"
#include "economy/G.h"
#include "round/MissionManager.h"

void MissionManager::SetCardMissionMark() {
    CardSlotManager* slots = G::GetInstance()->m_pCardSlotManager;
    if (!slots) return;
    for (Card* card : slots->GetDeck()->GetFullSet())
        for (int i = 0; i < m_iCardCount; ++i)
            if (card->m_iCardNum == m_aiMissionCard[i]) card->SetMission();
}

void MissionManager::CheckMission() {
    CardSlotManager* slots = G::GetInstance()->m_pCardSlotManager;
    if (!slots) {
        // Cleared here too, so a change found by an earlier check is not reported again.
        m_bChanged = false;
        return;
    }
    UserOpenedSlot* userPile = slots->GetCaptured(1);
    UserOpenedSlot* comPile = slots->GetCaptured(0);
    CheckMissionWith([userPile](int card) { return userPile->FindCardByCardNum(card); },
                     [comPile](int card) { return comPile->FindCardByCardNum(card); });
}
