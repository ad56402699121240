// Card animations on the virtual clock: when they call back, where the card ends, which
// pictures they play and how the class-wide callbacks behave.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "TableFixture.h"
#include "presentation/GameSpeedManager.h"
#include "presentation/board/RoundGlance.h"
#include "presentation/cardani/CPae_CardAddTable.h"
#include "presentation/cardani/CPae_CardEmptyTable.h"
#include "presentation/cardani/CPae_CardMoveToPlayerObtain.h"
#include "presentation/cardani/CPae_CardMoveToPlayerOwnFromDeck.h"
#include "presentation/cardani/CPae_CardMoveToTableFromPlayerOwn.h"
#include "presentation/cardani/CPae_CardMoveUserHandBomb.h"
#include "presentation/cardani/CPae_CardMoveUserHandBonus.h"
#include "presentation/cardani/CPae_CardSelectComHand.h"
#include "presentation/cardani/CPae_CardSelectUserHand.h"
#include "presentation/cardani/CPae_CardTurnDeck.h"
#include "util/DetailsOption.h"

namespace {

// Adds to the table fixture a way to run one animation to its callback and measure it in whole
// frames of the virtual clock, so the times don't depend on the speed of the machine.
class AnimationTest : public TableTest {
  protected:
    static constexpr float kSlack = 4 * kFrame;
    // Adds the animation, steps until the callback flag, returns the seconds it took.
    float Play(eng::Node* node, const bool& done) {
        // A failed EXPECT goes on, and ASSERT can't be used in a function that returns a value, so
        // the null case leaves by hand with -1, which also fails the callers' lower time bounds.
        EXPECT_NE(node, nullptr);
        if (!node) return -1;
        // Copied before the run, because the node takes itself out of the scene and may be gone by
        // the time the name is needed.
        const std::string name = node->getName();
        scene->addChild(node, 10000);
        // done is a reference to the caller's flag, so the lambda sees the animation's callback
        // set it. The limit of 600 frames ends the run if the callback never comes.
        const int frames = RunUntil([&] { return done; }, 600);
        EXPECT_TRUE(done) << name;
        EXPECT_EQ(scene->getChildByName(name), nullptr) << name << " removed itself";
        return frames * kFrame;
    }
    // A card taken out of the user's hand, as the round engine hands it over.
    Card* FromHand(int number, int player = 1) {
        Hand(player)->AddCard(C(number));
        // Reads back the last card of the hand, so this counts on AddCard putting the new card at
        // the end.
        return Hand(player)->GetCard(Hand(player)->GetCardCount() - 1);
    }
};

// One row of the timing table. make and expected are functions because the table is built once
// while the speed changes later: both have to run after the speed of the round is set.
struct TimedCase {
    const char* name;
    int card, player; // the card, taken from this player's hand
    std::function<eng::Node*(AnimationTest&, Card*, bool&)> make;
    std::function<float()> expected; // seconds
    eng::Vec2 end;
    float scale;
    bool faceUp;
};

TEST_F(AnimationTest, TimingAndEndStateAtEverySpeed) {
    const std::vector<TimedCase> cases = {
        {"com hand reveal",
         5,
         0,
         [](AnimationTest&, Card* c, bool& d) { return CPae_CardSelectComHand::create(c, 0, [&d] { d = true; }); },
         [] { return CPae_CardSelectComHand::TotalTime(); },
         {432, 1328},
         1.0f,
         true},
        {"user hand lift",
         5,
         1,
         [](AnimationTest&, Card* c, bool& d) { return CPae_CardSelectUserHand::create(c, 11, [&d] { d = true; }); },
         [] { return CPae_CardSelectUserHand::TotalTime(); },
         {780, 812},
         1.0f,
         true},
        {"to the pile",
         5,
         1,
         [](AnimationTest&, Card* c, bool& d) {
             return CPae_CardMoveToPlayerObtain::create(c, eng::Vec2(236, 400), [&d] { d = true; });
         },
         [] { return CPae_CardMoveToPlayerObtain::TotalTime(); },
         {236, 400},
         0.442f,
         true},
        {"bonus to the pile",
         49,
         1,
         [](AnimationTest&, Card* c, bool& d) {
             return CPae_CardMoveUserHandBonus::create(0, c, eng::Vec2(700, 1460), [&d] { d = true; });
         },
         [] { return CPae_CardMoveUserHandBonus::TotalTime(); },
         {700, 1460},
         0.442f,
         true},
    };
    for (int speed : {1, 3, 4}) {
        // Must come before make and expected, which are meant to see the same speed.
        g->m_iGameSpeed = speed;
        for (const TimedCase& k : cases) {
            bool done = false;
            Card* card = FromHand(k.card, k.player);
            const float took = Play(k.make(*this, card, done), done);
            const float want = k.expected();
            // The two bounds differ on purpose: an animation may not end early beyond float error,
            // but may end up to four frames late.
            EXPECT_GE(took, want - 1e-4f) << k.name << " at speed " << speed;
            // Each timed step of a sequence may end up to a frame late.
            EXPECT_LE(took, want + kSlack) << k.name << " at speed " << speed;
            EXPECT_EQ(card->getPosition(), k.end) << k.name;
            EXPECT_NEAR(card->getScale(), k.scale, 1e-4f) << k.name;
            EXPECT_EQ(!card->IsBackShowing(), k.faceUp) << k.name;
            // The cosine accepts any whole number of turns: 0 and 360 degrees both give 1, while a
            // card left at 180 gives -1 and fails.
            EXPECT_NEAR(std::cos(card->getRotationY() * 3.14159265f / 180), 1.0f, 1e-3f) << k.name;
            // A finished animation must also have taken its card off the list of cards in flight.
            EXPECT_TRUE(CardFlight::Cards().empty()) << k.name;
        }
    }
}

TEST_F(AnimationTest, ComRevealTakesTheTimesOfTheTable) {
    // Speed 3: 0.045 s to the reveal point, 0.045 s per half turn, 0.06 s wait.
    g->m_iGameSpeed = 3;
    // Adds up to 0.195 s, the reveal point plus two half turns plus the wait.
    EXPECT_NEAR(CPae_CardSelectComHand::TotalTime(), 0.045f + 2 * 0.045f + 0.06f, 1e-5f);
    Card* card = FromHand(13, 0);
    EXPECT_TRUE(card->IsBackShowing());
    bool done = false;
    // Added by hand instead of through Play, since the card is inspected at points along the way.
    scene->addChild(CPae_CardSelectComHand::create(card, 5, [&] { done = true; }), 10000);
    // The card counts as in flight at once, before any frame has run.
    EXPECT_EQ(CardFlight::Cards(), std::vector<Card*>({card}));
    Frames(3); // 0.05 s: at the reveal point, the turn just begun, back still up
    EXPECT_EQ(card->getPosition(), eng::Vec2(608, 1112));
    EXPECT_TRUE(card->IsBackShowing());
    // The picture changes when the card is edge-on, at 0.045 + 0.045 = 0.09 s. Seven frames in all
    // lie past that but before the turn ends at 0.135 s, so the callback is still to come.
    Frames(4); // 0.117 s: past the edge, face shown
    EXPECT_FALSE(card->IsBackShowing());
    EXPECT_FALSE(done);
    RunUntil([&] { return done; }, 60);
    EXPECT_TRUE(done);
}

// The animation owns the card during the flight and hands it over in the callback. The receiver
// has to give it a new parent there, before the animation removes itself.
TEST_F(AnimationTest, MoveToTableKeepsTheCardAndReportsItsSlot) {
    Floor()->AddCard(C(1), 4);
    Floor()->AddCard(C(2), 4); // draw depth 30
    Card* card = FromHand(3);
    Card* got = nullptr;
    int slot = -1;
    bool done = false;
    auto* move = CPae_CardMoveToTableFromPlayerOwn::create(card, 4, [&](Card* c, int s) {
        got = c;
        slot = s;
        done = true;
        EXPECT_NE(c->getParent(), nullptr); // still the animation's child
        // Moves the card from the animation to the floor, which is what the parent check after the
        // run looks for.
        Floor()->AddCard(c, s);
    });
    const float took = Play(move, done);
    EXPECT_EQ(got, card);
    EXPECT_EQ(slot, 4);
    EXPECT_EQ(card->getParent(), Floor()->GetSlot(4));
    EXPECT_LE(took, CPae_CardMoveToTableFromPlayerOwn::TotalTime(true) + kSlack);
    EXPECT_EQ(CPae_CardMoveToTableFromPlayerOwn::TargetPosition(4, 30), eng::Vec2(282, 882));
    EXPECT_EQ(CPae_CardMoveToTableFromPlayerOwn::TargetPosition(3, -16), eng::Vec2(626, 696));
}

// Dust belongs to a card that lands on an empty place, the burst to an emphasised landing or to
// the fourth card of a place. A plain match gets neither.
TEST_F(AnimationTest, LandingEffects) {
    struct Case {
        const char* name;
        std::vector<int> before; // cards already on place 2
        bool emphasis;
        bool dust, burst;
    };
    const std::vector<Case> cases = {
        {"on an empty place", {}, false, true, false},
        {"on a match", {17}, false, false, false},
        {"emphasised", {17}, true, false, true},
        {"fourth card", {17, 18, 19}, false, false, true},
    };
    for (const Case& k : cases) {
        // Starts each case with a fresh floor. Cards left on place 2 by the case before would
        // change which effect is chosen.
        Floor()->init_badak_opened_slot();
        for (int n : k.before)
            Floor()->AddCard(C(n), 2);
        Card* card = C(20);
        // The card is on the floor before its landing starts, so it counts itself: 17, 18 and 19
        // with 20 make four, and the burst plays.
        Floor()->AddCard(card, 2);
        bool done = false;
        auto* land = CPae_CardAddTable::create(1, card, 2, k.emphasis, [&] { done = true; });
        ASSERT_NE(land, nullptr);
        // Play ends with the animation out of the scene. This reference keeps it alive so that its
        // effects and tilt can still be read.
        eng::RefPtr<CPae_CardAddTable> keep(land);
        const float took = Play(land, done);
        EXPECT_EQ(land->PlayedDust(), k.dust) << k.name;
        EXPECT_EQ(land->PlayedBurst(), k.burst) << k.name;
        const int tilt = land->TiltDegrees();
        if (k.dust) {
            EXPECT_EQ(tilt, 0) << k.name;
            EXPECT_EQ(card->getRotation(), 0) << k.name;
        } else {
            // Without dust the card must end visibly crooked, 1 to 5 degrees to either side and
            // not 0. With dust it lies straight.
            EXPECT_TRUE(std::abs(tilt) >= 1 && std::abs(tilt) <= 5) << k.name << " " << tilt;
            EXPECT_EQ(card->getRotation(), (float)tilt) << k.name;
        }
        EXPECT_GE(took, CPae_CardAddTable::TotalTime(k.dust) - 1e-4f) << k.name;
        EXPECT_LE(took, CPae_CardAddTable::TotalTime(k.dust) + kSlack) << k.name;
        EXPECT_EQ(card->getParent(), Floor()->GetSlot(2)) << k.name << ": the card stays on the floor";
    }
}

// The callback is kept per side, not per class. With one shared callback the last one made would
// get all three cards, giving user 1, 2, 3 and com nothing.
TEST_F(AnimationTest, ParallelDeckFlightsCallTheLastCallbackOfTheirSide) {
    std::vector<int> user, com;
    auto toUser = [&](Card* c) { user.push_back(c->m_iCardNum); };
    auto toCom = [&](Card* c) { com.push_back(c->m_iCardNum); };
    scene->addChild(CPae_CardMoveToPlayerOwnFromDeck::create(C(1), Hand(1)->GetAddCardPoint(0), true, toUser));
    scene->addChild(CPae_CardMoveToPlayerOwnFromDeck::create(C(2), Hand(0)->GetAddCardPoint(0), false, toCom));
    scene->addChild(CPae_CardMoveToPlayerOwnFromDeck::create(C(3), Hand(1)->GetAddCardPoint(1), true, toUser));
    EXPECT_EQ(CardFlight::Cards().size(), 3u);
    // Half a second, enough for all three flights to land.
    Frames(30);
    EXPECT_EQ(user, std::vector<int>({1, 3}));
    EXPECT_EQ(com, std::vector<int>({2}));
    // The size at landing depends on the side: large in the user's hand, miniature in the
    // opponent's.
    EXPECT_NEAR(C(1)->getScale(), Card::kScaleLarge, 1e-4f);
    EXPECT_NEAR(C(2)->getScale(), Card::kScaleMiniview, 1e-4f);
    EXPECT_TRUE(CardFlight::Cards().empty());
}

// A class-wide callback serves every object of the class still running; the last one alone
// may take it away with it.
TEST_F(AnimationTest, OverlappingFlightsOfOneClassAllCallTheLastCallback) {
    struct Case {
        const char* name;
        std::function<eng::Node*(AnimationTest&, Card*, std::function<void()>)> make;
    };
    const std::vector<Case> cases = {
        {"to the pile",
         [](AnimationTest&, Card* c, std::function<void()> f) {
             return CPae_CardMoveToPlayerObtain::create(c, eng::Vec2(236, 400), std::move(f));
         }},
        {"deck turn", [](AnimationTest&, Card* c, std::function<void()> f) { return CPae_CardTurnDeck::create(c, f); }},
        {"com hand reveal",
         [](AnimationTest&, Card* c, std::function<void()> f) { return CPae_CardSelectComHand::create(c, 0, f); }},
    };
    for (const Case& k : cases) {
        std::vector<int> calls;
        eng::Node* first = k.make(*this, FromHand(5, 0), [&calls] { calls.push_back(1); });
        // Making the second object replaces the callback of the first, which is already made but
        // not yet running. Both then report through the second one, so the calls are 2, 2 and not
        // 1, 2.
        eng::Node* second = k.make(*this, FromHand(9, 0), [&calls] { calls.push_back(2); });
        ASSERT_TRUE(first && second) << k.name;
        scene->addChild(first, 10000);
        scene->addChild(second, 10000);
        // If the first to finish cleared the shared callback, the second would stay silent and
        // this would run to its frame limit with one call.
        RunUntil([&] { return calls.size() >= 2; }, 600);
        EXPECT_EQ(calls, std::vector<int>({2, 2})) << k.name;
        // A later object of the class gets the callback given to it.
        bool done = false;
        // The list must stay at two entries after this third flight, which shows that the old
        // callback is no longer used.
        Play(k.make(*this, FromHand(13, 0), [&done] { done = true; }), done);
        EXPECT_EQ(calls.size(), 2u) << k.name;
    }
}

// The cards stand 100 apart at the height of the played one, which doesn't move. From 608 the row
// runs right to 708 and 808; from 706 it turns round and goes to 606 and 506.
TEST_F(AnimationTest, BombCardsLineUpBesideThePlayedOne) {
    struct Case {
        float x;         // where the selection left the played card
        bool withSecond; // a three-card bomb, else a two-card one
        // In a two-card bomb the third card takes the first step of the row, so 300 gives 400, and
        // secondX is a filler that isn't checked.
        float secondX, thirdX;
    };
    // The lift places of the right-hand floor places (706, 780) are too near the edge for a row
    // running right: there the row runs left.
    const std::vector<Case> cases = {
        {300, true, 400, 500}, {300, false, 0, 400},  {608, true, 708, 808},
        {706, true, 606, 506}, {780, true, 680, 580}, {780, false, 0, 680},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "x " << k.x << (k.withSecond ? ", three cards" : ", two cards"));
        Card* first = FromHand(9);
        Card* second = k.withSecond ? FromHand(10) : nullptr;
        Card* third = FromHand(11);
        // Puts the played card where the lift would have left it, since the row is laid out from
        // its position.
        first->setPosition(k.x, 800);
        bool done = false;
        const float took = Play(CPae_CardMoveUserHandBomb::create(first, second, third, [&] { done = true; }), done);
        EXPECT_EQ(first->getPosition(), eng::Vec2(k.x, 800));
        if (second) {
            EXPECT_EQ(second->getPosition(), eng::Vec2(k.secondX, 800));
        }
        EXPECT_EQ(third->getPosition(), eng::Vec2(k.thirdX, 800));
        EXPECT_NEAR(third->getScale(), 1.0f, 1e-4f);
        for (Card* c : {first, second, third}) {
            if (!c) continue;
            // The bounding box includes the card's scale, so this is half the width as drawn. The
            // loop checks whole cards against the 960 wide screen, not just their centres.
            const float half = c->getBoundingBox().size.width / 2;
            EXPECT_GE(c->getPositionX() - half, 0.0f) << c->m_iCardNum << " stays on the screen";
            EXPECT_LE(c->getPositionX() + half, 960.0f) << c->m_iCardNum << " stays on the screen";
        }
        // The time depends on whether there is a second card to move, so both bounds ask for the
        // matching total.
        EXPECT_LE(took, CPae_CardMoveUserHandBomb::TotalTime(k.withSecond) + kSlack);
        EXPECT_GE(took, CPae_CardMoveUserHandBomb::TotalTime(k.withSecond) - 1e-4f);
    }
}

