/*
 * Hides a card behind a short smoke strip, then gives it back and reports through a callback.
 * initWith registers the card with CardFlight, entering the scene plays sound and smoke once, and
 * End releases the card and removes the node. The callback is one static shared by all instances:
 * a new create replaces the stored one, and End takes it through TakeShared with the live count.
 */
#include "presentation/cardani/CPae_CardEmptyTable.h"

#include "cards/Card.h"
#include "cards/CardFlight.h"
#include "presentation/CDraw.h"
#include "presentation/GameSpeedManager.h"
#include "presentation/SoundPlayManager.h"
#include "presentation/cardani/CardAniUtil.h"

std::function<void()> CPae_CardEmptyTable::_successCallback;

CPae_CardEmptyTable* CPae_CardEmptyTable::create(Card* card, std::function<void()> callback) {
    auto* node = new CPae_CardEmptyTable();
    if (!node->initWith(card, std::move(callback))) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool CPae_CardEmptyTable::initWith(Card* card, std::function<void()> callback) {
    if (!card || !ZemNode::init()) return false;
    setName("CPae_CardEmptyTable");
    setContentSize(eng::Size(960, 1600));
    _successCallback = std::move(callback);
    m_pCard = card;
    CardFlight::Carry(card);
    return true;
}

// Covers a node destroyed before End ran, which would otherwise leave the card registered as
// carried.
CPae_CardEmptyTable::~CPae_CardEmptyTable() { CardFlight::Drop(m_pCard); }

// Mirrors the strip in Init_Node, so both must keep the same frame count and frame time.
float CPae_CardEmptyTable::TotalTime() { return (float)kSmokeFrames * GameSpeedManager::SmogAnimation(); }

void CPae_CardEmptyTable::onEnterTransitionDidFinish() {
    ZemNode::onEnterTransitionDidFinish();
    if (m_bStarted) return;
    m_bStarted = true;
    SoundPlayManager::GetInstance()->fn_snd_after_bomb_empty();
    Init_Node();
}

void CPae_CardEmptyTable::Init_Node() {
    // The blank is carried invisibly: it vanishes into the smoke.
    AttachCard(this, m_pCard);
    m_pCard->setVisible(false);
    eng::Sprite* smoke = CDraw::GetInstance()->createSpriteWithTexture(this, "qmImage/effect/", "smog_1.png",
                                                                       m_pCard->getPosition(), ALIGN_CENTER);
    // No sprite means no action to call End, so the card is given back at once.
    if (!smoke) {
        End();
        return;
    }
    smoke->runAction(eng::Sequence::create({
        eng::Animate::create(cardani::StripFrames("smog_%d.png", 1, kSmokeFrames), GameSpeedManager::SmogAnimation()),
        eng::CallFunc::create([this] { End(); }),
    }));
}

void CPae_CardEmptyTable::End() {
    CardFlight::Drop(m_pCard);
    // Undoes the hiding from Init_Node; the card outlives the effect and would otherwise stay
    // invisible.
    m_pCard->setVisible(true);
    // Detached before the node goes, so that the card is not removed along with it.
    DetachCard(m_pCard);
    Remove_From_Parent(cardani::TakeShared(_successCallback, m_live.Count()));
}
