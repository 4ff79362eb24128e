#pragma once
// One game event fanned out to both outside trackers (each applies its own channel rule).
#include <map>
#include <string>

class EventTrackingHelper {
public:
    static void TrackEvent(const std::string& eventName);
    static void TrackEvent(const std::string& eventName, const std::map<std::string, std::string>& parameters);
    static void TrackLevelAchievedEvent(int level);
    static void TrackTutorialCompleteEvent(const std::string& tutorialId, const std::string& tutorialName);
    static void TrackPuchaseEvent(float revenue, const std::string& currency, const std::string& skuId,
                                  const std::string& skuName);
};
