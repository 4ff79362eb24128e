/*
 * Gives the plugin's numbered actions typed calls and passes its answers on to the game's
 * handlers. Calls go out through NativeBridge; answers enter at DispatchNativeMessage, which
 * parses the text, updates volume, unlocks or stored flags, and then raises the handlers for that
 * action. Handlers, unlocked keys and the channel sit in one shared FacadeState that Reset
 * replaces, while the ads-removed flag lives in the key-value store and outlasts it. A rewarded
 * video runs in three steps: PlayGetFreeRewardVideo notes the lock key, action 53 marks it
 * unlocked, and IsGetFreeUnlocked reads the result.
 */
#include "platform/KymUtils.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Debuger.h"
#include "engine/native/NativeBridge.h"
#include "engine/native/NativeMessage.h"
#include "engine/store/KeyValueStore.h"
#include "platform/KymSound2D.h"

#include <vector>

namespace {

struct FacadeState {
    // The key of the last video asked for, which action 53 unlocks; a second request before the
    // answer replaces it.
    std::string lastLockKey;
    std::map<std::string, bool> unlocked;
    std::string channel;
    // Kept apart from the text so that an empty answer is cached too.
    bool channelCached = false;
    std::vector<KymUtils::KeyTagHandler> earned, started, closed;
    std::vector<KymUtils::Handler> interStarted, interStopped, interFailed;
    std::vector<std::function<void(int)>> clicked;
    KymUtils::Handler quit;
    std::map<std::string, std::function<void(const std::string&)>> receivers;
};

FacadeState& S() {
    static FacadeState state;
    return state;
}

NativeBridge& Bridge() { return NativeBridge::Instance(); }

template <class List, class... Args>
void Raise(const List& handlers, Args&&... args) {
    const auto copy = handlers;  // a handler may subscribe another
    for (const auto& h : copy) {
        if (h) h(args...);
    }
}

}  // namespace

void KymUtils::Start() { Bridge().CallActionVoid(137, ""); }

// Silences the game during an ad and restores full volume after it, unless the player is muted;
// having no player counts as not muted.
void KymUtils::SetVolumeForAd(bool playing) {
    const bool muted = KymSound2D::Instance() && KymSound2D::Instance()->Mute();
    AudioSystem::Instance().SetMasterVolume(playing || muted ? 0.0f : 1.0f);
}

void KymUtils::DispatchNativeMessage(const std::string& message) {
    auto parsed = NativeMessage::Parse(message);
    if (!parsed) {
        Debuger::LogWarning("native message dropped: " + message);
        return;
    }
    const NativeMessage& m = *parsed;
    FacadeState& s = S();
    switch (m.action) {
        case 53:
            // Marked before the handlers run, so one that asks IsGetFreeUnlocked already gets
            // true. The key comes from the request, not from the message.
            s.unlocked[s.lastLockKey] = true;
            Raise(s.earned, m.value, m.tag);
            break;
        case 54:
            SetVolumeForAd(true);
            Raise(s.started, m.value, m.tag);
            break;
        case 55:
            SetVolumeForAd(false);
            Raise(s.closed, m.value, m.tag);
            break;
        case 119:
            SetVolumeForAd(true);
            Raise(s.interStarted);
            break;
        case 120:
            SetVolumeForAd(false);
            Raise(s.interStopped);
            break;
        case 121: Raise(s.interFailed); break;
        case 122: {
            int kind = 0;
            try {
                // "3" gives 3; text without a leading number or outside the int range throws and
                // is logged instead of raised.
                kind = std::stoi(m.value);
            } catch (const std::exception&) {
                Debuger::LogWarning("native ad click without a kind: " + message);
                break;
            }
            Raise(s.clicked, kind);
            break;
        }
        case 94: SetVolumeForAd(true); break;
        case 95: SetVolumeForAd(false); break;
        case 16:
            if (s.quit) s.quit();
            break;
        case 11:
        case 37:
            // Not saved here: the Save in SetAdsRemoved below commits both values.
            if (!m.value.empty()) KeyValueStore::Shared().SetInt(m.value, 1);
            SetAdsRemoved(true);
            RemoveAds();
            break;
        case 56: {
            // "open,a,b" calls open with "a,b", as only the first comma splits; without a comma
            // the whole text is the name and the argument is empty.
            const auto comma = m.value.find(',');
            const std::string method = m.value.substr(0, comma);
            const std::string arg = comma == std::string::npos ? std::string() : m.value.substr(comma + 1);
            auto it = s.receivers.find(method);
            if (it == s.receivers.end()) {
                // A call by name from outside reaches only the receivers the game defines.
                Debuger::LogWarning("native broadcast to an unknown receiver ignored: " + method);
                break;
            }
            it->second(arg);
            break;
        }
        default: Debuger::Log("native message without a handler: " + message); break;
    }
}

// Rewarded videos can stay available after ads are removed: the caller's flag decides, while
// IsInterstitialReady always refuses then.
bool KymUtils::IsGetFreeRewardVideoReady(bool skipWhenAdsRemoved, const std::string& lockKey) {
    if (skipWhenAdsRemoved && IsAdsRemoved()) return false;
    return Bridge().CallActionRetString(52, lockKey) == "1";
}

