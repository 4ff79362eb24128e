#pragma once
// Our stand-in for the social-analytics service's client package. Starting it completes
// at once (there is no service to reach on the desktop) unless a test makes it fail;
// every call is recorded in OutsideTrackerLog ("facebook") and nothing is sent.
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>

class FacebookClient {
public:
    using Parameters = std::map<std::string, nlohmann::json>;

    static bool IsInitialized();
    static void Init(std::function<void()> onInitComplete);
    static void ActivateApp();
    // An event without a value to sum.
    static void LogAppEvent(const std::string& eventName, const Parameters& parameters);
    static void LogPurchase(float amount, const std::string& currency, const Parameters& parameters);

    // Tests: the next Init completes without making the client ready.
    static void SetInitFails(bool fails);
    static void Reset();
};
