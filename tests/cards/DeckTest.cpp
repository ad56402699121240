// The deck: validation of a forced order, the shuffle by joker setting, and the deal of a
// forced order to the floor and both hands with every card accounted for on every frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "TableFixture.h"
#include "presentation/GameSpeedManager.h"
#include "presentation/cardani/CPae_CardShuffligAndDealing.h"
#include "util/TxUtil.h"

namespace {

// Both ends are included: Iota(1, 51) holds 51 numbers.
std::vector<int> Iota(int from, int to) {
    std::vector<int> v(to - from + 1);
    std::iota(v.begin(), v.end(), from);
    return v;
}

TEST(DeckValidation, CasesAndMessages) {
    struct Case {
        const char* name;
        std::vector<int> order;
        int jokers;
        bool ok;
        const char* mentions;
    };
    std::vector<int> full = Iota(1, 51), plain = Iota(1, 48), dup = Iota(1, 51), missing = Iota(1, 50);
    // Position 10 held card 11, so card 12 now appears twice and 11 not at all. The length stays
    // 51, which keeps this case apart from the short one.
    dup[10] = 12;
    std::vector<int> unknown = plain;
    unknown[0] = 52;
    std::vector<int> zero = plain;
    zero[5] = 0;
    std::vector<int> withBonus = plain;
    // The bonus card takes the place of card 4 in a list of the right length, so only the joker
    // setting can make it wrong.
    withBonus[3] = 51;
    const std::vector<Case> cases = {
        {"full deck", full, 3, true, ""},
        {"plain deck", plain, 0, true, ""},
        {"two jokers", Iota(1, 50), 2, true, ""},
        {"duplicate", dup, 3, false, "twice"},
        {"short", missing, 3, false, "51"},
        {"bomb blank is no deck card", unknown, 0, false, "52"},
        {"zero", zero, 0, false, "unknown"},
        {"bonus card without jokers", withBonus, 0, false, "51"},
        {"too many for one joker", Iota(1, 50), 1, false, "50"},
        {"empty", {}, 3, false, "51"},
    };
    for (const Case& k : cases) {
        // The text is filled beforehand so that a valid order has to clear it. Otherwise a caller
        // reusing the string would read an old message.
        std::string error = "stale";
        EXPECT_EQ(CardSlotManager::ValidateDeck(k.order, k.jokers, &error), k.ok) << k.name;
        if (k.ok) {
            EXPECT_TRUE(error.empty()) << k.name;
        } else {
            EXPECT_NE(error.find(k.mentions), std::string::npos) << k.name << ": " << error;
        }
    }
    // The message is optional, and callers that only want the verdict pass null.
    EXPECT_TRUE(CardSlotManager::ValidateDeck(full, 3, nullptr));
}

class DeckTest : public TableTest {
  protected:
    std::vector<int> HeapNumbers() { return Numbers(slots->GetHeap()->GetCards()); }
};

TEST_F(DeckTest, ShuffleHoldsTheCardsOfTheJokerSetting) {
    for (int jokers : {0, 1, 2, 3}) {
        g->m_i조커개수 = jokers;
        slots->init_card_slot_manager();
        slots->CardShuffle();
        std::vector<int> got = HeapNumbers();
        std::sort(got.begin(), got.end());
        // Once sorted, the heap must be the unbroken run from 1, so a lost, doubled or foreign
        // card fails. With two jokers that is 1 to 50.
        EXPECT_EQ(got, Iota(1, 48 + jokers)) << jokers;
        // GetCard takes a card out of the heap and gives null once it is empty, so this loop
        // clears the heap for the next setting.
        while (slots->GetHeap()->GetCard()) {
        }
    }
}

TEST_F(DeckTest, SeededShufflesRepeatAndDiffer) {
    // The seed is set right before the shuffle and the heap is drained afterwards, so each call
    // starts from the same state and the orders can be compared.
    auto shuffled = [&](uint64_t seed) {
        TxUtil::SetRandomSeed(seed);
        slots->CardShuffle();
        std::vector<int> order = HeapNumbers();
        while (slots->GetHeap()->GetCard()) {
        }
        return order;
    };
    const std::vector<int> a = shuffled(7), b = shuffled(7), c = shuffled(8);
    // The seed is set through TxUtil and not on the fixture, so it is cleared here to keep it from
    // fixing the shuffles of later tests.
    TxUtil::ClearRandomSeed();
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // Two equal orders would also come from a shuffle that moved nothing, so the result is
    // compared with the plain order as well.
    EXPECT_NE(a, Iota(1, 51));
}

TEST_F(DeckTest, HeapScattersFaceDownInItsBox) {
    slots->CardShuffle();
    for (const Card* c : slots->GetHeap()->GetCards()) {
        EXPECT_TRUE(c->IsBackShowing());
        EXPECT_GE(c->getPositionX(), 340);
        EXPECT_LE(c->getPositionX(), 656);
        EXPECT_GE(c->getPositionY(), 696);
        EXPECT_LE(c->getPositionY(), 1128);
        EXPECT_GE(c->getRotation(), 0);
        EXPECT_LE(c->getRotation(), 360);
    }
}

TEST_F(DeckTest, ForcedOrderIsUsedOnceAndInvalidOrderFallsBack) {
    std::vector<int> order = Iota(1, 51);
    std::reverse(order.begin(), order.end());
    slots->SetForcedDeck(order);
    slots->CardShuffle();
    EXPECT_EQ(HeapNumbers(), order);
    while (slots->GetHeap()->GetCard()) {
    }
    // Three numbers cannot make a deck of 51, so the shuffle must set the list aside and fill the
    // heap with a whole deck.
    slots->SetForcedDeck({1, 2, 3});
    slots->CardShuffle();
    EXPECT_EQ(slots->GetHeap()->GetCardCount(), 51);
}

// The shadow with one card in the pile depends on the way there: a pile growing to one has none
// yet, while a pile shrinking to one keeps it until the last card is drawn. Cards come off in
// reverse order, 2 before 1.
TEST_F(DeckTest, PileShadowFollowsTheSecondCardAndTheEmptyDeck) {
    BadakClosedSlot* deck = slots->GetDeck();
    deck->AddCard(C(1));
    EXPECT_FALSE(deck->GetPileShadow()->isVisible());
    deck->AddCard(C(2));
    EXPECT_TRUE(deck->GetPileShadow()->isVisible());
    EXPECT_EQ(C(2)->getPosition(), eng::Vec2(480, 900));
    EXPECT_EQ(deck->GetCard()->m_iCardNum, 2);
    EXPECT_TRUE(deck->GetPileShadow()->isVisible()); // one card left keeps it
    EXPECT_EQ(deck->GetCard()->m_iCardNum, 1);
    EXPECT_FALSE(deck->GetPileShadow()->isVisible());
    EXPECT_EQ(deck->GetCard(), nullptr);
}

struct DealCase {
    int jokers;
    int leader;
};

// It joins the deck fixture with the parameter interface, so each combination of jokers and leader
// runs as a test of its own.
class DealTest : public DeckTest, public ::testing::WithParamInterface<DealCase> {};

TEST_P(DealTest, ForcedOrderDealsAsTheBatchesSay) {
    const DealCase k = GetParam();
    g->m_i조커개수 = k.jokers;
    g->m_i현재게임선 = k.leader;
    // A fixed but scrambled heap order h0..hn-1.
    std::vector<int> order = Iota(1, 48 + k.jokers);
    // With 51 cards the rotation puts 18 first and 17 last, and the reversal turns the stretch 23
    // to 47 at positions 5 to 29 around. The top card is therefore 17, which must land on the
    // floor's first place.
    std::rotate(order.begin(), order.begin() + 17, order.end());
    std::reverse(order.begin() + 5, order.begin() + 30);
    // CardShuffle replaces an invalid order with one of its own, and then the comparisons below
    // would mean nothing, so the order is proved valid first.
    ASSERT_TRUE(CardSlotManager::ValidateDeck(order, k.jokers, nullptr));
    slots->SetForcedDeck(order);
    slots->CardShuffle();

    bool done = false;
    auto* deal = CPae_CardShuffligAndDealing::create([&] { done = true; });
    ASSERT_NE(deal, nullptr);
    scene->addChild(deal);

    std::string broken;
    // The census runs on every frame of the deal, when cards are in flight between containers.
    // Only the first complaint is kept, since that is the moment a card went missing or was
    // counted twice.
    const int frames = RunUntil([&] {
        if (broken.empty()) broken = slots->CheckCards(k.jokers);
        return done;
    });
    ASSERT_TRUE(done);
    EXPECT_EQ(broken, "");
    // The deal node has to take itself off the scene by the time it calls back.
    EXPECT_EQ(scene->getChildByName("CPae_CardShuffligAndDealing"), nullptr);
    EXPECT_NEAR(frames * kFrame, CPae_CardShuffligAndDealing::TotalTime(), 0.25f);
    Frames(30); // the last flights land

    // The deal draws from the top: h(n-1) first.
    const int n = (int)order.size();
    auto h = [&](int i) { return order[(size_t)i]; };
    std::vector<int> floor, first, second;
    int next = n - 1;
    auto take = [&](std::vector<int>& to, int count) {
        for (int i = 0; i < count; ++i)
            to.push_back(h(next--));
    };
    // The two rounds deal 28 cards: eight to the floor and ten to each hand. The draws must stay
    // in this order because every call moves next further down the heap.
    take(floor, 4), take(first, 5), take(second, 5), take(floor, 4), take(first, 5), take(second, 5);
    // The leading side receives the second batch of each round, so a user who leads holds the
    // cards in second.
    const std::vector<int>& user = k.leader == 1 ? second : first;
    const std::vector<int>& com = k.leader == 1 ? first : second;

    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Floor()->GetCardNum(i, 0), floor[(size_t)i]) << "place " << i;
    EXPECT_EQ(Floor()->GetCardCount(), 8);
    EXPECT_EQ(Numbers(Hand(1)->GetCards()), user);
    EXPECT_EQ(Numbers(Hand(0)->GetCards()), com);
    // What was not dealt stays in heap order. With 51 cards these are h0 to h22, 23 cards.
    std::vector<int> rest(order.begin(), order.begin() + (n - 28));
    EXPECT_EQ(Numbers(slots->GetDeck()->GetCards()), rest);
    EXPECT_EQ(slots->CheckCards(k.jokers), "");
    EXPECT_TRUE(CardFlight::Cards().empty());
    EXPECT_TRUE(C(user.front())->IsBackShowing() == false);
    EXPECT_TRUE(C(com.front())->IsBackShowing());
}

