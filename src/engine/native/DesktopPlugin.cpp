#include "engine/native/DesktopPlugin.h"

#include "engine/core/Debuger.h"
#include "engine/native/NativeBridge.h"
#include "engine/native/NativeMessage.h"
#include "engine/store/KeyValueStore.h"

#include <sys/utsname.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <random>
#include <vector>

namespace {

// The banner string: size code, x, y, width, height, ad id, and two more numbers, joined by
// commas. Every field but the ad id is a whole number.
bool ParseBanner(const std::string& text, int* y) {
    std::vector<std::string> fields;
    std::string::size_type start = 0;
    while (true) {
        const auto comma = text.find(',', start);
        fields.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (fields.size() != 8) return false;
    int numbers[8] = {};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i == 5) continue;  // the ad id
        const std::string& f = fields[i];
        const auto [end, ec] = std::from_chars(f.data(), f.data() + f.size(), numbers[i]);
        if (f.empty() || ec != std::errc() || end != f.data() + f.size()) return false;
    }
    *y = numbers[2];
    return true;
}

}  // namespace

DesktopPlugin::DesktopPlugin(KeyValueStore& store, Network network, std::string channel)
    : m_store(store), m_network(network), m_channel(std::move(channel)), m_billing(store) {
    m_bannerRemoved = m_store.GetInt(kBannerRemovedKey, 0) == 1;
    m_deviceId = m_store.GetString(kDeviceIdKey, "");
    if (m_deviceId.empty()) {
        m_deviceId = NewUuid();
        m_store.SetString(kDeviceIdKey, m_deviceId);
        m_store.Save();
    }
}

// Only these exact words are accepted; for others *out is left unchanged.
bool DesktopPlugin::ParseNetwork(const std::string& text, Network* out) {
    if (text == "wifi") *out = Network::Wifi;
    else if (text == "carrier") *out = Network::Carrier;
    else if (text == "offline") *out = Network::Offline;
    else return false;
    return true;
}

void DesktopPlugin::Answer(int tag, const std::string& value, int action) {
    NativeBridge::Instance().PostAnswer(NativeMessage{tag, value, action}.Format());
}

void DesktopPlugin::CallActionVoid(int action, const std::string& param) {
    switch (action) {
        case kOpenUrl:
            // The desktop opens nothing from a text it was handed; it only tells.
            Debuger::Log("plugin: open url " + param);
            break;
        case kShare: Debuger::Log("plugin: share " + param); break;
        case kShowBanner: ShowBanner(param); break;
        case kHideBanner: SetBanner(false, m_bannerAtTop); break;
        case kRemoveBanner: RemoveBanner(); break;
        case kQuit:
            if (m_quitDialog) {
                m_quitDialog([this](bool confirmed) {
                    if (confirmed) Answer(0, "", kQuit);
                });
            } else {
                Answer(0, "", kQuit);
            }
            break;
        case kShowInterstitial: ShowInterstitial(); break;
        case kClearNotifications: break;  // the desktop posts no local notifications
        case kPlayRewarded: PlayRewarded(param); break;
        case kFinishPurchases: break;  // no store on the desktop
        default: Debuger::LogWarning("plugin: action " + std::to_string(action) + " is not known here"); break;
    }
}

std::string DesktopPlugin::CallActionRetString(int action, const std::string& param) {
    switch (action) {
        case kBannerVisible: return m_bannerVisible ? "Y" : "N";
        // Unlike the interstitial query below, this one also says no while a break is running. The
        // ad queries answer "1" or "0", the banner and network ones "Y" or "N".
        case kRewardedReady: return (m_adsReady && m_network != Network::Offline && !m_breakRunning) ? "1" : "0";
        case kInterstitialReady: return (m_adsReady && m_network != Network::Offline) ? "1" : "0";
        case kNetworkReachable: return m_network != Network::Offline ? "Y" : "N";
        case kWifi: return m_network == Network::Wifi ? "Y" : "N";
        case kDeviceId:
        case kDeviceIdFallback: return m_deviceId;
        case kOsName: return OsFullName();
        case kDeviceType: return "Linux Desktop";
        case kChannel: return m_channel;
        case kNativeVersion: return param == "2" ? "Y" : "";
        default:
            Debuger::LogWarning("plugin: action " + std::to_string(action) + " answers nothing here");
            return "";
    }
}

