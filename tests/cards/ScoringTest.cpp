// Captured piles: filing, layout, the base score of every combination, labels, junk steals
// and the marks the pile clears or sets on the board.
#include <gtest/gtest.h>

#include <string>

#include "TableFixture.h"
#include "presentation/board/GameBackground.h"
#include "util/DetailsOption.h"

namespace {

// Captures cards into the two piles and checks what follows: the row each card is filed in, its
// place, the points, the label on a row's last card, the junk given away and the marks on the
// board. Card 33 may be an animal or double junk; that kind is held in the card, not in the pile,
// so tests change it directly and put it back. Captures run one card at a time through AddCard,
// which brings points and labels up to date. The board tests add a background to the same table,
// as the pile's marks appear there.
class PileTest : public TableTest {
  protected:
    // Captures into the user's pile; card 33 as junk when it is listed negative.
    void Capture(UserOpenedSlot* pile, std::initializer_list<int> numbers) {
        for (int n : numbers) {
            Card* c = C(n < 0 ? -n : n);
            // The kind must be set before AddCard, which picks the row by it. For other numbers
            // the sign has no effect.
            if (c->m_iCardNum == 33) {
                c->m_bTen = n > 0;
                c->m_bPee = n < 0;
            }
            pile->AddCard(c);
        }
    }
    // Makes card 33 an animal again before the table is taken down, since C() looks it up through
    // the table's deck.
    void TearDown() override {
        C(33)->m_bTen = true;
        C(33)->m_bPee = false;
        TableTest::TearDown();
    }
};

// The expected points are split by row: brights, animals, ribbons and junk.
struct ScoreCase {
    const char* name;
    std::vector<int> cards; // -33: card 33 taken as double junk
    int gwang, ten, five, pee;
};

TEST_F(PileTest, ScoreOfPileContents) {
    // Sets and numbers add up. Godori gives 5 and five animals 1, so 5, 13, 30, 17 and 21 make 6;
    // red and blue give 3 each and six ribbons 2, so 8. Junk scores its count less nine: 51 counts
    // three and 42, 48, 49 and 50 two each, so 11 give 2. Rain bright 45 lowers three brights from
    // 3 to 2, but not four.
    const std::vector<ScoreCase> cases = {
        {"two brights", {1, 9}, 0, 0, 0, 0},
        {"three brights with rain", {1, 9, 45}, 2, 0, 0, 0},
        {"three brights", {1, 9, 29}, 3, 0, 0, 0},
        {"four brights with rain", {1, 9, 29, 45}, 4, 0, 0, 0},
        {"five brights", {1, 9, 29, 41, 45}, 15, 0, 0, 0},
        {"godori", {5, 13, 30}, 0, 5, 0, 0},
        {"godori and five animals", {5, 13, 30, 17, 21}, 0, 6, 0, 0},
        {"four animals", {17, 21, 25, 37}, 0, 0, 0, 0},
        {"seven animals", {17, 21, 25, 37, 46, 33, 5}, 0, 3, 0, 0},
        {"red poem", {2, 6, 10}, 0, 0, 3, 0},
        {"red and blue, six ribbons", {2, 6, 10, 22, 34, 38}, 0, 0, 8, 0},
        {"grass", {14, 18, 26}, 0, 0, 3, 0},
        {"five mixed ribbons", {2, 6, 14, 22, 47}, 0, 0, 1, 0},
        {"two of each set", {2, 6, 22, 34, 14, 18}, 0, 0, 2, 0},
        {"nine singles", {3, 4, 7, 8, 11, 12, 15, 16, 19}, 0, 0, 0, 0},
        {"ten singles", {3, 4, 7, 8, 11, 12, 15, 16, 19, 20}, 0, 0, 0, 1},
        {"nine singles and a double", {3, 4, 7, 8, 11, 12, 15, 16, 19, 42}, 0, 0, 0, 2},
        {"card 33 as junk", {3, 4, 7, 8, 11, 12, 15, 16, -33}, 0, 0, 0, 1},
        {"card 33 as animal", {3, 4, 7, 8, 11, 12, 15, 16, 33, 17, 21, 25, 37}, 0, 1, 0, 0},
        {"triple bonus", {51, 42, 48, 49, 50}, 0, 0, 0, 2},
        {"everything", {1, 9, 29, 5, 13, 30, 2, 6, 10, 3, 4, 7, 8, 11, 12, 15, 16, 19, 20}, 3, 5, 3, 1},
    };
    for (const ScoreCase& k : cases) {
        UserOpenedSlot* pile = Pile(1);
        // The same pile serves each case, so it is emptied first, or cards of the last case would
        // score too.
        pile->init_user_opened_slot();
        // One card per capture, so the points are brought up to date at each step and not just
        // counted once at the end.
        for (int n : k.cards)
            Capture(pile, {n});
        EXPECT_EQ(pile->m_iGwangScore, k.gwang) << k.name;
        EXPECT_EQ(pile->m_iTenScore, k.ten) << k.name;
        EXPECT_EQ(pile->m_iFiveScore, k.five) << k.name;
        EXPECT_EQ(pile->m_iPeeScore, k.pee) << k.name;
        C(33)->m_bTen = true;
        C(33)->m_bPee = false;
    }
}

TEST_F(PileTest, Card33IsFiledByItsCurrentKind) {
    Capture(Pile(1), {-33});
    EXPECT_EQ(Numbers(Pile(1)->GetPeeRow()), std::vector<int>({33}));
    // One card lies in the row, yet it counts as two junk.
    EXPECT_EQ(Pile(1)->GetPeeCount(), 2);
    Capture(Pile(0), {33});
    EXPECT_EQ(Numbers(Pile(0)->GetTenRow()), std::vector<int>({33}));
    EXPECT_EQ(Pile(0)->GetPeeCount(), 0);
}

// The pile's points follow card 33's kind even when it changes after filing (as a tool may
// set it), and a pile asked again without change keeps its points.
TEST_F(PileTest, PointsFollowCard33sKindAfterFiling) {
    UserOpenedSlot* pile = Pile(1);
    Capture(pile, {3, 4, 7, 8, 11, 12, 15, 16, 19, 33});
    EXPECT_EQ(pile->GetPileScore().pee, 0) << "nine junk";
    // A second call with nothing changed must not add points again.
    pile->SetScoreInfo();
    EXPECT_EQ(pile->GetPileScore().pee, 0) << "asked again";
    // The kind is changed on the card alone and the pile is not told, so SetScoreInfo has to
    // notice it.
    C(33)->m_bTen = false;
    C(33)->m_bPee = true;
    pile->SetScoreInfo();
    // Nine singles and a double count 11, two more than nine.
    EXPECT_EQ(pile->GetPileScore().pee, 2) << "nine junk and a double";
    EXPECT_EQ(pile->m_iPeeScore, 2);
    C(33)->m_bTen = true;
    C(33)->m_bPee = false;
    pile->SetScoreInfo();
    EXPECT_EQ(pile->GetPileScore().pee, 0);
    EXPECT_EQ(pile->GetPileScore().ten, 0);
}

// Card 33's kind changed between two captures, with no score asked in between: the next
// capture's points count it by its new kind, as a count of the whole pile would.
TEST_F(PileTest, CaptureAfterCard33ChangesCountsItsNewKind) {
    UserOpenedSlot* pile = Pile(1);
    // Eight junk singles and four animals, card 33 among them: neither row scores yet.
    Capture(pile, {3, 4, 7, 8, 11, 12, 15, 16, 33, 17, 21, 25});
    EXPECT_EQ(pile->GetPileScore().ten, 0) << "four animals";
    C(33)->m_bTen = false;
    C(33)->m_bPee = true;
    // Card 19 is the ninth single. With card 33 now a double the junk counts 11 and gives 2, while
    // three animals are left.
    pile->AddCard(C(19));
    const PileScore s = pile->GetPileScore();
    EXPECT_EQ(s.pee, 2) << "nine junk and a double";
    EXPECT_EQ(s.ten, 0);
    const std::vector<Card*> all = pile->GetAllCards();
    // Compute counts the given cards from scratch, so it serves as the measure for the points the
    // pile keeps up capture by capture.
    const PileScore whole = UserOpenedSlot::Compute(std::vector<const Card*>(all.begin(), all.end()));
    EXPECT_EQ(s.pee, whole.pee);
    EXPECT_EQ(s.ten, whole.ten);
    // A changed kind does not move the card to another row. GetPeeCount adds up the junk row alone
    // and stays at 9, though the points come from 11.
    EXPECT_EQ(pile->GetPeeCount(), 9) << "card 33 lies in the animal row";
}

TEST_F(PileTest, JunkLabelTurnsFromCountToScore) {
    // The label's wording depends on this option, so it is set before the first capture.
    DetailsOption plain(false);
    UserOpenedSlot* pile = Pile(1);
    Capture(pile, {3, 4, 7, 8, 11, 12, 15, 16, 19});
    Card* last = C(19);
    EXPECT_TRUE(last->GetInfoBox()->isVisible());
    EXPECT_EQ(last->GetInfoText()->getString(), "9");
    // A black box stands for a card count, a white one for points.
    EXPECT_EQ(last->GetInfoBox()->getColor(), eng::Color3B::black());
    Capture(pile, {42});
    // The label belongs to the last card of the row, so it passes from 19 to 42.
    EXPECT_FALSE(last->GetInfoBox()->isVisible());
    EXPECT_EQ(C(42)->GetInfoText()->getString(), "2");
    EXPECT_EQ(C(42)->GetInfoBox()->getColor(), eng::Color3B::white());
    // The label now shows 2 points, while this text still holds the count, 9 and 2.
    EXPECT_EQ(pile->m_sPeeCount, "11");
}

TEST_F(PileTest, JunkLabelGivesTheCountBesideThePointsWithTheDetails) {
    DetailsOption details(true);
    UserOpenedSlot* pile = Pile(1);
    Capture(pile, {3, 4, 7, 8, 11, 12, 15, 16, 19});
    EXPECT_EQ(C(19)->GetInfoText()->getString(), "9") << "below ten the label is the count anyway";
    Capture(pile, {42}); // double junk: ten cards seen, eleven counted
    Card* last = C(42);
    EXPECT_EQ(last->GetInfoText()->getString(), "11장 2점");
    EXPECT_EQ(last->GetInfoBox()->getColor(), eng::Color3B::white());
    EXPECT_GT(last->GetInfoBox()->getContentSize().width, 100) << "widened for the longer text";
    // The box has to be at least as wide as its text, or the longer label would stick out.
    EXPECT_LE(last->GetInfoText()->getContentSize().width, last->GetInfoBox()->getContentSize().width);
    // Another row's label keeps its plain score.
    Capture(pile, {2, 6, 10, 14, 18});
    // Five ribbons give 1 for their number; the 3 points for the red set 2, 6 and 10 are not in
    // this label.
    EXPECT_EQ(C(18)->GetInfoText()->getString(), "1");
    EXPECT_FLOAT_EQ(C(18)->GetInfoBox()->getContentSize().width, 100);
}

TEST_F(PileTest, RowLabelsAndNoBrightLabel) {
    UserOpenedSlot* pile = Pile(0);
    Capture(pile, {1, 9, 17, 21, 25, 37, 46, 2});
    EXPECT_FALSE(C(9)->GetInfoBox()->isVisible());
    EXPECT_EQ(C(46)->GetInfoText()->getString(), "1"); // five animals: one point
    EXPECT_EQ(C(2)->GetInfoText()->getString(), "1");  // one ribbon counted
    // Both labels read 1, but the ribbon's is a count and therefore black.
    EXPECT_EQ(C(2)->GetInfoBox()->getColor(), eng::Color3B::black());
}

TEST_F(PileTest, LayoutRowsPerPlayer) {
    // The place is checked for lastNumber, the last card captured; the others only fill the row
    // before it.
    struct Case {
        int player;
        std::vector<int> cards;
        int lastNumber;
        float x, y;
    };
    const std::vector<Case> cases = {
        {1, {1, 9, 29, 41}, 41, 60, 370},                                            // fourth bright: second level
        {0, {1, 9, 29}, 29, 116, 1460},   {1, {17, 21, 25, 37, 46, 5}, 5, 236, 370}, // sixth animal
        {0, {2, 6}, 6, 496, 1460},        {1, {3, 4, 7, 8, 11, 12, 15, 16, 19}, 19, 700, 370}, // ninth junk
    };
    for (const Case& k : cases) {
        UserOpenedSlot* pile = Pile(k.player);
        pile->init_user_opened_slot();
        Card* next = C(k.lastNumber);
        for (int n : k.cards)
            if (n != k.lastNumber) Capture(pile, {n});
        // Asked before the capture: the place foretold for the card must be the one it then takes.
        const eng::Vec2 aim = pile->GetAddCardPoint(next);
        Capture(pile, {k.lastNumber});
        EXPECT_EQ(next->getPosition(), eng::Vec2(k.x, k.y)) << k.lastNumber;
        EXPECT_EQ(aim, next->getPosition()) << k.lastNumber;
        EXPECT_FLOAT_EQ(next->getScale(), Card::kScaleSmall);
    }
    // Pile 1 still holds the nine junk cards of the last case. A level takes eight, so the ninth
    // started the second at 700 and a tenth goes one step of 28 further.
    EXPECT_EQ(Pile(1)->GetAddCardPoint(C(51)).x, 700 + 28 * 1);
}

TEST_F(PileTest, StealOrderByRequestedValue) {
    struct Case {
        std::vector<int> row;
        int request;
        int given; // 0: nothing
    };
    // A card of exactly the requested value goes first. Failing that the pile gives the largest
    // smaller one, so 5 from 3 and 42 takes the double, and if there is none, the smallest larger
    // one, so 1 from 51 and 42 also takes the double. Among equals the first captured goes, and a
    // request for 0 takes nothing.
    const std::vector<Case> cases = {
        {{51, 42}, 1, 42}, {{51, 42, 3}, 1, 3}, {{51, 42, 3}, 2, 42}, {{51, 42, 3}, 3, 51}, {{3, 4}, 3, 3},
        {{42, 48}, 2, 42}, {{51}, 2, 51},       {{3}, 0, 0},          {{}, 1, 0},           {{3, 42}, 5, 42},
    };
    for (const Case& k : cases) {
        UserOpenedSlot* pile = Pile(0);
        pile->init_user_opened_slot();
        for (int n : k.row)
            Capture(pile, {n});
        const int before = pile->GetPeeCount();
        Card* given = pile->GetPeeCard(k.request);
        if (k.given == 0) {
            EXPECT_EQ(given, nullptr);
            continue;
        }
        ASSERT_NE(given, nullptr);
        EXPECT_EQ(given->m_iCardNum, k.given);
        // The card leaves the pile's node as well as its row, so it can be added elsewhere.
        EXPECT_EQ(given->getParent(), nullptr);
        EXPECT_TRUE(given->GetShadow()->isVisible());
        // The count falls by the card's junk value, not by one: giving up 51 lowers it by three.
        EXPECT_EQ(pile->GetPeeCount(), before - given->m_iPeeCount);
        EXPECT_FALSE(pile->FindCardByCardNum(k.given));
    }
}

TEST_F(PileTest, RemainingJunkIsReLaidAfterASteal) {
    UserOpenedSlot* pile = Pile(1);
    Capture(pile, {3, 4, 7});
    pile->GetPeeCard(1); // gives 3, the first captured
    // With 3 gone, card 4 moves up to the first column at 700 and 7 to the next, 28 further,
    // without a frame being stepped.
    EXPECT_EQ(C(4)->getPositionX(), 700);
    EXPECT_EQ(C(7)->getPositionX(), 728);
}

TEST_F(PileTest, QueriesCountSetsAndFindCards) {
    UserOpenedSlot* pile = Pile(1);
    // Holds two godori birds, two red ribbons, one blue, one green, the rain bright and one junk
    // card, so no set is complete.
    Capture(pile, {5, 13, 2, 6, 22, 14, 45, 20});
    EXPECT_EQ(pile->GetGodoriCount(), 2);
    EXPECT_EQ(pile->GetHongDanCount(), 2);
    EXPECT_EQ(pile->GetChungDanCount(), 1);
    EXPECT_EQ(pile->GetChoDanCount(), 1);
    EXPECT_TRUE(pile->FindBiGwang());
    // FindCard takes a month, so 5 matches junk card 20, while FindCardByCardNum takes the card's
    // own number.
    EXPECT_TRUE(pile->FindCard(5)); // card 20
    EXPECT_FALSE(pile->FindCard(9));
    EXPECT_TRUE(pile->FindCardByCardNum(14));
    // One bright, two animals and four ribbons; junk card 20 is left out.
    EXPECT_EQ(pile->GetGwangCount() + pile->GetTenCount() + pile->GetFiveCount(), 7);
    pile->init_user_opened_slot();
    EXPECT_EQ(pile->GetPileScore().total(), 0);
    EXPECT_FALSE(pile->FindCard(5));
}

} // namespace