TEST_F(AnimationTest, DeckTurnRisesAndShowsTheFace) {
    slots->GetDeck()->AddCard(C(21));
    Card* card = slots->GetDeck()->GetCard();
    bool done = false;
    Play(CPae_CardTurnDeck::create(card, [&] { done = true; }), done);
    EXPECT_EQ(card->getPosition(), eng::Vec2(480, 1098));
    EXPECT_FALSE(card->IsBackShowing());
}

TEST_F(AnimationTest, BombBlankVanishesInSmoke) {
    // The RefPtr takes a reference of its own, so release gives up the one that came from create.
    // The blank then stays alive after leaving its parent, and can still be examined at the end.
    eng::RefPtr<Card> blank(Card::create(52));
    blank->release();
    Hand(1)->AddCard(blank.get());
    Card* card = Hand(1)->GetCard(0);
    bool done = false;
    auto* smoke = CPae_CardEmptyTable::create(card, [&] { done = true; });
    scene->addChild(smoke, 10000);
    // The card must vanish at the start of the smoke, not with it, so it is checked after two
    // frames and before the callback.
    Frames(2);
    EXPECT_FALSE(card->isVisible());
    RunUntil([&] { return done; }, 60);
    EXPECT_TRUE(done);
    // The blank ends with no parent at all: it goes neither back to the hand nor to the floor.
    EXPECT_EQ(card->getParent(), nullptr);
    EXPECT_TRUE(CardFlight::Cards().empty());
}

