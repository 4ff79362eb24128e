/*
 * Starts the attribution client with the key and app id that fit the current distribution channel,
 * then forwards game events to it. The channel is read from KymUtils on each call, so Init and the
 * tracking calls gate themselves and callers need no check. ConfigureFromSettings has to run
 * before Init, because Init hands over whatever keys are stored at that moment.
 */
#include "services/AppsFlyerEventHelper.h"

#include "engine/core/Debuger.h"
#include "engine/core/Settings.h"
#include "platform/KymUtils.h"
#include "services/AppsFlyerClient.h"

#include <algorithm>
#include <cctype>

namespace {

// The unsigned char parameter matters: std::isalnum is undefined for the negative values a plain
// char may hold.
bool IsKeyShaped(const std::string& key) {
    return key.size() == 22 && std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isalnum(c); });
}

void StartClient(const std::string& appId) {
    const std::string key = AppsFlyerEventHelper::GetDevKey();
    AppsFlyerClient::setAppsFlyerKey(key);
    AppsFlyerClient::setAppID(appId);
    AppsFlyerClient::initSDK(key, AppsFlyerEventHelper::kCallbackObjectName);
}

}  // namespace

void AppsFlyerEventHelper::ConfigureFromSettings(const Settings& settings) {
    // A key of the wrong shape only causes a warning; it stays stored and Init still passes it on.
    TolvarDevKey = settings.GetString("appsflyer.tolvar_key");
    PelmoDevKey = settings.GetString("appsflyer.pelmo_key");
    // The keys themselves are never logged, only that one has the wrong shape.
    if (!IsKeyShaped(TolvarDevKey)) Debuger::LogWarning("appsflyer.tolvar_key is not 22 letters and digits");
    if (!IsKeyShaped(PelmoDevKey)) Debuger::LogWarning("appsflyer.pelmo_key is not 22 letters and digits");
}

bool AppsFlyerEventHelper::IsTolvarChannel(const std::string& channel) {
    return channel == "APP_STORE" || channel == "GOOGLE_PLAY";
}

bool AppsFlyerEventHelper::IsPelmoChannel(const std::string& channel) {
    return channel == "YD_TOUTIAO" || channel == "YD_TOUTIAO_EXT";
}

bool AppsFlyerEventHelper::IsTolvarVersion() { return IsTolvarChannel(KymUtils::GetChannel()); }
bool AppsFlyerEventHelper::IsPelmoVersion() { return IsPelmoChannel(KymUtils::GetChannel()); }
bool AppsFlyerEventHelper::IsAppsFlyerEnabled() { return IsTolvarVersion() || IsPelmoVersion(); }

std::string AppsFlyerEventHelper::GetDevKey() {
    if (IsTolvarVersion()) return TolvarDevKey;
    if (IsPelmoVersion()) return PelmoDevKey;
    return {};
}

void AppsFlyerEventHelper::Init(const std::string& iosAppId, const std::string& androidPackageName) {
    const std::string channel = KymUtils::GetChannel();
    // This branch reports the launch itself and never calls initSDK, whereas the other channels go
    // through StartClient. Only Pelmo channels add the device identifiers and the session gap of 2
    // seconds.
    if (channel == "APP_STORE") {
        AppsFlyerClient::setAppsFlyerKey(GetDevKey());
        AppsFlyerClient::setAppID(iosAppId);
        AppsFlyerClient::trackAppLaunch();
    } else if (channel == "GOOGLE_PLAY") {
        StartClient(androidPackageName);
    } else if (IsPelmoChannel(channel)) {
        StartClient(androidPackageName);
        AppsFlyerClient::setCollectIMEI(true);
        AppsFlyerClient::setCollectAndroidID(true);
        AppsFlyerClient::setMinTimeBetweenSessions(2);
    }
}

void AppsFlyerEventHelper::TrackTolvarEvent(const std::string& eventName, const Parameters& parameters) {
    if (IsTolvarVersion()) AppsFlyerClient::trackRichEvent(eventName, parameters);
}

void AppsFlyerEventHelper::TrackPelmoEvent(const std::string& eventName, const Parameters& parameters) {
    if (IsPelmoVersion()) AppsFlyerClient::trackRichEvent(eventName, parameters);
}

void AppsFlyerEventHelper::TrackLevelAchievedEvent(int level) {
    TrackTolvarEvent("af_level_achieved", {{"af_level", std::to_string(level)}});
}

void AppsFlyerEventHelper::TrackTutorialCompleteEvent(const std::string& tutorialId, const std::string& tutorialName) {
    // af_success is fixed at "1", so call this only for a finished tutorial; its name travels as
    // af_content_type.
    TrackTolvarEvent("af_tutorial_completion",
                     {{"af_success", "1"}, {"af_content_id", tutorialId}, {"af_content_type", tutorialName}});
}

void AppsFlyerEventHelper::StopTracking() {
    // Nothing in this class passes false, so it offers no way to resume tracking.
    if (IsAppsFlyerEnabled()) AppsFlyerClient::stopTracking(true);
}