void DesktopPlugin::CallActionVoidCallback(int action, int callbackTag, const std::string& param) {
    if (action == kMessageBox) {
        // Splits at the first bar only: "Sorry|a|b" gives the title "Sorry" and the message "a|b".
        // Without a bar the whole text is the message and the title is empty.
        const auto bar = param.find('|');
        const std::string title = bar == std::string::npos ? std::string() : param.substr(0, bar);
        const std::string message = bar == std::string::npos ? param : param.substr(bar + 1);
        if (m_messageBox) m_messageBox(title, message);
        else Debuger::Log("plugin: message box " + title + ": " + message);
        return;
    }
    (void)callbackTag;
    // Other actions run as plain ones; the callback tag is dropped, and their answers carry tag 0.
    CallActionVoid(action, param);
}

void DesktopPlugin::PlayRewarded(const std::string& lockKey) {
    if (m_breakRunning) {
        Debuger::LogWarning("plugin: a sponsor break is already running");
        return;
    }
    // Set before the hook is called, because the hook may finish at once and FinishRewarded
    // ignores a finish while the flag is clear.
    m_breakRunning = true;
    Answer(0, lockKey, kRewardedStarted);
    ReportImpression("rewardedVideo", lockKey);
    if (m_sponsorBreak) {
        // The key is captured by copy, as the finish call may come after this method has returned.
        m_sponsorBreak(lockKey, [this, lockKey](bool watched) { FinishRewarded(lockKey, watched); });
    } else {
        FinishRewarded(lockKey, m_watchToEnd);
    }
}

void DesktopPlugin::FinishRewarded(const std::string& lockKey, bool watched) {
    if (!m_breakRunning) return;  // a second finish of the same break changes nothing
    m_breakRunning = false;
    // The reward is posted ahead of the close. A break closed early posts only the close, so the
    // game gets no reward message for it.
    if (watched) Answer(0, lockKey, kRewardEarned);
    Answer(0, lockKey, kRewardedClosed);
}

// Nothing is displayed: started, impression and stopped are posted in one go. When ads are off or
// the network is offline, the failure is the only answer.
void DesktopPlugin::ShowInterstitial() {
    if (!m_adsReady || m_network == Network::Offline) {
        Answer(0, "", kInterstitialFailed);
        return;
    }
    Answer(0, "", kInterstitialStarted);
    ReportImpression("interstitial", "interstitial");
    Answer(0, "", kInterstitialStopped);
}

void DesktopPlugin::ShowBanner(const std::string& banner) {
    if (m_bannerRemoved) {
        Debuger::Log("plugin: the banner was removed for good; not shown");
        return;
    }
    int y = 0;
    if (!ParseBanner(banner, &y)) {
        Debuger::LogWarning("plugin: banner request not understood: \"" + banner + "\"");
        return;
    }
    // -1 and -2 are the phone plugin's top and bottom edges; a strip at a pixel row is not
    // offered here.
    if (y != -1 && y != -2) {
        Debuger::LogWarning("plugin: banner row " + std::to_string(y) + " is not offered; top (-1) or bottom (-2)");
        return;
    }
    SetBanner(true, y == -1);
}

void DesktopPlugin::SetBanner(bool visible, bool atTop) {
    const bool changed = visible != m_bannerVisible || (visible && atTop != m_bannerAtTop);
    m_bannerVisible = visible;
    m_bannerAtTop = atTop;
    if (changed && m_bannerChanged) m_bannerChanged();
}

