#include "round/ComExpert.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "cards/CardSlotManager.h"
#include "economy/G.h"
#include "round/ComRules.h"
#include "round/DecisionTimes.h"
#include "round/GameManager.h"
#include "round/model/Expert.h"
#include "util/TxUtil.h"

namespace {

constexpr int kBlank = 52;

model::Side SideOf(const GameManager* m, const UserOpenedSlot* pile) {
    model::Side s;
    // The junk row first, in its order: a steal gives its first card of a value.
    for (const Card* c : pile->GetPeeRow())
        if (c->m_iCardNum == model::kCard33) s.pile.card33Junk = true;
    for (const Card* c : pile->GetPeeRow())
        s.pile.Add(c->m_iCardNum);
    for (const Card* c : pile->GetAllCards())
        if (!s.pile.Has(c->m_iCardNum)) s.pile.Add(c->m_iCardNum);
    s.goCount = m->m_iGoCount;
    s.shakes = m->m_iShakeCount;
    s.bombs = m->m_iBombCount;
    s.mungBak = m->m_bMungBak;
    s.gwangBak = m->m_bGwangBak;
    s.peeBak = m->m_bPeeBak;
    s.goBak = m->m_bGoBak;
    return s;
}

// The position as player `me` (0 computer, 1 user) sees it, and the cards it cannot see.
model::CardSet View(model::Position& v, int me, bool goStop) {
    G* g = G::GetInstance();
    CardSlotManager* slots = g->m_pCardSlotManager;
    BadakOpenedSlot* floor = slots->GetFloor();
    model::CardSet seen = 0;
    for (int s = 0; s < model::kPlaces; ++s) {
        const int n = std::min(floor->GetCardCount(s), model::kPlaceCards);
        v.floorN[s] = uint8_t(n);
        const int owner = floor->GetBBukUser(s);
        v.stuckBy[s] = int8_t(owner == 0 || owner == 1 ? owner : -1);
        for (int i = 0; i < n; ++i) {
            v.floor[s][i] = uint8_t(floor->GetCardNum(s, i));
            seen |= model::Bit(v.floor[s][i]);
        }
    }
    UserClosedSlot* own = slots->GetHand(me);
    v.handN[me] = uint8_t(std::min(own->GetCardCount(), model::kHandCards));
    for (int i = 0; i < v.handN[me]; ++i) {
        v.hand[me][i] = uint8_t(own->GetCardReference(i)->m_iCardNum);
        seen |= model::Bit(v.hand[me][i]);
    }
    // Of the other hand only the count and its bomb blanks are public.
    UserClosedSlot* other = slots->GetHand(1 - me);
    v.handN[1 - me] = uint8_t(std::min(other->GetCardCount(), model::kHandCards));
    for (int i = 0; i < v.handN[1 - me]; ++i)
        v.hand[1 - me][i] = other->GetCardReference(i)->m_bBombCard ? kBlank : 0;
    v.deckN = slots->GetDeck()->GetCardCount();
    GameManager* managers[2] = {g->m_pComManager, g->m_pUserManager};
    for (int p : {0, 1}) {
        const GameManager* m = managers[p];
        v.side[p] = SideOf(m, slots->GetCaptured(p));
        seen |= v.side[p].pile.cards;
        v.turns[p] = m->m_iTurnCount;
        v.stucks[p] = m->m_iBBukCount;
        v.needed[p] = m->m_iViDuvuScore;
    }
    v.leader = g->m_i현재게임선 == 1 ? 1 : 0;
    v.turn = me;
    v.goStop = goStop;
    for (Card* c : slots->GetDeck()->GetFullSet()) {
        if (c->m_bMission) v.mission |= model::Bit(c->m_iCardNum);
        if (c->m_iCardNum == model::kCard33) v.card33Junk = c->m_bPee;
    }
    model::CardSet unseen = 0;
    for (int n : BadakClosedSlot::DeckNumbers(g->m_i조커개수))
        if (!(seen & model::Bit(n))) unseen |= model::Bit(n);
    return unseen;
}

uint64_t Seed() { return (uint64_t(TxUtil::RandomEngine()()) << 32) ^ TxUtil::RandomEngine()(); }

} // namespace

namespace ComExpert {

int Settle(const Plan& plan) { return plan.think ? plan.think() : plan.answer; }

Plan PlanCard(int player, bool timed) {
    model::Position v;
    const model::CardSet unseen = View(v, player, false);
    const uint64_t seed = Seed();
    // The hand does not change while the computer thinks: its numbers map the card to an index.
    std::vector<int> hand;
    UserClosedSlot* slot = G::GetInstance()->m_pCardSlotManager->GetHand(player);
    for (int i = 0; i < slot->GetCardCount(); ++i)
        hand.push_back(slot->GetCardReference(i)->m_iCardNum);
    return {0, [v, unseen, seed, timed, hand = std::move(hand)] {
                std::optional<DecisionTimes::Scope> timing;
                if (timed) timing.emplace(DecisionTimes::Kind::Card);
                const int card = model::ExpertCard(v, unseen, model::ExpertBudget{}, seed);
                timing.reset();
                const auto at = std::find(hand.begin(), hand.end(), card);
                return at == hand.end() ? 0 : int(at - hand.begin());
            }};
}

Plan PlanGo() {
    model::Position v;
    const model::CardSet unseen = View(v, 0, true);
    const uint64_t seed = Seed();
    return {0, [v, unseen, seed] {
                const DecisionTimes::Scope timed(DecisionTimes::Kind::GoStop);
                return model::ExpertGo(v, unseen, model::ExpertBudget{}, seed) ? 1 : 0;
            }};
}

Plan PlanFloorCard(int slot, int) {
    BadakOpenedSlot* floor = G::GetInstance()->m_pCardSlotManager->GetFloor();
    const Card* a = floor->GetCardReference(slot, 0);
    const Card* b = floor->GetCardReference(slot, 1);
    return {a && b ? ComRules::ChooseFloorCard(a, b) : 0, {}};
}

Plan PlanCard33(int) { return {ComRules::DoubleJunkAnswer() == 1 ? 1 : 0, {}}; }

int ChooseCard(int player) { return Settle(PlanCard(player)); }

bool DecideGo() { return Settle(PlanGo()) == 1; }

int ChooseFloorCard(int slot, int player) { return Settle(PlanFloorCard(slot, player)); }

bool Card33AsJunk(int player) { return Settle(PlanCard33(player)) == 1; }

} // namespace ComExpert