void KymUtils::PlayGetFreeRewardVideo(const std::string& lockKey, bool clearUnlockedFirst) {
    // Drops an earlier reward so that only a new viewing can unlock the key.
    if (clearUnlockedFirst) S().unlocked[lockKey] = false;
    // Set before the call, so an answer that arrives during it finds the right key.
    S().lastLockKey = lockKey;
    Bridge().CallActionVoid(51, lockKey);
}

bool KymUtils::IsGetFreeUnlocked(const std::string& lockKey) {
    auto it = S().unlocked.find(lockKey);
    return it != S().unlocked.end() && it->second;
}

bool KymUtils::IsInterstitialReady() {
    if (IsAdsRemoved()) return false;
    return Bridge().CallActionRetString(118, "") == "1";
}

void KymUtils::ShowInterstitial() { Bridge().CallActionVoid(31, ""); }
void KymUtils::ShowAds(const std::string& banner) { Bridge().CallActionVoid(12, banner); }
void KymUtils::HideAds() { Bridge().CallActionVoid(13, ""); }
void KymUtils::RemoveAds() { Bridge().CallActionVoid(35, ""); }
// Yes here is "Y", unlike the "1" of the ready questions; an empty answer counts as no.
bool KymUtils::IsAdsVisible() { return Bridge().CallActionRetString(36, "") == "Y"; }
bool KymUtils::IsAdsRemoved() { return KeyValueStore::Shared().GetInt(kRemovedAdsKey, 0) == 1; }

void KymUtils::SetAdsRemoved(bool removed) {
    KeyValueStore::Shared().SetInt(kRemovedAdsKey, removed ? 1 : 0);
    KeyValueStore::Shared().Save();
}

void KymUtils::ShowQuitDialog() { Bridge().CallActionVoid(16, ""); }
void KymUtils::ClearAllNotifications() { Bridge().CallActionVoid(49, ""); }
void KymUtils::OpenUrl(const std::string& url) { Bridge().CallActionVoid(1, url + "|||1"); }

void KymUtils::ShowMessageBox(const std::string& title, const std::string& message) {
    Bridge().CallActionVoidCallback(7, -1, title + "|" + message);
}

void KymUtils::SetReminders(const std::string&, const std::string&, const std::string&) {
    // Local reminders are not posted on this platform.
}

bool KymUtils::IsNetworkReachable() { return Bridge().CallActionRetString(64, "") == "Y"; }
bool KymUtils::IsWifi() { return Bridge().CallActionRetString(104, "") == "Y"; }

std::string KymUtils::GetDeviceId() {
    std::string id = Bridge().CallActionRetString(105, "");
    // Asked only when the first question gives nothing; the result can still be empty.
    if (id.empty()) id = Bridge().CallActionRetString(112, "");
    return id;
}

std::string KymUtils::GetOsFullName() { return Bridge().CallActionRetString(106, ""); }
std::string KymUtils::GetDeviceType() { return Bridge().CallActionRetString(107, ""); }

std::string KymUtils::GetChannel() {
    FacadeState& s = S();
    if (!s.channelCached) {
        s.channel = Bridge().CallActionRetString(126, "");
        s.channelCached = true;
    }
    return s.channel;
}

void KymUtils::SetVeskNativeAndroidVersion(int version) {
    if (Bridge().CallActionRetString(136, std::to_string(version)) == "Y") {
        KeyValueStore::Shared().SetInt("IsNewVeskAndroidNativeVersion", 1);
    }
}

bool KymUtils::IsAndroidNotchSupport(float screenWidth, float screenHeight) {
    // 0.5625 is 9/16: 1080 by 2340 gives about 0.46 and is true, 1080 by 1920 gives exactly 0.5625
    // and is false. The height is checked first to avoid dividing by zero.
    return screenHeight > 0 && screenWidth / screenHeight < 0.5625f;
}

// An event the caller does not need can be passed as an empty handler, since Raise skips those.
void KymUtils::AddRewardHandlers(KeyTagHandler earned, KeyTagHandler started, KeyTagHandler closed) {
    S().earned.push_back(std::move(earned));
    S().started.push_back(std::move(started));
    S().closed.push_back(std::move(closed));
}

void KymUtils::AddInterstitialHandlers(Handler started, Handler stopped, Handler failed) {
    S().interStarted.push_back(std::move(started));
    S().interStopped.push_back(std::move(stopped));
    S().interFailed.push_back(std::move(failed));
}

void KymUtils::AddAdClickHandler(std::function<void(int)> clicked) { S().clicked.push_back(std::move(clicked)); }
void KymUtils::SetQuitHandler(Handler quit) { S().quit = std::move(quit); }

// The last registration for a name wins. The receiver must not be empty, since the dispatcher
// calls it unchecked.
void KymUtils::RegisterBroadcastReceiver(const std::string& method,
                                         std::function<void(const std::string&)> receiver) {
    S().receivers[method] = std::move(receiver);
}

void KymUtils::Reset() { S() = FacadeState{}; }
