/*
 * Covers the parts that drive a frame: the game clock, the phased frame loop and the random
 * source. RunFrame first advances GameClock, which publishes the frame's times in the static Time
 * fields, and then runs the hooks phase by phase. That state is shared by the whole process, so
 * the fixture resets it before and after each of its tests. Random is also static and is made
 * repeatable by seeding.
 */
#include "engine/core/FrameLoop.h"
#include "engine/core/GameClock.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

class ClockTest : public ::testing::Test {
protected:
    void SetUp() override { GameClock::Reset(); }
    void TearDown() override { GameClock::Reset(); }
};

TEST_F(ClockTest, FrameTimesFollowTheTimeScale) {
    struct Case { float scale; float dt; float delta; };
    // Negative and NaN steps count as frames of zero length. The unscaled total is 0.5 + 0.25 +
    // 0.5 = 1.25 and the scaled one 0.5 + 0.5 = 1, yet frameCount reaches 5.
    const Case cases[] = {{1.0f, 0.5f, 0.5f}, {2.0f, 0.25f, 0.5f}, {0.0f, 0.5f, 0.0f},
                          {1.0f, -1.0f, 0.0f}, {1.0f, std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    double unscaled = 0.0, scaled = 0.0;
    for (const auto& c : cases) {
        Time::timeScale = c.scale;
        GameClock::BeginFrame(c.dt);
        const float expectedUnscaled = std::isfinite(c.dt) && c.dt > 0 ? c.dt : 0.0f;
        unscaled += expectedUnscaled;
        scaled += c.delta;
        EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, expectedUnscaled);
        EXPECT_FLOAT_EQ(Time::deltaTime, c.delta);
    }
    EXPECT_DOUBLE_EQ(Time::unscaledTime, unscaled);
    EXPECT_DOUBLE_EQ(Time::time, scaled);
    EXPECT_EQ(Time::frameCount, 5);
}

TEST_F(ClockTest, VirtualClockMovesWithFramesAndTheConsoleOnly) {
    GameClock::SetMode(GameClock::Mode::Virtual);
    const auto start = std::chrono::system_clock::time_point(1'700'000'000s);
    GameClock::SetNow(start);
    Time::timeScale = 0.0f;  // the wall clock ignores the time scale
    GameClock::BeginFrame(0.5f);
    GameClock::BeginFrame(0.5f);
    EXPECT_EQ(GameClock::Now(), start + 1s);
    GameClock::MoveBy(3600);
    EXPECT_EQ(GameClock::Now(), start + 3601s);
    // Moves add up and may go backwards: 1 + 3600 - 7200 = -3599 seconds from the start.
    GameClock::MoveBy(-7200);
    EXPECT_EQ(GameClock::Now(), start - 3599s);
}

TEST_F(ClockTest, RealClockFollowsTheSystemClockWithTheConsoleOffset) {
    GameClock::MoveBy(100);
    const auto diff = GameClock::Now() - std::chrono::system_clock::now();
    // The two clocks are read one after the other, so a second of slack is allowed.
    EXPECT_NEAR(std::chrono::duration<double>(diff).count(), 100.0, 1.0);
    GameClock::BeginFrame(50.0f);  // frames do not move the real clock
    EXPECT_NEAR(std::chrono::duration<double>(GameClock::Now() - std::chrono::system_clock::now()).count(), 100.0, 1.0);
}

TEST_F(ClockTest, FrameLoopRunsPhasesInOrderAfterTheClock) {
    FrameLoop loop;
    std::vector<std::string> calls;
    // Hooks are added out of phase order on purpose. The phase decides when a hook runs, and order
    // of adding counts only within one phase, as with the two updates.
    loop.Add(FramePhase::Render, [&] { calls.push_back("render"); });
    // to_string gives "0.250000", cut to its first four characters. Seeing 0.25 here proves the
    // clock advanced before the hooks ran.
    loop.Add(FramePhase::Update, [&] { calls.push_back("update1 dt=" + std::to_string(Time::deltaTime).substr(0, 4)); });
    loop.Add(FramePhase::EndOfFrame, [&] { calls.push_back("end"); });
    loop.Add(FramePhase::Input, [&] { calls.push_back("input"); });
    loop.Add(FramePhase::LateUpdate, [&] { calls.push_back("late"); });
    loop.Add(FramePhase::Update, [&] { calls.push_back("update2"); });
    loop.RunFrame(0.25f);
    EXPECT_EQ(calls, (std::vector<std::string>{"input", "update1 dt=0.25", "update2", "late", "render", "end"}));
}

TEST_F(ClockTest, FrameLoopChangesDuringAFrame) {
    FrameLoop loop;
    std::vector<std::string> calls;
    // Declared ahead of the hook because it captures them by reference and reads them only when
    // the frame runs, after both have been assigned.
    FrameLoop::Handle late = 0, self = 0;
    self = loop.Add(FramePhase::Update, [&] {
        calls.push_back("self");
        // The hook goes on using its captures after this call, so the loop must keep the callable
        // alive until it returns.
        loop.Remove(self);  // removes itself
        loop.Remove(late);  // a later hook of this frame no longer runs
        loop.Add(FramePhase::Update, [&] { calls.push_back("added"); });
    });
    late = loop.Add(FramePhase::LateUpdate, [&] { calls.push_back("late"); });
    loop.RunFrame(0.1f);
    // The hook added during the frame waits for the next one, even though its phase was still
    // running.
    EXPECT_EQ(calls, std::vector<std::string>{"self"});
    loop.RunFrame(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "added"}));
    EXPECT_EQ(loop.HookCount(), 1u);
    loop.Remove(12345);  // unknown: ignored
    EXPECT_EQ(loop.HookCount(), 1u);
}