namespace {

// Adds a real background to the table, so that marks set or cleared by a capture can be read back
// with IsLit.
class PileBoardTest : public PileTest {
  protected:
    void SetUp() override {
        PileTest::SetUp();
        board = eng::RefPtr<GameBackground>(GameBackground::create());
        ASSERT_TRUE(board);
        scene->addChild(board.get());
        // Set after the base SetUp, which clears this pointer.
        g->m_pGameBackground = board.get();
    }
    void TearDown() override {
        // G outlives the test, so it must not keep pointing to a board that is about to go.
        g->m_pGameBackground = nullptr;
        PileTest::TearDown();
    }
    eng::RefPtr<GameBackground> board;
};

TEST_F(PileBoardTest, ACapturedSetCardReleasesTheOpponentsMark) {
    struct Case {
        int card;
        int slot;
        // Lights the set's mark for the given player, 0 or 1.
        void (GameBackground::*check)(int);
    };
    const std::vector<Case> cases = {
        {5, GameBackground::kSlotGodori, &GameBackground::fn_check_godori},
        {2, GameBackground::kSlotRed, &GameBackground::fn_check_red},
        {22, GameBackground::kSlotBlue, &GameBackground::fn_check_blue},
        {14, GameBackground::kSlotGreen, &GameBackground::fn_check_green},
    };
    for (const Case& k : cases) {
        // Both directions are tried: a capture by the user, then one by the computer.
        for (int capturer : {1, 0}) {
            (board.get()->*k.check)(0);
            (board.get()->*k.check)(1);
            // Both sides start lit, so a mark found dark afterwards was put out by the capture.
            ASSERT_TRUE(board->IsLit(0, k.slot) && board->IsLit(1, k.slot)) << k.card;
            Pile(capturer)->init_user_opened_slot();
            Pile(capturer)->AddCard(C(k.card));
            // One card of the set in the capturer's pile means the opponent can no longer complete
            // it, so only the opponent's mark goes out.
            EXPECT_FALSE(board->IsLit(1 - capturer, k.slot)) << k.card << " by " << capturer;
            EXPECT_TRUE(board->IsLit(capturer, k.slot)) << k.card << " by " << capturer;
        }
    }
}

TEST_F(PileBoardTest, SevenAnimalsMarkThePayingSide) {
    Capture(Pile(1), {17, 21, 25, 37, 46, 33});
    EXPECT_FALSE(board->IsLit(0, GameBackground::kSlotBakMung));
    Capture(Pile(1), {5});
    // The seventh animal lights the mark on side 0, the opponent's, and not on the side that
    // captured.
    EXPECT_TRUE(board->IsLit(0, GameBackground::kSlotBakMung));
    EXPECT_FALSE(board->IsLit(1, GameBackground::kSlotBakMung));
}

} // namespace
