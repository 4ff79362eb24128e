#pragma once
// The game-time scheduler. Every live timer sits in one list in creation order; one pass
// per frame (driven by onApplicationUpdate, see Init) advances each by the frame's time
// and fires those that are due, at most once per timer per frame.
//
// Scheduling returns a handle to the timer. Once the timer is gone (fired for the last
// time, destroyed) the handle is no longer live: DestroyTimer and ResetTimer with it log
// an error and touch nothing, and the object is never reused while a handle exists.
#include "frame/TimerCallBack.h"
#include "frame/TimerEvent.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using TimerEventPtr = std::shared_ptr<TimerEvent>;

class Timer {
public:
    // Subscribes the pass to onApplicationUpdate; once, however often it is called.
    static void Init();
    // One scheduler pass.
    static void Update();

    static TimerEventPtr DelayCallBack(float delay, TimerCallBack callBack, TimerObjects objs = {});
    static TimerEventPtr DelayCallBack(float delay, bool ignoreTimeScale, TimerCallBack callBack, TimerObjects objs = {});
    static TimerEventPtr CallBackOfIntervalTimer(float interval, TimerCallBack callBack, TimerObjects objs = {});
    static TimerEventPtr CallBackOfIntervalTimer(float interval, bool ignoreTimeScale, TimerCallBack callBack,
                                                 TimerObjects objs = {});
    static TimerEventPtr CallBackOfIntervalTimer(float interval, bool ignoreTimeScale, std::optional<std::string> timerName,
                                                 TimerCallBack callBack, TimerObjects objs = {});
    static TimerEventPtr CallBackOfIntervalTimer(float interval, int count, TimerCallBack callBack, TimerObjects objs = {});
    static TimerEventPtr CallBackOfIntervalTimer(float interval, bool ignoreTimeScale, int count, TimerCallBack callBack,
                                                 TimerObjects objs = {});
    static TimerEventPtr CallBackOfIntervalTimer(float interval, bool ignoreTimeScale, int count,
                                                 std::optional<std::string> timerName, TimerCallBack callBack,
                                                 TimerObjects objs = {});
    // No name (std::nullopt) gives the decimal text of the timer's identity number.
    static TimerEventPtr AddTimer(float interval, bool ignoreTimeScale, int count, std::optional<std::string> timerName,
                                  TimerCallBack callBack, TimerObjects objs = {});

    static bool GetIsExistTimer(const std::string& timerName);
    // The first live timer of that name; throws TimerNotFoundException when there is none.
    static TimerEventPtr GetTimer(const std::string& timerName);

    // Removes a live timer, first calling its callback once when isCallBack is set.
    static void DestroyTimer(TimerEventPtr timer, bool isCallBack = false);
    static void DestroyTimer(const std::string& timerName, bool isCallBack = false);
    static void DestroyAllTimer(bool isCallBack = false);
    // Restarts the interval and the repeat count of a live timer.
    static void ResetTimer(const TimerEventPtr& timer);
    static void ResetTimer(const std::string& timerName);

    // Live timers.
    static std::size_t Count();

private:
    struct State {
        std::vector<TimerEventPtr> m_timers;  // dead entries wait here until the pass ends
        bool m_inPass = false;
        bool m_hasDead = false;
        unsigned long long m_nextId = 1;
    };
    static State& S();
    static TimerEventPtr Make();
    static void Kill(TimerEvent& timer);
    static void Compact();
    static std::vector<TimerEventPtr> Named(const std::string& timerName);
};
