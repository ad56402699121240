// The play timer counts whole seconds of the engine clock and leaves paused spans out.
#include <gtest/gtest.h>

#include "EffectsTestSupport.h"
#include "presentation/numbers/CTimer.h"

namespace {

class PlayTimer : public ::testing::Test {
  protected:
    void SetUp() override { eng::Director::getInstance().reset(); }
    // Moves the clock to `seconds` after the test's start.
    void at(double seconds) {
        while (fxtest::now() < origin + seconds - 1e-6)
            eng::Director::getInstance().mainLoop(0.25f);
    }
    double origin = 0;
    CTimer timer;
};

TEST_F(PlayTimer, PausedSpanIsNotCounted) {
    origin = fxtest::now();
    timer.Start();
    at(10);
    timer.Pause();
    at(25);
    EXPECT_EQ(timer.GetTime(), 10); // frozen while paused
    timer.Resume();
    at(30);
    EXPECT_EQ(timer.GetTime(), 15);
    timer.Stop();
    at(40);
    EXPECT_EQ(timer.GetTime(), 15); // stopped: the stored time
}

TEST_F(PlayTimer, RepeatedPausesAndResumesCountOnce) {
    origin = fxtest::now();
    timer.Start();
    at(5);
    timer.Pause();
    at(6);
    timer.Pause(); // ignored: the first pause time stays
    at(8);
    timer.Resume();
    timer.Resume(); // ignored
    at(10);
    EXPECT_EQ(timer.GetTime(), 7); // 10 - (8 - 5)
}

TEST_F(PlayTimer, StopWhilePausedKeepsTheTimeAtThePause) {
    origin = fxtest::now();
    timer.Start();
    at(12);
    timer.Pause();
    at(50);
    timer.Stop();
    EXPECT_EQ(timer.GetTime(), 12);
    timer.Stop(); // a second stop changes nothing
    EXPECT_EQ(timer.GetTime(), 12);
}

TEST_F(PlayTimer, PauseAndResumeNeedARunningTimer) {
    origin = fxtest::now();
    EXPECT_EQ(timer.GetTime(), 0);
    timer.Pause();
    timer.Resume();
    at(3);
    EXPECT_EQ(timer.GetTime(), 0);
    EXPECT_FALSE(timer.m_bRunning);
}

TEST_F(PlayTimer, RestartMeasuresFromTheNewStart) {
    origin = fxtest::now();
    timer.Start();
    at(20);
    timer.Stop();
    timer.Start();
    at(23);
    EXPECT_EQ(timer.GetTime(), 3);
}

} // namespace