INSTANTIATE_TEST_SUITE_P(JokersAndLeader, DealTest,
                         ::testing::Values(DealCase{3, 1}, DealCase{3, 0}, DealCase{0, 1}, DealCase{2, 0}),
                         [](const ::testing::TestParamInfo<DealCase>& info) {
                             return "jokers" + std::to_string(info.param.jokers) +
                                    (info.param.leader == 1 ? "_userLeads" : "_comLeads");
                         });

TEST_F(DeckTest, CensusFindsMissingAndDoubledCards) {
    slots->CardShuffle();
    EXPECT_EQ(slots->CheckCards(3), "");
    Card* c = slots->GetHeap()->GetCard();
    // The drawn card now lies in no container, so the census must miss it and name it.
    EXPECT_NE(slots->CheckCards(3).find("card " + std::to_string(c->m_iCardNum) + " found 0"), std::string::npos);
    // A carried card counts as present, which is how the census stays whole while cards fly.
    CardFlight::Carry(c);
    EXPECT_EQ(slots->CheckCards(3), "");
    // The card is now both in flight and on the floor, so it is counted twice.
    Floor()->AddCard(c, 0);
    EXPECT_NE(slots->CheckCards(3).find("twice"), std::string::npos);
    CardFlight::Drop(c);
    // Dropping the card leaves it on the floor only. The complaint now comes from the setting:
    // with two jokers the deck ends at 50, so 51 does not belong.
    EXPECT_NE(slots->CheckCards(2).find("card 51 is not in this deck"), std::string::npos);
}

} // namespace

