#pragma once
// The attribution tracker's side of the game. Which channels report to it is decided by
// the distribution channel the native plugin names: the Tolvar channels ("APP_STORE",
// "GOOGLE_PLAY") and the Pelmo channels ("YD_TOUTIAO", "YD_TOUTIAO_EXT"); on any other
// channel every call here does nothing.
#include <map>
#include <string>

class Settings;

class AppsFlyerEventHelper {
public:
    using Parameters = std::map<std::string, std::string>;

    static constexpr const char* kCallbackObjectName = "AppsFlyerTrackerCallbacks";

    // Developer keys per channel class (settings `appsflyer.tolvar_key`, `appsflyer.pelmo_key`).
    static inline std::string TolvarDevKey;
    static inline std::string PelmoDevKey;
    static void ConfigureFromSettings(const Settings& settings);

    static void Init(const std::string& iosAppId, const std::string& androidPackageName);

    static bool IsAppsFlyerEnabled();
    static bool IsTolvarVersion();
    static bool IsPelmoVersion();
    static bool IsTolvarChannel(const std::string& channel);
    static bool IsPelmoChannel(const std::string& channel);
    static std::string GetDevKey();

    static void TrackTolvarEvent(const std::string& eventName, const Parameters& parameters = {});
    static void TrackPelmoEvent(const std::string& eventName, const Parameters& parameters = {});
    static void TrackLevelAchievedEvent(int level);
    static void TrackTutorialCompleteEvent(const std::string& tutorialId, const std::string& tutorialName);
    static void StopTracking();
};
