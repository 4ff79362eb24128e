#pragma once
// The social-analytics tracker's side of the game. Only the Tolvar channels report to it.
// The shell starts it once at launch (Start, the component's start) and reports an app
// activation on every resume.
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <optional>
#include <string>

class FacebookEventHelper {
public:
    using Parameters = std::map<std::string, nlohmann::json>;

    // Remote configuration as this helper needs it: whether it has synced and the
    // experiment group it answers ("nothing" when it has no such value). Without hooks
    // it has not synced and answers nothing.
    struct RemoteConfigHooks {
        std::function<bool()> isInited;
        std::function<std::optional<std::string>()> experimentGroup;
    };
    static void SetRemoteConfigHooks(RemoteConfigHooks hooks);
    static constexpr float kExperimentGroupWait = 3.0f;

    static inline bool facebookInitCalled = false;

    // The component's start: starts the client once per process on Tolvar channels.
    static void Start();

    static void TrackAppActivateEvent();
    static void TrackEvent(const std::string& eventName);
    static void TrackEvent(const std::string& eventName, const Parameters& parameters);
    static void TrackLevelAchievedEvent(int level);
    static void TrackTutorialCompleteEvent(const std::string& tutorialId, const std::string& tutorialName);
    static void TrackPurchaseEvent(float revenue, const std::string& currency, const std::string& skuId,
                                   const std::string& skuName);

    // Back to the state of a new process (tests).
    static void Reset();

private:
    static void OnInitComplete();
    static void ReportExperimentGroup();
    static void SendExperimentGroup();
};
