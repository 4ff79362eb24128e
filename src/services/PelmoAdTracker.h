#pragma once
// The publisher's install measurement on the Pelmo channels: during the first 48 hours
// after install it reports app starts, day-one retention and every ad impression (with
// its revenue) to the attribution tracker. Impressions come from the native side as
// broadcasts to "TrackPelmoAdEvent" and "TrackPelmoAdIPUEvent".
//
// Stored date-times are local "yyyyMMddHHmmss" texts. One that does not read back is
// logged; an unreadable install time counts as more than 48 hours ago, so a damaged
// store never opens a new measurement window.
#include <cstdint>
#include <memory>
#include <string>

class PelmoAdTracker {
public:
    static constexpr const char* kObjectName = "__PELMO_AD_TRACKER__";
    static constexpr const char* SceneIdParam = "item_id";
    static constexpr const char* SceneDespParam = "description";
    static constexpr const char* AdTypeParam = "type";
    static constexpr const char* AdEcpmParam = "ecpm";
    static constexpr const char* AdSdkNetworkParam = "sdk_name";
    static constexpr const char* AdUnitIdParam = "pid";
    static constexpr const char* AdLabelParam = "label";
    static constexpr const char* delimeter = "###";
    static constexpr const char* PelmoAppStartEvent = "w_app_start";
    static constexpr const char* PelmoDay1RetentionEvent = "day1_retention";
    static constexpr const char* PelmoDay1Retention24HourEvent = "day1_retention_24h";

    static constexpr const char* kInstallTimeKey = "pelmo_install_time";
    static constexpr const char* kAppStartTimeKey = "pelmo_app_start_time";
    static constexpr const char* kRetentionSentKey = "pelmo_day1_retention_send";
    static constexpr const char* kRetention24hSentKey = "pelmo_day1_retention_24h_send";

    static constexpr double kWindowSeconds = 172800;  // 48 hours
    static constexpr double kAppStartGap = 150;
    static constexpr double kRetentionAfter = 21600;     // 6 hours
    static constexpr double kRetention24hAfter = 86400;  // 24 hours

    static inline int sceneId = 1;
    static inline std::string sceneDesp = "Default";
    static inline bool beyond48Hours = false;

    // Registers the broadcast receivers, then creates the tracker on a Pelmo channel when
    // there is none.
    static void Init();
    static PelmoAdTracker* Instance();

    // The shell's pause changes; a resume reports the app start and the retention.
    static void OnApplicationPause(bool paused);

    // "event###type###ecpm###sdk###pid" and "event###label".
    static void TrackPelmoAdEvent(const std::string& report);
    static void TrackPelmoAdIPUEvent(const std::string& report);

    // Seconds from the stored date-time under `key` to now; -1 when nothing (or nothing
    // readable) is stored.
    static double timeDiff(const std::string& key);

    // The stored form of a moment of the wall clock, and its reading.
    static std::string FormatTime(std::int64_t unixSeconds);
    static bool ParseTime(const std::string& text, std::int64_t* unixSeconds);

    static void Reset();
    ~PelmoAdTracker();

private:
    PelmoAdTracker();
    void OnResume();
    static void StoreNow(const std::string& key);
};
