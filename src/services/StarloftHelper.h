#pragma once
// The game's own analytics client. Each event becomes one signed JSON message POSTed to
// the tracking endpoint ("/track.do" under the `tracking.url` setting); messages that
// cannot go out wait in QZBrokenNetworkLog. On the first launch it also sends the install
// and device facts and a signed install ping (GET under `tracking.install_url`). Session
// events follow the application's pause changes and local midnight.
//
// The signing key (AppKey) is never logged. The shell calls InitFromSettings at launch and
// passes the application's pause changes and its quit to OnApplicationPause and
// OnApplicationQuit; Init hooks the per-frame step into the main frame loop.
#include "engine/core/FrameLoop.h"
#include "engine/core/GameClock.h"
#include "engine/net/HttpResponse.h"
#include "services/AdsTypes.h"
#include "services/QZValue.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Settings;

class StarloftHelper {
public:
    static constexpr const char* QZ_EVENT_INSTALL = "install";
    static constexpr const char* QZ_EVENT_DEVICEINFO = "deviceinfo";
    static constexpr const char* QZ_EVENT_LOGIN = "login";
    static constexpr const char* QZ_EVENT_BACKGROUND = "background";
    static constexpr const char* QZ_EVENT_NEWGUIDE = "newGuide";
    static constexpr const char* QZ_EVENT_ADS = "rewardedVideo";
    static constexpr const char* QZ_EVENT_GETDIAMOND = "getDiamond";
    static constexpr const char* QZ_EVENT_USEDIAMOND = "useDiamond";
    static constexpr const char* QZ_EVENT_ACHIEVEMENT = "task";
    static constexpr const char* QZ_EVENT_SESSION = "sessionRecord";
    static constexpr int SESSION_INTERUPTION_THRESHOLD = 60;
    static constexpr std::size_t kMaxValues = 8;

    static constexpr const char* kInstallKey = "_QZ_INSTALL";
    static constexpr const char* kSessionIndexKey = "SessionIndex";
    static constexpr const char* kSessionOverKey = "SessionOver";
    static constexpr const char* kObjectName = "__Starloft__Helper__";
    static constexpr const char* kLane = "starloft";

    static inline std::string AppID;
    static inline std::string AppKey;
    // Base URLs of the two endpoints; empty means not configured.
    static inline std::string TrackingUrl;
    static inline std::string InstallUrl;
    // The application version sent as "ver".
    static inline std::string Version = "0.1.0";
    static inline double RequestTimeoutSeconds = 10.0;
    static inline GameClock::TimePoint sessionStartTime{};

    // What the client needs from services built elsewhere (the A/B test, the renderer).
    // Missing hooks: nothing is called and "confVersion" is 1010.
    struct Hooks {
        std::function<void()> installInit;
        std::function<void()> loginInit;
        std::function<std::string()> confVersion;
    };
    static void SetHooks(Hooks hooks);

    // Endpoints from the settings, then Init with `tracking.app_id` and `tracking.app_key`.
    static void InitFromSettings(const Settings& settings);
    static void Init(const std::string& appId, const std::string& appKey);
    static StarloftHelper* Instance();

    // The game's entry: at most 8 values, sent as "v1".."v8".
    static void Track(const std::string& eventName, const std::vector<QZValue>& values = {});
    // Ad steps (ADS_FAILED lives with the advertising types): [actionID, originID,
    // failure name or empty, network state].
    static void TrackADS(const std::string& eventName, int actionID, int originID, ADS_FAILED failed);
    static void TrackADS(int actionID, int originID, ADS_FAILED failed);
    static void TriggerAppStartEvent() {}
    static int Level() { return 1; }

    static void OnApplicationPause(bool paused);
    // Saves the offline queue for the next start.
    static void OnApplicationQuit();
    // The per-frame step (the frame loop calls it): the one-second tick and the queue.
    static void Update(float unscaledDt);

    // The message an event would be sent as now.
    static std::string BuildMessage(const std::string& eventName, const std::vector<std::string>& values);

    // Back to the state of a new process (tests): no client, empty queue, answers
    // still under way forgotten.
    static void Reset();

    ~StarloftHelper();

private:
    StarloftHelper();
    void StartUp();
    void Tick();
    void OnMidnightEve();
    void OnMidnight();

    static void TrackQZEvent(const std::string& eventName, const std::vector<std::string>& values);
    static void ResendTrackQZEvent(std::uint64_t seq, const std::string& text);
    static void Post(std::uint64_t seq, const std::string& text);
    static void OnPostFinished(std::uint64_t seq, const std::string& text, const HttpResponse& response);
    static void SendDeviceInfo();
    static void SendInstallPing();
    static void TrackSessionEnd(bool storeSessionOver);
    static void AddSessionIndex();

    FrameLoop::Handle m_frameHook = 0;
    double m_tickClock = 0.0;
    std::int64_t m_lastTickSecond = 0;  // local wall-clock second of the last tick
};
