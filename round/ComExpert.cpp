#include "round/ComExpert.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "cards/CardSlotManager.h"
#include "economy/G.h"
#include "round/DecisionTimes.h"
#include "round/GameManager.h"
#include "round/RoundObserver.h"
#include "round/model/Expert.h"
#include "util/TxUtil.h"

namespace {

using model::kBlank;

// What each player's plays told of its hand and its style: a card played that took nothing
// while other months lay on the floor makes cards of those months unlikely in that hand (for
// the round); and every play is read (model::Reading) for the round and, as to the style, for
// the rounds after. It listens from the start of a round the expert plays in (or from its
// first decision) to the round's end, so rounds without the expert have no listener.
class PassedUpCards : public RoundObserver {
  public:
    model::CardSet unlikely[2] = {0, 0};
    model::Reading reading[2];

    // Kept for the whole run; at the exit nothing is told any more, so it does not unlist itself.
    void Listen() {
        if (m_listening) return;
        unlikely[0] = unlikely[1] = 0;
        for (model::Reading& r : reading)
            r.NewRound();
        m_lastPlayer = -1;
        m_listening = true;
        RoundObservers::Add(this);
    }
    void OnRoundDecided(int) override { Stop(); }
    void OnRoundEnd(const RoundEndInfo&) override { Stop(); }
    void OnCardPlayed(int player, int card) override;

    // What was heard goes: the next round is read afresh, as by a new player.
    void Forget() {
        Stop();
        unlikely[0] = unlikely[1] = 0;
        for (model::Reading& r : reading)
            r.Forget();
        m_lastPlayer = m_lastTurns = m_lastCard = -1;
    }
    // Between rounds only: the round's own marks are dropped when the next one starts.
    void Swap() {
        Stop();
        std::swap(reading[0], reading[1]);
        std::swap(unlikely[0], unlikely[1]);
        m_lastPlayer = m_lastTurns = m_lastCard = -1;
    }

  private:
    void Stop() {
        if (!m_listening) return;
        m_listening = false;
        RoundObservers::Remove(this);
    }
    bool m_listening = false;
    int m_lastPlayer = -1, m_lastTurns = -1, m_lastCard = -1;
};

PassedUpCards g_passed;

PassedUpCards& Passed() {
    g_passed.Listen();
    return g_passed;
}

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
    v.unlikely[1 - me] = Passed().unlikely[1 - me];
    model::CardSet unseen = 0;
    for (int n : BadakClosedSlot::DeckNumbers(g->m_i조커개수))
        if (!(seen & model::Bit(n))) unseen |= model::Bit(n);
    return unseen;
}

void PassedUpCards::OnCardPlayed(int player, int card) {
    G* g = G::GetInstance();
    if ((player != 0 && player != 1) || !g->m_pCardSlotManager || !g->m_pComManager || !g->m_pUserManager) return;
    // The second and third cards of a bomb follow the first in the same turn: one play. A
    // bonus card is a play of its own, and the card after it another.
    const int turns = (player == 0 ? g->m_pComManager : g->m_pUserManager)->m_iTurnCount;
    const bool bombs = m_lastPlayer == player && m_lastTurns == turns && card >= 1 && card <= 48 && m_lastCard >= 1 &&
                       m_lastCard <= 48 && model::kCards[card].month == model::kCards[m_lastCard].month;
    m_lastPlayer = player;
    m_lastTurns = turns;
    m_lastCard = card;
    if (bombs) {
        reading[player].Left(card);
        return;
    }
    model::Position before;
    model::CardSet unseen = View(before, 1 - player, false);
    // The card has just left the hand: the play was made from the hand with it.
    before.turn = player;
    if (before.handN[player] < model::kHandCards)
        before.hand[player][before.handN[player]++] = card == kBlank ? kBlank : 0;
    if (card != kBlank) unseen |= model::Bit(card);
    reading[player].Play(before, unseen, card);
    if (card < 1 || card > 48) return; // a bonus card or a blank: a play that needs no match
    BadakOpenedSlot* floor = g->m_pCardSlotManager->GetFloor();
    if (floor->FindSlotID(model::kCards[card].month) >= 0) return;
    model::CardSet passed = model::Bit(49) | model::Bit(50) | model::Bit(51);
    for (int c = 1; c <= 48; ++c)
        if (floor->FindSlotID(model::kCards[c].month) >= 0) passed |= model::Bit(c);
    unlikely[player] |= passed;
}

// The search's budget against the opponent of `me` as it has played so far, seen in `v`: one
// who plays at random is searched as against a careless player; one whose plays all fit
// level 2's rules has its hand sampled to fit them.
model::ExpertBudget BudgetFor(const model::Position& v, model::CardSet unseen) {
    model::ExpertBudget budget;
    const int other = 1 - v.turn;
    const model::Reading& read = Passed().reading[other];
    int hidden = 0;
    for (int i = 0; i < v.handN[other]; ++i)
        hidden += v.hand[other][i] != kBlank ? 1 : 0;
    if (read.RandomChance(hidden, unseen) > 0.5)
        model::AgainstCareless(budget);
    else if (budget.readingDraws > 1 && read.Level2Like())
        budget.reading = std::make_shared<const model::Reading>(read);
    return budget;
}