void DesktopPlugin::RemoveBanner() {
    SetBanner(false, m_bannerAtTop);
    if (m_bannerRemoved) return;
    m_bannerRemoved = true;
    m_store.SetInt(kBannerRemovedKey, 1);
    m_store.Save();
    Debuger::Log("plugin: the banner is removed for good");
}

DesktopPlugin::StripRect DesktopPlugin::BannerStrip(float screenWidth, float screenHeight) const {
    // Sized by the width of a portrait screen, so a wide window does not get a tall strip.
    const float portraitWidth = std::min(screenWidth, screenHeight * 9.0f / 16.0f);
    const float height = portraitWidth * kStripHeightShare;
    return {0.0f, m_bannerAtTop ? 0.0f : screenHeight - height, screenWidth, height};
}

DesktopPlugin::StripRect DesktopPlugin::BannerRemoveButton(float screenWidth, float screenHeight) const {
    const StripRect strip = BannerStrip(screenWidth, screenHeight);
    const float margin = strip.height * 0.15f;
    const float width = strip.width * 0.26f;
    return {strip.x + strip.width - width - margin, strip.y + margin, width, strip.height - 2.0f * margin};
}

bool DesktopPlugin::TouchBanner(float x, float y, float screenWidth, float screenHeight) {
    if (!m_bannerVisible || !BannerStrip(screenWidth, screenHeight).Contains(x, y)) return false;
    if (BannerRemoveButton(screenWidth, screenHeight).Contains(x, y)) BuyRemoveAds();
    else Debuger::Log("plugin: the sponsor strip was tapped");
    return true;
}

void DesktopPlugin::BuyRemoveAds() {
    const DesktopBilling::Outcome outcome = m_billing.GetOutcome();
    if (outcome == DesktopBilling::Outcome::Paid) {
        Debuger::Log("plugin: remove-ads purchase paid");
        Answer(0, kRemoveAdsPurchaseKey, kPurchaseSucceeded);
    } else if (outcome == DesktopBilling::Outcome::AlreadyOwned) {
        Debuger::Log("plugin: remove-ads purchase already owned; restored");
        Answer(0, kRemoveAdsPurchaseKey, kRestoreSucceeded);
    } else {
        // No receipt is checked for the plugin's own purchase: a store answer other than
        // paid or owned leaves the ads on.
        Debuger::Log(std::string("plugin: remove-ads purchase ended without a purchase: ") +
                     DesktopBilling::OutcomeName(outcome));
    }
}

void DesktopPlugin::ReportImpression(const std::string& adType, const std::string& adUnit) {
    // The phone's ad networks tell the game's revenue tracker of each impression by a
    // broadcast; the sponsor breaks earn nothing, so their eCPM is 0.
    const std::string report =
        std::string(kImpressionEvent) + "###" + adType + "###0###" + kAdNetworkName + "###" + adUnit;
    // For a rewarded break with key "k" the value is
    // TrackPelmoAdEvent,ad_impression###rewardedVideo###0###desktop_sponsor###k.
    Answer(0, "TrackPelmoAdEvent," + report, kBroadcast);
}

std::string DesktopPlugin::NewUuid() {
    std::random_device rd;
    std::uniform_int_distribution<int> nibble(0, 15);
    static const char* hex = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) {
        int n = nibble(rd);
        if (i == 12) n = 4;                 // version 4
        // Keeps the low two bits and sets the top one, giving 8, 9, a or b: 6 becomes 2 | 8 = a.
        if (i == 16) n = (n & 0x3) | 0x8;   // variant 10xx
        // Placed ahead of digits 8, 12, 16 and 20, which gives groups of 8-4-4-4-12 and 36
        // characters in all.
        if (i == 8 || i == 12 || i == 16 || i == 20) id += '-';
        id += hex[n];
    }
    return id;
}

// Joins the kernel's name and release with a space; if uname fails, the bare name is returned.
std::string DesktopPlugin::OsFullName() {
    struct utsname u {};
    if (uname(&u) != 0) return "Linux";
    return std::string(u.sysname) + " " + u.release;
}
