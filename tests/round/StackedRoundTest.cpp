// Rounds dealt from stacked decks: the rule each deck sets up happens on the turn it should,
// to the player it should, with the captures, junk and event money that follow. The user
// leads unless a case says otherwise; the computer plays at level 1 (its first matching card),
// so its plays are known in advance.
#include "RoundFixture.h"

namespace roundtest {
namespace {

using Kind = RoundEventKind;

// Plays rounds whose opening draws are known beforehand and checks what the game reports at each
// step. A test hands StackDeck the floor, both hands, the top of the deck and, where needed, the
// number of bonus cards and the leader, queues the user's plays in userCards and starts the round.
// RunTurns or RunRound then drives the flow while rec collects the events and snaps holds one
// table per turn end, the turns of both players counted. Player 1 is the user, player 0 the
// computer. Looped cases begin with TearDown and SetUp, so each starts from a fresh fixture.
class StackedRoundTest : public RoundTest {};

// --- the deal ------------------------------------------------------------------------------

TEST_F(StackedRoundTest, DealIsReportedAsStacked) {
    // GoogleTest has already run SetUp once for this test, so a pass first tears that down and
    // then builds a new fixture; the last SetUp is matched by the framework's own TearDown.
    for (int leader : {1, 0}) {
        SCOPED_TRACE(leader);
        TearDown();
        SetUp();
        // The same leader goes to the game here and to StackDeck below; a case that changes one
        // must change the other.
        g->m_i현재게임선 = leader;
        const std::vector<int> user = {37, 2, 6, 10, 14, 18, 22, 26, 30, 33};
        const std::vector<int> com = {3, 7, 11, 15, 19, 23, 27, 31, 34, 41};
        // Two cards of month 1 and two of month 8 are dealt apart and regrouped.
        const std::vector<int> heap = StackDeck({1, 5, 4, 13, 17, 29, 25, 32}, user, com, {38}, 0, leader);
        StartRound(heap);
        // Once a first card has been played the deal is over, so the leader, the heap and the
        // dealt cards have been reported.
        ASSERT_TRUE(RunUntil([this] { return !rec.played.empty(); }, 30));
        EXPECT_EQ(rec.leader, leader);
        EXPECT_EQ(rec.heap, heap);
        std::vector<int> sortedUser = user;
        std::sort(sortedUser.begin(), sortedUser.end());
        EXPECT_EQ(rec.dealtHand[1], sortedUser) << "the user's hand is sorted after the deal";
        EXPECT_EQ(rec.dealtHand[0], com) << "the computer's stays in deal order";
        std::vector<std::vector<int>> places;
        // Only the grouping is compared, not which place a month landed on: cards are sorted
        // inside their place, empty places are dropped and the places are then sorted among
        // themselves. The eight floor cards come out as six places.
        for (std::vector<int> place : rec.dealtFloor) {
            std::sort(place.begin(), place.end());
            if (!place.empty()) places.push_back(place);
        }
        std::sort(places.begin(), places.end());
        const std::vector<std::vector<int>> expected = {{1, 4}, {5}, {13}, {17}, {25}, {29, 32}};
        EXPECT_EQ(places, expected);
        // Without bonus cards there are 48 cards; 8 on the floor and 10 in each hand leave 20,
        // less those already turned when the first play is seen.
        EXPECT_EQ(slots->GetDeck()->GetCardCount(), 20 - (int)rec.turned.size());
    }
}

// --- kiss ------------------------------------------------------------------------------------

struct KissCase {
    const char* name;
    std::vector<int> userPlays;
    std::vector<int> deckTop;
    size_t snapAfter; // index of the user's turn end that holds the kiss
    bool paid;        // first turn: 7 stake units of event money
    // An entry is giver, receiver, card: {0, 1, 7} is card 7 going from the computer to the user.
    std::vector<std::vector<int>> stolen;
    int debtLeft; // junk owed that the computer could not give
};

// A kiss is a played card that matches nothing and is then matched by the card turned from the
// deck. In the first case 37 finds no month 10 on the floor and 38 is turned onto it. In the
// second the user takes 1 with 2 and turns 45, the computer takes 5 with 7 and turns 43, and only
// then do 37 and 38 meet, so the computer has junk 7 to lose.
TEST_F(StackedRoundTest, KissCapturesBothCardsAndPaysOnlyOnTheFirstTurn) {
    const std::vector<KissCase> cases = {
        {"first turn: the computer has no junk yet", {37}, {38}, 0, true, {}, 1},
        {"second turn: the computer gives the junk it took", {2, 37}, {45, 43, 38}, 2, false, {{0, 1, 7}}, 0},
    };
    for (const KissCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        userCards.assign(c.userPlays.begin(), c.userPlays.end());
        StartRound(StackDeck({1, 5, 9, 13, 17, 21, 25, 29}, {37, 2, 6, 10, 14, 18, 22, 26, 30, 33},
                             {3, 7, 11, 15, 19, 23, 27, 31, 34, 41}, c.deckTop));
        // snapAfter is an index and RunTurns takes a count, hence the plus one: index 2 needs
        // three turn ends, user, computer, user.
        ASSERT_TRUE(RunTurns((int)c.snapAfter + 1));
        ASSERT_GT(snaps.size(), c.snapAfter);
        const Snapshot& s = snaps[c.snapAfter];
        EXPECT_EQ(s.player, 1);
        EXPECT_EQ(rec.Count(1, Kind::Kiss), 1);
        EXPECT_TRUE(Holds(s.pile[1], {37, 38}));
        EXPECT_EQ(PlaceIn(s, 37), -1);
        EXPECT_EQ(rec.stolen, c.stolen);
        EXPECT_EQ(s.steal, c.debtLeft);
        if (c.paid) {
            ASSERT_EQ(rec.money.size(), 1u);
            EXPECT_EQ(rec.money[0], Money(0, 1, 7));
            // Both balances are checked, so the units must leave one player and reach the other in
            // the same amount.
            EXPECT_EQ(g->fn_GetUserMoney(), userMoney0 + 7 * stake);
            EXPECT_EQ(g->fn_GetComMoney(), comMoney0 - 7 * stake);
            EXPECT_EQ(LayerCount("CPopup_GetMoney"), 1);
        } else {
            EXPECT_TRUE(rec.money.empty());
            EXPECT_EQ(LayerCount("CPopup_GetMoney"), 0);
        }
    }
}

// The floor holds months 4 to 11 and the computer's cards are of months 1, 2, 3 and 12, so its
// lead is bound to lie alone, where a turned card of the same month would take it.
TEST_F(StackedRoundTest, ComputerSetsAsideTheCardThatWouldKissItsOwnPlay) {
    g->m_i현재게임선 = 0;
    userCards = {14};
    // The computer leads with card 1 (nothing of its months lies on the floor); card 2 on top
    // of the deck would kiss it, so 48 is turned and 2 waits for the user's turn.
    StartRound(StackDeck({13, 17, 21, 25, 29, 33, 37, 41}, {14, 18, 22, 26, 30, 34, 38, 42, 47, 8},
                         {1, 3, 5, 6, 7, 9, 10, 11, 45, 46}, {2, 48}, 0, 0));
    ASSERT_TRUE(RunTurns(2));
    ASSERT_GE(rec.turned.size(), 2u);
    EXPECT_EQ(rec.played[0], std::make_pair(0, 1));
    EXPECT_EQ(rec.turned[0], std::make_pair(0, 48));
    EXPECT_EQ(rec.turned[1], std::make_pair(1, 2));
    EXPECT_FALSE(rec.Has(0, Kind::Kiss));
    // Card 2 was only passed over, not discarded. The user takes 13 with 14, then turns 2 onto the
    // 1 the computer left, which gives him both pairs.
    EXPECT_TRUE(Holds(snaps[1].pile[1], {1, 2, 13, 14}));
}

// --- stuck ------------------------------------------------------------------------------------

struct StuckCase {
    const char* name;
    std::vector<int> user, com;
    bool ownStuck; // the user takes his own stuck pile back on his second turn
};

// Card 1 goes onto 2 and the turned 3 makes three of month 1, which nobody captures yet. Who holds
// 4 decides the rest. If the computer does, 4 is its first matching card and takes the pile on the
// second turn. If the user does, the computer takes 7 with 8 meanwhile and the user's own 4 closes
// the month on the third.
TEST_F(StackedRoundTest, StuckPileStaysWithItsOwnerUntilTheFourthCardTakesIt) {
    const std::vector<StuckCase> cases = {
        {"taken by the computer",
         {1, 14, 18, 22, 26, 30, 34, 37, 38, 45},
         {4, 8, 15, 19, 23, 27, 31, 35, 41, 46},
         false},
        {"own stuck taken back", {1, 4, 14, 18, 22, 26, 30, 34, 37, 45}, {8, 15, 19, 23, 27, 31, 35, 38, 41, 46}, true},
    };
    for (const StuckCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // In the first case the queued 4 is not used: the run stops after the computer's turn.
        userCards = {1, 4};
        StartRound(StackDeck({2, 7, 13, 17, 21, 25, 29, 33}, c.user, c.com, {3, 42, 47}));
        ASSERT_TRUE(RunTurns(c.ownStuck ? 3 : 2));

        const Snapshot& first = snaps.at(0);
        // The place is looked up by card, so the test does not depend on the index month 1 was
        // given.
        const int place = PlaceIn(first, 1);
        ASSERT_GE(place, 0);
        EXPECT_EQ(first.floor[place], (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(first.owner[place], 1);
        EXPECT_EQ(rec.Count(1, Kind::Stuck), 1);
        ASSERT_FALSE(rec.money.empty());
        EXPECT_EQ(rec.money[0], Money(0, 1, 7)) << "a stuck on the first turn pays 7 units";

        const Snapshot& taken = snaps.at(c.ownStuck ? 2 : 1);
        const int taker = c.ownStuck ? 1 : 0;
        EXPECT_EQ(taken.player, taker);
        EXPECT_TRUE(Holds(taken.pile[taker], {1, 2, 3, 4}));
        for (int n : {1, 2, 3, 4})
            EXPECT_EQ(PlaceIn(taken, n), -1) << n;
        for (int owner : taken.owner)
            EXPECT_EQ(owner, Slot::kNone) << "the taken pile leaves no stuck owner behind";
        // OwnStuck needs taker and owner to be the same player; when the computer takes the user's
        // pile it is reported for neither.
        EXPECT_EQ(rec.Has(1, Kind::OwnStuck), c.ownStuck);
        EXPECT_FALSE(rec.Has(0, Kind::OwnStuck));
        if (c.ownStuck) {
            // Two junk owed; the computer holds two single junk (7, 8 from its first turn).
            const std::vector<std::vector<int>> expected = {{0, 1, 7}, {0, 1, 8}};
            EXPECT_EQ(rec.stolen, expected);
        } else {
            EXPECT_TRUE(rec.stolen.empty()) << "the user has no junk to give";
        }
    }
}

// Card 1 is played onto the floor's 2 and 3, and 4 is turned after it, so the month is complete
// within one turn and must be a capture, not a stuck. The computer has captured nothing yet, so
// the one junk owed is still open in the snapshot.
TEST_F(StackedRoundTest, DoublePairTakesAllFourAndPaysOnTheFirstTurn) {
    userCards = {1};
    StartRound(StackDeck({2, 3, 13, 17, 21, 25, 29, 33}, {1, 14, 18, 22, 26, 30, 34, 37, 38, 45},
                         {8, 15, 19, 23, 27, 31, 35, 41, 46, 47}, {4}));
    ASSERT_TRUE(RunTurns(1));
    EXPECT_EQ(rec.Count(1, Kind::DoublePair), 1);
    EXPECT_FALSE(rec.Has(1, Kind::Stuck));
    EXPECT_EQ(snaps.at(0).pile[1], (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(snaps.at(0).steal, 1);
    ASSERT_EQ(rec.money.size(), 1u);
    EXPECT_EQ(rec.money[0], Money(0, 1, 7));
}

// Each of the user's plays meets one floor card and a turned third of its month: 1, 2, 3, then 5,
// 6, 7, then 9, 10, 11. The draws alternate, so 38 and 42 are the computer's. Its hand has no 4, 8
// or 12, the cards that would take a stuck pile; it takes 13 with 15 and 17 with 19 instead.
TEST_F(StackedRoundTest, ThreeStucksInTheFirstThreeTurnsWinAtOnce) {
    userCards = {1, 5, 9};
    StartRound(StackDeck({2, 6, 10, 13, 17, 21, 25, 29}, {1, 5, 9, 14, 18, 22, 26, 30, 33, 34},
                         {15, 19, 23, 27, 31, 35, 37, 41, 45, 46}, {3, 38, 7, 42, 11}));
    ASSERT_TRUE(RunRound());
    EXPECT_EQ(rec.Count(1, Kind::Stuck), 3);
    EXPECT_EQ(rec.Count(1, Kind::ThreeStucks), 1);
    EXPECT_EQ(M(1)->m_iBBukCount, 3);
    const std::vector<std::vector<int64_t>> money = {Money(0, 1, 7), Money(0, 1, 14)};
    EXPECT_EQ(rec.money, money) << "7 units for the first, 14 for the second in a row, none for the third";
    EXPECT_EQ(rec.decided, std::vector<int>{1});
    EXPECT_TRUE(g->m_bThreeBBukEnd);
    EXPECT_TRUE(rec.stops.empty()) << "no stop effect after three stucks";
    // The third stuck opens a popup too, although it adds no payment to rec.money.
    EXPECT_EQ(LayerCount("CPopup_GetMoney"), 3);
    EXPECT_EQ(rec.turnEnds, (std::vector<int>{1, 0, 1, 0, 1}));
}

// --- cards of a month in the hand -----------------------------------------------------------

struct HandSetCase {
    const char* name;
    std::vector<int> userMonth1, floorMonth1;
    bool bomb, shake;
    int blanks;            // bomb blanks added to the hand
    std::vector<int> took; // month-1 cards captured on the first turn
    bool paid;
};

// The user asks for card 1 alone; where the other cards of month 1 lie decides what becomes of
// that play. A bomb puts down all he holds of the month at once, while a shake and a plain play
// put down a single card.
TEST_F(StackedRoundTest, ThreeOrTwoOfAMonthInHandShakeOrBomb) {
    const std::vector<HandSetCase> cases = {
        {"three in hand, fourth on the floor: bomb", {1, 2, 3}, {4}, true, false, 2, {1, 2, 3, 4}, true},
        {"two in hand, two on the floor: two-card bomb", {1, 2}, {3, 4}, true, false, 1, {1, 2, 3, 4}, true},
        {"three in hand, none on the floor: shake", {1, 2, 3}, {}, false, true, 0, {}, false},
        {"two in hand, one on the floor: plain play", {1, 2}, {3}, false, false, 0, {1, 3}, false},
    };
    // Neither filler list has a card of month 1, and nor does the computer's hand, so the case
    // alone sets how many lie on the floor and in the user's hand.
    const std::vector<int> floorFill = {13, 17, 21, 25, 29, 33, 37, 41};
    const std::vector<int> userFill = {14, 18, 22, 26, 30, 34, 38, 45, 46, 42};
    for (const HandSetCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        std::vector<int> floor = c.floorMonth1, user = c.userMonth1;
        for (size_t i = 0; floor.size() < 8; ++i)
            floor.push_back(floorFill[i]);
        for (size_t i = 0; user.size() < 10; ++i)
            user.push_back(userFill[i]);
        // 52 is the blank a bomb leaves in the hand. The second entry matters only to the bomb
        // cases, which run on to the user's next turn.
        userCards = {1, 52};
        StartRound(StackDeck(floor, user, {8, 15, 19, 23, 27, 31, 35, 39, 43, 47}, {5, 10, 6}));
        ASSERT_TRUE(RunTurns(c.blanks > 0 ? 3 : 1));
        const Snapshot& s = snaps.at(0);
        GameManager* u = M(1);
        EXPECT_EQ(rec.Has(1, Kind::Bomb), c.bomb);
        EXPECT_EQ(rec.Has(1, Kind::Shake), c.shake);
        EXPECT_EQ(u->m_iBombCount, c.bomb ? 1 : 0);
        EXPECT_EQ(u->m_iShakeCount, c.shake ? 1 : 0);
        EXPECT_EQ(std::count(s.hand[1].begin(), s.hand[1].end(), 52), c.blanks);
        // Three down and two blanks in is 10 - 3 + 2 = 9, two down and one in is 10 - 2 + 1 = 9,
        // and a single card played is 10 - 1 = 9.
        EXPECT_EQ(s.hand[1].size(), 9u) << "a bomb's blanks replace the cards put down but one";
        std::vector<int> month1;
        for (int n : s.pile[1])
            if (n <= 4) month1.push_back(n);
        EXPECT_EQ(month1, c.took);
        if (c.shake) {
            EXPECT_EQ(s.floor[PlaceIn(s, 1)], std::vector<int>{1});
            EXPECT_TRUE(Holds(s.hand[1], {2, 3}));
            EXPECT_EQ(LayerCount("CEffect_Shake"), 1);
        }
        EXPECT_EQ(NodeCount("CEffect_Bomb"), c.bomb ? 1 : 0);
        EXPECT_EQ(u->m_lScale, (c.bomb || c.shake) ? 2 : 1);
        if (c.paid) {
            ASSERT_FALSE(rec.money.empty());
            EXPECT_EQ(rec.money[0], Money(0, 1, 7));
        } else {
            EXPECT_TRUE(rec.money.empty());
        }
        if (c.blanks > 0) {
            // The second turn plays a blank: it vanishes and puts nothing on the floor.
            const Snapshot& second = snaps.at(2);
            EXPECT_EQ(second.hand[1].size(), 8u);
            EXPECT_EQ(std::count(second.hand[1].begin(), second.hand[1].end(), 52), c.blanks - 1);
            EXPECT_EQ(NodeCount("CPae_CardEmptyTable"), 1);
            for (const auto& place : second.floor)
                EXPECT_EQ(std::count(place.begin(), place.end(), 52), 0);
        }
    }
}

// --- bonus cards ---------------------------------------------------------------------------

TEST_F(StackedRoundTest, BonusCardsOnTheFloorGoToTheLeaderWithReplacements) {
    // A bonus card on the floor moves to the leader's pile and a card is turned to replace it,
    // which gets the same check: 49 goes and 50 is turned, 50 goes and 45 is turned. So captured
    // starts with 49, 50 and turned with 50, 45; the dealt 49 was not turned from the deck.
    for (int leader : {1, 0}) {
        SCOPED_TRACE(leader == 1 ? "user leads" : "computer leads");
        TearDown();
        SetUp();
        g->m_i조커개수 = 3;
        g->m_i현재게임선 = leader;
        // 49 is dealt to the floor; its replacement 50 is a bonus card as well; then 45.
        StartRound(StackDeck({49, 13, 17, 21, 25, 29, 33, 37}, {14, 18, 22, 26, 30, 34, 38, 41, 42, 46},
                             {15, 19, 23, 27, 31, 35, 39, 43, 47, 48}, {50, 45}, 3, leader));
        ASSERT_TRUE(RunTurns(1));
        ASSERT_GE(rec.captured[leader].size(), 2u);
        EXPECT_EQ(rec.captured[leader][0], 49);
        EXPECT_EQ(rec.captured[leader][1], 50);
        EXPECT_FALSE(Holds(snaps[0].pile[1 - leader], {49}));
        ASSERT_GE(rec.turned.size(), 2u);
        EXPECT_EQ(rec.turned[0], std::make_pair(leader, 50));
        EXPECT_EQ(rec.turned[1], std::make_pair(leader, 45));
        ASSERT_FALSE(rec.played.empty());
        EXPECT_EQ(rec.played[0].first, leader);
    }
}

// The first two turns set the table: the user takes 2 with 1 and turns 42, the computer takes 7
// with 8 and turns 47. On his second turn the user plays 49, draws 39 and collects junk 7, then
// plays 45 onto 47 and turns 43 onto 42.
TEST_F(StackedRoundTest, BonusCardFromTheHandDrawsStealsAndPlaysAgain) {
    g->m_i조커개수 = 3;
    userCards = {1, 49, 45};
    StartRound(StackDeck({2, 7, 13, 17, 21, 25, 29, 33}, {1, 49, 14, 18, 22, 26, 30, 34, 37, 45},
                         {8, 15, 19, 23, 27, 31, 35, 38, 41, 46}, {42, 47, 39, 43}, 3));
    ASSERT_TRUE(RunTurns(3));
    const Snapshot& s = snaps.at(2);
    EXPECT_EQ(s.player, 1);
    const std::vector<std::vector<int>> stolen = {{0, 1, 7}};
    EXPECT_EQ(rec.stolen, stolen) << "one junk for the bonus card, from the computer's two";
    EXPECT_TRUE(Holds(s.pile[1], {49, 7, 45, 47}));
    EXPECT_TRUE(Holds(s.hand[1], {39})) << "the card drawn for the bonus card";
    // Ten cards less 1 on the first turn, then 49 out and 39 in, then 45 out: 8.
    EXPECT_EQ(s.hand[1].size(), 8u);
    EXPECT_EQ(M(1)->m_iTurnCount, 2) << "the bonus play does not count as a turn";
    const std::vector<std::pair<int, int>> userPlays = {{1, 1}, {1, 49}, {1, 45}};
    std::vector<std::pair<int, int>> seen;
    for (const auto& p : rec.played)
        if (p.first == 1) seen.push_back(p);
    EXPECT_EQ(seen, userPlays);
}

// 49 comes off the deck after 1 was put on 2 and joins that slot, and another card is turned for
// it. That card, 42, matches nothing, so the capture is exactly 1, 2 and 49. The computer's pile
// is still empty, which leaves the debt standing.
TEST_F(StackedRoundTest, TurnedBonusCardLiesOnThePlayedCardAndIsTakenWithIt) {
    g->m_i조커개수 = 3;
    userCards = {1};
    StartRound(StackDeck({2, 7, 13, 17, 21, 25, 29, 33}, {1, 14, 18, 22, 26, 30, 34, 37, 45, 46},
                         {8, 15, 19, 23, 27, 31, 35, 38, 41, 47}, {49, 42}, 3));
    ASSERT_TRUE(RunTurns(1));
    EXPECT_EQ(snaps.at(0).pile[1], (std::vector<int>{1, 2, 49}));
    EXPECT_EQ(snaps.at(0).steal, 1) << "the bonus card taken from the slot owes one junk";
    const std::vector<std::pair<int, int>> turned = {{1, 49}, {1, 42}};
    ASSERT_GE(rec.turned.size(), 2u);
    const std::vector<std::pair<int, int>> firstTwo(rec.turned.begin(), rec.turned.begin() + 2);
    EXPECT_EQ(firstTwo, turned);
}

// A blank needs a bomb first: 1, 2 and 3 go down on 4, and the turned 42 stays on the floor. On
// the user's next turn the blank puts nothing down, so 50 has no played card to lie on; 43 is
// turned after it and takes 42.
TEST_F(StackedRoundTest, TurnedBonusCardAfterABlankGoesStraightToThePile) {
    g->m_i조커개수 = 3;
    userCards = {1, 52};
    StartRound(StackDeck({4, 13, 17, 21, 25, 29, 33, 37}, {1, 2, 3, 14, 18, 22, 26, 30, 34, 45},
                         {8, 15, 19, 23, 27, 31, 35, 38, 46, 47}, {42, 39, 50, 43}, 3));
    ASSERT_TRUE(RunTurns(3));
    const Snapshot& s = snaps.at(2);
    EXPECT_TRUE(Holds(s.pile[1], {50, 42, 43}));
    EXPECT_EQ(s.steal, 0) << "a bonus card with nothing put down owes nothing";
    // Entries 0 and 1 are 42 and 39, the draws of the first two turns.
    EXPECT_EQ(rec.turned[2], std::make_pair(1, 50));
    EXPECT_EQ(rec.turned[3], std::make_pair(1, 43));
}

// --- four of a month ------------------------------------------------------------------------

TEST_F(StackedRoundTest, FourOfAMonthOnTheFloorEndsTheRoundForTheLeader) {
    // The deal alone decides this round: RunRound reaches the decision with rec.played still
    // empty, and the winner is whoever leads.
    for (int leader : {1, 0}) {
        SCOPED_TRACE(leader == 1 ? "user leads" : "computer leads");
        TearDown();
        SetUp();
        g->m_i현재게임선 = leader;
        StartRound(StackDeck({1, 2, 3, 4, 13, 17, 21, 25}, {14, 18, 22, 26, 30, 34, 38, 41, 42, 46},
                             {15, 19, 23, 27, 31, 35, 39, 43, 47, 48}, {}, 0, leader));
        ASSERT_TRUE(RunRound());
        EXPECT_EQ(rec.decided, std::vector<int>{leader});
        EXPECT_TRUE(g->m_bChongTongEnd);
        EXPECT_EQ(g->m_iChongTongMonth, 1);
        EXPECT_TRUE(rec.Has(leader, Kind::FourOfAMonth));
        EXPECT_TRUE(rec.played.empty());
        EXPECT_EQ(LayerCount("CEffect_President"), 1);
    }
}

struct PresidentCase {
    int leader;
    int answer; // 0 stop and win, 1 play on
};

// The choice belongs to the holder of the four cards, so both answers are tried with either
// leader.
TEST_F(StackedRoundTest, FourOfAMonthInTheUsersHandOffersStopOrPlayOn) {
    const std::vector<PresidentCase> cases = {{1, 0}, {1, 1}, {0, 0}, {0, 1}};
    for (const PresidentCase& c : cases) {
        SCOPED_TRACE("leader " + std::to_string(c.leader) + " answer " + std::to_string(c.answer));
        TearDown();
        SetUp();
        g->m_i현재게임선 = c.leader;
        presidentAnswers = {c.answer};
        StartRound(StackDeck({13, 17, 21, 25, 29, 33, 37, 41}, {1, 2, 3, 4, 14, 18, 22, 26, 30, 34},
                             {15, 19, 23, 27, 31, 35, 39, 43, 47, 48}, {}, 0, c.leader));
        // With answer 0 the round is decided without a single play, so this call has to succeed on
        // the decision as well as on two turn ends.
        ASSERT_TRUE(RunTurns(2));
        EXPECT_EQ(LayerCount("CPopup_Select_President"), 1);
        EXPECT_TRUE(rec.Has(1, Kind::FourOfAMonth));
        if (c.answer == 0) {
            EXPECT_EQ(rec.decided, std::vector<int>{1});
            EXPECT_TRUE(g->m_bChongTongEnd);
            EXPECT_TRUE(rec.played.empty());
        } else {
            EXPECT_TRUE(rec.decided.empty());
            // Playing on is kept in m_bChongTongGo, while the month that was found goes back to 0.
            EXPECT_TRUE(M(1)->m_bChongTongGo);
            EXPECT_FALSE(g->m_bChongTongEnd);
            EXPECT_EQ(g->m_iChongTongMonth, 0);
            EXPECT_EQ(rec.turnEnds.size(), 2u) << "the round goes on";
            EXPECT_EQ(rec.turnEnds.front(), c.leader);
        }
    }
}

// --- clean sweep ---------------------------------------------------------------------------

TEST_F(StackedRoundTest, CleanSweepOwesOneMoreJunkCollectedAtTheTurnEnd) {
    // 4 closes month 1 and the turned 10 takes 9, which leaves 5, 6, 7 and 13 for the computer.
    // The user's own four-card capture adds no theft, as the computer's pile is still empty; the
    // entries expected in rec.stolen are therefore the computer's alone.
    userCards = {4};
    // The user takes month 1 (four cards) and month 3; the computer then takes month 4 with its
    // play and month 2 (four cards) with its turned card: the floor is empty.
    StartRound(StackDeck({1, 2, 3, 5, 6, 7, 9, 13}, {4, 19, 20, 23, 24, 27, 28, 35, 36, 38},
                         {14, 17, 18, 21, 22, 25, 26, 33, 34, 37}, {10, 8}));
    ASSERT_TRUE(RunTurns(2));
    const Snapshot& s = snaps.at(1);
    EXPECT_EQ(s.player, 0);
    EXPECT_EQ(rec.Count(0, Kind::CleanSweep), 1);
    EXPECT_FALSE(rec.Has(1, Kind::CleanSweep));
    for (const auto& place : s.floor)
        EXPECT_TRUE(place.empty());
    // Two junk owed (four-card place, sweep): the user's single junk 3 and 4, in pile order.
    const std::vector<std::vector<int>> stolen = {{1, 0, 3}, {1, 0, 4}};
    EXPECT_EQ(rec.stolen, stolen);
    EXPECT_TRUE(Holds(s.pile[0], {3, 4, 5, 6, 7, 8, 13, 14}));
    EXPECT_FALSE(Holds(s.pile[1], {3}));
    // One for the four-card place and one for the sweep, less two single junk: nothing is left
    // owing.
    EXPECT_EQ(s.steal, 0);
}

} // namespace
} // namespace roundtest
