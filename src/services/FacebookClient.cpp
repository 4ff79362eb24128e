/*
 * Turns calls into debug log lines and OutsideTrackerLog records, and keeps the ready flag that
 * Init sets. The event and purchase calls do not check that flag; FacebookEventHelper does so
 * before calling them.
 */
#include "services/FacebookClient.h"

#include "engine/core/Debuger.h"
#include "services/OutsideTrackerLog.h"

namespace {

struct ClientState {
    bool initialized = false;
    bool initFails = false;
};

ClientState& C() {
    static ClientState state;
    return state;
}

nlohmann::ordered_json ParamsJson(const FacebookClient::Parameters& parameters) {
    // Starting from an explicit object makes an empty parameter map come out as {} and not as
    // null.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [key, value] : parameters) params[key] = value;
    return params;
}

void Record(const std::string& call, nlohmann::ordered_json fields = {}) {
    OutsideTrackerLog::Record(OutsideTrackerLog::kFacebook, call, std::move(fields));
}

}  // namespace

bool FacebookClient::IsInitialized() { return C().initialized; }

void FacebookClient::Init(std::function<void()> onInitComplete) {
    C().initialized = !C().initFails;
    Record("init", {{"ready", C().initialized}});
    // The callback runs inside Init, after the flag and the record are set, so it sees the final
    // state and anything it records follows "init".
    if (onInitComplete) onInitComplete();
}

void FacebookClient::ActivateApp() {
    Debuger::Log("Facebook: app activated");
    Record("activateApp");
}

void FacebookClient::LogAppEvent(const std::string& eventName, const Parameters& parameters) {
    auto params = ParamsJson(parameters);
    Debuger::Log("Facebook event: " + eventName + " " + params.dump());
    Record("logAppEvent", {{"name", eventName}, {"params", std::move(params)}});
}

void FacebookClient::LogPurchase(float amount, const std::string& currency, const Parameters& parameters) {
    auto params = ParamsJson(parameters);
    Debuger::Log("Facebook purchase: " + std::to_string(amount) + " " + currency + " " + params.dump());
    Record("logPurchase", {{"amount", amount}, {"currency", currency}, {"params", std::move(params)}});
}

// The setting lasts until it is changed or Reset clears it, and it does not affect a client that
// is already initialized.
void FacebookClient::SetInitFails(bool fails) { C().initFails = fails; }
void FacebookClient::Reset() { C() = ClientState{}; }
