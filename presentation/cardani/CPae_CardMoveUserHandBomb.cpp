/*
 * Lays the cards of a bomb in a row beside the first one, which stays where it was. Init_Node
 * takes all the cards under this node, turns them face up and builds one sequence on the node that
 * sends the others out one after another. After a closing delay End releases the cards, removes
 * the node and passes on the shared callback.
 */
#include "presentation/cardani/CPae_CardMoveUserHandBomb.h"

#include "cards/Card.h"
#include "cards/CardFlight.h"
#include "presentation/GameSpeedManager.h"
#include "presentation/SoundPlayManager.h"
#include "presentation/cardani/CardAniUtil.h"

std::function<void()> CPae_CardMoveUserHandBomb::_successCallback;

namespace {
constexpr float kStep = 100;      // the cards of the bomb lie side by side, this far apart
constexpr float kHalfWidth = 102; // half a card at full size
constexpr float kScreenWidth = 960;
} // namespace

CPae_CardMoveUserHandBomb* CPae_CardMoveUserHandBomb::create(Card* first, Card* second, Card* third,
                                                             std::function<void()> callback) {
    auto* node = new CPae_CardMoveUserHandBomb();
    if (!node->initWith(first, second, third, std::move(callback))) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool CPae_CardMoveUserHandBomb::initWith(Card* first, Card* second, Card* third, std::function<void()> callback) {
    if (!first || !third || !ZemNode::init()) return false;
    setName("CPae_CardMoveUserHandBomb");
    setContentSize(eng::Size(960, 1600));
    _successCallback = std::move(callback);
    m_pFirst = first;
    m_pSecond = second;
    m_pThird = third;
    // The row is measured from where the first card lies now, before Init_Node gives it a new
    // parent.
    m_iX = (int)first->getPositionX();
    m_iY = (int)first->getPositionY();
    for (Card* c : {first, second, third})
        if (c) CardFlight::Carry(c);
    return true;
}

CPae_CardMoveUserHandBomb::~CPae_CardMoveUserHandBomb() {
    for (Card* c : {m_pFirst, m_pSecond, m_pThird})
        if (c) CardFlight::Drop(c);
}

float CPae_CardMoveUserHandBomb::TotalTime(bool withSecond) {
    // One move for each card that joins, then a single delay. This must match the steps built in
    // Init_Node.
    return (withSecond ? 2.0f : 1.0f) * GameSpeedManager::BombCardMove() + GameSpeedManager::BombCardMoveDelay();
}

void CPae_CardMoveUserHandBomb::onEnterTransitionDidFinish() {
    ZemNode::onEnterTransitionDidFinish();
    if (m_bStarted) return;
    m_bStarted = true;
    Init_Node();
}

void CPae_CardMoveUserHandBomb::Init_Node() {
    const float move = GameSpeedManager::BombCardMove();
    std::vector<eng::FiniteTimeAction*> steps;
    // Lifted cards of the right-hand places lie near the edge; the row then runs leftwards so
    // that its last card stays on the screen.
    const int followers = m_pSecond ? 2 : 1;
    // With two followers and m_iX = 700 the right edge would be 700 + 200 + 102 = 1002, past 960,
    // so the cards go to 600 and 500. From 650 it is 952, and they go to 750 and 850.
    const int step = m_iX + followers * kStep + kHalfWidth > kScreenWidth ? -(int)kStep : (int)kStep;
    int offset = 0;
    for (Card* c : {m_pFirst, m_pSecond, m_pThird}) {
        if (!c) continue;
        AttachCard(this, c);
        c->HideCardBack();
        if (c == m_pFirst) continue;
        // A missing second card is skipped before this line, so the third card then takes the
        // place next to the first.
        offset += step;
        const eng::Vec2 to((float)(m_iX + offset), (float)m_iY);
        // The values are captured by copy because the step runs long after this loop has ended.
        steps.push_back(eng::CallFunc::create([c, to, move] {
            SoundPlayManager::GetInstance()->fn_snd_move_card();
            c->runAction(cardani::MoveAndScale(move, to, 1.0f));
        }));
        // The move runs on the card and not in this sequence, so a delay of the same length holds
        // back the next card until it has arrived.
        steps.push_back(eng::DelayTime::create(move));
    }
    m_pFirst->setPosition((float)m_iX, (float)m_iY);
    steps.push_back(eng::DelayTime::create(GameSpeedManager::BombCardMoveDelay()));
    steps.push_back(eng::CallFunc::create([this] { End(); }));
    runAction(eng::Sequence::create(steps));
}

void CPae_CardMoveUserHandBomb::End() {
    for (Card* c : {m_pFirst, m_pSecond, m_pThird}) {
        if (!c) continue;
        // The cards are dropped and detached before the node goes, so they do not leave the scene
        // as its children.
        CardFlight::Drop(c);
        DetachCard(c);
    }
    Remove_From_Parent(cardani::TakeShared(_successCallback, m_live.Count()));
}
