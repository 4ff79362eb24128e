#pragma once
// What the game hands to the two outside trackers (the attribution client and the
// social-analytics client). Neither client talks to a network on the desktop: each call
// the game makes on them is kept here, per tracker, in the order it was made, so tests
// and the console (`trackers [NAME]`) can see exactly what would have been sent.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

class OutsideTrackerLog {
public:
    static constexpr const char* kAppsFlyer = "appsflyer";
    static constexpr const char* kFacebook = "facebook";

    // Appends {"call": call, ...fields, "time": Unix seconds of the wall clock}.
    static void Record(const std::string& tracker, const std::string& call, nlohmann::ordered_json fields = {});

    static bool IsTracker(const std::string& name);
    static std::vector<std::string> Trackers();
    // The calls made on one tracker, oldest first (an array, empty when there are none).
    static nlohmann::ordered_json Calls(const std::string& tracker);
    // Only the calls of that kind ("trackRichEvent", "logAppEvent", ...).
    static std::vector<nlohmann::ordered_json> CallsOf(const std::string& tracker, const std::string& call);

    // Back to the state of a new process (tests).
    static void Reset();
};
