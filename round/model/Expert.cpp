#include "round/model/Expert.h"

#include <cmath>

namespace model {

namespace {

// The user's hand is kept in order.
void SortHand(uint8_t* hand, int n) {
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && hand[j - 1] > hand[j]; --j) {
            const uint8_t t = hand[j - 1];
            hand[j - 1] = hand[j];
            hand[j] = t;
        }
}

// One hidden deal for player `me`: the opponent's unknown cards and the deck drawn from the
// unseen cards; a card the opponent is unlikely to hold goes to its hand only by chance.
void Determinize(const Position& view, int me, const uint8_t* unseen, int unseenN, Rng& rng, Position& out,
                 int unlikelyPercent) {
    out = view;
    uint8_t pool[64];
    for (int i = 0; i < unseenN; ++i)
        pool[i] = unseen[i];
    for (int i = unseenN - 1; i > 0; --i) {
        const int j = rng.Below(i + 1);
        const uint8_t t = pool[i];
        pool[i] = pool[j];
        pool[j] = t;
    }
    const int opp = 1 - me;
    // Keep the opponent's public blanks; fill the rest of its hand from the pool.
    int blanks = 0;
    for (int i = 0; i < view.handN[opp]; ++i)
        blanks += view.hand[opp][i] == kBlank ? 1 : 0;
    const int hidden = view.handN[opp] - blanks;
    const CardSet unlikely = unlikelyPercent < 100 ? view.unlikely[opp] : 0;
    uint8_t rest[64];
    int n = 0, r = 0;
    for (int i = 0; i < unseenN; ++i) {
        const uint8_t c = pool[i];
        if (n < hidden && (!(unlikely & Bit(c)) || rng.Below(100) < unlikelyPercent))
            out.hand[opp][n++] = c;
        else
            rest[r++] = c;
    }
    int k = 0;
    while (n < hidden && k < r) // too few likely cards
        out.hand[opp][n++] = rest[k++];
    for (int i = 0; i < blanks; ++i)
        out.hand[opp][n++] = kBlank;
    out.handN[opp] = uint8_t(n);
    if (opp == 1) SortHand(out.hand[1], n);
    out.deckN = 0;
    for (int i = 0; i < view.deckN && k < r; ++i)
        out.deck[out.deckN++] = rest[k++];
}

// A hidden deal as above under the search's budget: with a reading of the opponent, its hand
// is drawn again until it explains the opponent's plays under level 2's rules.
void Determinize(const Position& view, int me, const uint8_t* unseen, int unseenN, Rng& rng, Position& out,
                 const ExpertBudget& budget) {
    const Reading* reading = budget.reading.get();
    if (!reading || reading->Plays() == 0 || budget.readingDraws <= 1) {
        Determinize(view, me, unseen, unseenN, rng, out, budget.unlikelyPercent);
        return;
    }
    constexpr double kMiss = 0.05; // the weight of a hand for each play it fails to explain
    const int opp = 1 - me;
    int blanks = 0;
    for (int i = 0; i < view.handN[opp]; ++i)
        blanks += view.hand[opp][i] == kBlank ? 1 : 0;
    int hidden = view.handN[opp] - blanks;
    hidden = hidden > unseenN ? unseenN : hidden;
    uint8_t chosen[64], pool[64];
    double total = 0;
    int fewest = Reading::kMaxPlays;
    for (int d = 0; d < budget.readingDraws; ++d) {
        for (int i = 0; i < unseenN; ++i)
            pool[i] = unseen[i];
        for (int i = 0; i < hidden; ++i) {
            const int j = i + rng.Below(unseenN - i);
            const uint8_t t = pool[i];
            pool[i] = pool[j];
            pool[j] = t;
        }
        // A hand missing a play more than the best so far counts little: it is not looked at
        // further.
        const int misses = reading->Level2Misses(pool, hidden, fewest + 1);
        fewest = misses < fewest ? misses : fewest;
        const double weight = std::pow(kMiss, misses);
        total += weight;
        // The first hand that explains every play is a fair draw among those that do.
        if (misses == 0 || d == 0 || double(rng.Next() >> 11) * 0x1.0p-53 * total < weight)
            for (int i = 0; i < unseenN; ++i)
                chosen[i] = pool[i];
        if (misses == 0) break;
    }
    for (int i = unseenN - 1; i > hidden; --i) { // the deck's order
        const int j = hidden + rng.Below(i - hidden + 1);
        const uint8_t t = chosen[i];
        chosen[i] = chosen[j];
        chosen[j] = t;
    }
    out = view;
    int n = 0;
    for (int i = 0; i < hidden; ++i)
        out.hand[opp][n++] = chosen[i];
    if (opp == 1) SortHand(out.hand[1], n);
    for (int i = 0; i < blanks; ++i)
        out.hand[opp][n++] = kBlank;
    out.handN[opp] = uint8_t(n);
    out.deckN = 0;
    for (int i = hidden; i < unseenN && out.deckN < view.deckN; ++i)
        out.deck[out.deckN++] = chosen[i];
}

int Unseen(CardSet set, uint8_t* out) {
    int n = 0;
    for (int c = 1; c <= 51; ++c)
        if (set & Bit(c)) out[n++] = uint8_t(c);
    return n;
}

// What a round played out is worth to `me`: its money, and `win` for a win (against a loss).
int64_t Worth(const Round& round, int me, int win) {
    const int r = round.Result();
    return ValueFor(round, me) + (r == me ? win : r == 1 - me ? -win : 0);
}

// A round over at once (nobody left to play) is worth its scores as they stand.
int64_t Settled(const Round& round, int me, int win) {
    if (round.Result() == 0 || round.Result() == 1) return Worth(round, me, win);
    return round.Player(me).Score() - round.Player(1 - me).Score();
}

// The first of `count` totals that none beats.
int Leading(const int64_t* total, int count) {
    int best = 0;
    for (int c = 1; c < count; ++c)
        if (total[c] > total[best]) best = c;
    return best;
}

} // namespace

