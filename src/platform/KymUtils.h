#pragma once
// The game's side of the native plugin: typed calls by action number, and the dispatcher
// of the plugin's "tag#$#value#$#action" answers. Without a plugin every call does
// nothing and every question answers "" (not ready, not visible, offline).
#include <functional>
#include <map>
#include <string>

class KymUtils {
public:
    // Sends action 137 (finish pending purchases).
    static void Start();

    // The entry for the plugin's answers (the shell's Native_Callback). Malformed
    // messages are logged and dropped.
    static void DispatchNativeMessage(const std::string& message);

    // Rewarded videos.
    static bool IsGetFreeRewardVideoReady(bool skipWhenAdsRemoved, const std::string& lockKey);
    static void PlayGetFreeRewardVideo(const std::string& lockKey, bool clearUnlockedFirst);
    static bool IsGetFreeUnlocked(const std::string& lockKey);

    // Interstitials and banner.
    static bool IsInterstitialReady();
    static void ShowInterstitial();
    static void ShowAds(const std::string& banner);
    static void HideAds();
    static void RemoveAds();
    static bool IsAdsVisible();
    static bool IsAdsRemoved();
    static void SetAdsRemoved(bool removed);

    // Dialogs and notifications.
    static void ShowQuitDialog();
    static void ClearAllNotifications();
    static void OpenUrl(const std::string& url);
    static void ShowMessageBox(const std::string& title, const std::string& message);
    static void SetReminders(const std::string& nextDay, const std::string& thirdDay, const std::string& fourthDay);

    // Device facts.
    static bool IsNetworkReachable();
    static bool IsWifi();
    static std::string GetDeviceId();
    static std::string GetOsFullName();
    static std::string GetDeviceType();
    static std::string GetChannel();  // cached after the first answer
    static void SetVeskNativeAndroidVersion(int version);
    static bool IsAndroidNotchSupport(float screenWidth, float screenHeight);
    static bool IsIphoneXSeries() { return false; }

    // Callbacks the game subscribes to (each a list: several services listen).
    using KeyTagHandler = std::function<void(const std::string& lockKey, int tag)>;
    using Handler = std::function<void()>;
    static void AddRewardHandlers(KeyTagHandler earned, KeyTagHandler started, KeyTagHandler closed);
    static void AddInterstitialHandlers(Handler started, Handler stopped, Handler failed);
    static void AddAdClickHandler(std::function<void(int)> clicked);
    static void SetQuitHandler(Handler quit);

    // Action 56 calls a method by name with one text argument. Only the receivers
    // registered here can be reached; any other name is logged and ignored.
    static void RegisterBroadcastReceiver(const std::string& method, std::function<void(const std::string&)> receiver);

    // Back to the state of a new process (restart within one run, tests).
    static void Reset();

    static constexpr const char* kRemovedAdsKey = "isRemovedAds";

private:
    static void SetVolumeForAd(bool playing);
};
