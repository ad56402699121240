/*
 * Plays the effect of a card landing on a floor slot, then reports back. create only stores the
 * arguments; entering the scene starts Init_Node once, which picks dust for a lone card, or sound,
 * tilt and spark for a matched one. The dust or the spark is the strip that finishes the run by
 * calling End, which removes the node and hands over the callback. The floor must already hold the
 * card, since the choice rests on the slot's count.
 */
#include "presentation/cardani/CPae_CardAddTable.h"

#include "cards/BadakOpenedSlot.h"
#include "cards/Card.h"
#include "cards/CardSlotManager.h"
#include "economy/G.h"
#include "presentation/GameSpeedManager.h"
#include "presentation/SoundPlayManager.h"
#include "presentation/cardani/CardAniUtil.h"
#include "round/GameManager.h"
#include "util/TxUtil.h"

namespace {
constexpr int kStrongGoCount = 3; // from the third Go on the landing sounds strong
constexpr float kBurstScale = 2.0f;

// A missing manager counts as no Go and so leads to the default sound. Counts 0 to 2 sound normal,
// 3 and above strong.
int goCountOf(int player) {
    G* g = G::GetInstance();
    GameManager* manager = player == 1 ? g->m_pUserManager : g->m_pComManager;
    return manager ? manager->m_iGoCount : 0;
}
} // namespace

CPae_CardAddTable* CPae_CardAddTable::create(int player, Card* card, int slot, bool emphasis,
                                             std::function<void()> callback) {
    auto* node = new CPae_CardAddTable();
    // When create returns null the callback is destroyed without being run, so the caller has to
    // continue by itself.
    if (!node->initWith(player, card, slot, emphasis, std::move(callback))) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool CPae_CardAddTable::initWith(int player, Card* card, int slot, bool emphasis, std::function<void()> callback) {
    if (!card || !ZemNode::init()) return false;
    setName("CPae_CardAddTable");
    setContentSize(eng::Size(960, 1600));
    m_callback = std::move(callback);
    m_iPlayer = player;
    m_pCard = card;
    m_iSlot = slot;
    m_bEmphasis = emphasis;
    return true;
}

CPae_CardAddTable::~CPae_CardAddTable() = default;

// Must follow the strips that call End in Init_Node: 12 frames of dust or 6 of spark at the same
// time per frame. The burst has 3 frames and is over before the spark, so it adds nothing.
float CPae_CardAddTable::TotalTime(bool emptyPlace) {
    return (float)(emptyPlace ? kDustFrames : kHitFrames) * GameSpeedManager::BadakOpenedAddAnimation();
}

void CPae_CardAddTable::onEnterTransitionDidFinish() {
    ZemNode::onEnterTransitionDidFinish();
    // Entering the scene again must not replay the effect or run End a second time.
    if (m_bStarted) return;
    m_bStarted = true;
    Init_Node();
}

eng::Sprite* CPae_CardAddTable::playStrip(const char* pattern, int first, int count, eng::Vec2 at, float scale,
                                          bool ends) {
    std::vector<eng::AnimationFrame> frames = cardani::StripFrames(pattern, first, count);
    eng::Sprite* sprite = eng::Sprite::createWithTexture(frames.empty() ? nullptr : frames.front().texture.get());
    if (!sprite) return nullptr;
    sprite->setPosition(at);
    sprite->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    sprite->setScale(scale);
    addChild(sprite);
    // A strip without ends removes just its own sprite and leaves the node running.
    eng::FiniteTimeAction* after = ends ? (eng::FiniteTimeAction*)eng::CallFunc::create([this] { End(); })
                                        : (eng::FiniteTimeAction*)eng::RemoveSelf::create();
    sprite->runAction(eng::Sequence::create({
        eng::Animate::create(frames, GameSpeedManager::BadakOpenedAddAnimation()),
        after,
    }));
    return sprite;
}

void CPae_CardAddTable::Init_Node() {
    CardSlotManager* slots = G::GetInstance()->m_pCardSlotManager;
    BadakOpenedSlot* floor = slots ? slots->GetFloor() : nullptr;
    const int count = floor ? floor->GetCardCount(m_iSlot) : 1;
    const int depth = floor ? floor->GetDrawDepth(m_iSlot) : 0;
    const eng::Vec2 centre = cardani::SlotCentre(m_iSlot);
    SoundPlayManager* sound = SoundPlayManager::GetInstance();

    if (count <= 1) {
        sound->fn_snd_card_blank();
        m_bDust = true;
        // Without the strip no action would call End, and the callback would never be handed on.
        if (!playStrip("dust_%d.png", 0, kDustFrames, centre, 1.0f, true)) End();
        return;
    }
    if (goCountOf(m_iPlayer) < kStrongGoCount)
        sound->fn_snd_card_default();
    else
        sound->fn_snd_card_strong();
    // Size and sign are drawn apart, so the tilt is never 0. It is set on the card itself and
    // stays when this node goes.
    const int degrees = TxUtil::GetRandom(1, 5);
    m_iTilt = TxUtil::GetRandom(0, 1) == 0 ? -degrees : degrees;
    m_pCard->setRotation((float)m_iTilt);

    const float d = (float)depth;
    eng::Sprite* spark =
        playStrip("hit_%d.png", 0, kHitFrames, eng::Vec2(centre.x + d - 46, centre.y + 88 - d), 1.0f, true);
    // Four or more cards in the slot bring the burst even without emphasis.
    if (m_bEmphasis || count > 3) {
        m_bBurst = true;
        playStrip("hit2_%d.png", 0, kBurstFrames, eng::Vec2(centre.x + d, centre.y - d), kBurstScale, false);
    }
    // Comes last because End removes this node, to which the burst may just have been added.
    if (!spark) End();
}

void CPae_CardAddTable::End() {
    // The callback moves to a local first, so it does not depend on this node staying alive;
    // clearing the member leaves a second call nothing to pass on.
    std::function<void()> done = std::move(m_callback);
    m_callback = nullptr;
    Remove_From_Parent(done);
}