TEST(RandomTest, SeedReplaysAndRangesHoldTheirBounds) {
    Random::Seed(42);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) first.push_back(Random::Range(0, 1000));
    Random::Seed(42);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(0, 1000), first[i]);

    bool sawMin = false, sawMaxMinusOne = false;
    for (int i = 0; i < 2000; ++i) {
        // The upper bound is excluded for ints, so the draws are -3 to 2; with six values, 2000
        // draws are ample to meet both ends. The float form below may return either bound.
        const int v = Random::Range(-3, 3);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 3);
        sawMin |= v == -3;
        sawMaxMinusOne |= v == 2;
        const float f = Random::Range(2.0f, 1.0f);  // bounds in either order
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
        const float u = Random::Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    EXPECT_TRUE(sawMin);
    EXPECT_TRUE(sawMaxMinusOne);
    EXPECT_EQ(Random::Range(5, 5), 5);
    // An empty or reversed int range gives back the first argument.
    EXPECT_EQ(Random::Range(5, 1), 5);
    EXPECT_FLOAT_EQ(Random::Range(1.5f, 1.5f), 1.5f);
    // The span is 4294967295, which overflows int, so the width cannot be computed in plain int
    // arithmetic.
    const int wide = Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    EXPECT_LT(wide, std::numeric_limits<int>::max());
}

}  // namespace

#include "support/LogCapture.h"

#include <stdexcept>

TEST(FrameLoopFailures, AThrowingHookIsLoggedAndTheFrameGoesOn) {
    FrameLoop loop;
    int after = 0;
    // Added first, so the counter in the second hook shows that the same phase carries on after
    // the exception.
    loop.Add(FramePhase::Update, [] { throw std::runtime_error("boom"); });
    loop.Add(FramePhase::Update, [&] { ++after; });
    LogCapture log;
    loop.RunFrame(0.1f);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(log.Contains("FrameLoop: a frame step failed: boom"));
    // This test does not use the fixture, so it has to undo the frame it ran on the shared clock
    // itself.
    GameClock::Reset();
}
