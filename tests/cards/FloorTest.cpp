// The floor's places: where cards go, the fan, regrouping after the deal and the turn-end tidy.
#include <gtest/gtest.h>

#include "TableFixture.h"

namespace {

class FloorTest : public TableTest {
  protected:
    // Month of each non-empty place, 0 for an empty one.
    std::vector<int> Months() {
        std::vector<int> out;
        for (int i = 0; i < 12; ++i)
            out.push_back(Floor()->GetCardID(i));
        return out;
    }
    std::vector<int> PlaceCards(int place) { return Numbers(Floor()->GetSlot(place)->GetCards()); }
};

TEST_F(FloorTest, RegroupingTheDealByMonth) {
    // Months 3, 5, 3, 13, 7, 5, 13, 3 in deal order.
    const std::vector<int> dealt = {9, 17, 10, 49, 25, 18, 50, 11};
    for (size_t i = 0; i < dealt.size(); ++i)
        Floor()->AddCard(C(dealt[i]), (int)i);
    // Given a place, AddCard uses it even when the month already lies elsewhere, so the three
    // cards of month 3 start apart.
    EXPECT_EQ(Months(), std::vector<int>({3, 5, 3, 13, 7, 5, 13, 3, 0, 0, 0, 0}));
    Floor()->InitSlotCardArrange();
    // Each month gathers on the place of its first card and the gaps close up, so month 7 moves
    // from place 4 to 3. Bonus cards group under id 13 like a month, and each pile keeps the deal
    // order.
    EXPECT_EQ(Months(), std::vector<int>({3, 5, 13, 7, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(PlaceCards(0), std::vector<int>({9, 10, 11}));
    EXPECT_EQ(PlaceCards(1), std::vector<int>({17, 18}));
    EXPECT_EQ(PlaceCards(2), std::vector<int>({49, 50}));
    EXPECT_EQ(PlaceCards(3), std::vector<int>({25}));
    EXPECT_EQ(Floor()->GetCardCount(), 8);
}

TEST_F(FloorTest, AddCardFindsTheMonthOrTheFirstEmptyPlace) {
    // FindSlot only answers where a card would go. The floor is unchanged, so the same place is
    // still free for the next call.
    EXPECT_EQ(Floor()->FindSlot(C(1)), 0);
    EXPECT_EQ(Floor()->AddCard(C(1)), 0);
    EXPECT_EQ(Floor()->AddCard(C(5)), 1);
    EXPECT_EQ(Floor()->AddCard(C(2)), 0);
    Floor()->GetCard(0, 0);
    Floor()->GetCard(0, 0); // place 0 empty again
    EXPECT_EQ(Floor()->FindSlotID(1), -1);
    // Month 3 is not on the floor, so the card takes the emptied place 0 and not the unused place
    // 2.
    EXPECT_EQ(Floor()->AddCard(C(9)), 0);
    EXPECT_EQ(Floor()->FindSlot(C(6)), 1);
    EXPECT_EQ(Floor()->FindSlotID(2), 1);
}

TEST_F(FloorTest, FanStepAndDrawDepth) {
    struct Case {
        int cards, step, depth;
    };
    // The depth is the step times the cards below the top one: three cards give 16 * 2 = 32. A
    // pair is spread wider, at 30.
    const std::vector<Case> cases = {{1, 16, 0}, {2, 30, 30}, {3, 16, 32}, {4, 16, 48}};
    for (const Case& k : cases) {
        Floor()->init_badak_opened_slot();
        for (int i = 0; i < k.cards; ++i)
            Floor()->AddCard(C(13 + i), 5);
        Slot* s = Floor()->GetSlot(5);
        EXPECT_EQ(s->GetDepthStep(), k.step) << k.cards;
        EXPECT_EQ(Floor()->GetDrawDepth(5), k.depth) << k.cards;
        Card* top = s->GetCardReference(k.cards - 1);
        // The fan climbs to the right and upwards on the screen: with three cards the top one is
        // at 740, 880.
        EXPECT_EQ(top->getPosition(), eng::Vec2(708.0f + k.depth, 912.0f - k.depth)) << k.cards;
        EXPECT_FALSE(top->IsBackShowing());
        EXPECT_FLOAT_EQ(top->getScale(), Card::kScaleMiddle);
    }
}

TEST_F(FloorTest, EmptyingAPlaceResetsMonthAndStuckOwner) {
    Floor()->AddCard(C(1), 3);
    Floor()->AddCard(C(2), 3);
    Floor()->SetBBukUser(3, 1);
    EXPECT_EQ(Floor()->GetCard(3, 0)->m_iCardNum, 1);
    // One card is left, so the stuck owner must stay. Only taking the last card sets it back to 9,
    // the value for no owner.
    EXPECT_EQ(Floor()->GetBBukUser(3), 1);
    EXPECT_EQ(Floor()->GetLastCard(3)->m_iCardNum, 2);
    EXPECT_EQ(Floor()->GetBBukUser(3), 9);
    EXPECT_EQ(Floor()->GetCardID(3), 0);
    EXPECT_EQ(Floor()->GetCard(3, 0), nullptr);
    // Places run from 0 to 11, and a number on either side gives null.
    EXPECT_EQ(Floor()->GetSlot(12), nullptr);
    EXPECT_EQ(Floor()->GetSlot(-1), nullptr);
}

TEST_F(FloorTest, BonusCardsAndMonthCounts) {
    for (int n : {1, 2, 3})
        Floor()->AddCard(C(n), 4);
    Floor()->AddCard(C(49), 4);
    // The bonus card on the same place has id 13, so the count for month 1 stays at three.
    EXPECT_EQ(Floor()->GetCardIDCount(1), 3);
    EXPECT_EQ(Floor()->GetBonusCardCount(4), 1);
    EXPECT_EQ(Floor()->GetCardIDCount(7), 0);
    Floor()->AddCard(C(50), 9);
    // SearchBonusCard takes the card off the floor, so each call finds the next one and the third
    // finds none.
    EXPECT_EQ(Floor()->SearchBonusCard()->m_iCardNum, 49);
    EXPECT_EQ(Floor()->SearchBonusCard()->m_iCardNum, 50);
    EXPECT_EQ(Floor()->SearchBonusCard(), nullptr);
}

TEST_F(FloorTest, ContentTestsAndFourOfAMonth) {
    for (int n : {5, 6, 7})
        Floor()->AddCard(C(n), 0);
    Slot* s = Floor()->GetSlot(0);
    // Card 5 brings the godori and card 6 the red ribbon, while none of the three is a bright or a
    // double junk.
    EXPECT_TRUE(s->FindGodori());
    EXPECT_TRUE(s->FindHongDan());
    EXPECT_TRUE(s->FindJokBo());
    EXPECT_FALSE(s->FindGwang());
    EXPECT_FALSE(s->FindSSangPee());
    Floor()->CheckChongTong();
    EXPECT_FALSE(g->m_bChongTongEnd);
    // Three cards of month 2 were not enough. The fourth completes it, and the flag and the month
    // are set when CheckChongTong is called.
    Floor()->AddCard(C(8), 0);
    Floor()->CheckChongTong();
    EXPECT_TRUE(g->m_bChongTongEnd);
    EXPECT_EQ(g->m_iChongTongMonth, 2);
    Floor()->AddCard(C(42), 1);
    EXPECT_TRUE(Floor()->GetSlot(1)->FindSSangPee());
}

TEST_F(FloorTest, TurnEndTidyMovesOuterPlacesInward) {
    struct Case {
        const char* name;
        std::vector<int> occupied; // places given one card each (of distinct months)
        int owner8;                // stuck owner of place 8
        std::vector<int> monthsAfter;
    };
    // Card of month m + 1 lies on place m.
    const std::vector<Case> cases = {
        {"8 stays, 10 to 9", {0, 1, 2, 3, 4, 5, 6, 7, 8, 10}, 9, {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 0, 0}},
        {"8 to 5, 10 to 8", {0, 1, 2, 3, 4, 6, 7, 8, 10}, 1, {1, 2, 3, 4, 5, 9, 7, 8, 11, 0, 0, 0}},
        {"9 to 7, 11 to 9", {0, 1, 2, 3, 4, 5, 6, 9, 11}, 9, {1, 2, 3, 4, 5, 6, 7, 10, 0, 12, 0, 0}},
        {"nothing outside", {0, 1}, 9, {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& k : cases) {
        Floor()->init_badak_opened_slot();
        for (int place : k.occupied)
            Floor()->AddCard(C(place * 4 + 1), place);
        Floor()->SetBBukUser(8, k.owner8);
        Floor()->ReArrangeSlot();
        EXPECT_EQ(Months(), k.monthsAfter) << k.name;
        // A pile's stuck owner has to travel with it. Place 5 is where place 8 goes in the one row
        // that sets an owner.
        if (k.owner8 != 9) {
            EXPECT_EQ(Floor()->GetBBukUser(5), k.owner8) << k.name;
        }
        EXPECT_EQ(Floor()->GetCardCount(), (int)k.occupied.size()) << k.name;
    }
}

TEST_F(FloorTest, TidyKeepsTheOrderOfAMovedPile) {
    for (int n : {29, 30, 31})
        Floor()->AddCard(C(n), 8);
    // Side 0 is a real owner, unlike 9, so a move that treated 0 as unset would lose it.
    Floor()->SetBBukUser(8, 0);
    Floor()->ReArrangeSlot();
    EXPECT_EQ(PlaceCards(0), std::vector<int>({29, 30, 31}));
    EXPECT_EQ(Floor()->GetBBukUser(0), 0);
    // The place left behind must not keep the owner, or the next pile laid there would inherit it.
    EXPECT_EQ(Floor()->GetBBukUser(8), 9);
    EXPECT_EQ(C(29)->getPosition(), eng::Vec2(332, 1128));
    EXPECT_FALSE(C(31)->GetShadow()->isVisible());
}

} // namespace
