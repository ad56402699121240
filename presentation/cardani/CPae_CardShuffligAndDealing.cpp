/*
 * Runs the opening of a round on timers: stir the heap, gather it, move it into the deck, then
 * deal six batches. Each stage is a sequence on this node whose last step starts the next stage,
 * from the stirs through FillDeck and StartBatch to Finish. Each card dealt gets a flight node of
 * its own, and the flight's callback puts the card into its slot. The deal does not wait for
 * landings, so several cards can be in the air at once and the counters here run ahead of the
 * slots.
 */
#include "presentation/cardani/CPae_CardShuffligAndDealing.h"

#include <array>

#include "cards/BadakClosedSlot.h"
#include "cards/BadakOpenedSlot.h"
#include "cards/BadakSortSlot.h"
#include "cards/Card.h"
#include "cards/CardSlotManager.h"
#include "cards/UserClosedSlot.h"
#include "economy/G.h"
#include "presentation/GameSpeedManager.h"
#include "presentation/SoundPlayManager.h"
#include "presentation/cardani/CPae_CardMoveToPlayerOwnFromDeck.h"
#include "presentation/cardani/CPae_CardMoveToTableFromPlayerOwn.h"

namespace {
// Floor, first hand, second hand, and the same again: 4 + 5 + 5 twice, which is 8 cards for the
// floor and 10 for each hand.
constexpr int kSteps = 6;
constexpr int kOnTop = 10000;
} // namespace

