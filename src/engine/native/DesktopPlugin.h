#pragma once
// The desktop stand-in for the phone plugin. Rewarded videos are a sponsor break: in the
// window the shell shows a countdown the player may close early; headless, the console's
// `ads` command decides the outcome. The banner is a sponsor strip across the bottom or the
// top of the screen, drawn by the shell in a band of its own beside the game and taking the
// touches that land on it;
// its button buys the removal of ads, which takes the strip away for good. Purchases go to a
// stand-in store (DesktopBilling) whose outcome the console's `purchase` command sets.
// Network state, device facts, the channel, message boxes and the quit dialog are answered
// from settings and hooks the window loop sets.
#include "engine/native/DesktopBilling.h"
#include "engine/native/NativePlugin.h"

#include <functional>
#include <string>

class KeyValueStore;

class DesktopPlugin : public NativePlugin {
public:
    enum class Network { Wifi, Carrier, Offline };

    // Action numbers the plugin understands.
    enum Action {
        kOpenUrl = 1, kMessageBox = 7, kShare = 8, kPurchaseSucceeded = 11, kShowBanner = 12, kHideBanner = 13,
        kQuit = 16, kShowInterstitial = 31, kRemoveBanner = 35, kBannerVisible = 36, kRestoreSucceeded = 37,
        kClearNotifications = 49, kPlayRewarded = 51, kRewardedReady = 52, kRewardEarned = 53,
        kRewardedStarted = 54, kRewardedClosed = 55, kBroadcast = 56, kNetworkReachable = 64, kAudioOff = 94,
        kAudioOn = 95, kWifi = 104, kDeviceId = 105, kOsName = 106, kDeviceType = 107, kDeviceIdFallback = 112,
        kInterstitialReady = 118, kInterstitialStarted = 119, kInterstitialStopped = 120,
        kInterstitialFailed = 121, kAdClicked = 122, kChannel = 126, kNativeVersion = 136,
        kFinishPurchases = 137,
    };

    // `store` keeps the device id; it must outlive the plugin.
    DesktopPlugin(KeyValueStore& store, Network network, std::string channel);

    void CallActionVoid(int action, const std::string& param) override;
    std::string CallActionRetString(int action, const std::string& param) override;
    void CallActionVoidCallback(int action, int callbackTag, const std::string& param) override;
    NativeBilling* GetIabHelper() override { return &m_billing; }
    DesktopBilling& Billing() { return m_billing; }

    // What later ad requests meet (the console's `ads` command).
    void SetAdsReady(bool ready) { m_adsReady = ready; }
    void SetNetwork(Network network) { m_network = network; }
    void SetWatchToEnd(bool watch) { m_watchToEnd = watch; }
    bool AdsReady() const { return m_adsReady; }
    Network GetNetwork() const { return m_network; }
    bool WatchToEnd() const { return m_watchToEnd; }
    static bool ParseNetwork(const std::string& text, Network* out);

    // Window hooks. A sponsor break gets the lock key and a finish call: true when it ran
    // to the end, false when the player closed it early. Without the hook the outcome is
    // WatchToEnd() at once.
    using SponsorBreak = std::function<void(const std::string& lockKey, std::function<void(bool)> finish)>;
    void SetSponsorBreakHook(SponsorBreak hook) { m_sponsorBreak = std::move(hook); }
    // The confirm-quit dialog; calls `confirm(true)` when the player wants to leave.
    using QuitDialog = std::function<void(std::function<void(bool)> confirm)>;
    void SetQuitDialogHook(QuitDialog hook) { m_quitDialog = std::move(hook); }
    using MessageBox = std::function<void(const std::string& title, const std::string& message)>;
    void SetMessageBoxHook(MessageBox hook) { m_messageBox = std::move(hook); }
    // Called right after the banner shows, hides or changes its edge: the shell gives the
    // game the rest of the window at once.
    void SetBannerChangeHook(std::function<void()> hook) { m_bannerChanged = std::move(hook); }

    const std::string& DeviceId() const { return m_deviceId; }
    bool BannerVisible() const { return m_bannerVisible; }
    bool BannerAtTop() const { return m_bannerAtTop; }
    // Removed for good (action 35); remembered in the store across launches.
    bool BannerRemoved() const { return m_bannerRemoved; }

    // Where the strip and its remove-ads button lie on a screen of that size, in its pixels.
    struct StripRect {
        float x = 0, y = 0, width = 0, height = 0;
        bool Contains(float px, float py) const { return px >= x && px < x + width && py >= y && py < y + height; }
    };
    StripRect BannerStrip(float screenWidth, float screenHeight) const;
    StripRect BannerRemoveButton(float screenWidth, float screenHeight) const;
    // A touch at a screen pixel: true when the visible strip took it. The button starts the
    // remove-ads purchase; the rest of the strip is the sponsor's and does nothing here.
    bool TouchBanner(float x, float y, float screenWidth, float screenHeight);
    // The plugin's own remove-ads purchase. It ends as the stand-in store ends purchases
    // (DesktopBilling's outcome): paid answers "purchase succeeded" (11), already owned
    // "restore succeeded" (37), naming the flag kRemoveAdsPurchaseKey; anything else ends
    // without an answer.
    void BuyRemoveAds();

    bool SponsorBreakRunning() const { return m_breakRunning; }

    static constexpr const char* kDeviceIdKey = "DeviceUUID";
    static constexpr const char* kBannerRemovedKey = "DesktopBannerRemoved";
    static constexpr const char* kRemoveAdsPurchaseKey = "DesktopRemoveAdsPurchased";
    // The strip's height as a share of a portrait screen's width: a phone's automatic banner
    // is 50 points on a screen some 400 points wide; a little slimmer here, as the game gives
    // up that much of its height while the strip shows.
    static constexpr float kStripHeightShare = 0.09f;
    // Each ad that starts is reported as an impression (action 56 to "TrackPelmoAdEvent").
    static constexpr const char* kImpressionEvent = "ad_impression";
    static constexpr const char* kAdNetworkName = "desktop_sponsor";

private:
    void PlayRewarded(const std::string& lockKey);
    void FinishRewarded(const std::string& lockKey, bool watched);
    void ShowInterstitial();
    void ShowBanner(const std::string& banner);
    void RemoveBanner();
    void SetBanner(bool visible, bool atTop);
    void ReportImpression(const std::string& adType, const std::string& adUnit);
    void Answer(int tag, const std::string& value, int action);
    static std::string NewUuid();
    static std::string OsFullName();

    KeyValueStore& m_store;
    Network m_network;
    std::string m_channel;
    std::string m_deviceId;
    bool m_adsReady = true;
    bool m_watchToEnd = true;
    bool m_bannerVisible = false;
    bool m_bannerAtTop = false;
    bool m_bannerRemoved = false;
    bool m_breakRunning = false;
    SponsorBreak m_sponsorBreak;
    QuitDialog m_quitDialog;
    MessageBox m_messageBox;
    std::function<void()> m_bannerChanged;
    DesktopBilling m_billing;
};
