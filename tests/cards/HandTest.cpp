// Hands: layout by view, sorting, the marks that tell which cards match, four of a month and
// the computer's counting questions.
#include <gtest/gtest.h>

#include "TableFixture.h"

namespace {

// Puts cards straight into the two hands, the floor and the captured piles, then checks what a
// hand works out from them: places, order, marks, four of a month and searches. Player 1 is the
// user and player 0 the computer. Cards go by number, four to a month, so 5 to 8 are month 2, and
// 49 to 51 are bonus cards. Cards and table are shared state, so a test sets the view and fills
// the floor and piles before it asks the hand.
class HandTest : public TableTest {
  protected:
    void Deal(UserClosedSlot* hand, std::initializer_list<int> numbers) {
        for (int n : numbers)
            hand->AddCard(C(n));
    }
};

// One table to set up and what the looked-at card must show. A true shakeBomb fits both a shake
// and a bomb with three in hand; bombShown and shakeShown tell which picture is seen.
struct MarkCase {
    const char* name;
    std::vector<int> hand, floor, comPile; // floor: -n puts card n on place 0
    int card;                              // the card looked at
    bool enable, begin, end, shakeBomb, twoBomb, dark;
    bool bombShown, shakeShown;
};

TEST_F(HandTest, MarksOfTheUsersHand) {
    // Single card 17 with 18 on the floor gets the begin mark. Once 19 lies in the computer's
    // pile, or 19 and 20 also lie on the floor, the month is accounted for and it gets the end
    // mark. In the last row 25 and 26 meet 27 and bonus 49; were 49 counted, the pair would see
    // two floor cards and become a two-bomb.
    const std::vector<MarkCase> cases = {
        {"two in hand, two on floor", {3, 4, 7}, {1, 2}, {}, 3, true, true, false, false, true, false, true, false},
        {"no match is darkened", {3, 4, 7}, {1, 2}, {}, 7, false, false, false, false, false, true, false, false},
        {"three without floor: shake", {9, 10, 11}, {}, {}, 10, false, false, false, true, false, true, false, true},
        {"three with floor: bomb", {9, 10, 11}, {12}, {}, 9, true, true, false, true, false, false, true, false},
        {"single, month open: begin", {17}, {18}, {}, 17, true, true, false, false, false, false, false, false},
        {"single, pile holds month: end", {17}, {18}, {19}, 17, true, false, true, false, false, false, false, false},
        {"single, three on floor: end",
         {17},
         {18, 19, 20},
         {},
         17,
         true,
         false,
         true,
         false,
         false,
         false,
         false,
         false},
        {"pair without floor, month open", {21, 22}, {}, {}, 21, false, false, false, false, false, true, false, false},
        {"pair without floor, pile has it",
         {21, 22},
         {},
         {23},
         21,
         false,
         false,
         true,
         false,
         false,
         true,
         false,
         false},
        {"pair with one on floor", {21, 22}, {23}, {}, 22, true, true, false, false, false, false, false, false},
        {"bonus card always playable", {49, 1}, {}, {}, 49, true, false, false, false, false, false, false, false},
        {"floor bonus does not count",
         {25, 26},
         {27, -49},
         {},
         25,
         true,
         true,
         false,
         false,
         false,
         false,
         false,
         false},
    };
    for (const MarkCase& k : cases) {
        slots->init_card_slot_manager();
        // The cases share the same Card objects, so each card is reset, or marks of the last case
        // could show up in this one.
        for (Card* c : slots->GetDeck()->GetFullSet())
            c->init_card();
        for (int n : k.floor) {
            if (n < 0)
                Floor()->AddCard(C(-n), 0); // on place 0, whatever its month
            else
                Floor()->AddCard(C(n));
        }
        for (int n : k.comPile)
            Pile(0)->AddCard(C(n));
        for (int n : k.hand)
            Hand(1)->AddCard(C(n));
        // The marks depend on floor, pile and hand together, so they are worked out only once all
        // three are filled.
        Hand(1)->SetEnableCard();
        const Card* c = C(k.card);
        EXPECT_EQ(c->m_bEnable, k.enable) << k.name;
        EXPECT_EQ(c->m_bBeginMark, k.begin) << k.name;
        EXPECT_EQ(c->m_bEndMark, k.end) << k.name;
        EXPECT_EQ(c->m_bShakeBomb, k.shakeBomb) << k.name;
        EXPECT_EQ(c->m_bTwoBomb, k.twoBomb) << k.name;
        // In each case above the darkening is the opposite of m_bEnable.
        EXPECT_EQ(c->GetDarkening()->isVisible(), k.dark) << k.name;
        EXPECT_EQ(c->GetBombMark()->isVisible(), k.bombShown) << k.name;
        EXPECT_EQ(c->GetShakeMark()->isVisible(), k.shakeShown) << k.name;
    }
}

TEST_F(HandTest, FourOfAMonthOnlyInTheUsersHand) {
    Deal(Hand(0), {1, 2, 3, 4});
    EXPECT_FALSE(Hand(0)->CheckChongTong());
    EXPECT_FALSE(g->m_bChongTongEnd);
    // Bonus card 49 sits between 7 and 8: the four cards of the month need not lie side by side.
    Deal(Hand(1), {5, 6, 7, 49, 8});
    EXPECT_TRUE(Hand(1)->CheckChongTong());
    EXPECT_TRUE(g->m_bChongTongEnd);
    EXPECT_EQ(g->m_iChongTongMonth, 2);
}

TEST_F(HandTest, ThreeOfAMonthIsNoChongTong) {
    // Six cards, but three each of months 2 and 3: the count is kept per month.
    Deal(Hand(1), {5, 6, 7, 9, 10, 11});
    EXPECT_FALSE(Hand(1)->CheckChongTong());
}

TEST_F(HandTest, SortingAndLayoutOfBothViews) {
    Deal(Hand(1), {51, 30, 2, 45, 1, 13, 50, 9, 29, 14});
    Hand(1)->SortCard();
    EXPECT_EQ(Numbers(Hand(1)->GetCards()), std::vector<int>({1, 2, 9, 13, 14, 29, 30, 45, 50, 51}));
    // Thirty frames are half a second on the virtual clock, time for the cards to reach their
    // places.
    Frames(30);
    EXPECT_EQ(C(1)->getPosition(), eng::Vec2(74, 166));
    // The large view puts seven cards in a row. Card 30 has index 6 and ends the first row, 45
    // with index 7 starts the second, and 51 with index 9 stands in its third column.
    EXPECT_EQ(C(30)->getPosition(), eng::Vec2(74 + 136 * 6, 166));
    EXPECT_EQ(C(45)->getPosition(), eng::Vec2(74, 376));
    EXPECT_EQ(C(51)->getPosition(), eng::Vec2(74 + 136 * 2, 376));
    EXPECT_FLOAT_EQ(C(1)->getScale(), Card::kScaleLarge);

    g->m_bUserHandSmall = 1;
    // The hand takes up the changed flag here: all ten cards go into one row, 96 apart.
    Hand(1)->ViewChange();
    Frames(30);
    EXPECT_EQ(C(51)->getPosition(), eng::Vec2(48 + 96 * 9, 136));
    EXPECT_FLOAT_EQ(C(51)->getScale(), Card::kScaleMiniview);
    EXPECT_EQ(Hand(1)->GetAddCardPoint(3), eng::Vec2(48 + 96 * 3, 136));
}

TEST_F(HandTest, ComputersHandIsFaceDownInOneRow) {
    Deal(Hand(0), {3, 40});
    EXPECT_TRUE(C(40)->IsBackShowing());
    EXPECT_EQ(C(40)->getPosition(), eng::Vec2(144, 1600));
    // The row steps by 96 from 48, so card 40 at index 1 stands at 144 and the next card would go
    // to 240.
    EXPECT_EQ(Hand(0)->GetAddCardPoint(), eng::Vec2(240, 1600));
    Deal(Hand(1), {4});
    EXPECT_FALSE(C(4)->IsBackShowing());
}

TEST_F(HandTest, TakingCardsOut) {
    Deal(Hand(1), {1, 5, 6, 9});
    // The argument is a month, not a card number: month 2 gives 5, the first of 5 and 6.
    Card* c = Hand(1)->GetCardByCardID(2);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->m_iCardNum, 5);
    EXPECT_EQ(c->getParent(), nullptr);
    EXPECT_TRUE(c->GetShadow()->isVisible());
    EXPECT_EQ(Hand(1)->GetCardByCardID(7), nullptr);
    EXPECT_EQ(Hand(1)->GetCardCount(), 3);
    Frames(30);
    EXPECT_EQ(C(6)->getPosition(), eng::Vec2(74 + 136, 166)); // closed up
    EXPECT_EQ(Hand(1)->GetCardNumCompare(2), 6);
    // The second argument is a card to pass over. With 6 left out nothing of month 2 remains, and
    // 52, above the highest card number, says so.
    EXPECT_EQ(Hand(1)->GetCardNumCompare(2, 6), 52);
    EXPECT_EQ(Hand(1)->GetCardNumCompare(5), 52);
    EXPECT_EQ(Hand(1)->GetCard(0)->m_iCardNum, 1);
    EXPECT_EQ(Hand(1)->GetCard(5), nullptr);
}

