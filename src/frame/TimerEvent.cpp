#include "frame/TimerEvent.h"

#include "engine/core/Debuger.h"
#include "engine/core/Time.h"

#include <exception>

void TimerEvent::CompleteTimer() {
    CallBackTimer();
    if (m_repeatCount > 0) ++m_currentRepeat;
    if (m_currentRepeat != m_repeatCount) {
        m_isDone = false;
        m_currentTimer = 0.0f;  // the time beyond the interval is dropped
    }
}

void TimerEvent::CallBackTimer() {
    if (!m_callBack) return;
    // A copy: the callback may reset or reschedule through this very object's fields.
    const TimerCallBack callBack = m_callBack;
    try {
        callBack(m_objs);
    } catch (const std::exception& e) {
        // A failing callback skips its own step only; the timer counts it as fired.
        Debuger::LogError("Timer callback error: timer " + m_timerName + ": " + e.what());
    }
}

void TimerEvent::ResetTimer() {
    m_currentTimer = 0.0f;
    m_currentRepeat = 0;
}

void TimerEvent::OnInit() {}

void TimerEvent::OnPop() {
    m_timerName.clear();
    m_repeatCount = 0;
    m_currentRepeat = 0;
    m_isIgnoreTimeScale = false;
    m_callBack = nullptr;
    m_objs.clear();
    m_timerSpace = 0.0f;
    m_currentTimer = 0.0f;
    m_isDone = false;
    m_isStop = false;
    m_isLive = false;
}

void TimerEvent::OnPush() { m_isStop = true; }

std::string TimerEvent::ToString() const { return m_timerName; }
