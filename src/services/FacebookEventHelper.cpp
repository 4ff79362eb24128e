/*
 * Starts the Facebook client on Tolvar channels and guards what is sent to it. Start leads to
 * OnInitComplete, which activates the app and then reports the experiment group, at once or after
 * one wait. General, level, tutorial and experiment events share the checks in TrackEvent, while
 * purchases and activations repeat them because they use other client calls.
 */
#include "services/FacebookEventHelper.h"

#include "engine/core/Debuger.h"
#include "frame/Timer.h"
#include "services/AppsFlyerEventHelper.h"
#include "services/FacebookClient.h"

namespace {

FacebookEventHelper::RemoteConfigHooks& Hooks() {
    static FacebookEventHelper::RemoteConfigHooks hooks;
    return hooks;
}

bool Tolvar() { return AppsFlyerEventHelper::IsTolvarVersion(); }

}  // namespace

void FacebookEventHelper::SetRemoteConfigHooks(RemoteConfigHooks hooks) { Hooks() = std::move(hooks); }

void FacebookEventHelper::Start() {
    if (!Tolvar() || facebookInitCalled) return;
    // A client that is already running is only activated: no experiment group is sent and
    // facebookInitCalled stays false, so another Start activates it again.
    if (FacebookClient::IsInitialized()) {
        FacebookClient::ActivateApp();
        return;
    }
    // Set before Init, whose callback can run before it returns. It stays set when initialization
    // fails, so a later Start does not retry.
    facebookInitCalled = true;
    FacebookClient::Init(&OnInitComplete);
}

void FacebookEventHelper::OnInitComplete() {
    if (!FacebookClient::IsInitialized()) {
        Debuger::Log("Failed to Initialize the Facebook SDK");
        return;
    }
    Debuger::Log("Success to Initialize the Facebook SDK");
    FacebookClient::ActivateApp();
    ReportExperimentGroup();
}

void FacebookEventHelper::ReportExperimentGroup() {
    const auto& hooks = Hooks();
    if (hooks.isInited && hooks.isInited()) {
        SendExperimentGroup();
        return;
    }
    // One wait, in real time (a tutorial's frozen game time must not hold it back), and no
    // second check: the group is sent with whatever remote configuration answers then.
    Timer::DelayCallBack(kExperimentGroupWait, true, [] { SendExperimentGroup(); });
}

// The hooks are asked again at sending time, so a value that arrived during the wait is used.
// Without a group the event still goes out, with "param" as null.
void FacebookEventHelper::SendExperimentGroup() {
    const auto& hooks = Hooks();
    std::optional<std::string> group;
    if (hooks.experimentGroup) group = hooks.experimentGroup();
    TrackEvent("experiment_group", {{"param", group ? nlohmann::json(*group) : nlohmann::json(nullptr)}});
}

void FacebookEventHelper::TrackAppActivateEvent() {
    if (Tolvar() && FacebookClient::IsInitialized()) FacebookClient::ActivateApp();
}

void FacebookEventHelper::TrackEvent(const std::string& eventName) { TrackEvent(eventName, Parameters{}); }

void FacebookEventHelper::TrackEvent(const std::string& eventName, const Parameters& parameters) {
    if (!Tolvar()) return;
    if (!FacebookClient::IsInitialized()) {
        Debuger::Log("Facebook SDK Has Not Initialize!");
        return;
    }
    FacebookClient::LogAppEvent(eventName, parameters);
}

// The level is sent as text, so level 12 becomes "12", whereas fb_success in the tutorial event is
// the number 1.
void FacebookEventHelper::TrackLevelAchievedEvent(int level) {
    TrackEvent("fb_mobile_level_achieved", {{"fb_level", std::to_string(level)}});
}

void FacebookEventHelper::TrackTutorialCompleteEvent(const std::string& tutorialId, const std::string& tutorialName) {
    TrackEvent("fb_mobile_tutorial_completion",
               {{"fb_success", 1}, {"fb_content_id", tutorialId}, {"fb_content_type", tutorialName}});
}

void FacebookEventHelper::TrackPurchaseEvent(float revenue, const std::string& currency, const std::string& skuId,
                                             const std::string& skuName) {
    if (!Tolvar()) return;
    if (!FacebookClient::IsInitialized()) {
        Debuger::Log("Facebook SDK Has Not Initialize!");
        return;
    }
    FacebookClient::LogPurchase(revenue, currency, {{"fb_content_id", skuId}, {"fb_content_type", skuName}});
}

void FacebookEventHelper::Reset() {
    facebookInitCalled = false;
    Hooks() = RemoteConfigHooks{};
}
