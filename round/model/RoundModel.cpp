/*
 * Runs a two-player card round as a state machine that pauses for choices: Play takes a card while
 * m_need is Card, Decide takes Go or Stop while it is GoStop. A round enters through Deal or Set.
 * A played card lands on the floor, DeckTurn turns one from the deck, Resolve captures from the
 * landing places, and FinalRemain, Steals, EndTurn and GameOverCheck close the turn, then switch
 * players, ask for Go or Stop, or finish. Those steps share m_put, m_turned and m_steal, which
 * StartTurn resets, so their order matters. Player 1 is the user and 0 the computer.
 */
#include "round/model/RoundModel.h"

namespace model {

namespace {
// Units the other player pays at once: the first for a bomb, kiss, double pair or stuck on a
// player's first turn, the second for a second stuck on the second turn.
constexpr int kFirstTurnUnits = 7, kTwoStucksUnits = 14;

bool IsBonus(int card) { return kCards[card].set == Set::Bonus; }
int Month(int card) { return kCards[card].month; }

// The tidying of the outer places at a turn's end: the first empty place in this order.
struct Tidy {
    int from;
    // Only this many entries of order are used; the rest of a shorter row are zeros and would
    // wrongly name place 0.
    int count;
    int order[10];
};
// Rows run top to bottom, so a later one can use a place an earlier one has just emptied: with
// only place 3 free among 0 to 7, the cards of 8 move to 3 and those of 10 then move to 8.
constexpr Tidy kTidy[] = {
    {8, 8, {0, 1, 2, 3, 4, 5, 6, 7}},
    {9, 8, {7, 6, 5, 4, 3, 2, 1, 0}},
    {10, 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    {11, 10, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
};

} // namespace

// Without a sink the events vanish and the rules run the same. Money travels in units, as a and b
// are narrowed to int8_t.
void Round::Emit(Ev kind, int player, int a, int b, int units) {
    if (m_sink) m_sink(m_context, Event{kind, int8_t(player), int8_t(a), int8_t(b), units});
}

void Round::Deal(const uint8_t floor[kPlaces][kPlaceCards], const uint8_t floorCount[kPlaces], const uint8_t* userHand,
                 int userCount, const uint8_t* comHand, int comCount, const uint8_t* draws, int drawCount, int leader,
                 CardSet missionCards, bool card33Junk, Sink sink, void* context) {
    *this = Round{};
    m_33junk = card33Junk;
    m_sink = sink;
    m_context = context;
    for (int s = 0; s < kPlaces; ++s) {
        m_floorN[s] = floorCount[s];
        m_stuckBy[s] = -1;
        for (int i = 0; i < floorCount[s]; ++i)
            m_floor[s][i] = floor[s][i];
        m_month[s] = floorCount[s] ? Month(floor[s][0]) : 0;
    }
    m_handN[1] = uint8_t(userCount);
    m_handN[0] = uint8_t(comCount);
    for (int i = 0; i < userCount; ++i)
        m_hand[1][i] = userHand[i];
    for (int i = 0; i < comCount; ++i)
        m_hand[0][i] = comHand[i];
    m_deckN = drawCount;
    // The deck is kept reversed so that DrawDeck can pop from the end: draws 5, 9, 2 are stored as
    // 2, 9, 5 and 5 comes out first.
    for (int i = 0; i < drawCount; ++i)
        m_deck[i] = draws[drawCount - 1 - i];
    m_leader = leader;
    m_turn = leader;
    m_mission = missionCards;
    // Comes last because it draws from the deck, captures for the leader and starts the first
    // turn.
    FloorBonus();
}

// Resumes from a position without replaying it: everything is reset first, sink and payments
// included, no event is sent and FloorBonus is not run.
void Round::Set(const Position& v) {
    *this = Round{};
    for (int s = 0; s < kPlaces; ++s) {
        m_floorN[s] = v.floorN[s];
        m_stuckBy[s] = v.floorN[s] ? v.stuckBy[s] : -1;
        for (int i = 0; i < v.floorN[s]; ++i)
            m_floor[s][i] = v.floor[s][i];
        m_month[s] = v.floorN[s] ? Month(v.floor[s][0]) : 0;
    }
    for (int p : {0, 1}) {
        m_handN[p] = v.handN[p];
        for (int i = 0; i < v.handN[p]; ++i)
            m_hand[p][i] = v.hand[p][i];
        m_side[p] = v.side[p];
        m_turns[p] = v.turns[p];
        m_stucks[p] = v.stucks[p];
        m_needed[p] = v.needed[p];
    }
    m_deckN = v.deckN;
    for (int i = 0; i < v.deckN; ++i)
        m_deck[i] = v.deck[v.deckN - 1 - i];
    m_leader = v.leader;
    m_turn = v.turn;
    m_33junk = v.card33Junk;
    m_mission = v.mission;
    // Worked out after the hands and m_turn are in place. A pending Go or Stop comes before the
    // hand check, so it survives an empty hand.
    m_need = v.goStop ? Need::GoStop : m_handN[m_turn] > 0 ? Need::Card : Need::Over;
}

void Round::SetHand(int p, const uint8_t* cards, int count) {
    m_handN[p] = uint8_t(count < kHandCards ? count : kHandCards);
    for (int i = 0; i < m_handN[p]; ++i)
        m_hand[p][i] = cards[i];
    // Set marks the round over when the player to move has no cards; giving that player a hand
    // reopens it.
    if (m_need == Need::Over && m_turn == p && m_handN[p] > 0) m_need = Need::Card;
}

// The reverse of Set, with the deck turned back into draw order. Payments, the result and the
// turn's m_put, m_turned and m_steal are not carried, so take it between plays.
Position Round::Snapshot() const {
    Position v;
    for (int s = 0; s < kPlaces; ++s) {
        v.floorN[s] = m_floorN[s];
        v.stuckBy[s] = m_stuckBy[s];
        for (int i = 0; i < m_floorN[s]; ++i)
            v.floor[s][i] = m_floor[s][i];
    }
    for (int p : {0, 1}) {
        v.handN[p] = m_handN[p];
        for (int i = 0; i < m_handN[p]; ++i)
            v.hand[p][i] = m_hand[p][i];
        v.side[p] = m_side[p];
        v.turns[p] = m_turns[p];
        v.stucks[p] = m_stucks[p];
        v.needed[p] = m_needed[p];
    }
    v.deckN = m_deckN;
    for (int i = 0; i < m_deckN; ++i)
        v.deck[i] = m_deck[m_deckN - 1 - i];
    v.leader = m_leader;
    v.turn = m_turn;
    v.card33Junk = m_33junk;
    v.mission = m_mission;
    v.goStop = m_need == Need::GoStop;
    return v;
}

// --- the floor, hands and deck ------------------------------------------------------------

void Round::Pay(int payee, int units) {
    // What one player gains the other loses: Pay(0, 7) adds 7 for player 0 and takes 7 from player
    // 1. The event names the payer first.
    m_paid[payee] += units;
    m_paid[1 - payee] -= units;
    Emit(Ev::Money, 1 - payee, payee, 0, units);
}

int Round::FloorMonthCount(int month) const {
    const int place = FindMonth(month);
    return place >= 0 ? MonthCount(place) : 0;
}

int Round::FindMonth(int month) const {
    // The count is tested as well, because an emptied place has month 0 and must not match
    // anything.
    for (int s = 0; s < kPlaces; ++s)
        if (m_floorN[s] > 0 && m_month[s] == month) return s;
    return -1;
}

int Round::FirstEmpty() const {
    for (int s = 0; s < kPlaces; ++s)
        if (m_floorN[s] == 0) return s;
    return -1;
}

void Round::PutOn(int place, int card) {
    // The first card fixes the month of the place, so a bonus card laid on later leaves it
    // unchanged. A card for a full place is not stored.
    if (m_floorN[place] == 0) m_month[place] = uint8_t(Month(card));
    if (m_floorN[place] < kPlaceCards) m_floor[place][m_floorN[place]++] = uint8_t(card);
}

int Round::AddToFloor(int card) {
    int place = FindMonth(Month(card));
    if (place < 0) place = FirstEmpty();
    if (place < 0) return 0;
    PutOn(place, card);
    return place;
}

// Closes the gap so the remaining cards keep their order, which Choose and TakeSame rely on. A bad
// index gives 0, read by callers as no card. When the last card goes, the month and the stuck's
// owner are cleared too.
int Round::TakeFrom(int place, int index) {
    if (index < 0 || index >= m_floorN[place]) return 0;
    const int card = m_floor[place][index];
    for (int i = index + 1; i < m_floorN[place]; ++i)
        m_floor[place][i - 1] = m_floor[place][i];
    if (--m_floorN[place] == 0) {
        m_month[place] = 0;
        m_stuckBy[place] = -1;
    }
    return card;
}

int Round::TakeBonus(int place) {
    for (int i = 0; i < m_floorN[place]; ++i)
        if (IsBonus(m_floor[place][i])) return TakeFrom(place, i);
    return 0;
}

int Round::MonthCount(int place) const {
    int n = 0;
    for (int i = 0; i < m_floorN[place]; ++i)
        n += IsBonus(m_floor[place][i]) ? 0 : 1;
    return n;
}

int Round::HandMonthCount(int p, int month) const {
    int n = 0;
    for (int i = 0; i < m_handN[p]; ++i)
        n += Month(m_hand[p][i]) == month ? 1 : 0;
    return n;
}

// Shifts the later cards down rather than swapping, so the user's hand stays sorted. The index
// must be valid.
void Round::RemoveFromHand(int p, int index) {
    for (int i = index + 1; i < m_handN[p]; ++i)
        m_hand[p][i - 1] = m_hand[p][i];
    --m_handN[p];
}

int Round::FindInHand(int p, int card) const {
    for (int i = 0; i < m_handN[p]; ++i)
        if (m_hand[p][i] == card) return i;
    return -1;
}

// Returns 0 once the deck is empty, and callers take that as no card.
int Round::DrawDeck() { return m_deckN > 0 ? m_deck[--m_deckN] : 0; }

void Round::Capture(int p, int card, bool fromFloor) {
    Side& s = m_side[p];
    // Taken from the floor, card 33 is always made double junk (both sides decide so);
    // otherwise it is filed as it is.
    if (card == kCard33) {
        if (fromFloor) m_33junk = true;
        // The pile's flag is set before the card is added, as it is when card 33 is stolen.
        s.pile.card33Junk = m_33junk;
    }
    s.pile.Add(card);
    s.NoteAnimals();
    Emit(Ev::Capture, p, card);
}

// Takes junk immediately, for a bonus card played from the hand; the steals earned in the rest of
// a turn gather in m_steal and are settled by Steals.
void Round::StealOne(int p, int value) {
    const int card = m_side[1 - p].pile.GiveJunk(value);
    if (!card) return;
    Side& s = m_side[p];
    if (card == kCard33) s.pile.card33Junk = true;
    s.pile.Add(card);
    s.NoteAnimals();
    Emit(Ev::Steal, 1 - p, p, card);
}

// --- the start of the round -----------------------------------------------------------------

void Round::FloorBonus() {
    // Each pass gives the leader one bonus card and lays the next deck card in its stead. That
    // card may be a bonus too, so the search restarts until none is left on the floor.
    for (;;) {
        int place = -1, index = -1;
        for (int s = 0; s < kPlaces && place < 0; ++s)
            for (int i = 0; i < m_floorN[s]; ++i)
                if (IsBonus(m_floor[s][i])) {
                    place = s;
                    index = i;
                    break;
                }
        if (place < 0) break;
        Capture(m_leader, TakeFrom(place, index));
        if (const int card = DrawDeck()) {
            Emit(Ev::Turn, m_leader, card);
            AddToFloor(card);
        }
    }
    // Checked only after the replacements, since one of them may complete four of a month. The
    // leader then wins before any turn starts.
    for (int s = 0; s < kPlaces; ++s) {
        int same = 0;
        for (int i = 0; i < m_floorN[s]; ++i)
            same += Month(m_floor[s][i]) == m_month[s] ? 1 : 0;
        if (m_floorN[s] > 3 && same >= 4) {
            m_fourOnFloor = true;
            Emit(Ev::Special, m_leader, kFour);
            Over(m_leader);
            return;
        }
    }
    // Four of a month in the user's hand halts the round without a winner: Over is not called, so
    // no result is set and no Decided event is sent.
    for (int i = 0; i < m_handN[1]; ++i) {
        const int c = m_hand[1][i];
        if (!IsBonus(c) && c != kBlank && HandMonthCount(1, Month(c)) == 4) {
            m_unmodelled = Unmodelled::FourInUserHand;
            m_need = Need::Over;
            return;
        }
    }
    StartTurn(m_leader);
}

// --- a turn -----------------------------------------------------------------------------

void Round::StartTurn(int p) {
    // Also called for the same player after a bonus card. m_turns does not rise then, so
    // first-turn payments remain possible.
    m_turn = p;
    m_steal = 0;
    m_put = m_turned = -1;
    // A player without cards passes through an empty turn. The chain cannot go on for ever,
    // because GameOverCheck decides the round when the player who did not lead ends a turn with
    // both hands empty.
    if (m_handN[p] == 0) {
        FinalRemain();
        return;
    }
    m_need = Need::Card;
}

bool Round::Play(int card) {
    const int p = m_turn;
    const int index = FindInHand(p, card);
    // A refused play changes nothing. True means only that the card was played, even if the round
    // ended with it.
    if (m_need != Need::Card || index < 0) return false;
    // The marks are those of the hand before the card leaves it.
    const int month = Month(card);
    // The played card is included, so 3 means two more of its month are in the hand.
    const int inHand = HandMonthCount(p, month);
    const int place = FindMonth(month);
    const int onFloor = place >= 0 ? MonthCount(place) : 0;
    Emit(Ev::Play, p, card);
    RemoveFromHand(p, index);

    // A bonus card never reaches the floor: it is captured, replaced from the deck and earns one
    // junk, and the same player then plays again.
    if (IsBonus(card)) {
        Capture(p, card);
        if (const int drawn = DrawDeck()) {
            m_hand[p][m_handN[p]++] = uint8_t(drawn);
            if (p == 1) { // the user's hand stays sorted
                for (int i = m_handN[p] - 1; i > 0 && m_hand[p][i - 1] > m_hand[p][i]; --i) {
                    const uint8_t t = m_hand[p][i - 1];
                    m_hand[p][i - 1] = m_hand[p][i];
                    m_hand[p][i] = t;
                }
                // The drawn card may complete four of a month, which stops the round as in
                // FloorBonus, before the steal.
                for (int i = 0; i < m_handN[1]; ++i) {
                    const int c = m_hand[1][i];
                    if (!IsBonus(c) && c != kBlank && HandMonthCount(1, Month(c)) == 4) {
                        m_unmodelled = Unmodelled::FourInUserHand;
                        m_need = Need::Over;
                        return true;
                    }
                }
            }
        }
        if (m_side[1 - p].pile.Junk() > 0) StealOne(p, 1);
        StartTurn(p);
        return true;
    }
    // Nothing lands for a blank, so only the turned card can capture.
    if (card == kBlank) {
        DeckTurn();
        return true;
    }
    // Three of a month with none on the floor is a shake: one card is played and the others stay
    // in the hand. With the month on the floor it is a bomb, and two more cards go down too.
    if (inHand == 3 || inHand == 4) {
        if (place < 0) {
            m_side[p].shakes += 1;
            Emit(Ev::Special, p, kShake);
            m_put = AddToFloor(card);
            DeckTurn();
            return true;
        }
        m_side[p].bombs += 1;
        Emit(Ev::Special, p, kBomb);
        int others[2] = {0, 0};
        // The scan starts afresh for the second card because removing the first shifts the hand.
        for (int k = 0; k < 2; ++k)
            for (int i = 0; i < m_handN[p]; ++i)
                if (Month(m_hand[p][i]) == month) {
                    others[k] = m_hand[p][i];
                    RemoveFromHand(p, i);
                    Emit(Ev::Play, p, others[k]);
                    break;
                }
        m_put = AddToFloor(card);
        for (int c : others)
            if (c) m_put = AddToFloor(c);
        // Blanks keep the hand as long as after an ordinary play: from 8 cards three leave and two
        // blanks come, which makes 7.
        for (int k = 0; k < 2; ++k)
            m_hand[p][m_handN[p]++] = kBlank;
        // m_turns rises only in EndTurn, so it is still 0 throughout the first turn.
        if (m_turns[p] == 0) Pay(p, kFirstTurnUnits);
        DeckTurn();
        return true;
    }
    // The smaller bomb: two from the hand join two on the floor. TakeSlot then finds four, adds a
    // junk to steal and takes them all. One blank fills the extra gap in the hand.
    if (inHand == 2 && onFloor == 2) {
        m_side[p].bombs += 1;
        Emit(Ev::Special, p, kBomb);
        int other = 0;
        for (int i = 0; i < m_handN[p]; ++i)
            if (Month(m_hand[p][i]) == month) {
                other = m_hand[p][i];
                RemoveFromHand(p, i);
                Emit(Ev::Play, p, other);
                break;
            }
        m_put = AddToFloor(card);
        if (other) m_put = AddToFloor(other);
        m_hand[p][m_handN[p]++] = kBlank;
        if (m_turns[p] == 0) Pay(p, kFirstTurnUnits);
        DeckTurn();
        return true;
    }
    m_put = AddToFloor(card);
    DeckTurn();
    return true;
}

void Round::DeckTurn() {
    const int p = m_turn;
    // Turns cards until one is not a bonus. A turned bonus lies on the played card's place and
    // shares its fate, or is captured at once when no card was put down. With an empty deck
    // m_turned stays -1.
    for (;;) {
        int card = DrawDeck();
        if (!card) break;
        // The computer never turns its card onto its own lone played card.
        if (p == 0 && !IsBonus(card) && m_put >= 0) {
            // Foretells where AddToFloor would put the card, its fallback to 0 included.
            int to = FindMonth(Month(card));
            if (to < 0) to = FirstEmpty();
            if (to < 0) to = 0;
            if (to == m_put && MonthCount(m_put) == 1 && m_deckN > 0) {
                // The next card is used instead and the first goes back on top for a later draw.
                // The swap needs another card in the deck; otherwise the first one stands.
                const int instead = DrawDeck();
                m_deck[m_deckN++] = uint8_t(card);
                card = instead;
            }
        }
        Emit(Ev::Turn, p, card);
        if (IsBonus(card)) {
            if (m_put < 0)
                Capture(p, card);
            else
                PutOn(m_put, card);
            continue;
        }
        m_turned = AddToFloor(card);
        break;
    }
    Resolve();
}

void Round::Resolve() {
    // After a blank with an empty deck both are -1 and equal, hence the test on m_put.
    if (m_put >= 0 && m_put == m_turned) {
        TakeSame(m_put);
        return; // TakeSame ends the turn itself
    }
    if (m_put >= 0) TakeSlot(m_put);
    if (m_turned >= 0) TakeSlot(m_turned);
    FinalRemain();
}

// A place where the played or the turned card landed, not both.
void Round::TakeSlot(int place) {
    const int p = m_turn;
    // Bonus cards go first, so that only month cards remain for Choose. Each adds a junk to steal
    // unless the hand is empty.
    while (const int bonus = TakeBonus(place)) {
        if (m_handN[p] > 0) m_steal += 1;
        Capture(p, bonus);
    }
    // The landed card is counted: one stays, two are a pair and are taken, three leave a choice
    // between the two that lay there, and four are all taken.
    const int n = MonthCount(place);
    if (n <= 1) return;
    if (n == 2) {
        TakeAll(place);
    } else if (n == 3) {
        Choose(place);
    } else if (m_handN[p] == 0) {
        TakeAll(place);
    } else {
        // Taking four earns one junk, or two when the player's own stuck is taken. The owner must
        // be read before TakeAll, which clears it along with the place.
        m_steal += 1;
        if (m_stuckBy[place] == p) {
            m_steal += 1;
            Emit(Ev::Special, p, kOwnStuck);
        }
        TakeAll(place);
    }
}

// The played and the turned card landed on the same place.
void Round::TakeSame(int place) {
    const int p = m_turn;
    const int n = MonthCount(place);
    int bonus = 0;
    for (int i = 0; i < m_floorN[place]; ++i)
        bonus += IsBonus(m_floor[place][i]) ? 1 : 0;
    // One card lay there and both the played and the turned one joined it: a stuck, and all three
    // stay on the floor.
    if (n == 3) {
        if (m_handN[p] == 0) {
            Emit(Ev::Special, p, kLastStuck);
            while (const int b = TakeBonus(place))
                Capture(p, b);
            // With no cards left in the hand it is not a stuck. Index 0 twice takes the card that
            // lay there and the played one, and the turned one remains.
            TakeAt(place, 0);
            TakeAt(place, 0);
            FinalRemain();
            return;
        }
        m_stucks[p] += 1;
        m_stuckBy[place] = int8_t(p);
        Emit(Ev::Special, p, kStuck);
        const int c = m_stucks[p], t = m_turns[p];
        // Goes straight to EndTurn, past the sweep and the steals; GameOverCheck then sees the
        // count and gives this player the round.
        if (c >= 3) {
            Emit(Ev::Special, p, kThreeStucks);
            EndTurn();
            return;
        }
        // The count already includes this stuck while m_turns does not include this turn. Stucks
        // on both of the first two turns therefore pay 7 and then 14, 21 in all.
        if (c == 2 && t == 1)
            Pay(p, kTwoStucksUnits);
        else if (c == 1 && t == 0)
            Pay(p, kFirstTurnUnits);
        FinalRemain();
        return;
    }
    // Two means the turned card matched a played card that lay alone, four that a pair was already
    // there. Either earns one junk plus one for each bonus card on the place, so with one bonus
    // m_steal rises by 2.
    if (n == 2 || n == 4) {
        if (m_handN[p] > 0) {
            m_steal += bonus + 1;
            Emit(Ev::Special, p, n == 2 ? kKiss : kDoublePair);
            if (m_turns[p] == 0) Pay(p, kFirstTurnUnits);
        }
        TakeAll(place);
    }
    FinalRemain();
}

void Round::Choose(int place) {
    // TakeSlot has removed the bonus cards, so the two that lay there are at 0 and 1 and the
    // landed card is last.
    const int a = m_floor[place][0], b = m_floor[place][1];
    // Card 33 on the floor is junk when the last round left it so.
    auto junk = [this](int c) { return kCards[c].kind == Kind::Junk || (c == kCard33 && m_33junk); };
    int index = 0;
    if (junk(a) && junk(b)) {
        // The higher junk value wins and a tie takes the second card.
        index = Pile::JunkValue(a) > Pile::JunkValue(b) ? 0 : 1;
    } else {
        // The computer's preferences, each tried on the first card and then the second.
        auto test = [this, &junk](int rule, int c) {
            const CardFacts& f = kCards[c];
            switch (rule) {
            case 0:
                return f.kind == Kind::Bright;
            case 1:
                return junk(c) && Pile::JunkValue(c) == 2;
            case 2:
                return f.set == Set::Godori;
            case 3:
                return f.set == Set::Red;
            case 4:
                return f.set == Set::Blue;
            case 5:
                return f.set == Set::Grass;
            case 6:
                return (m_mission & Bit(c)) != 0;
            default:
                return junk(c);
            }
        };
        index = -1;
        // An earlier rule outweighs all later ones: if neither card meets rules 0 to 2 and only
        // the second is Set::Red, the second is taken even when the first is a mission card. When
        // both meet a rule, the first wins.
        for (int rule = 0; rule < 8 && index < 0; ++rule) {
            if (test(rule, a))
                index = 0;
            else if (test(rule, b))
                index = 1;
        }
        if (index < 0) index = 0;
    }
    // The landed card is taken from the end first, which leaves index pointing at the chosen card.
    TakeAt(place, m_floorN[place] - 1);
    TakeAt(place, index);
}

void Round::TakeAt(int place, int index) {
    if (const int card = TakeFrom(place, index)) Capture(m_turn, card, true);
}

void Round::TakeAll(int place) {
    while (m_floorN[place] > 0)
        TakeAt(place, 0);
}

void Round::FinalRemain() {
    const int p = m_turn;
    // The player who did not lead plays last, so whatever is left in the deck goes to that player
    // before the scores are read.
    if (m_handN[p] == 0 && p != m_leader)
        while (const int card = DrawDeck()) {
            Emit(Ev::Turn, p, card);
            Capture(p, card);
        }
    int onFloor = 0;
    for (int s = 0; s < kPlaces; ++s)
        onFloor += m_floorN[s];
    // Emptying the floor earns a junk, but not with the last card of the hand.
    if (onFloor == 0 && m_handN[p] > 0) {
        m_steal += 1;
        Emit(Ev::Special, p, kCleanSweep);
    }
    Steals();
    EndTurn();
}

void Round::Steals() {
    const int p = m_turn;
    // m_steal counts junk value, not cards: a card worth 2 against a debt of 3 leaves 1, and
    // against a debt of 1 leaves -1, which ends the loop. What the opponent cannot give lapses, as
    // StartTurn resets the debt.
    while (m_steal > 0 && m_side[1 - p].pile.Junk() > 0) {
        const int card = m_side[1 - p].pile.GiveJunk(m_steal);
        if (!card) break;
        const int value = Pile::JunkValue(card);
        Side& s = m_side[p];
        if (card == kCard33) s.pile.card33Junk = true;
        s.pile.Add(card);
        s.NoteAnimals();
        Emit(Ev::Steal, 1 - p, p, card);
        m_steal -= value;
    }
}

void Round::Rearrange() {
    for (const Tidy& t : kTidy) {
        if (m_floorN[t.from] == 0) continue;
        int target = -1;
        for (int k = 0; k < t.count && target < 0; ++k)
            if (m_floorN[t.order[k]] == 0) target = t.order[k];
        if (target < 0) continue;
        // Read before the cards move, because TakeFrom clears the owner with the last card; the
        // mark then follows the cards to their new place.
        const int owner = m_stuckBy[t.from];
        while (m_floorN[t.from] > 0)
            PutOn(target, TakeFrom(t.from, 0));
        m_stuckBy[target] = int8_t(owner);
    }
}

// The TurnEnd event carries the user's score and then the computer's, both read before AfterTurn.
// GameOverCheck must be last, since it may already start the next player's turn.
void Round::EndTurn() {
    const int p = m_turn;
    m_turns[p] += 1;
    Rearrange();
    Emit(Ev::TurnEnd, p, m_side[1].Score(), m_side[0].Score());
    AfterTurn(m_side[1], m_side[0]);
    GameOverCheck();
}

// --- between turns --------------------------------------------------------------------------

void Round::GameOverCheck() {
    const int turn = m_turn;
    auto reached = [this](int p) { return m_side[p].Score() >= m_needed[p]; };
    // Three stucks win whatever the score, so this comes before any test of points.
    if (m_stucks[turn] >= 3) {
        m_threeStucks = true;
        Over(turn);
        return;
    }
    const int userCards = m_handN[1], comCards = m_handN[0];
    auto stop = [this](int p) {
        Emit(Ev::Stop, p, m_side[p].Score());
        Over(p);
    };
    // The leader has run out of cards while the other may still have a turn. With enough points
    // the leader stops without being asked; otherwise the turn passes.
    if ((userCards == 0 && turn == 1 && m_leader == 1) || (comCards == 0 && turn == 0 && m_leader == 0)) {
        if (reached(turn))
            stop(turn);
        else
            Switch();
        return;
    }
    // Both hands are empty: the leader's score is tried first, then the other's, and 9 is the
    // result when neither has enough.
    if (userCards == 0 && comCards == 0) {
        if (reached(m_leader))
            stop(m_leader);
        else if (reached(1 - m_leader))
            stop(1 - m_leader);
        else
            Over(9);
        return;
    }
    if (!reached(turn)) {
        Switch();
        return;
    }
    // The turn stays with this player until Decide is called.
    m_need = Need::GoStop;
}

void Round::Decide(bool go) {
    if (m_need != Need::GoStop) return;
    const int p = m_turn;
    if (!go) {
        Emit(Ev::Stop, p, m_side[p].Score());
        Over(p);
        return;
    }
    const int score = m_side[p].Score();
    m_side[p].goCount += 1;
    // After a Go two more points are needed before the next choice: a Go at 7 sets the mark to 9.
    m_needed[p] = score + 2;
    Emit(Ev::Go, p, m_side[p].goCount, score);
    Switch();
}

// Can run on to the end of the round when the next player has no cards.
void Round::Switch() { StartTurn(1 - m_turn); }

// The result is the winning player, or 9 for none.
void Round::Over(int result) {
    m_result = result;
    m_need = Need::Over;
    Emit(Ev::Decided, result, result);
}

} // namespace model
