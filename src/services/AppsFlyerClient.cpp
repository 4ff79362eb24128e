/*
 * Holds one process-wide client state and passes the calls made on it to OutsideTrackerLog under
 * the kAppsFlyer name. Setters store their value and then record the call, while the collection
 * and session options are only recorded. The started and stopped flags are kept for the getters,
 * and no call here is held back by them. A purchase validation depends on a listener registered
 * beforehand, because its outcome is recorded under one of that listener's method names.
 */
#include "services/AppsFlyerClient.h"

#include "engine/core/Debuger.h"
#include "services/OutsideTrackerLog.h"

namespace {

struct ClientState {
    std::string devKey;
    std::string appId;
    bool started = false;
    bool stopped = false;
    AppsFlyerClient::ValidationListener listener;
};

// The state is built on first use, so it exists even if a static initialiser elsewhere calls in
// early. It comes back by reference, so assignments through C() persist.
ClientState& C() {
    static ClientState state;
    return state;
}

// Without fields the record carries a JSON null, not an empty object. The ordered type keeps
// fields in the order they are written at the call.
void Record(const std::string& call, nlohmann::ordered_json fields = {}) {
    OutsideTrackerLog::Record(OutsideTrackerLog::kAppsFlyer, call, std::move(fields));
}

}  // namespace

void AppsFlyerClient::setAppsFlyerKey(const std::string& devKey) {
    C().devKey = devKey;
    Record("setAppsFlyerKey", {{"devKey", devKey}});
}

void AppsFlyerClient::setAppID(const std::string& appId) {
    C().appId = appId;
    Record("setAppID", {{"appId", appId}});
}

void AppsFlyerClient::trackAppLaunch() {
    C().started = true;
    Debuger::Log("AppsFlyer: app launch");
    Record("trackAppLaunch");
}

void AppsFlyerClient::initSDK(const std::string& devKey, const std::string& callbackObjectName) {
    C().devKey = devKey;
    C().started = true;
    // setAppID has to run earlier for this line to name the application, since initSDK does not
    // receive the id itself.
    Debuger::Log("AppsFlyer: client started for " + C().appId);
    Record("initSDK", {{"devKey", devKey}, {"callbackObject", callbackObjectName}});
}

void AppsFlyerClient::setCollectIMEI(bool collect) { Record("setCollectIMEI", {{"value", collect}}); }
void AppsFlyerClient::setCollectAndroidID(bool collect) { Record("setCollectAndroidID", {{"value", collect}}); }
void AppsFlyerClient::setMinTimeBetweenSessions(int seconds) {
    Record("setMinTimeBetweenSessions", {{"seconds", seconds}});
}

void AppsFlyerClient::trackRichEvent(const std::string& eventName,
                                     const std::map<std::string, std::string>& eventValues) {
    // Starting from an explicit object makes an event without values come out as {} and not null.
    // The map is walked in key order, so the parameters are sorted by name.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [key, value] : eventValues) params[key] = value;
    // The text must be made before the next statement, which moves params away.
    Debuger::Log("AppsFlyer event: " + eventName + " " + params.dump());
    Record("trackRichEvent", {{"name", eventName}, {"params", std::move(params)}});
}

void AppsFlyerClient::stopTracking(bool stop) {
    C().stopped = stop;
    Debuger::Log(stop ? "AppsFlyer: tracking stopped" : "AppsFlyer: tracking resumed");
    Record("stopTracking", {{"value", stop}});
}

void AppsFlyerClient::registerValidatorListener(ValidationListener listener) {
    // Recorded before the move below, while the listener's three strings still hold their text.
    Record("registerValidatorListener", {{"object", listener.objectName},
                                         {"success", listener.successMethod},
                                         {"failure", listener.failureMethod}});
    C().listener = std::move(listener);
}

void AppsFlyerClient::validateAndTrackInAppPurchase(const std::string& publicKey, const std::string& signature,
                                                    const std::string& purchaseData, const std::string& price,
                                                    const std::string& currency, const ReceiptCheck& check,
                                                    const ValidationAnswer& answer) {
    // The receipt's parts are the player's purchase: only their sizes are recorded.
    Record("validateAndTrackInAppPurchase", {{"publicKeyLength", publicKey.size()},
                                             {"signatureLength", signature.size()},
                                             {"purchaseDataLength", purchaseData.size()},
                                             {"price", price},
                                             {"currency", currency}});
    // The check runs synchronously and before the listener is looked up, so it is carried out even
    // when its answer ends up dropped.
    const auto [ok, message] = check();
    const ValidationListener& l = C().listener;
    // An empty object name stands for no listener, which is the state at startup and after Reset.
    if (l.objectName.empty()) {
        Debuger::LogWarning("AppsFlyer: in-app validation without a listener; the answer is dropped");
        return;
    }
    // The record's call name is the listener's own method name: a check returning {false,
    // "expired"} is recorded under failureMethod with "expired" as the message.
    Record(ok ? l.successMethod : l.failureMethod, {{"object", l.objectName}, {"message", message}});
    answer(ok, message);
}

const std::string& AppsFlyerClient::DevKey() { return C().devKey; }
const std::string& AppsFlyerClient::AppId() { return C().appId; }
bool AppsFlyerClient::IsStarted() { return C().started; }
bool AppsFlyerClient::IsStopped() { return C().stopped; }

// Overwrites the state in place, so references handed out by DevKey and AppId stay valid but then
// read as empty. Entries already recorded are not touched here.
void AppsFlyerClient::Reset() { C() = ClientState{}; }