// A search handed on as a plan's thinking: its time is the sum of its steps, recorded once it
// is done (untimed for advice); `map` turns the search's answer into the plan's.
ComExpert::Plan Thinking(model::ExpertSearch search, std::optional<DecisionTimes::Kind> kind,
                         std::function<int(int)> map = {}) {
    struct State {
        model::ExpertSearch search;
        std::optional<DecisionTimes::Kind> kind;
        std::function<int(int)> map;
        int64_t nanoseconds = 0;
    };
    auto state = std::make_shared<State>(State{std::move(search), kind, std::move(map)});
    return {
        0, [state](int deals, int& answer) {
            const auto start = std::chrono::steady_clock::now();
            const bool done = state->search.Step(deals);
            state->nanoseconds +=
                std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
            if (!done) return false;
            if (state->kind) DecisionTimes::Record(*state->kind, state->nanoseconds);
            answer = state->map ? state->map(state->search.Answer()) : state->search.Answer();
            return true;
        }};
}

uint64_t Seed() { return (uint64_t(TxUtil::RandomEngine()()) << 32) ^ TxUtil::RandomEngine()(); }

} // namespace

namespace ComExpert {

int Settle(const Plan& plan) {
    if (!plan.think) return plan.answer;
    int answer = 0;
    while (!plan.think(std::numeric_limits<int>::max(), answer)) {
    }
    return answer;
}

void ForgetPlayers() { g_passed.Forget(); }

void SwapSeats() { g_passed.Swap(); }

void RoundStarts() { g_passed.Listen(); }

const model::Reading& ReadingOf(int player) { return g_passed.reading[player == 0 ? 0 : 1]; }

Plan PlanCard(int player, bool timed) {
    model::Position v;
    const model::CardSet unseen = View(v, player, false);
    const model::ExpertBudget budget = BudgetFor(v, unseen);
    const uint64_t seed = Seed();
    // The hand does not change while the computer thinks: its numbers map the card to an index.
    std::vector<int> hand;
    UserClosedSlot* slot = G::GetInstance()->m_pCardSlotManager->GetHand(player);
    for (int i = 0; i < slot->GetCardCount(); ++i)
        hand.push_back(slot->GetCardReference(i)->m_iCardNum);
    return Thinking(model::ExpertSearch::Card(v, unseen, budget, seed),
                    timed ? std::optional(DecisionTimes::Kind::Card) : std::nullopt,
                    [hand = std::move(hand)](int card) {
                        const auto at = std::find(hand.begin(), hand.end(), card);
                        return at == hand.end() ? 0 : int(at - hand.begin());
                    });
}

Plan PlanGo(int player) {
    model::Position v;
    const model::CardSet unseen = View(v, player, true);
    const model::ExpertBudget budget = BudgetFor(v, unseen);
    const uint64_t seed = Seed();
    return Thinking(model::ExpertSearch::Go(v, unseen, budget, seed), DecisionTimes::Kind::GoStop);
}

Plan PlanFloorCard(int slot, int player) {
    model::Position v;
    const model::CardSet unseen = View(v, player, false);
    if (slot < 0 || slot >= model::kPlaces || v.floorN[slot] < 3) return {0, {}};
    const model::ExpertBudget budget = BudgetFor(v, unseen);
    const uint64_t seed = Seed();
    // The last card of the place is the one that came to it; it is taken with either.
    const int last = v.floorN[slot] - 1;
    const std::array<model::Position, 2> options = {model::AfterTaking(v, player, slot, 0, last, true),
                                                    model::AfterTaking(v, player, slot, 1, last, true)};
    return Thinking(model::ExpertSearch::Best(options.data(), 2, player, unseen, budget, seed),
                    DecisionTimes::Kind::FloorCard);
}

Plan PlanCard33(int player) {
    model::Position v;
    const model::CardSet unseen = View(v, player, false);
    for (int s = 0; s < model::kPlaces; ++s)
        for (int i = 0; i < v.floorN[s]; ++i)
            if (v.floor[s][i] == model::kCard33) {
                const model::ExpertBudget budget = BudgetFor(v, unseen);
                const uint64_t seed = Seed();
                const std::array<model::Position, 2> options = {model::AfterTaking(v, player, s, i, -1, true),
                                                                model::AfterTaking(v, player, s, i, -1, false)};
                return Thinking(model::ExpertSearch::Best(options.data(), 2, player, unseen, budget, seed),
                                DecisionTimes::Kind::Card33, [](int best) { return best == 0 ? 1 : 0; });
            }
    return {1, {}};
}

int ChooseCard(int player) { return Settle(PlanCard(player)); }

bool DecideGo(int player) { return Settle(PlanGo(player)) == 1; }

int ChooseFloorCard(int slot, int player) { return Settle(PlanFloorCard(slot, player)); }

bool Card33AsJunk(int player) { return Settle(PlanCard33(player)) == 1; }

} // namespace ComExpert
