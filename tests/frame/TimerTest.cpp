/*
 * Tests a static list of timers that one pass per frame advances and fires. Frame begins a clock
 * frame and then runs the pass, in that order, so that the pass sees the new frame's time. Tests
 * count firings or read a handle's fields to see how far a timer got. The fixture clears list, bus
 * and clock around each test, but leaves the pool of finished timers as it is.
 */
#include "frame/Timer.h"

#include "engine/core/GameClock.h"
#include "engine/core/Time.h"
#include "frame/EventMgr.h"
#include "frame/EventUtil.h"
#include "frame/HeapObjectPool.h"
#include "frame/TimerNotFoundException.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameClock::Reset();
        EventMgr::Release();
        Timer::DestroyAllTimer(false);
    }
    void TearDown() override {
        // Passing false drops the timers without calling them back, which matters because their
        // callbacks refer to locals of a test that has ended.
        Timer::DestroyAllTimer(false);
        EventMgr::Release();
        GameClock::Reset();
    }
    // One frame of `dt` unscaled seconds; returns the frame numbers (from 1) that fired.
    static void Frame(float dt) {
        GameClock::BeginFrame(dt);
        Timer::Update();
    }
    // fires is a reference because the callbacks change it while the frames run. The result lists
    // frames, not firings, so a frame with two firings would appear once.
    static std::vector<int> Run(int frames, float dt, const int& fires) {
        std::vector<int> firedAt;
        for (int f = 1; f <= frames; ++f) {
            const int before = fires;
            Frame(dt);
            if (fires != before) firedAt.push_back(f);
        }
        return firedAt;
    }
};

TEST_F(TimerTest, DelayFiresOnceWhenTheDelayHasPassedThenLeaves) {
    int fires = 0;
    auto t = Timer::DelayCallBack(2.0f, [&] { ++fires; });
    // Four frames of 0.5 s reach the 2 s. The two frames after that show that it does not fire
    // again.
    EXPECT_EQ(Run(6, 0.5f, fires), std::vector<int>{4});
    // The handle keeps the object valid after it has left the list, so its state can still be
    // asked.
    EXPECT_FALSE(t->IsLive());
    EXPECT_EQ(Timer::Count(), 0u);
}

TEST_F(TimerTest, ScaledTimeStandsStillAtTimeScaleZero) {
    int scaled = 0, unscaled = 0;
    Timer::DelayCallBack(1.0f, [&] { ++scaled; });
    Timer::DelayCallBack(1.0f, true, [&] { ++unscaled; });
    Time::timeScale = 0.0f;
    for (int i = 0; i < 5; ++i) Frame(0.5f);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(unscaled, 1);
    // One 0.5 s frame at scale 2 adds a full scaled second. The five frames at scale 0 added
    // nothing.
    Time::timeScale = 2.0f;
    Frame(0.5f);
    EXPECT_EQ(scaled, 1);
}

TEST_F(TimerTest, ExcessOverTheIntervalIsDroppedAndOneFiringPerFrame) {
    int fires = 0;
    Timer::CallBackOfIntervalTimer(1.0f, [&] { ++fires; });
    // Frame 4 reaches 1.2 s, and the 0.2 s beyond the interval is lost. Carried over, it would
    // make the next firing come at frame 7 (0.2 + 0.9 = 1.1) and not at 8.
    EXPECT_EQ(Run(12, 0.3f, fires), (std::vector<int>{4, 8, 12}));  // 1.2 s, 2.4 s, 3.6 s

    Timer::DestroyAllTimer(false);
    fires = 0;
    Timer::CallBackOfIntervalTimer(0.1f, [&] { ++fires; });
    // This frame is ten intervals long and still gives one firing.
    Frame(1.0f);
    EXPECT_EQ(fires, 1);
}

