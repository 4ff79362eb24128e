#pragma once
// Thrown by Timer::GetTimer when no live timer has the asked name.
#include <stdexcept>
#include <string>

class TimerNotFoundException : public std::runtime_error {
public:
    explicit TimerNotFoundException(const std::string& name)
        : std::runtime_error("Get Timer  Exception not find ->" + name + "<-"), m_name(name) {}
    const std::string& Name() const { return m_name; }

private:
    std::string m_name;
};
