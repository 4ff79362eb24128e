/*
 * Runs callbacks after a delay or at intervals, driven by the application update event that Init
 * subscribes Update to. The scheduling overloads all end in AddTimer, which takes an object from
 * the pool, fills it and appends it to the list in the one shared State. Update advances the list,
 * fires the timers that are due and retires the finished ones. Removal rests on a live flag: while
 * a pass runs, dead timers are only marked, and the list is compacted when the pass ends. Lookups
 * by name or handle pass over the marked ones.
 */
#include "frame/Timer.h"

#include "engine/core/Debuger.h"
#include "frame/EventMgr.h"
#include "frame/EventUtil.h"
#include "frame/HeapObjectPool.h"
#include "frame/TimerNotFoundException.h"

#include <algorithm>

Timer::State& Timer::S() {
    // Never destroyed: handles held by other statics may be released after main.
    static auto* state = new State();
    return *state;
}

void Timer::Init() {
    if (!EventMgr::IsRegistered(EventUtil::onApplicationUpdate, &Timer::Update)) {
        EventMgr::Register(EventUtil::onApplicationUpdate, &Timer::Update);
    }
}

void Timer::Update() {
    State& s = S();
    // A callback that calls Update itself would otherwise advance timers twice in a frame and
    // compact the list under the outer loop.
    if (s.m_inPass) {
        Debuger::LogError("Timer Update error: a pass is already running");
        return;
    }
    s.m_inPass = true;
    // The end is re-read each step: timers scheduled by callbacks join this pass. Removed
    // timers stay in place until the end, so no other timer is skipped, and the list keeps
    // every timer alive through the pass: a plain pointer is safe even when a callback
    // grows the list (and spares every timer of every frame a shared count round trip).
    for (std::size_t i = 0; i < s.m_timers.size(); ++i) {
        TimerEvent* timer = s.m_timers[i].get();
        if (!timer->m_isLive) continue;
        timer->Update();
        // With a delay of 0.5 and frames of 0.2 the timer stands at 0.2, 0.4 and 0.6, so it fires
        // on the third pass.
        if (!timer->m_isDone) continue;
        timer->CompleteTimer();
        // Both flags are read again after the callback: CompleteTimer clears m_isDone when firings
        // remain, and the callback may already have destroyed the timer.
        if (timer->m_isDone && timer->m_isLive) Kill(*timer);
    }
    s.m_inPass = false;
    if (s.m_hasDead) Compact();
}

// The pooled object arrives with its fields reset by OnPop. AddTimer relies on this for m_isDone
// and m_isStop, which it does not set.
TimerEventPtr Timer::Make() {
    // Back to the pool when the list and every caller have let go.
    TimerEventPtr timer(HeapObjectPool<TimerEvent>::GetObject().release(), [](TimerEvent* t) {
        HeapObjectPool<TimerEvent>::PutObject(std::unique_ptr<TimerEvent>(t));
    });
    return timer;
}

TimerEventPtr Timer::AddTimer(float interval, bool ignoreTimeScale, int count, std::optional<std::string> timerName,
                              TimerCallBack callBack, TimerObjects objs) {
    State& s = S();
    TimerEventPtr timer = Make();
    // A number is used up even when a name is given: unnamed, named, unnamed yields "1", the given
    // name, "3". Names need not be unique.
    const unsigned long long id = s.m_nextId++;
    timer->m_timerName = timerName ? std::move(*timerName) : std::to_string(id);
    timer->m_repeatCount = count;
    timer->m_isIgnoreTimeScale = ignoreTimeScale;
    timer->m_callBack = std::move(callBack);
    timer->m_objs = std::move(objs);
    timer->m_timerSpace = interval;
    timer->m_currentTimer = 0.0f;
    timer->m_currentRepeat = 0;
    timer->m_isLive = true;
    s.m_timers.push_back(timer);
    return timer;
}

TimerEventPtr Timer::DelayCallBack(float delay, TimerCallBack callBack, TimerObjects objs) {
    // A count of 0 equals the untouched m_currentRepeat after the first firing, so the timer ends
    // there.
    return AddTimer(delay, false, 0, std::nullopt, std::move(callBack), std::move(objs));
}

TimerEventPtr Timer::DelayCallBack(float delay, bool ignoreTimeScale, TimerCallBack callBack, TimerObjects objs) {
    return AddTimer(delay, ignoreTimeScale, 0, std::nullopt, std::move(callBack), std::move(objs));
}

TimerEventPtr Timer::CallBackOfIntervalTimer(float interval, TimerCallBack callBack, TimerObjects objs) {
    // A count of -1 never equals m_currentRepeat, which stays 0, so the timer repeats until it is
    // destroyed.
    return AddTimer(interval, false, -1, std::nullopt, std::move(callBack), std::move(objs));
}

TimerEventPtr Timer::CallBackOfIntervalTimer(float interval, bool ignoreTimeScale, TimerCallBack callBack,
                                             TimerObjects objs) {
    return AddTimer(interval, ignoreTimeScale, -1, std::nullopt, std::move(callBack), std::move(objs));
}