// A bonus card moves from where it stands, 100 towards the middle of the screen and 400 up: x 200
// becomes 300, x 700 becomes 600, and y 166 becomes 566.
TEST_F(AnimationTest, LiftAndRevealPositions) {
    Card* bonus = C(49);
    bonus->setPosition(200, 166);
    EXPECT_EQ(CPae_CardSelectUserHand::LiftPosition(bonus, 3), eng::Vec2(300, 566));
    bonus->setPosition(700, 166);
    EXPECT_EQ(CPae_CardSelectUserHand::LiftPosition(bonus, 3), eng::Vec2(600, 566));
    EXPECT_EQ(CPae_CardSelectUserHand::LiftPosition(C(1), 3), eng::Vec2(526, 596));
    EXPECT_EQ(CPae_CardSelectComHand::RevealPosition(bonus, 3), eng::Vec2(480, 1342));
    EXPECT_EQ(CPae_CardSelectComHand::RevealPosition(C(1), 10), eng::Vec2(180, 1112));
}

// A null result means that no callback will ever come, so callers have to check for it. In a bomb
// the second card may be missing but the third may not, which is why the one here is refused.
TEST_F(AnimationTest, CreateRejectsAMissingCard) {
    EXPECT_EQ(CPae_CardTurnDeck::create(nullptr, [] {}), nullptr);
    EXPECT_EQ(CPae_CardMoveUserHandBomb::create(C(1), nullptr, nullptr, [] {}), nullptr);
    EXPECT_EQ(CPae_CardAddTable::create(1, nullptr, 0, false, [] {}), nullptr);
}