void OpponentStyle::Apply(ExpertBudget& budget) const {
    if (Careless()) AgainstCareless(budget);
}

void AgainstCareless(ExpertBudget& budget) {
    budget.opponent = Policy::Random;
    budget.unlikelyPercent = 100;
    budget.winWorth = 200;
    budget.goWinWorth = 1000;
    budget.ownGo = GoRule::Stop;
    budget.playouts *= 2;
    budget.maxSamples *= 2;
}

void SampleHidden(const Position& view, int me, CardSet unseen, Rng& rng, int unlikelyPercent, Position& out) {
    uint8_t pool[64];
    const int poolN = Unseen(unseen, pool);
    Determinize(view, me, pool, poolN, rng, out, unlikelyPercent);
}

void SampleHidden(const Position& view, int me, CardSet unseen, Rng& rng, const ExpertBudget& budget, Position& out) {
    uint8_t pool[64];
    const int poolN = Unseen(unseen, pool);
    Determinize(view, me, pool, poolN, rng, out, budget);
}

CardSet PassedUp(const Round& before, int card) {
    if (before.Captures(card)) return 0;
    CardSet passed = Bit(49) | Bit(50) | Bit(51);
    for (int month = 1; month <= 12; ++month)
        if (before.FloorMonthCount(month) > 0)
            for (int c = 1; c <= 48; ++c)
                if (kCards[c].month == month) passed |= Bit(c);
    return passed;
}

int ExpertCard(const Position& view, CardSet unseen, const ExpertBudget& budget, uint64_t seed) {
    ExpertSearch search = ExpertSearch::Card(view, unseen, budget, seed);
    search.Step(search.DealsLeft());
    return search.Answer();
}

bool ExpertGo(const Position& view, CardSet unseen, const ExpertBudget& budget, uint64_t seed) {
    ExpertSearch search = ExpertSearch::Go(view, unseen, budget, seed);
    search.Step(search.DealsLeft());
    return search.Answer() == 1;
}

