/*
 * Tests a stopwatch that adds up the time it was running and can keep its total in a key-value
 * store. The fixture puts a virtual clock at a fixed instant and the tests move it by hand, so
 * nothing waits and the spans are known.
 */
#include "frame/GameTimer.h"

#include "engine/core/GameClock.h"
#include "engine/store/KeyValueStore.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

class GameTimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameClock::Reset();
        GameClock::SetMode(GameClock::Mode::Virtual);
        GameClock::SetNow(std::chrono::system_clock::time_point(1'700'000'000s));
        m_store.OpenInMemory();
    }
    void TearDown() override { GameClock::Reset(); }
    KeyValueStore m_store;
};

TEST_F(GameTimerTest, WithoutAKeyTheStoreIsNeverTouched) {
    GameTimer timer("", m_store);
    GameClock::MoveBy(59.9);
    // The result is cut to whole seconds, not rounded.
    EXPECT_EQ(timer.GetTotalTime(), 59);
    timer.TimeEnd();
    timer.ResetTime();
    EXPECT_FALSE(m_store.HasKey(""));
    EXPECT_EQ(m_store.GetString("", "untouched"), "untouched");
}

TEST_F(GameTimerTest, CountsOnlyWhileRunning) {
    GameTimer timer("", m_store);
    GameClock::MoveBy(10);
    timer.TimeEnd();
    GameClock::MoveBy(100);  // stopped
    EXPECT_EQ(timer.GetTotalTime(), 10);
    timer.TimeEnd();  // stopping again adds nothing
    EXPECT_DOUBLE_EQ(timer.TotalTime, 10.0);
    timer.TimeStart();
    GameClock::MoveBy(5);
    // Folds the 5 running seconds into the total without stopping the timer, so one more second
    // then reads as 16.
    timer.SaveTime(true);
    EXPECT_DOUBLE_EQ(timer.TotalTime, 15.0);
    GameClock::MoveBy(1);
    EXPECT_EQ(timer.GetTotalTime(), 16);
    timer.ResetTime();
    EXPECT_EQ(timer.GetTotalTime(), 0);
}

TEST_F(GameTimerTest, TotalSurvivesUnderItsKey) {
    {
        GameTimer timer("adsTime", m_store);
        GameClock::MoveBy(12.5);
        EXPECT_EQ(timer.GetTotalTime(), 12);
        // The caller gets 12, but the stored text keeps the fraction, so repeated runs do not lose
        // part of a second each time.
        EXPECT_EQ(m_store.GetString("adsTime"), "12.5");
    }
    GameTimer again("adsTime", m_store);
    EXPECT_DOUBLE_EQ(again.TotalTime, 12.5);
    EXPECT_FALSE(again.IsEnd);

    // Text that is no number must give a total of zero and a log line, not an exception.
    m_store.SetString("broken", "twelve");
    LogCapture log;
    GameTimer damaged("broken", m_store);
    EXPECT_DOUBLE_EQ(damaged.TotalTime, 0.0);
    EXPECT_TRUE(log.Contains("is not a number"));
}

}  // namespace
