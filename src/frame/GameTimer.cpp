/*
 * A stopwatch that sums its running stretches in TotalTime and, given a key, keeps that sum in the
 * store as decimal text. Time marks where the uncounted stretch began, and IsEnd tells that none
 * is running. Code that adds a stretch must also move Time or set IsEnd, or the same seconds count
 * twice.
 */
#include "frame/GameTimer.h"

#include "engine/core/Debuger.h"
#include "engine/core/GameClock.h"
#include "engine/core/NumberChars.h"
#include "engine/store/KeyValueStore.h"

#include <charconv>
#include <cmath>

namespace {

std::string DecimalText(double v) {
    char buf[64];
    auto [ptr, ec] = NumberChars::ToChars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, ptr) : std::string("0");
}

}  // namespace

GameTimer::GameTimer(std::string key) : GameTimer(std::move(key), KeyValueStore::Shared()) {}

GameTimer::GameTimer(std::string key, KeyValueStore& store)
    : Time(GameClock::Now()), savekey(std::move(key)), m_store(store) {
    // Without a key the total lives in memory only, and SaveTime writes nothing.
    if (savekey.empty()) return;
    const std::string text = m_store.GetString(savekey, "0");
    double value = 0.0;
    auto [ptr, ec] = NumberChars::FromChars(text.data(), text.data() + text.size(), value);
    // A damaged entry starts the total afresh instead of failing the construction.
    if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value)) {
        Debuger::LogWarning("GameTimer: the stored total under " + savekey + " is not a number; starting from 0");
        value = 0.0;
    }
    TotalTime = value;
}

double GameTimer::SecondsSinceStart() const {
    return std::chrono::duration<double>(GameClock::Now() - Time).count();
}

void GameTimer::TimeStart() {
    IsEnd = false;
    Time = GameClock::Now();
}

void GameTimer::TimeEnd() {
    // Stopping a stopped watch adds nothing: its last stretch is already counted.
    if (!IsEnd) TotalTime += SecondsSinceStart();
    IsEnd = true;
    SaveTime(false);
}

void GameTimer::SaveTime(bool IsGet) {
    // With a total of 10 and 5 seconds running, this saves 15 and restarts the stretch from now.
    if (IsGet && !IsEnd) {
        TotalTime += SecondsSinceStart();
        Time = GameClock::Now();
    }
    if (savekey.empty()) return;
    m_store.SetString(savekey, DecimalText(TotalTime));
    m_store.Save();
}

int GameTimer::GetTotalTime() {
    if (!IsEnd) {
        TotalTime += SecondsSinceStart();
        Time = GameClock::Now();
        SaveTime(false);
    }
    // The fraction is dropped, so 59.9 gives 59. The limits come before the cast because
    // converting an out-of-range double to int is undefined.
    const double whole = std::trunc(TotalTime);
    if (whole >= 2147483647.0) return 2147483647;
    if (whole <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(whole);
}

// IsEnd is left alone: a running watch goes on from zero, a stopped one stays stopped.
void GameTimer::ResetTime() {
    Time = GameClock::Now();
    TotalTime = 0.0;
    SaveTime(false);
}
