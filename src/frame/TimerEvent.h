#pragma once
// One scheduled timer of Timer. Objects come from HeapObjectPool and return to it when
// the last handle is dropped, so a handle kept after the timer finished never points at
// a timer reused for another schedule.
#include "engine/core/Time.h"
#include "frame/IHeapObjectInterface.h"
#include "frame/TimerCallBack.h"

#include <cstdint>
#include <string>

class TimerEvent : public IHeapObjectInterface {
    friend class Timer;
    // While true the timer is in Timer's list and advances. With the fields below, what
    // the scheduler reads of every live timer every frame: in one cache line.
    bool m_isLive = false;

public:
    bool m_isIgnoreTimeScale = false;
    bool m_isDone = false;
    bool m_isStop = false;        // set when given back to the pool
    float m_timerSpace = 0.0f;    // interval or delay, seconds
    float m_currentTimer = 0.0f;  // since the last firing or creation
    int m_repeatCount = 0;        // > 0 that many firings; 0 once; < 0 forever
    int m_currentRepeat = 0;      // counted only when m_repeatCount > 0
    std::string m_timerName;
    TimerCallBack m_callBack;
    TimerObjects m_objs;

    // Adds this frame's time (unscaled when ignoring the time scale). Inline: the scheduler
    // runs it for every live timer every frame.
    void Update() {
        m_currentTimer += m_isIgnoreTimeScale ? Time::unscaledDeltaTime : Time::deltaTime;
        if (m_timerSpace <= m_currentTimer) m_isDone = true;
    }
    // Fires, counts the repeat, and starts the next full interval unless it was the last.
    void CompleteTimer();
    void CallBackTimer();
    void ResetTimer();

    void OnInit() override;
    void OnPop() override;
    void OnPush() override;

    bool IsLive() const { return m_isLive; }
    // The text of the timer in log lines: its name.
    std::string ToString() const;
};