// The capture flight takes its callback only when it is made, so a caller can go on with it.
TEST_F(AnimationTest, AFailedCaptureFlightLeavesItsCallbackWithTheCaller) {
    int filed = 0;
    std::function<void()> file = [&filed] { ++filed; };
    // std::move by itself moves nothing; the callback leaves the caller only if create takes it.
    // Here the card is null, so the function must still be whole afterwards.
    EXPECT_EQ(CPae_CardMoveToPlayerObtain::create(nullptr, eng::Vec2(236, 400), std::move(file)), nullptr);
    // Stops the test here if the callback was lost, as calling an empty function on the next line
    // would throw.
    ASSERT_TRUE(file);
    file();
    EXPECT_EQ(filed, 1);

    bool done = false;
    std::function<void()> taken = [&done] { done = true; };
    Play(CPae_CardMoveToPlayerObtain::create(FromHand(5), eng::Vec2(236, 400), std::move(taken)), done);
    // After a successful create the caller's function is empty, so the same callback can't be run
    // a second time by the caller.
    EXPECT_FALSE(taken) << "a made flight holds the callback itself";
}

} // namespace

// A side's marks stay for the mark time after its latest mark: marking again starts the time over.
TEST_F(TableTest, GlanceMarksLastTheMarkTimeFromTheLatestMark) {
    // Named, so that it lasts until the end of the test and not just for this statement.
    DetailsOption on(true);
    RoundGlance* glance = RoundGlance::create(slots.get());
    ASSERT_NE(glance, nullptr);
    scene->addChild(glance);
    // The mark time in frames, whatever the name suggests. Rounding avoids losing a frame when the
    // product falls just below a whole number.
    const int second = (int)std::lround(RoundGlance::kMarkTime * 60);
    glance->OnCardPlayed(1, 5);
    // Leaves the first mark 30 frames short of its end, so that the second one comes while it is
    // still showing.
    Frames(second - 30);
    glance->OnCardTurned(1, 6); // the turned card joins the played one
    EXPECT_EQ(glance->MarkedCards(1), std::vector<int>({5, 6}));
    // The first mark is now 30 frames past its own time and the second is 60 frames old, so both
    // remain only if the second restarted the clock. This needs a mark time of more than 60
    // frames.
    Frames(60); // past the first mark's time, not the second's
    EXPECT_EQ(glance->MarkedCards(1), std::vector<int>({5, 6}));
    EXPECT_TRUE(glance->MarkedCards(0).empty()) << "the other side's marks are its own";
    Frames(second);
    EXPECT_TRUE(glance->MarkedCards(1).empty());
    // The list being empty isn't enough: the picture hung on the card has to be gone as well.
    EXPECT_EQ(C(5)->getChildByName(RoundGlance::kMarkName), nullptr);
    // The glance was given a bare pointer to the slots, so it leaves the scene while they still
    // exist.
    glance->removeFromParent();
}
