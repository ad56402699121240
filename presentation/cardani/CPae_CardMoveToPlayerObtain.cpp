/*
 * Flies a captured card to a target point while shrinking it to the small scale, then releases it
 * and reports back. The card counts as carried from initWith until End, and the flight starts
 * once, when the node has entered the scene. As the callback is a static shared by all instances,
 * each successful create overwrites the stored one.
 */
#include "presentation/cardani/CPae_CardMoveToPlayerObtain.h"

#include "cards/Card.h"
#include "cards/CardFlight.h"
#include "presentation/GameSpeedManager.h"
#include "presentation/SoundPlayManager.h"
#include "presentation/cardani/CardAniUtil.h"

std::function<void()> CPae_CardMoveToPlayerObtain::_successCallback;

CPae_CardMoveToPlayerObtain* CPae_CardMoveToPlayerObtain::create(Card* card, eng::Vec2 target,
                                                                 std::function<void()>&& callback) {
    auto* node = new CPae_CardMoveToPlayerObtain();
    // The named parameter binds as an lvalue, and initWith moves from it only after its checks, so
    // a failed create leaves the caller's function untouched.
    if (!node->initWith(card, target, callback)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool CPae_CardMoveToPlayerObtain::initWith(Card* card, eng::Vec2 target, std::function<void()>& callback) {
    if (!card || !ZemNode::init()) return false;
    setName("CPae_CardMoveToPlayerObtain");
    setContentSize(eng::Size(960, 1600));
    _successCallback = std::move(callback);
    m_pCard = card;
    // Fractions are cut toward zero: a target x of 120.7 is flown to as 120.
    m_iX = (int)target.x;
    m_iY = (int)target.y;
    CardFlight::Carry(card);
    return true;
}

CPae_CardMoveToPlayerObtain::~CPae_CardMoveToPlayerObtain() { CardFlight::Drop(m_pCard); }

float CPae_CardMoveToPlayerObtain::TotalTime() { return GameSpeedManager::CardToUserOpened(); }

void CPae_CardMoveToPlayerObtain::onEnterTransitionDidFinish() {
    ZemNode::onEnterTransitionDidFinish();
    if (m_bStarted) return;
    m_bStarted = true;
    SoundPlayManager::GetInstance()->fn_snd_move_card();
    Init_Node();
}

void CPae_CardMoveToPlayerObtain::Init_Node() {
    AttachCard(this, m_pCard);
    // The move lasts TotalTime itself, so the time told to callers matches the flight as long as
    // the speed setting stays the same.
    m_pCard->runAction(eng::Sequence::create({
        cardani::MoveAndScale(TotalTime(), eng::Vec2((float)m_iX, (float)m_iY), Card::kScaleSmall),
        eng::CallFunc::create([this] { End(); }),
    }));
}

void CPae_CardMoveToPlayerObtain::End() {
    CardFlight::Drop(m_pCard);
    DetachCard(m_pCard);
    Remove_From_Parent(cardani::TakeShared(_successCallback, m_live.Count()));
}
