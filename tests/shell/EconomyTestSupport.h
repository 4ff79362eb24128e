#pragma once
// Small builders shared by the economy table and band tests.
#include "shell/EconomySample.h"

#include <functional>
#include <stdexcept>
#include <string>

inline EconomySample At(double seconds, const char* coins, double income, long long customers, int rooms) {
    EconomySample s;
    s.seconds = seconds;
    s.coins = coins;
    s.coinsEarned = coins;
    s.incomeSec = income;
    s.customersServed = customers;
    s.roomsBuilt = rooms;
    return s;
}

// The message of what `f` throws, or "nothing thrown".
inline std::string Thrown(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "nothing thrown";
}