TEST_F(TimerTest, RepeatCounts) {
    struct Case { int count; int fires; bool liveAfter; };
    // Counts 0 and 1 both mean a single firing, and -1 repeats without end, here once in each of
    // the ten frames.
    const Case cases[] = {{3, 3, false}, {0, 1, false}, {1, 1, false}, {-1, 10, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        int fires = 0;
        auto t = Timer::AddTimer(1.0f, false, c.count, std::nullopt, [&] { ++fires; });
        for (int i = 0; i < 10; ++i) Frame(1.0f);
        EXPECT_EQ(fires, c.fires);
        EXPECT_EQ(t->IsLive(), c.liveAfter);
        // The endless timer's callback refers to this round's fires, so it must be gone before the
        // next round.
        Timer::DestroyAllTimer(false);
    }
}

// A timer added by a callback joins the end of the list while the pass is still walking it, so it
// is advanced in the same frame. It starts with 0.5 s and needs only one more such frame to
// finish.
TEST_F(TimerTest, CallbackSchedulingAgainGetsThisFramesTime) {
    TimerEventPtr rearmed;
    Timer::DelayCallBack(0.5f, [&] { rearmed = Timer::DelayCallBack(1.0f, [] {}); });
    Frame(0.5f);
    ASSERT_TRUE(rearmed);
    EXPECT_FLOAT_EQ(rearmed->m_currentTimer, 0.5f);
    Frame(0.5f);
    EXPECT_FALSE(rearmed->IsLive());
}

TEST_F(TimerTest, ObjectsReachTheCallback) {
    std::string seen;
    Timer::DelayCallBack(0.1f, [&](const TimerObjects& objs) {
        // std::any_cast needs the exact stored type. That is why the argument below is a
        // std::string: a bare literal would be stored as const char* and the cast would throw.
        seen = std::any_cast<std::string>(objs.at(0)) + std::to_string(std::any_cast<int>(objs.at(1)));
    }, {std::string("room"), 3});
    Timer::DelayCallBack(0.1f, nullptr);  // no callback: runs and fires nothing
    Frame(0.1f);
    EXPECT_EQ(seen, "room3");
    EXPECT_EQ(Timer::Count(), 0u);
}

TEST_F(TimerTest, DestroyByNameAndStaleHandles) {
    int fires = 0;
    auto t = Timer::CallBackOfIntervalTimer(1.0f, false, "createCustom", [&] { ++fires; });
    LogCapture log;
    // With true the callback runs on removal, although no time has passed.
    Timer::DestroyTimer("createCustom", true);
    EXPECT_EQ(fires, 1);
    EXPECT_FALSE(Timer::GetIsExistTimer("createCustom"));
    EXPECT_TRUE(log.Lines().empty());

    // The two ways of addressing a timer differ on a miss: a stale handle logs an error with the
    // name it still carries, an unknown name is ignored silently.
    Timer::DestroyTimer(t, true);
    Timer::ResetTimer(t);
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].text, "Timer DestroyTimer error: dont exist timer createCustom");
    EXPECT_EQ(log.Lines()[1].text, "Timer ResetTimer error: dont exist timer createCustom");
    EXPECT_EQ(fires, 1);

    log.Clear();
    Timer::DestroyTimer("nobody", true);
    Timer::ResetTimer("nobody");
    EXPECT_TRUE(log.Lines().empty());
}

// A timer that is done may be reused only when no caller holds its handle. dropped is let go and
// reaches the pool, but first is still held when second is made, so second must be another object.
// Otherwise destroying or resetting through first would hit second.
TEST_F(TimerTest, StaleHandleNeverReachesAReusedTimer) {
    int firstFires = 0, secondFires = 0;
    {
        auto dropped = Timer::DelayCallBack(0.1f, [] {});
        Frame(0.1f);
    }
    const std::size_t free = HeapObjectPool<TimerEvent>::GetCount();
    ASSERT_GE(free, 1u);  // the finished, unreferenced timer went back to the pool

    auto first = Timer::DelayCallBack(0.1f, [&] { ++firstFires; });
    Frame(0.1f);  // first is done; the caller still holds its handle
    auto second = Timer::CallBackOfIntervalTimer(1.0f, [&] { ++secondFires; });
    EXPECT_NE(first.get(), second.get());
    LogCapture log;
    Timer::DestroyTimer(first, true);
    Timer::ResetTimer(first);
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(second->IsLive());
    EXPECT_EQ(secondFires, 0);
    EXPECT_EQ(firstFires, 1);
}