TEST_F(HandTest, TouchFindsTheCardUnderTheFinger) {
    g->m_bUserHandSmall = 1;
    Deal(Hand(1), {1, 2, 3});
    EXPECT_EQ(Hand(1)->TouchCheck(48 + 96, 136), 1);
    EXPECT_EQ(Hand(1)->TouchCheck(48 + 96 * 2 + 10, 136 + 40), 2);
    EXPECT_EQ(Hand(1)->TouchCheck(48 + 96 * 5, 136), -1);
    EXPECT_EQ(Hand(1)->TouchCheck(48, 136 + 100), -1);
    // Cards 0 and 1 have their centres at 48 and 144, so 96 is exactly halfway and counts for
    // neither.
    EXPECT_EQ(Hand(1)->TouchCheck(96, 136), -1); // the seam between cards 0 and 1
}

TEST_F(HandTest, FindCardOpenedSlotLooksInBothPiles) {
    EXPECT_FALSE(Hand(1)->FindCardOpenedSlot(4));
    // Card 15 is of month 4, and either hand finds it, whichever pile it lies in.
    Pile(0)->AddCard(C(15));
    EXPECT_TRUE(Hand(1)->FindCardOpenedSlot(4));
    EXPECT_TRUE(Hand(0)->FindCardOpenedSlot(4));
    Pile(1)->AddCard(C(21));
    EXPECT_TRUE(Hand(0)->FindCardOpenedSlot(6));
}

} // namespace
