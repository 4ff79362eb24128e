#pragma once
// The callback of a timer: takes the object array the timer was scheduled with. Any
// function object taking `const TimerObjects&`, or taking nothing, converts to it.
#include <any>
#include <concepts>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

using TimerObjects = std::vector<std::any>;

class TimerCallBack {
public:
    TimerCallBack() = default;
    TimerCallBack(std::nullptr_t) {}

    template <typename F>
        requires(std::invocable<F&, const TimerObjects&> && !std::same_as<std::decay_t<F>, TimerCallBack>)
    TimerCallBack(F function) : m_function(std::move(function)) {}

    template <typename F>
        requires(std::invocable<F&> && !std::invocable<F&, const TimerObjects&> &&
                 !std::same_as<std::decay_t<F>, TimerCallBack>)
    TimerCallBack(F function) : m_function([fn = std::move(function)](const TimerObjects&) mutable { fn(); }) {}

    explicit operator bool() const { return static_cast<bool>(m_function); }
    void operator()(const TimerObjects& objs) const {
        if (m_function) m_function(objs);
    }

private:
    std::function<void(const TimerObjects&)> m_function;
};