CPae_CardShuffligAndDealing* CPae_CardShuffligAndDealing::create(std::function<void()> callback) {
    auto* node = new CPae_CardShuffligAndDealing();
    if (!node->initWith(std::move(callback))) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool CPae_CardShuffligAndDealing::initWith(std::function<void()> callback) {
    CardSlotManager* slots = G::GetInstance()->m_pCardSlotManager;
    if (!slots || !ZemNode::init()) return false;
    setName("CPae_CardShuffligAndDealing");
    setContentSize(eng::Size(960, 1600));
    m_callback = std::move(callback);
    m_pHeap = slots->GetHeap();
    m_pDeck = slots->GetDeck();
    m_pFloor = slots->GetFloor();
    // Hand 1 is the user's and hand 0 the computer's.
    m_pUserHand = slots->GetHand(1);
    m_pComHand = slots->GetHand(0);
    // Read once, so the sending pace holds for the whole deal even if the game speed changes.
    m_fSendInterval = GameSpeedManager::GameReadyCardSend();
    return true;
}

float CPae_CardShuffligAndDealing::TotalTime() {
    // 2 * 4 + 4 * 5 = 28 sends, each followed by one interval.
    const int sends = 2 * kFloorBatch + 4 * kHandBatch;
    return (float)kStirs * GameSpeedManager::GameReadySortDelay() + kGatherPause +
           (float)sends * GameSpeedManager::GameReadyCardSend() + GameSpeedManager::GameReadyEnd();
}

void CPae_CardShuffligAndDealing::onEnterTransitionDidFinish() {
    ZemNode::onEnterTransitionDidFinish();
    if (m_bStarted) return;
    m_bStarted = true;
    std::vector<eng::FiniteTimeAction*> stir;
    // A scatter and a delay for each stir, then gather, pause and fill: 9 steps for three stirs.
    stir.reserve(2 * kStirs + 3);
    for (int i = 0; i < kStirs; ++i) {
        stir.push_back(eng::CallFunc::create([this] { Scatter(); }));
        stir.push_back(eng::DelayTime::create(GameSpeedManager::GameReadySortDelay()));
    }
    stir.push_back(eng::CallFunc::create([this] { Gather(); }));
    stir.push_back(eng::DelayTime::create(kGatherPause));
    stir.push_back(eng::CallFunc::create([this] { FillDeck(); }));
    runAction(eng::Sequence::create(stir));
}

void CPae_CardShuffligAndDealing::Scatter() {
    SoundPlayManager::GetInstance()->fn_snd_deal_card();
    m_pHeap->SetRandomPosition();
}

void CPae_CardShuffligAndDealing::Gather() {
    SoundPlayManager::GetInstance()->fn_snd_deal_card();
    const float time = GameSpeedManager::GameReadyBadakCardMove();
    const std::vector<Card*>& cards = m_pHeap->GetCards();
    for (size_t i = 0; i < cards.size(); ++i) {
        // A movement left over from the stirring would pull against the one to the deck.
        cards[i]->stopAllActions();
        // Each card lies 2 higher than the one before, so the card at index 4 ends 8 above the
        // deck's base.
        const eng::Vec2 to((float)BadakClosedSlot::kX, (float)(BadakClosedSlot::kY + 2 * (int)i));
        cards[i]->runAction(eng::Spawn::create({eng::MoveTo::create(time, to), eng::RotateTo::create(time, 0)}));
    }
}

void CPae_CardShuffligAndDealing::FillDeck() {
    // Straight onto the deck, which lays its cards without a shadow.
    while (Card* card = m_pHeap->GetCard(false)) {
        // The gathering move may still be running if it takes longer than kGatherPause, and it
        // would go on moving a card that the deck has already laid.
        card->stopAllActions();
        m_pDeck->AddCard(card);
    }
    StartBatch(1);
}

// Queues one batch and, as its last step, the call for the next. Steps run from 1 to 6, and step 7
// ends the deal.
void CPae_CardShuffligAndDealing::StartBatch(int step) {
    if (step > kSteps) {
        Finish();
        return;
    }
    // The player who does not lead receives first.
    const bool userLeads = G::GetInstance()->m_i현재게임선 == 1;
    const Target first = userLeads ? Target::Com : Target::User;
    const Target second = userLeads ? Target::User : Target::Com;
    static constexpr std::array<int, kSteps> kPhase = {0, 1, 2, 0, 1, 2}; // floor, first, second
    // Steps count from 1 and the table from 0: step 5 reads entry 4, phase 1, the second batch for
    // the hand that receives first.
    const int phase = kPhase[(size_t)step - 1];
    const Target target = phase == 0 ? Target::Floor : (phase == 1 ? first : second);
    const int count = phase == 0 ? kFloorBatch : kHandBatch;

    std::vector<eng::FiniteTimeAction*> batch;
    batch.reserve((size_t)count * 2 + 1);
    for (int i = 0; i < count; ++i) {
        batch.push_back(eng::CallFunc::create([this, target] { SendOne(target); }));
        // The interval also follows the last card, so the gap between two batches is the same as
        // within one.
        batch.push_back(eng::DelayTime::create(m_fSendInterval));
    }
    batch.push_back(eng::CallFunc::create([this, step] { StartBatch(step + 1); }));
    runAction(eng::Sequence::create(batch));
}

void CPae_CardShuffligAndDealing::SendOne(Target target) {
    if (target == Target::Floor)
        SendToFloor();
    else
        SendToHand(target == Target::User);
}

// Flights go on the layer the deal runs in, so they outlive the deal node.
static void addFlight(eng::Node* deal, eng::Node* flight) {
    // If the deal has no parent, the flight becomes a child of the deal itself.
    eng::Node* parent = deal->getParent() ? deal->getParent() : deal;
    parent->addChild(flight, kOnTop);
}

void CPae_CardShuffligAndDealing::SendToFloor() {
    Card* card = m_pDeck->GetCard();
    // With an empty deck the send is skipped before the counter rises, so the counters hold cards
    // really taken. Its interval still passes.
    if (!card) return;
    // The places fill in dealing order: 0 to 3 in the first batch, 4 to 7 in the second.
    const int index = m_iFloorCount++;
    SoundPlayManager::GetInstance()->fn_snd_move_card();
    BadakOpenedSlot* floor = m_pFloor;
    // Captures the floor and not this node, because a flight can land after the deal is gone. The
    // flights share one static callback, and that works here since each one dealt carries the same
    // floor.
    auto place = [floor](Card* c, int slot) { floor->AddCard(c, slot); };
    // If no flight can be made the card is laid at once, as it has already left the deck.
    if (auto* flight = CPae_CardMoveToTableFromPlayerOwn::create(card, index, place))
        addFlight(this, flight);
    else
        place(card, index);
}

void CPae_CardShuffligAndDealing::SendToHand(bool user) {
    Card* card = m_pDeck->GetCard();
    if (!card) return;
    UserClosedSlot* hand = user ? m_pUserHand : m_pComHand;
    int& counter = user ? m_iUserCount : m_iComCount;
    // Asks by the number sent and not by the cards in the hand, since earlier ones may still be
    // flying. The first card asks for point 0.
    const eng::Vec2 point = hand->GetAddCardPoint(counter);
    ++counter;
    auto add = [hand](Card* c) { hand->AddCard(c); };
    if (auto* flight = CPae_CardMoveToPlayerOwnFromDeck::create(card, point, user, add))
        addFlight(this, flight);
    else
        add(card);
}

void CPae_CardShuffligAndDealing::Finish() {
    // The end is timed from the last interval and not tied to a landing, so GameReadyEnd has to
    // cover the flights still in the air.
    runAction(eng::Sequence::create({
        eng::DelayTime::create(GameSpeedManager::GameReadyEnd()),
        eng::CallFunc::create([this] { Remove_From_Parent(m_callback); }),
    }));
}
