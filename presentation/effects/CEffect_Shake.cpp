/*
 * Shows three given cards on a panel, plays the shake sound and closes when the panel's motion is
 * over. create() stores the class-wide callback and builds the panel; the motion starts after the
 * node has entered the scene and beginShow() agrees.
 */
#include "presentation/effects/CEffect_Shake.h"

#include "presentation/SoundPlayManager.h"

std::function<void(int)> CEffect_Shake::_successCallback;

using namespace effects;

CEffect_Shake* CEffect_Shake::create(int who, int card1, int card2, int card3, std::function<void(int)> callback) {
    auto* effect = new CEffect_Shake();
    if (!effect->initShake(who, card1, card2, card3, std::move(callback))) {
        delete effect;
        return nullptr;
    }
    effect->autorelease();
    return effect;
}

bool CEffect_Shake::initShake(int who, int card1, int card2, int card3, std::function<void(int)> callback) {
    if (!initEffect("CEffect_Shake")) return false;
    _successCallback = std::move(callback);
    m_iWho = who;
    m_aiCard[0] = card1;
    m_aiCard[1] = card2;
    m_aiCard[2] = card3;
    Make_Display();
    return true;
}

void CEffect_Shake::Make_Display() {
    // The cards stand 176 apart around x = 420.
    m_pBox =
        MakeCardPanel(this, "흔들기", {m_aiCard[0], m_aiCard[1], m_aiCard[2]}, {{244, 196}, {420, 196}, {596, 196}});
}

void CEffect_Shake::onEnterTransitionDidFinish() {
    TapAwayEffect::onEnterTransitionDidFinish();
    if (!beginShow()) return;
    m_iState = 1;
    SoundPlayManager::GetInstance()->fn_snd_shake(m_iWho);
    // The node stands in for a missing panel, so dismiss() is still reached.
    eng::Node* target = m_pBox ? m_pBox : this;
    target->runAction(eng::Sequence::create({PanelShake(), eng::CallFunc::create([this] { dismiss(); })}));
}

void CEffect_Shake::Close() {
    // Drops the dismiss still queued on the panel if the close came before the shake ended.
    if (m_pBox) m_pBox->stopAllActions();
    m_iState = 6;
    Remove_From_Parent(_successCallback, kClosedValue);
}