// The two eggClose timers sit side by side on purpose: removing one moves the next into its place,
// and a loop that then stepped on would miss it.
TEST_F(TimerTest, DestroyByNameTakesAdjacentTimersOfThatName) {
    int others = 0;
    Timer::CallBackOfIntervalTimer(1.0f, false, "a", [] {});
    Timer::CallBackOfIntervalTimer(1.0f, false, "eggClose", [] {});
    Timer::CallBackOfIntervalTimer(1.0f, false, "eggClose", [] {});
    Timer::CallBackOfIntervalTimer(1.0f, false, "b", [&] { ++others; });
    Timer::DestroyTimer("eggClose", false);
    EXPECT_FALSE(Timer::GetIsExistTimer("eggClose"));
    EXPECT_EQ(Timer::Count(), 2u);
    EXPECT_EQ(Timer::GetTimer("b")->m_timerName, "b");
}

TEST_F(TimerTest, ResetRestartsIntervalAndRepeats) {
    int fires = 0;
    auto t = Timer::CallBackOfIntervalTimer(1.0f, 3, [&] { ++fires; });
    Frame(1.0f);
    Frame(1.0f);
    Frame(0.5f);
    EXPECT_EQ(fires, 2);
    Timer::ResetTimer(t);
    EXPECT_FLOAT_EQ(t->m_currentTimer, 0.0f);
    EXPECT_EQ(t->m_currentRepeat, 0);
    Frame(0.5f);
    EXPECT_EQ(fires, 2);  // the half second before the reset no longer counts
    // The first of these frames brings the time to 1.5 s and fires, as do the next two. That uses
    // up the three repeats, so the last two frames add nothing.
    for (int i = 0; i < 5; ++i) Frame(1.0f);
    EXPECT_EQ(fires, 5);  // three more firings
}

// The first callback removes itself and c while the pass is running. b and d must each be advanced
// exactly once, since a list that closed up under the loop could pass over one of them.
TEST_F(TimerTest, RemovalDuringThePassSkipsNoOtherTimer) {
    TimerEventPtr a, b, c, d;
    a = Timer::DelayCallBack(0.5f, [&] { Timer::DestroyTimer(a, false); Timer::DestroyTimer(c, false); });
    b = Timer::CallBackOfIntervalTimer(5.0f, [] {});
    c = Timer::CallBackOfIntervalTimer(5.0f, [] {});
    d = Timer::CallBackOfIntervalTimer(5.0f, [] {});
    Frame(0.5f);
    EXPECT_FALSE(a->IsLive());
    EXPECT_FLOAT_EQ(b->m_currentTimer, 0.5f);
    EXPECT_FLOAT_EQ(c->m_currentTimer, 0.0f);  // removed before its turn: not advanced
    EXPECT_FLOAT_EQ(d->m_currentTimer, 0.5f);
    EXPECT_EQ(Timer::Count(), 2u);
}

TEST_F(TimerTest, DestroyAllInsideAPassKeepsTimersScheduledAfterIt) {
    TimerEventPtr later, after;
    std::vector<std::string> order;
    Timer::DelayCallBack(1.0f, [&] { order.push_back("x"); }, {});
    Timer::DelayCallBack(0.5f, [&] {
        Timer::DestroyAllTimer(false);
        after = Timer::DelayCallBack(1.0f, [] {});
    });
    later = Timer::CallBackOfIntervalTimer(5.0f, [] {});
    Frame(0.5f);
    EXPECT_FALSE(later->IsLive());
    EXPECT_FLOAT_EQ(later->m_currentTimer, 0.0f);
    ASSERT_TRUE(after);
    EXPECT_TRUE(after->IsLive());
    EXPECT_FLOAT_EQ(after->m_currentTimer, 0.5f);
    EXPECT_EQ(Timer::Count(), 1u);
    EXPECT_TRUE(order.empty());
}

