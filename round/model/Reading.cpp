#include "round/model/Reading.h"

#include <cmath>

#include "round/model/Playout.h"

namespace model {

namespace {
// A player who takes whenever it can still plays as at random now and then (a person does).
constexpr double kSlip = 0.03;
// Earlier rounds count, but never so much that a few rounds cannot turn the judgement.
constexpr double kMostEarlier = 8;

bool IsBonus(int c) { return c >= 49 && c <= 51; }

// The chance that `hidden` cards drawn from `unseen` cards hold none of `taking` of them.
double NoneOf(int unseen, int taking, int hidden) {
    double p = 1;
    for (int i = 0; i < hidden; ++i) {
        if (unseen - taking - i <= 0) return 0;
        p *= double(unseen - taking - i) / (unseen - i);
    }
    return p;
}

} // namespace

void Reading::Play(const Position& before, CardSet unseen, int card) {
    if (m_playsN == kMaxPlays) return;
    Seen& s = m_plays[m_playsN];
    s.before = before;
    s.unseen = unseen;
    s.card = uint8_t(card);
    s.takes = Bit(49) | Bit(50) | Bit(51) | Bit(kBlank);
    for (int place = 0; place < kPlaces; ++place)
        if (before.floorN[place] > 0)
            for (int c = 1; c <= 48; ++c)
                if (kCards[c].month == kCards[before.floor[place][0]].month) s.takes |= Bit(c);
    const int p = before.turn;
    s.hiddenN = 0;
    for (int i = 0; i < before.handN[p]; ++i)
        s.hiddenN += before.hand[p][i] != kBlank ? 1 : 0;
    s.blanks = before.handN[p] - s.hiddenN;
    s.round.Set(before);
    m_leftN[m_playsN] = 0;
    ++m_playsN;
}

void Reading::Left(int card) {
    if (m_playsN == 0 || m_leftN[m_playsN - 1] == 4) return;
    m_left[m_playsN - 1][m_leftN[m_playsN - 1]++] = uint8_t(card);
}

void Reading::NewRound() {
    if (m_playsN > 0) {
        int hidden;
        CardSet unseen;
        AfterLast(hidden, unseen);
        const double odds = m_earlier + Evidence(hidden, unseen);
        m_earlier = odds > kMostEarlier ? kMostEarlier : odds < -kMostEarlier ? -kMostEarlier : odds;
    }
    m_playsN = 0;
}

void Reading::Forget() {
    m_playsN = 0;
    m_earlier = 0;
}

int Reading::KnownSince(int k, uint8_t* out) const {
    int n = 0;
    for (int j = k; j < m_playsN; ++j) {
        if (m_plays[j].card != kBlank) out[n++] = m_plays[j].card;
        for (int i = 0; i < m_leftN[j]; ++i)
            if (m_left[j][i] != kBlank) out[n++] = m_left[j][i];
    }
    return n;
}

double Reading::RoundEvidence(int hidden, CardSet unseen) const {
    double evidence = 0;
    // A bonus card played brings an unknown card into the hand: plays before it are judged
    // from what was known at the time.
    int lastBonus = -1;
    for (int k = 0; k < m_playsN; ++k)
        if (IsBonus(m_plays[k].card)) lastBonus = k;
    for (int k = 0; k < m_playsN; ++k) {
        const Seen& s = m_plays[k];
        const int p = s.before.turn, n = s.before.handN[p];
        if (n <= 1) continue; // no choice
        uint8_t known[2 * kHandCards];
        int knownN = k < lastBonus ? 0 : KnownSince(k, known);
        int others = 0; // other cards known to have been in the hand that would have taken
        for (int i = 0; i < knownN; ++i)
            others += known[i] != s.card && (s.takes & Bit(known[i])) ? 1 : 0;
        int blanks = n - s.hiddenN - (s.card == kBlank ? 1 : 0);
        others += blanks;
        int h = hidden;
        CardSet pool = unseen;
        if (k < lastBonus || knownN + h != s.hiddenN) { // judged as then
            h = s.hiddenN - (s.card == kBlank ? 0 : 1);
            pool = s.unseen & ~Bit(s.card);
            others = blanks;
        }
        const int u = Count(pool), m = Count(pool & s.takes);
        const double expectedTaking = others + (u > 0 ? double(h) * m / u : 0);
        const bool took = (s.takes & Bit(s.card)) != 0;
        const double random = took ? (1 + expectedTaking) / n : 1 - expectedTaking / n;
        const double taker = took ? 1 : others > 0 ? 0 : NoneOf(u, m, h);
        const double mixed = (1 - kSlip) * taker + kSlip * random;
        evidence += std::log(random / mixed);
    }
    return evidence;
}

double Reading::Evidence(int hidden, CardSet unseen) const {
    // Plays that all fit level 2's rules on the cards known to have been in the hand are a sign
    // of a player who takes: one playing at random keeps to them about half the time.
    constexpr double kRandomFits = 0.6;
    const int fitting = Level2Fits();
    return RoundEvidence(hidden, unseen) + (fitting > 0 ? fitting * std::log(kRandomFits) : 0);
}

double Reading::RandomChance(int hidden, CardSet unseen) const {
    const double odds = m_earlier + Evidence(hidden, unseen);
    return 1 / (1 + std::exp(-odds));
}

double Reading::RandomChance() const {
    int hidden;
    CardSet unseen;
    AfterLast(hidden, unseen);
    return RandomChance(hidden, unseen);
}

void Reading::AfterLast(int& hidden, CardSet& unseen) const {
    hidden = 0;
    unseen = 0;
    if (m_playsN == 0) return;
    const Seen& last = m_plays[m_playsN - 1];
    hidden = last.hiddenN;
    unseen = last.unseen;
    if (last.card != kBlank && !IsBonus(last.card)) {
        --hidden;
        unseen &= ~Bit(last.card);
    }
    for (int i = 0; i < m_leftN[m_playsN - 1]; ++i)
        if (m_left[m_playsN - 1][i] != kBlank) {
            --hidden;
            unseen &= ~Bit(m_left[m_playsN - 1][i]);
        }
    hidden = hidden < 0 ? 0 : hidden;
}

bool Reading::Explains(const Seen& s, const uint8_t* hand, int n, int player) const {
    uint8_t out[kHandCards];
    int k = 0;
    if (player == 1) {
        // The user's hand is kept in order, its blanks last.
        for (int i = 0; i < n && k < kHandCards; ++i) {
            int j = k++;
            for (; j > 0 && out[j - 1] > hand[i]; --j)
                out[j] = out[j - 1];
            out[j] = hand[i];
        }
    } else {
        // The computer's order is not seen: the play is explained if some order explains it,
        // that is with the card played first.
        out[k++] = s.card;
        for (int i = 0; i < n && k < kHandCards; ++i)
            if (hand[i] != s.card) out[k++] = hand[i];
    }
    for (int i = player == 0 && s.card == kBlank ? 1 : 0; i < s.blanks && k < kHandCards; ++i)
        out[k++] = kBlank;
    Round round = s.round;
    round.SetHand(player, out, k);
    return Level2Card(round) == s.card;
}

bool Reading::Level2Like() const { return m_playsN > 0 && Level2Fits() >= 0; }

int Reading::Level2Fits() const {
    int lastBonus = -1;
    for (int k = 0; k < m_playsN; ++k)
        if (IsBonus(m_plays[k].card)) lastBonus = k;
    uint8_t known[2 * kHandCards];
    int fits = 0;
    for (int k = lastBonus + 1; k < m_playsN; ++k) {
        const Seen& s = m_plays[k];
        if (s.before.handN[s.before.turn] <= 1) continue; // no choice
        const int n = KnownSince(k, known);
        if (!Explains(s, known, n, s.before.turn)) return -1;
        ++fits;
    }
    return fits;
}

int Reading::Rebuilt(int hidden) const {
    uint8_t known[2 * kHandCards];
    int rebuilt = 0;
    for (int k = 0; k < m_playsN; ++k)
        rebuilt += KnownSince(k, known) + hidden == m_plays[k].hiddenN ? 1 : 0;
    return rebuilt;
}

int Reading::Level2Misses(const uint8_t* hidden, int n, int enough) const {
    int misses = 0;
    uint8_t hand[3 * kHandCards];
    for (int k = 0; k < m_playsN && misses < enough; ++k) {
        const Seen& s = m_plays[k];
        if (s.before.handN[s.before.turn] <= 1) continue; // no choice
        const int known = KnownSince(k, hand);
        if (known + n != s.hiddenN) continue; // a card came into the hand since
        for (int i = 0; i < n; ++i)
            hand[known + i] = hidden[i];
        misses += Explains(s, hand, known + n, s.before.turn) ? 0 : 1;
    }
    return misses;
}

} // namespace model