Position AfterTaking(const Position& v, int me, int place, int first, int second, bool card33Junk) {
    Position o = v;
    Side& side = o.side[me];
    const int n = o.floorN[place];
    for (int index : {first > second ? first : second, first > second ? second : first}) {
        if (index < 0 || index >= o.floorN[place]) continue;
        const int card = o.floor[place][index];
        for (int i = index + 1; i < o.floorN[place]; ++i)
            o.floor[place][i - 1] = o.floor[place][i];
        --o.floorN[place];
        if (card == kCard33) {
            o.card33Junk = card33Junk;
            side.pile.card33Junk = card33Junk;
        }
        side.pile.Add(card);
        side.NoteAnimals();
    }
    if (o.floorN[place] == 0 && n > 0) o.stuckBy[place] = -1;
    AfterTurn(o.side[1], o.side[0]);
    o.turns[me] += 1;
    o.goStop = side.Score() >= o.needed[me] && o.handN[0] > 0 && o.handN[1] > 0;
    o.turn = o.goStop ? me : 1 - me;
    return o;
}

int ExpertBest(const Position* options, int count, int me, CardSet unseen, const ExpertBudget& budget, uint64_t seed) {
    ExpertSearch search = ExpertSearch::Best(options, count, me, unseen, budget, seed);
    search.Step(search.DealsLeft());
    return search.Answer();
}

ExpertSearch::ExpertSearch(Kind kind, int me, CardSet unseen, const ExpertBudget& budget, uint64_t seed)
    : m_kind(kind), m_me(me), m_budget(budget), m_poolN(Unseen(unseen, m_pool)), m_deals(seed) {}

ExpertSearch ExpertSearch::Card(const Position& view, CardSet unseen, const ExpertBudget& budget, uint64_t seed) {
    ExpertSearch s(Kind::Card, view.turn, unseen, budget, seed);
    s.m_positions[0] = view;
    const int n = view.handN[s.m_me];
    if (n <= 1) {
        s.m_fixed = n == 1 ? view.hand[s.m_me][0] : 0;
        return s;
    }
    // Distinct choices only: two blanks are the same play.
    for (int i = 0; i < n; ++i) {
        bool seen = false;
        for (int k = 0; k < s.m_count; ++k)
            seen = seen || s.m_choices[k] == view.hand[s.m_me][i];
        if (!seen) s.m_choices[s.m_count++] = view.hand[s.m_me][i];
    }
    s.m_samples = budget.SamplesFor(s.m_count);
    return s;
}

ExpertSearch ExpertSearch::Go(const Position& view, CardSet unseen, const ExpertBudget& budget, uint64_t seed) {
    ExpertSearch s(Kind::Go, view.turn, unseen, budget, seed);
    s.m_positions[0] = view;
    s.m_samples = budget.goSamples;
    return s;
}

ExpertSearch ExpertSearch::Best(const Position* options, int count, int me, CardSet unseen, const ExpertBudget& budget,
                                uint64_t seed) {
    ExpertSearch s(Kind::Best, me, unseen, budget, seed);
    if (count <= 1) return s;
    s.m_count = count > kMaxOptions ? kMaxOptions : count;
    for (int o = 0; o < s.m_count; ++o)
        s.m_positions[o] = options[o];
    s.m_samples = budget.SamplesFor(s.m_count);
    return s;
}