TEST_F(TimerTest, DestroyAllCallsBackInListOrder) {
    std::vector<int> order;
    // i is captured by value, since the callbacks run after the loop has ended. None has reached
    // its 9 s, so the calls come from DestroyAllTimer alone.
    for (int i = 0; i < 3; ++i) Timer::DelayCallBack(9.0f, [&order, i] { order.push_back(i); });
    Timer::DestroyAllTimer(true);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Timer::Count(), 0u);
}

TEST_F(TimerTest, NamesAndGetTimer) {
    auto a = Timer::DelayCallBack(1.0f, [] {});
    auto b = Timer::DelayCallBack(1.0f, [] {});
    EXPECT_FALSE(a->m_timerName.empty());
    // npos means that every character is a digit. An empty name would give npos too, hence the
    // check before.
    EXPECT_EQ(a->m_timerName.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_NE(a->m_timerName, b->m_timerName);
    auto named = Timer::AddTimer(1.0f, false, 0, std::string("SkillCD_1"), [] {});
    auto generated = Timer::AddTimer(1.0f, false, 0, std::nullopt, [] {});
    EXPECT_EQ(Timer::GetTimer("SkillCD_1"), named);
    EXPECT_EQ(generated->m_timerName.find_first_not_of("0123456789"), std::string::npos);
    // A try block is used because the message is checked as well as the type.
    try {
        Timer::GetTimer("missing");
        FAIL() << "no exception";
    } catch (const TimerNotFoundException& e) {
        EXPECT_STREQ(e.what(), "Get Timer  Exception not find ->missing<-");
    }
}

// A second Init must not add a second handler, or each frame event would run the pass twice and
// the timer would show 0.5 s. The pass is reached through the event here, not through Frame.
TEST_F(TimerTest, InitDrivesThePassFromTheFrameEventOnce) {
    Timer::Init();
    Timer::Init();
    EXPECT_EQ(EventMgr::HandlerCount(EventUtil::onApplicationUpdate), 1u);
    auto t = Timer::CallBackOfIntervalTimer(10.0f, [] {});
    GameClock::BeginFrame(0.25f);
    EventMgr::Notify(EventUtil::onApplicationUpdate);
    EXPECT_FLOAT_EQ(t->m_currentTimer, 0.25f);
}

// An exception from a callback is logged and the pass goes on, so the other timer fires in both
// frames. The failed calls still use up the two repeats.
TEST_F(TimerTest, AThrowingCallbackCountsAsFiredAndOthersRun) {
    int others = 0;
    auto bad = Timer::CallBackOfIntervalTimer(1.0f, 2, [] { throw std::runtime_error("bad step"); });
    Timer::CallBackOfIntervalTimer(1.0f, [&] { ++others; });
    LogCapture log;
    Frame(1.0f);
    Frame(1.0f);
    EXPECT_EQ(others, 2);
    EXPECT_FALSE(bad->IsLive());  // its two firings happened
    EXPECT_TRUE(log.Contains("Timer callback error: timer " + bad->m_timerName + ": bad step"));
}

// Calls the hooks by hand on a local timer, without the pool. OnPush marks it stopped, and after
// OnPop nothing set above may remain, or a reused timer would start with another's name, time or
// callback.
TEST_F(TimerTest, PoolHooksResetAReusedTimer) {
    TimerEvent e;
    e.m_timerName = "x";
    e.m_repeatCount = 3;
    e.m_currentTimer = 2.0f;
    e.m_isDone = true;
    e.m_callBack = [] {};
    e.m_objs = {1};
    e.OnPush();
    EXPECT_TRUE(e.m_isStop);
    e.OnPop();
    EXPECT_TRUE(e.m_timerName.empty());
    EXPECT_EQ(e.m_repeatCount, 0);
    EXPECT_FLOAT_EQ(e.m_currentTimer, 0.0f);
    EXPECT_FALSE(e.m_isDone);
    EXPECT_FALSE(e.m_isStop);
    EXPECT_FALSE(static_cast<bool>(e.m_callBack));
    EXPECT_TRUE(e.m_objs.empty());
}

}  // namespace
