/*
 * Forwards general, level and tutorial events first to the AppsFlyer helper and then to the
 * Facebook helper, while purchases go to Facebook alone. It holds no state and checks nothing
 * itself.
 */
#include "services/EventTrackingHelper.h"

#include "services/AppsFlyerEventHelper.h"
#include "services/FacebookEventHelper.h"

void EventTrackingHelper::TrackEvent(const std::string& eventName) {
    AppsFlyerEventHelper::TrackTolvarEvent(eventName);
    FacebookEventHelper::TrackEvent(eventName);
}

void EventTrackingHelper::TrackEvent(const std::string& eventName, const std::map<std::string, std::string>& parameters) {
    AppsFlyerEventHelper::TrackTolvarEvent(eventName, parameters);
    FacebookEventHelper::Parameters copied;
    // The Facebook map holds JSON values, so the string map is converted entry by entry. Values
    // stay JSON strings: "5" is not turned into the number 5.
    for (const auto& [key, value] : parameters) copied[key] = value;
    FacebookEventHelper::TrackEvent(eventName, copied);
}

void EventTrackingHelper::TrackLevelAchievedEvent(int level) {
    AppsFlyerEventHelper::TrackLevelAchievedEvent(level);
    FacebookEventHelper::TrackLevelAchievedEvent(level);
}

void EventTrackingHelper::TrackTutorialCompleteEvent(const std::string& tutorialId, const std::string& tutorialName) {
    AppsFlyerEventHelper::TrackTutorialCompleteEvent(tutorialId, tutorialName);
    FacebookEventHelper::TrackTutorialCompleteEvent(tutorialId, tutorialName);
}

void EventTrackingHelper::TrackPuchaseEvent(float revenue, const std::string& currency, const std::string& skuId,
                                            const std::string& skuName) {
    // AppsFlyerClient gets a purchase's price and currency elsewhere, from the default receipt
    // validator in IapManager.
    FacebookEventHelper::TrackPurchaseEvent(revenue, currency, skuId, skuName);
}