TimerEventPtr Timer::CallBackOfIntervalTimer(float interval, bool ignoreTimeScale, std::optional<std::string> timerName,
                                             TimerCallBack callBack, TimerObjects objs) {
    return AddTimer(interval, ignoreTimeScale, -1, std::move(timerName), std::move(callBack), std::move(objs));
}

// The type of the second argument picks the overload: 1 is a count and fires once, true ignores
// the time scale and repeats forever.
TimerEventPtr Timer::CallBackOfIntervalTimer(float interval, int count, TimerCallBack callBack, TimerObjects objs) {
    return AddTimer(interval, false, count, std::nullopt, std::move(callBack), std::move(objs));
}

TimerEventPtr Timer::CallBackOfIntervalTimer(float interval, bool ignoreTimeScale, int count, TimerCallBack callBack,
                                             TimerObjects objs) {
    return AddTimer(interval, ignoreTimeScale, count, std::nullopt, std::move(callBack), std::move(objs));
}

TimerEventPtr Timer::CallBackOfIntervalTimer(float interval, bool ignoreTimeScale, int count,
                                             std::optional<std::string> timerName, TimerCallBack callBack,
                                             TimerObjects objs) {
    return AddTimer(interval, ignoreTimeScale, count, std::move(timerName), std::move(callBack), std::move(objs));
}

bool Timer::GetIsExistTimer(const std::string& timerName) {
    const auto& timers = S().m_timers;
    return std::any_of(timers.begin(), timers.end(),
                       [&](const TimerEventPtr& t) { return t->m_isLive && t->m_timerName == timerName; });
}

TimerEventPtr Timer::GetTimer(const std::string& timerName) {
    for (const auto& t : S().m_timers) {
        if (t->m_isLive && t->m_timerName == timerName) return t;
    }
    throw TimerNotFoundException(timerName);
}

// The handle is taken by value, so the object outlives its removal from the list and its callback
// can still run.
void Timer::DestroyTimer(TimerEventPtr timer, bool isCallBack) {
    if (!timer || !timer->m_isLive) {
        Debuger::LogError("Timer DestroyTimer error: dont exist timer " + (timer ? timer->ToString() : std::string("null")));
        return;
    }
    // Removed before the callback runs, so a callback that destroys its timer again
    // cannot call itself without end.
    Kill(*timer);
    if (isCallBack) timer->CallBackTimer();
}

void Timer::DestroyTimer(const std::string& timerName, bool isCallBack) {
    // Works on a copy of the matches, because destroying a timer or running its callback can
    // change the list.
    for (const auto& t : Named(timerName)) {
        // An earlier callback in this loop may have destroyed this one already.
        if (t->m_isLive) DestroyTimer(t, isCallBack);
    }
}

void Timer::DestroyAllTimer(bool isCallBack) {
    State& s = S();
    if (isCallBack) {
        // The callbacks run on a snapshot, since they may add or remove timers. Timers they add
        // are not called here, but the loop below ends them too.
        const auto timers = s.m_timers;
        for (const auto& t : timers) {
            if (t->m_isLive) t->CallBackTimer();
        }
    }
    for (const auto& t : s.m_timers) t->m_isLive = false;
    // During a pass the list must keep its entries, because Update still holds an index and a
    // plain pointer into it.
    if (s.m_inPass) s.m_hasDead = !s.m_timers.empty();
    else s.m_timers.clear();
}

void Timer::ResetTimer(const TimerEventPtr& timer) {
    if (!timer || !timer->m_isLive) {
        Debuger::LogError("Timer ResetTimer error: dont exist timer " + (timer ? timer->ToString() : std::string("null")));
        return;
    }
    timer->ResetTimer();
}

void Timer::ResetTimer(const std::string& timerName) {
    for (const auto& t : Named(timerName)) t->ResetTimer();
}

// Counts by flag, not by list size, because dead entries can still be waiting for the end of a
// pass.
std::size_t Timer::Count() {
    const auto& timers = S().m_timers;
    return static_cast<std::size_t>(std::count_if(timers.begin(), timers.end(), [](const TimerEventPtr& t) { return t->m_isLive; }));
}

// Outside a pass the entry is erased at once, so the caller must hold its own handle if it uses
// the timer afterwards.
void Timer::Kill(TimerEvent& timer) {
    State& s = S();
    timer.m_isLive = false;
    if (s.m_inPass) {
        s.m_hasDead = true;
        return;
    }
    std::erase_if(s.m_timers, [&](const TimerEventPtr& t) { return t.get() == &timer; });
}

void Timer::Compact() {
    State& s = S();
    // The survivors keep their order, so the list stays in creation order.
    std::erase_if(s.m_timers, [](const TimerEventPtr& t) { return !t->m_isLive; });
    s.m_hasDead = false;
}

std::vector<TimerEventPtr> Timer::Named(const std::string& timerName) {
    std::vector<TimerEventPtr> found;
    for (const auto& t : S().m_timers) {
        if (t->m_isLive && t->m_timerName == timerName) found.push_back(t);
    }
    return found;
}
