/*
 * Shows a panel with the four cards of one month and closes after its shake. The panel is built
 * inside create() from the month held in G, so that value must be set beforehand; sound and
 * counter follow once the node has entered the scene and beginShow() agrees. Closing ends in the
 * class-wide callback.
 */
#include "presentation/effects/CEffect_President.h"

#include "economy/G.h"
#include "presentation/SoundPlayManager.h"

std::function<void(int)> CEffect_President::_successCallback;

using namespace effects;

CEffect_President* CEffect_President::create(int floorFlag, int who, std::function<void(int)> callback) {
    auto* effect = new CEffect_President();
    if (!effect->initPresident(floorFlag, who, std::move(callback))) {
        delete effect;
        return nullptr;
    }
    effect->autorelease();
    return effect;
}

bool CEffect_President::initPresident(int floorFlag, int who, std::function<void(int)> callback) {
    if (!initEffect("CEffect_President")) return false;
    _successCallback = std::move(callback);
    m_iFloorFlag = floorFlag;
    m_iWho = who;
    Make_Display();
    return true;
}

void CEffect_President::Make_Display() {
    m_iMonth = G::GetInstance()->m_iChongTongMonth;
    std::vector<int> cards;
    // Outside 1 to 12 the card list stays empty. Month 3 gives 12 - 3 to 12 - 0, that is cards 9,
    // 10, 11 and 12.
    if (m_iMonth >= 1 && m_iMonth <= 12)
        for (int k = 3; k >= 0; --k)
            cards.push_back(4 * m_iMonth - k);
    m_pBox = MakeCardPanel(this, m_iFloorFlag == 1 ? "바닥 총통" : "총통", cards,
                           {{168, 196}, {336, 196}, {504, 196}, {672, 196}});
}

void CEffect_President::onEnterTransitionDidFinish() {
    TapAwayEffect::onEnterTransitionDidFinish();
    if (!beginShow()) return;
    SoundPlayManager::GetInstance()->fn_snd_president(m_iWho);
    m_iState = 1;
    CountUp(G::GetInstance()->m_i총통);
    // Without a panel the node itself runs the sequence, so the effect still closes.
    eng::Node* target = m_pBox ? m_pBox : this;
    target->runAction(eng::Sequence::create({PanelShake(), eng::CallFunc::create([this] { dismiss(); })}));
}

void CEffect_President::Close() {
    if (m_pBox) m_pBox->stopAllActions();
    m_iState = 6;
    Remove_From_Parent(_successCallback, kClosedValue);
}
