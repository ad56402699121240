// The computer's choice of hand card at its three levels, read from the hand's marks on a
// table laid by hand.
#include "RoundFixture.h"

namespace roundtest {
namespace {

// The ComAILevel methods return an index into the hand; Pick turns it into a card number, so that
// the cases can name cards. Levels other than 1 and 2 run ComAILevel0.
class ComputerChoiceTest : public RoundTest {
  protected:
    // Lays the table, refreshes the computer hand's marks and returns the card each level picks.
    int Pick(const Table& t, int level) {
        Stage(t);
        // Has to follow Stage, since the marks depend on the hand and floor just laid, and precede
        // the choice, which reads them.
        Hand(0)->SetEnableCard();
        GameManager* com = M(0);
        const int index = level == 2 ? com->ComAILevel2() : level == 1 ? com->ComAILevel1() : com->ComAILevel0();
        EXPECT_GE(index, 0);
        // The floor of 1 lets index 0 pass for an empty hand, whose count is 0.
        EXPECT_LT(index, std::max(1, Hand(0)->GetCardCount()));
        Card* card = Hand(0)->GetCardReference(index);
        return card ? card->m_iCardNum : 0;
    }
};

struct PickCase {
    const char* name;
    Table table; // the computer's hand is comHand, its opponent's pile userPile
    int level;
    int card;
};

TEST_F(ComputerChoiceTest, EachLevelPicksByItsRules) {
    const std::vector<int> junk = {23}; // the opponent has junk to give
    // Cards run four to a month, month = (card - 1) / 4 + 1, with bonus cards from 49. In the bomb
    // case 5 comes first and matches 6 (month 2), yet 9 is expected, because 9, 10 and 11 join 12
    // (month 3).
    const std::vector<PickCase> cases = {
        {"level 1: the first card matching the floor", {{}, {1, 21, 14, 30}, {13, 29}, {}, {}, {}}, 1, 14},
        {"level 1: nothing matches, the first card", {{}, {1, 21, 14}, {45}, {}, {}, {}}, 1, 1},
        {"level 2, opponent has junk: a bonus card before a match", {{}, {14, 49}, {13}, {}, junk, {}}, 2, 49},
        {"level 2, opponent has junk: a bomb before a plain match", {{}, {5, 9, 10, 11}, {6, 12}, {}, junk, {}}, 2, 9},
        {"level 2, opponent has junk: taking a stuck pile", {{}, {5, 13}, {6, 14, 15, 16}, {}, junk, {}}, 2, 13},
        {"level 2, opponent without junk: the first match", {{}, {5, 13, 49}, {6, 14, 15, 16}, {}, {}, {}}, 2, 5},
        {"level 2, opponent without junk: a bonus card first in hand", {{}, {49, 5}, {6}, {}, {}, {}}, 2, 49},
        {"level 2, no match: a card of a month already partly taken", {{}, {1, 17, 18}, {45}, {}, {}, {19}}, 2, 17},
        {"level 2, no match: three of a month to shake", {{}, {1, 17, 18, 19}, {45}, {}, {}, {}}, 2, 17},
        {"level 2, no match: an animal that is no godori bird", {{}, {5, 13, 21, 27}, {45}, {}, {}, {}}, 2, 21},
        {"level 2, no match: the ribbon of month 12", {{}, {5, 13, 47}, {1}, {}, {}, {}}, 2, 47},
        {"level 2, no match: a single junk", {{}, {5, 6, 27, 30}, {1}, {}, {}, {}}, 2, 27},
        {"level 2, no match and nothing to prefer: the first card", {{}, {1, 5, 42}, {45}, {}, {}, {}}, 2, 1},
    };
    for (const PickCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case a fresh round inside one test. The framework's own SetUp before and
        // TearDown after the body keep the calls paired.
        TearDown();
        SetUp();
        EXPECT_EQ(Pick(c.table, c.level), c.card);
    }
}

// Index 0 is also the answer when there is no card, so it does not prove that the hand holds one.
TEST_F(ComputerChoiceTest, EveryLevelAnswersZeroForAnEmptyHand) {
    for (int level : {0, 1, 2}) {
        Stage({{}, {}, {1}, {}, {}, {}});
        GameManager* com = M(0);
        EXPECT_EQ(level == 2 ? com->ComAILevel2() : level == 1 ? com->ComAILevel1() : com->ComAILevel0(), 0) << level;
    }
}

TEST_F(ComputerChoiceTest, LevelZeroDrawsEveryCardAndNoneForASingleCard) {
    // A fixed seed makes the 200 draws below repeatable.
    TxUtil::SetRandomSeed(3);
    Stage({{}, {1, 14, 21, 30}, {13, 29}, {}, {}, {}});
    Hand(0)->SetEnableCard();
    std::set<int> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(M(0)->ComAILevel0());
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3})) << "including the cards that match nothing";

    Stage({{}, {21}, {13}, {}, {}, {}});
    // Copies the whole engine state; a single draw would advance the original and make the
    // comparison below fail.
    const std::mt19937 before = TxUtil::RandomEngine();
    EXPECT_EQ(M(0)->ComAILevel0(), 0);
    EXPECT_TRUE(before == TxUtil::RandomEngine()) << "one card: no random draw";
}

} // namespace
} // namespace roundtest
