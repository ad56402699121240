/*
 * Asks which of two floor cards to take, with the card pictures themselves as the buttons. create
 * stores the two numbers, init sets the answers for left and right, and Close passes the chosen
 * one to the static callback. DefaultAnswer leaves the choice to ComRules.
 */
#include "popups/CPopup_Select_Card.h"

#include "cards/CardSlotManager.h"
#include "economy/G.h"
#include "popups/PopupCommon.h"
#include "round/ComRules.h"

std::function<void(int)> CPopup_Select_Card::_successCallback;

CPopup_Select_Card* CPopup_Select_Card::create(int cardA, int cardB, std::function<void(int)> callback) {
    auto* popup = new CPopup_Select_Card();
    // Set before init, because init already draws the pictures from these numbers.
    popup->m_iCardA = cardA;
    popup->m_iCardB = cardB;
    _successCallback = std::move(callback);
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

bool CPopup_Select_Card::init() {
    if (!initDecision("CPopup_Select_Card")) return false;
    m_iLeftValue = kTakeCardA;
    m_iRightValue = kTakeCardB;
    Make_Display();
    return true;
}

void CPopup_Select_Card::Make_Display() {
    // Creates m_pBox first, as both pictures are its children.
    MakeBoxWithTitle("뭘 먹을까요?");
    m_pLeftButton = m_pDraw->createSpriteWithTexture(m_pBox, popup::kCardFolder, popup::CardFile(m_iCardA),
                                                     eng::Vec2(262, 256), ALIGN_CENTER, true, 1.2f);
    m_pRightButton = m_pDraw->createSpriteWithTexture(m_pBox, popup::kCardFolder, popup::CardFile(m_iCardB),
                                                      eng::Vec2(578, 256), ALIGN_CENTER, true, 1.2f);
}

void CPopup_Select_Card::Close() { CloseWith(_successCallback); }

int CPopup_Select_Card::DefaultAnswer() const {
    const CardSlotManager* slots = G::GetInstance()->m_pCardSlotManager;
    // Both stay null without a slot manager or when the number is not in the list, and are handed
    // on like that. The answer returned must use the values of kTakeCardA and kTakeCardB.
    const Card* a = nullptr;
    const Card* b = nullptr;
    if (slots)
        for (const CardWhere& w : slots->CountCards()) {
            if (w.cardNum == m_iCardA) a = w.card;
            if (w.cardNum == m_iCardB) b = w.card;
        }
    return ComRules::FloorCardAnswer(a, b);
}
