#pragma once
// Our stand-in for the attribution service's client package. It keeps the settings the
// game gives it and records every call in OutsideTrackerLog ("appsflyer"); it sends
// nothing. The developer key is recorded as given (it is what the client would send)
// but never written to the log.
#include <functional>
#include <map>
#include <string>
#include <utility>

class AppsFlyerClient {
public:
    static void setAppsFlyerKey(const std::string& devKey);
    static void setAppID(const std::string& appId);
    static void trackAppLaunch();
    static void initSDK(const std::string& devKey, const std::string& callbackObjectName);
    static void setCollectIMEI(bool collect);
    static void setCollectAndroidID(bool collect);
    static void setMinTimeBetweenSessions(int seconds);
    static void trackRichEvent(const std::string& eventName, const std::map<std::string, std::string>& eventValues);
    static void stopTracking(bool stop);
    // In-app purchase validation: the listener names the object and the two methods the
    // client answers; a validation is recorded and checked by the given check, whose
    // answer goes to the listener's success or failure method.
    struct ValidationListener {
        std::string objectName, successMethod, failureMethod;
    };
    static void registerValidatorListener(ValidationListener listener);
    using ReceiptCheck = std::function<std::pair<bool, std::string>()>;
    using ValidationAnswer = std::function<void(bool ok, const std::string& message)>;
    static void validateAndTrackInAppPurchase(const std::string& publicKey, const std::string& signature,
                                              const std::string& purchaseData, const std::string& price,
                                              const std::string& currency, const ReceiptCheck& check,
                                              const ValidationAnswer& answer);

    // What the client was given (tests and the console).
    static const std::string& DevKey();
    static const std::string& AppId();
    static bool IsStarted();
    static bool IsStopped();

    static void Reset();
};