namespace {

TEST_F(DeckTest, EveryRoundStartsFromTheWholeDeck) {
    TxUtil::SetRandomSeed(42);
    for (int round = 0; round < 20; ++round) {
        // Jokers run through 0, 1, 2, 3 and the leader alternates, so 0 and 2 jokers go with side
        // 0 and 1 and 3 jokers with side 1.
        g->m_i조커개수 = round % 4;
        g->m_i현재게임선 = round % 2;
        // The round before left cards on the floor, in the hands, in the deck and perhaps on a
        // pile. All of them must be back in play once the reset and the shuffle are done.
        slots->init_card_slot_manager();
        slots->CardShuffle();
        bool done = false;
        scene->addChild(CPae_CardShuffligAndDealing::create([&] { done = true; }));
        const int frames = RunUntil([&] { return done; });
        Frames(10);
        ASSERT_TRUE(done) << round;
        EXPECT_GT(frames, 60) << round; // the deal takes its time on the clock
        ASSERT_EQ(slots->CheckCards(round % 4), "") << round;
        // Play a little: the floor's first place goes to a pile, a hand card to the floor.
        while (Card* c = Floor()->GetCard(0, 0))
            Pile(round % 2)->AddCard(c);
        // The card is taken out of a hand of ten and goes to its month's place or the first empty
        // one, which leaves nine in that hand and ten in the other.
        Floor()->AddCard(Hand(1)->GetCard(0));
        Floor()->ReArrangeSlot();
        ASSERT_EQ(slots->CheckCards(round % 4), "") << round;
        EXPECT_EQ(Hand(1)->GetCardCount(), 9);
        EXPECT_EQ(Hand(0)->GetCardCount(), 10);
    }
    TxUtil::ClearRandomSeed();
}

} // namespace
