/*
 * Settles the machine's choices by fixed rules, without search: which hand card to play, Go or
 * Stop, which of two floor cards to take, and set answers to popups. Nothing is remembered between
 * calls. The hand-card rules scan the hand in order and take the first card that passes a test, so
 * the order of the tests is the strategy. The popup variants turn a decision into the popup's own
 * answer code.
 */
#include "round/ComRules.h"

#include "cards/Card.h"
#include "cards/CardSlotManager.h"
#include "util/TxUtil.h"

namespace ComRules {

bool DecideGo(int opponentScore) {
    if (opponentScore < 4) return true;
    if (opponentScore == 4) return TxUtil::GetRandom(0, 1) == 1;
    return false;
}

int GoStopAnswer(int opponentScore) { return DecideGo(opponentScore) ? 1 : 0; }

int PresidentAnswer() { return 0; }

int DoubleJunkAnswer() { return 1; }

namespace {

using CardTest = bool (*)(const Card*);

bool IsBright(const Card* c) { return c->m_bGwang; }
bool IsDoubleJunk(const Card* c) { return c->m_bPee && c->m_iPeeCount == 2; }
bool IsGodori(const Card* c) { return c->m_bGodori; }
bool IsHongDan(const Card* c) { return c->m_bHongDan; }
bool IsChungDan(const Card* c) { return c->m_bChungDan; }
bool IsChoDan(const Card* c) { return c->m_bChoDan; }
bool IsMission(const Card* c) { return c->m_bMission; }
bool IsJunk(const Card* c) { return c->m_bPee; }

// Tried in order, each on A and then on B.
constexpr CardTest kPreferences[] = {IsBright,   IsDoubleJunk, IsGodori,  IsHongDan,
                                     IsChungDan, IsChoDan,     IsMission, IsJunk};

} // namespace

// With one card missing the other is taken; with both missing the answer is 1.
int ChooseFloorCard(const Card* a, const Card* b) {
    if (!a || !b) return a ? 0 : 1;
    // Two junk cards are settled by worth before the preference list is tried: 2 against 1 takes
    // A, equal worth takes B.
    if (a->m_bPee && b->m_bPee) return a->m_iPeeCount > b->m_iPeeCount ? 0 : 1;
    // The kind outranks the position: a godori A loses to a bright B, because the bright test runs
    // on both cards first. When both pass the same test, A wins.
    for (CardTest test : kPreferences) {
        if (test(a)) return 0;
        if (test(b)) return 1;
    }
    return 0;
}

// The popup counts the other way round from the index, so index 0 (A) becomes answer 1.
int FloorCardAnswer(const Card* a, const Card* b) { return ChooseFloorCard(a, b) == 0 ? 1 : 0; }

} // namespace ComRules

namespace ComRules {

int ChooseCardLevel0(UserClosedSlot* hand) {
    const int count = hand->GetCardCount();
    // A hand of one card or none gives 0 without drawing a random number.
    return count >= 2 ? TxUtil::GetRandom(0, count - 1) : 0;
}

namespace {

// Gives the lowest index that passes the test, or -1 when none does or the hand is empty.
template <class Test> int FirstInHand(UserClosedSlot* hand, Test test) {
    const int count = hand->GetCardCount();
    for (int i = 0; i < count; ++i)
        if (test(hand->GetCardReference(i))) return i;
    return -1;
}

} // namespace

int ChooseCardLevel1(UserClosedSlot* hand) {
    const int i = FirstInHand(hand, [](Card* c) { return c->m_bEnable; });
    return i >= 0 ? i : 0;
}

int ChooseCardLevel2(UserClosedSlot* hand, BadakOpenedSlot* floor, UserOpenedSlot* opponentPile) {
    int i = -1;
    if (opponentPile->GetPeeCount() > 0) {
        // Plays that make the opponent give junk come first.
        if ((i = FirstInHand(hand, [](Card* c) { return c->m_bBonus; })) >= 0) return i;
        if ((i = FirstInHand(hand, [](Card* c) { return c->m_bShakeBomb && c->m_bEnable; })) >= 0) return i;
        // Looks for a card whose m_iCardID is already on the floor three times; bonus and bomb
        // cards are kept out of this test.
        if ((i = FirstInHand(hand, [floor](Card* c) {
                 return c->m_bEnable && !c->m_bBonus && !c->m_bBombCard && floor->GetCardIDCount(c->m_iCardID) == 3;
             })) >= 0)
            return i;
    }
    if ((i = FirstInHand(hand, [](Card* c) { return c->m_bEnable; })) >= 0) return i;
    // Nothing matches: throw away what the opponent can least use.
    if ((i = FirstInHand(hand, [](Card* c) { return c->m_bEndMark; })) >= 0) return i;
    if ((i = FirstInHand(hand, [](Card* c) { return c->m_bShakeBomb; })) >= 0) return i;
    // Godori cards are held back from this step, while card 47 passes whatever its marks.
    if ((i = FirstInHand(hand, [](Card* c) { return (c->m_bTen && !c->m_bGodori) || c->m_iCardNum == 47; })) >= 0)
        return i;
    // Junk that counts double is not offered here; if nothing else passed, the first card goes.
    if ((i = FirstInHand(hand, [](Card* c) { return c->m_bPee && c->m_iPeeCount == 1; })) >= 0) return i;
    return 0;
}

} // namespace ComRules
