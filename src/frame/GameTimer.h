#pragma once
// A wall-clock stopwatch (GameClock::Now) that adds up seconds while running. With a
// save key the total is kept as text in the key-value store and survives restarts; with
// an empty key it lives in memory only and the store is never touched.
#include <chrono>
#include <string>

class KeyValueStore;

class GameTimer {
public:
    explicit GameTimer(std::string key = "");
    GameTimer(std::string key, KeyValueStore& store);

    void TimeStart();
    void TimeEnd();
    void SaveTime(bool IsGet);
    // Whole seconds, truncated toward zero.
    int GetTotalTime();
    void ResetTime();

    std::chrono::system_clock::time_point Time;  // start of the current running stretch
    double TotalTime = 0.0;
    bool IsEnd = false;  // true while stopped
    std::string savekey;

private:
    double SecondsSinceStart() const;
    KeyValueStore& m_store;
};