bool ExpertSearch::Step(int deals) {
    // The later Go or Stop is chosen afresh when it comes, so Go is worth the best of a few
    // ways on: Stop at the next chance, go on only while the opponent has next to nothing, or
    // go on by the fast rule. All are tried on the same deals with the same playout luck.
    constexpr GoRule kLines[] = {GoRule::Stop, GoRule::Safe, GoRule::Fast};
    constexpr int kLineCount = int(sizeof kLines / sizeof kLines[0]);
    const ExpertBudget& b = m_budget;
    Position sample;
    Round round;
    for (; deals > 0 && m_done < m_samples; --deals, ++m_done) {
        switch (m_kind) {
        case Kind::Card: {
            Determinize(m_positions[0], m_me, m_pool, m_poolN, m_deals, sample, b);
            const uint64_t playSeed = m_deals.Next();
            int64_t worth[kTotals];
            for (int c = 0; c < m_count; ++c) {
                round.Set(sample);
                round.Play(m_choices[c]);
                Rng rng(playSeed); // the same playout luck for every choice
                PlayOut(round, rng, b.policy, m_me, b.opponent, b.ownGo);
                worth[c] = Worth(round, m_me, b.winWorth);
            }
            Note(worth);
            break;
        }
        case Kind::Go: {
            Determinize(m_positions[0], m_me, m_pool, m_poolN, m_deals, sample, b);
            const uint64_t playSeed = m_deals.Next();
            round.Set(sample);
            round.Decide(false);
            m_total[0] += Worth(round, m_me, b.goWinWorth);
            for (int line = 0; line < kLineCount; ++line) {
                round.Set(sample);
                round.Decide(true);
                Rng rng(playSeed);
                PlayOut(round, rng, b.policy, m_me, b.opponent, kLines[line]);
                m_total[1 + line] += Worth(round, m_me, b.goWinWorth);
            }
            break;
        }
        case Kind::Best: {
            const uint64_t dealSeed = m_deals.Next(), playSeed = m_deals.Next();
            int64_t worth[kTotals];
            for (int o = 0; o < m_count; ++o) {
                Rng dealing(dealSeed); // the same hidden deal for every option
                Determinize(m_positions[o], m_me, m_pool, m_poolN, dealing, sample, b);
                round.Set(sample);
                Rng rng(playSeed);
                PlayOut(round, rng, b.policy, m_me, b.opponent, b.ownGo);
                worth[o] = Settled(round, m_me, b.winWorth);
            }
            Note(worth);
            break;
        }
        }
        // Checked at the same counts however the deals are sliced, so the answer is the same.
        constexpr int kCheckEvery = 16;
        if (m_kind != Kind::Go && (m_done + 1) % kCheckEvery == 0 && m_done + 1 >= b.minSamples && Clear())
            m_samples = m_done + 1;
    }
    return Done();
}

void ExpertSearch::Note(const int64_t* worth) {
    for (int c = 0; c < m_count; ++c) {
        m_total[c] += worth[c];
        for (int k = c; k < m_count; ++k)
            m_cross[c][k] += worth[c] * worth[k];
    }
}

bool ExpertSearch::Clear() const {
    if (m_budget.clearBy <= 0) return false;
    const int best = Leading(m_total, m_count);
    const double n = m_done + 1;
    for (int c = 0; c < m_count; ++c) {
        if (c == best) continue;
        const int lo = c < best ? c : best, hi = c < best ? best : c;
        // The difference best - c on each deal: its sum and sum of squares.
        const double sum = double(m_total[best] - m_total[c]);
        const double squares = double(m_cross[best][best] + m_cross[c][c] - 2 * m_cross[lo][hi]);
        if (squares == 0) continue; // the same on every deal so far: either will do
        const double variance = (squares - sum * sum / n) / (n - 1);
        if (sum / n <= m_budget.clearBy * std::sqrt(variance > 0 ? variance / n : 0)) return false;
    }
    return true;
}

int ExpertSearch::Answer() const {
    if (m_kind != Kind::Go && m_count == 0) return m_fixed;
    if (m_kind == Kind::Go) {
        int64_t best = m_total[1];
        for (int line = 2; line <= 3; ++line)
            best = m_total[line] > best ? m_total[line] : best;
        return best > m_total[0] ? 1 : 0;
    }
    const int best = Leading(m_total, m_count);
    return m_kind == Kind::Card ? m_choices[best] : best;
}

CardSet HideFromMover(Position& v) {
    const int opp = 1 - v.turn;
    CardSet unseen = 0;
    for (int i = 0; i < v.handN[opp]; ++i)
        if (v.hand[opp][i] != kBlank) {
            unseen |= Bit(v.hand[opp][i]);
            v.hand[opp][i] = 0;
        }
    for (int i = 0; i < v.deckN; ++i) {
        unseen |= Bit(v.deck[i]);
        v.deck[i] = 0;
    }
    return unseen;
}

} // namespace model
