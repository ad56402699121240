/*
 * Lifts the card the user chose out of the hand and holds it for a moment before the callback.
 * LiftPosition takes the point from a table by floor slot, or works it out from the card's own
 * position for bonus and bomb cards. Entering the scene plays the sound and starts the sequence on
 * the card, and End then releases the card and removes the node.
 */
#include "presentation/cardani/CPae_CardSelectUserHand.h"

#include <array>

#include "cards/Card.h"
#include "cards/CardFlight.h"
#include "presentation/GameSpeedManager.h"
#include "presentation/SoundPlayManager.h"
#include "presentation/cardani/CardAniUtil.h"

std::function<void()> CPae_CardSelectUserHand::_successCallback;

namespace {
// Beside each floor place, 100 towards the middle and 100 down.
constexpr std::array<eng::Vec2, 12> kLift = {{
    {432, 1028},
    {432, 596},
    {528, 1028},
    {526, 596},
    {352, 812},
    {608, 812},
    {254, 1028},
    {254, 596},
    {706, 1028},
    {706, 596},
    {180, 812},
    {780, 812},
}};
} // namespace

CPae_CardSelectUserHand* CPae_CardSelectUserHand::create(Card* card, int slot, std::function<void()> callback) {
    auto* node = new CPae_CardSelectUserHand();
    if (!node->initWith(card, slot, std::move(callback))) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool CPae_CardSelectUserHand::initWith(Card* card, int slot, std::function<void()> callback) {
    if (!card || !ZemNode::init()) return false;
    setName("CPae_CardSelectUserHand");
    setContentSize(eng::Size(960, 1600));
    _successCallback = std::move(callback);
    m_pCard = card;
    m_iSlot = slot;
    CardFlight::Carry(card);
    return true;
}

CPae_CardSelectUserHand::~CPae_CardSelectUserHand() { CardFlight::Drop(m_pCard); }

eng::Vec2 CPae_CardSelectUserHand::LiftPosition(const Card* card, int slot) {
    if (card->m_bBonus || card->m_bBombCard) {
        const eng::Vec2 p = card->getPosition();
        // Moves 400 up and 100 towards the middle of the 960 wide screen. From (300, 200) the card
        // goes to (400, 600), from (700, 200) to (600, 600); at exactly 480 it goes left.
        return eng::Vec2(p.x < 480 ? p.x + 100 : p.x - 100, p.y + 400);
    }
    // For a slot outside the table the card stays where it is and only its scale changes.
    if (slot < 0 || slot >= (int)kLift.size()) return card->getPosition();
    return kLift[(size_t)slot];
}

float CPae_CardSelectUserHand::TotalTime() {
    // The move plus the hold, the same two times that Init_Node puts in its sequence.
    return GameSpeedManager::UserClosedGet() + GameSpeedManager::UserClosedGetDelay();
}

void CPae_CardSelectUserHand::onEnterTransitionDidFinish() {
    ZemNode::onEnterTransitionDidFinish();
    if (m_bStarted) return;
    m_bStarted = true;
    SoundPlayManager::GetInstance()->fn_snd_move_card();
    Init_Node();
}

void CPae_CardSelectUserHand::Init_Node() {
    AttachCard(this, m_pCard);
    // Ends whatever the card was still doing in the hand, which would otherwise pull against the
    // lift. It comes before LiftPosition, which may read the card's current position.
    m_pCard->stopAllActions();
    const float move = GameSpeedManager::UserClosedGet();
    m_pCard->runAction(eng::Sequence::create({
        cardani::MoveAndScale(move, LiftPosition(m_pCard, m_iSlot), 1.0f),
        eng::DelayTime::create(GameSpeedManager::UserClosedGetDelay()),
        eng::CallFunc::create([this] { End(); }),
    }));
}

void CPae_CardSelectUserHand::End() {
    CardFlight::Drop(m_pCard);
    // The card must leave this node before the node is removed.
    DetachCard(m_pCard);
    Remove_From_Parent(cardani::TakeShared(_successCallback, m_live.Count()));
}
