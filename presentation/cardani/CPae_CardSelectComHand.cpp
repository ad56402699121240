/*
 * Shows which card the computer plays: the card flies out of the hand, turns over and rests for a
 * moment. RevealPosition picks the resting point from the card's kind and the floor slot. The
 * whole show is one sequence on the card, started when the node enters the scene, and its last
 * step, End, releases the card and removes the node with the shared callback.
 */
#include "presentation/cardani/CPae_CardSelectComHand.h"

#include <array>

#include "cards/Card.h"
#include "cards/CardFlight.h"
#include "presentation/GameSpeedManager.h"
#include "presentation/SoundPlayManager.h"
#include "presentation/cardani/CardAniUtil.h"

std::function<void()> CPae_CardSelectComHand::_successCallback;

namespace {
// Beside each floor place, 100 towards the middle and 200 up.
constexpr std::array<eng::Vec2, 12> kReveal = {{
    {432, 1328},
    {432, 896},
    {528, 1328},
    {526, 896},
    {352, 1112},
    {608, 1112},
    {254, 1328},
    {254, 896},
    {706, 1328},
    {706, 896},
    {180, 1112},
    {780, 1112},
}};
// Stands in for a place when the card has none: bonus cards, bomb cards and slots outside the
// table.
const eng::Vec2 kBonusReveal(480, 1342);
} // namespace

CPae_CardSelectComHand* CPae_CardSelectComHand::create(Card* card, int slot, std::function<void()> callback) {
    auto* node = new CPae_CardSelectComHand();
    if (!node->initWith(card, slot, std::move(callback))) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool CPae_CardSelectComHand::initWith(Card* card, int slot, std::function<void()> callback) {
    if (!card || !ZemNode::init()) return false;
    setName("CPae_CardSelectComHand");
    setContentSize(eng::Size(960, 1600));
    _successCallback = std::move(callback);
    m_pCard = card;
    m_iSlot = slot;
    CardFlight::Carry(card);
    return true;
}

CPae_CardSelectComHand::~CPae_CardSelectComHand() { CardFlight::Drop(m_pCard); }

eng::Vec2 CPae_CardSelectComHand::RevealPosition(const Card* card, int slot) {
    // The card's kind is checked first, so its slot does not matter here. For other cards slot 4
    // gives (352, 1112), while -1 or 12 gives (480, 1342).
    if (card->m_bBonus || card->m_bBombCard) return kBonusReveal;
    if (slot < 0 || slot >= (int)kReveal.size()) return kBonusReveal;
    return kReveal[(size_t)slot];
}

float CPae_CardSelectComHand::TotalTime() {
    // Flight, two half turns and the rest, in step with the sequence in Init_Node; change both
    // together.
    return GameSpeedManager::ComClosedGet() + 2 * GameSpeedManager::BadakClosedCardTurn() +
           GameSpeedManager::BadakClosedCardTurnDelay();
}

void CPae_CardSelectComHand::onEnterTransitionDidFinish() {
    ZemNode::onEnterTransitionDidFinish();
    if (m_bStarted) return;
    m_bStarted = true;
    SoundPlayManager::GetInstance()->fn_snd_move_card();
    Init_Node();
}

void CPae_CardSelectComHand::Init_Node() {
    AttachCard(this, m_pCard);
    const float turn = GameSpeedManager::BadakClosedCardTurn();
    Card* card = m_pCard;
    m_pCard->runAction(eng::Sequence::create({
        cardani::MoveAndScale(GameSpeedManager::ComClosedGet(), RevealPosition(m_pCard, m_iSlot), 1.0f),
        cardani::TurnToEdge(turn),
        eng::CallFunc::create([card] {
            // The back is hidden between the two half turns, while the card stands on edge, so the
            // change of picture is not seen.
            card->HideCardBack();
            SoundPlayManager::GetInstance()->fn_snd_turn_card();
        }),
        cardani::TurnFromEdge(turn),
        eng::DelayTime::create(GameSpeedManager::BadakClosedCardTurnDelay()),
        eng::CallFunc::create([this] { End(); }),
    }));
}

void CPae_CardSelectComHand::End() {
    CardFlight::Drop(m_pCard);
    // Detached before the node goes, so the card is not removed along with it.
    DetachCard(m_pCard);
    Remove_From_Parent(cardani::TakeShared(_successCallback, m_live.Count()));
}
