/*
 * Exercises the shared list behind RoundObservers with observers that record what they hear. Add
 * puts a pointer on the list, and Notify takes a pointer to a RoundObserver method plus its
 * arguments and calls that method on the listed observers. The list outlives a single test, so
 * observers have to leave it before they are destroyed. The last test is separate and checks the
 * text names of the event kinds.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "round/RoundObserver.h"

namespace {

// Turns each call into one line of text, so a single vector comparison checks the order, the
// arguments and the number of calls together.
struct Recorder : RoundObserver {
    std::vector<std::string> seen;
    bool removeSelfOnGo = false;
    void OnGo(int player, int count, int score) override {
        seen.push_back("go " + std::to_string(player) + " " + std::to_string(count) + " " + std::to_string(score));
        // Runs inside Notify, after the line is stored, so the event that triggers the removal is
        // still recorded.
        if (removeSelfOnGo) RoundObservers::Remove(this);
    }
    void OnSpecialEvent(int player, RoundEventKind kind) override {
        seen.push_back(std::string(RoundEventKindName(kind)) + " " + std::to_string(player));
    }
};

class ObserversTest : public ::testing::Test {
  protected:
    // The recorders die with the fixture, so their pointers must be off the list by then. Tests
    // may have removed them already or never added them, so Remove has to accept an absent
    // observer.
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
    // a left during the first event and so has one entry. b, added after it, must have both: a
    // removal that shifted b into a's place in mid-walk would make it miss the first.
    EXPECT_EQ(a.seen.size(), 1u);
    EXPECT_EQ(b.seen.size(), 2u);
}

TEST_F(ObserversTest, RemovedObserversHearNothing) {
    RoundObservers::Add(&a);
    RoundObservers::Remove(&a);
    // Holds only if earlier tests left nothing on the list.
    EXPECT_TRUE(RoundObservers::Empty());
    RoundObservers::Notify(&RoundObserver::OnGo, 1, 1, 7);
    EXPECT_TRUE(a.seen.empty());
}

// A notification goes to the list as it stood when it began, whether a few observers or many:
// one that joins during it hears only later events, one that leaves during it is still told.
TEST(ObserversChangingDuringANotification, HearWhatTheListHeldWhenItBegan) {
    struct Counter : RoundObserver {
        int goes = 0;
        std::function<void()> onGo;
        void OnGo(int, int, int) override {
            ++goes;
            if (onGo) onGo();
        }
    };
    for (const std::size_t size : {std::size_t(2), std::size_t(12)}) {
        SCOPED_TRACE(size);
        // Sized once and never grown, because the list keeps the addresses of its elements.
        std::vector<Counter> present(size);
        Counter joiner;
        for (Counter& c : present)
            RoundObservers::Add(&c);
        present.front().onGo = [&] {
            // The first observer added removes the last one added; with size 2 that is its direct
            // neighbour.
            RoundObservers::Remove(&present.back());
            RoundObservers::Add(&joiner);
        };
        RoundObservers::Notify(&RoundObserver::OnGo, 1, 1, 7);
        for (const Counter& c : present)
            EXPECT_EQ(c.goes, 1);
        EXPECT_EQ(joiner.goes, 0);
        // Without this the second event would run the removal and the Add again.
        present.front().onGo = nullptr;
        RoundObservers::Notify(&RoundObserver::OnGo, 1, 2, 9);
        EXPECT_EQ(present.front().goes, 2);
        EXPECT_EQ(present.back().goes, 1);
        EXPECT_EQ(joiner.goes, 1);
        // These counters live for one pass of the loop, so they must leave the list here; the last
        // one is already gone.
        for (Counter& c : present)
            RoundObservers::Remove(&c);
        RoundObservers::Remove(&joiner);
        EXPECT_TRUE(RoundObservers::Empty());
    }
}

TEST(RoundEventKindNames, AreDistinct) {
    const RoundEventKind kinds[] = {RoundEventKind::Kiss,        RoundEventKind::Stuck,
                                    RoundEventKind::OwnStuck,    RoundEventKind::DoublePair,
                                    RoundEventKind::CleanSweep,  RoundEventKind::Shake,
                                    RoundEventKind::Bomb,        RoundEventKind::FourOfAMonth,
                                    RoundEventKind::ThreeStucks, RoundEventKind::LastCardStuck};
    std::vector<std::string> names;
    for (RoundEventKind k : kinds) {
        // Held as std::string so that names are compared by their text, not by pointer.
        std::string n = RoundEventKindName(k);
        EXPECT_NE(n, "unknown");
        for (const std::string& earlier : names)
            EXPECT_NE(n, earlier);
        names.push_back(n);
    }
}

} // namespace
