/*
 * Marks the board for one of four alert kinds and plays a sound, then removes itself in the same
 * call. The work starts when the node has entered the scene, and the mark and the sound depend on
 * a board being present and both hands holding cards. The removal with the callback is outside
 * that condition, so whatever waits for the effect continues either way.
 */
#include "presentation/effects/CEffect_Alert.h"

#include "cards/UserClosedSlot.h"
#include "economy/G.h"
#include "presentation/SoundPlayManager.h"
#include "presentation/board/GameBackground.h"
#include "round/GameManager.h"

CEffect_Alert* CEffect_Alert::create(int who, int kind, std::function<void()> callback) {
    auto* effect = new CEffect_Alert();
    if (!effect->init()) {
        delete effect;
        return nullptr;
    }
    effect->setName("CEffect_Alert");
    effect->m_iWho = who;
    effect->m_iKind = kind;
    effect->m_callback = std::move(callback);
    effect->autorelease();
    return effect;
}

// A missing manager or hand counts as an empty one, so the answer is true only when both sides
// still have a card.
bool CEffect_Alert::bothHandsHoldCards() const {
    G* g = G::GetInstance();
    for (GameManager* m : {g->m_pUserManager, g->m_pComManager})
        if (!m || !m->m_pHand || m->m_pHand->GetCardCount() == 0) return false;
    return true;
}

void CEffect_Alert::onEnterTransitionDidFinish() {
    ZemNode::onEnterTransitionDidFinish();
    if (m_bStarted) return;
    m_bStarted = true;
    GameBackground* board = G::GetInstance()->m_pGameBackground;
    if (board && bothHandsHoldCards()) {
        switch (m_iKind) {
        case kRed:
            board->fn_check_alert_red(m_iWho);
            break;
        case kBlue:
            board->fn_check_alert_blue(m_iWho);
            break;
        case kGreen:
            board->fn_check_alert_green(m_iWho);
            break;
        case kGodori:
            board->fn_check_alert_godori(m_iWho);
            break;
        // An unknown kind marks nothing, yet the alert sound below still plays.
        default:
            break;
        }
        SoundPlayManager::GetInstance()->fn_snd_alert(m_iWho);
    }
    Remove_From_Parent(m_callback);
}
