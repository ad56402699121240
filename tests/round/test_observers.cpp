#include <gtest/gtest.h>

#include <string>

#include "round/RoundObserver.h"

namespace {

struct Recorder : RoundObserver {
    std::vector<std::string> seen;
    bool removeSelfOnGo = false;
    void OnGo(int player, int count, int score) override {
        seen.push_back("go " + std::to_string(player) + " " + std::to_string(count) + " " + std::to_string(score));
        if (removeSelfOnGo) RoundObservers::Remove(this);
    }
    void OnSpecialEvent(int player, RoundEventKind kind) override {
        seen.push_back(std::string(RoundEventKindName(kind)) + " " + std::to_string(player));
    }
};

class ObserversTest : public ::testing::Test {
  protected:
    void TearDown() override {
        RoundObservers::Remove(&a);
        RoundObservers::Remove(&b);
    }
    Recorder a, b;
};

TEST_F(ObserversTest, EveryObserverHearsEachEventOnce) {
    RoundObservers::Add(&a);
    RoundObservers::Add(&a); // a second Add does not double the reports
    RoundObservers::Add(&b);
    RoundObservers::Notify(&RoundObserver::OnGo, 1, 2, 9);
    RoundObservers::Notify(&RoundObserver::OnSpecialEvent, 0, RoundEventKind::OwnStuck);
    const std::vector<std::string> expected = {"go 1 2 9", "own_stuck 0"};
    EXPECT_EQ(a.seen, expected);
    EXPECT_EQ(b.seen, expected);
}

TEST_F(ObserversTest, AnObserverMayRemoveItselfWhileBeingNotified) {
    a.removeSelfOnGo = true;
    RoundObservers::Add(&a);
    RoundObservers::Add(&b);
    RoundObservers::Notify(&RoundObserver::OnGo, 0, 1, 7);
    RoundObservers::Notify(&RoundObserver::OnGo, 0, 2, 9);
    EXPECT_EQ(a.seen.size(), 1u);
    EXPECT_EQ(b.seen.size(), 2u);
}

TEST_F(ObserversTest, RemovedObserversHearNothing) {
    RoundObservers::Add(&a);
    RoundObservers::Remove(&a);
    EXPECT_TRUE(RoundObservers::Empty());
    RoundObservers::Notify(&RoundObserver::OnGo, 1, 1, 7);
    EXPECT_TRUE(a.seen.empty());
}

TEST(RoundEventKindNames, AreDistinct) {
    const RoundEventKind kinds[] = {RoundEventKind::Kiss,        RoundEventKind::Stuck,
                                    RoundEventKind::OwnStuck,    RoundEventKind::DoublePair,
                                    RoundEventKind::CleanSweep,  RoundEventKind::Shake,
                                    RoundEventKind::Bomb,        RoundEventKind::FourOfAMonth,
                                    RoundEventKind::ThreeStucks, RoundEventKind::LastCardStuck};
    std::vector<std::string> names;
    for (RoundEventKind k : kinds) {
        std::string n = RoundEventKindName(k);
        EXPECT_NE(n, "unknown");
        for (const std::string& earlier : names)
            EXPECT_NE(n, earlier);
        names.push_back(n);
    }
}

} // namespace
