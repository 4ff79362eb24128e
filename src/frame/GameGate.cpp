/*
 * Runs the start-up steps through a process-wide set of hooks and passes application signals on as
 * events or saves. SetHooks must come before OnEnable, because a step whose hook is empty at that
 * moment is passed over and isLoad keeps the sequence from running again. Reset clears both.
 */
#include "frame/GameGate.h"

#include "engine/core/Debuger.h"
#include "frame/EventMgr.h"
#include "frame/EventUtil.h"
#include "frame/Timer.h"

namespace {

GameGate::Hooks& HookStore() {
    static GameGate::Hooks hooks;
    return hooks;
}

template <class F, class... A>
void Step(const F& hook, A... args) {
    // Calling an empty std::function would throw std::bad_function_call.
    if (hook) hook(args...);
}

// The single-precision value nearest 1536/2726.
constexpr float kReferenceAspect = 0.563463f;

}  // namespace

void GameGate::SetHooks(Hooks hooks) { HookStore() = std::move(hooks); }
GameGate::Hooks& GameGate::GetHooks() { return HookStore(); }

int GameGate::MatchFactorFor(float width, float height) {
    // 1080 x 1920 gives 0.5625 and so 0; 1536 x 2048 gives 0.75 and so 1. A height of zero or less
    // counts as aspect 0 and also yields 0.
    const float aspect = height > 0 ? width / height : 0.0f;
    return aspect <= kReferenceAspect ? 0 : 1;
}

void GameGate::OnEnable() {
    if (isLoad) return;
    const Hooks& h = HookStore();
    float width = 1536, height = 2726;
    // The hook writes through the pointers; without it the reference size stands.
    Step(h.getScreenSize, &width, &height);
    Step(h.setCanvasScaler, MatchFactorFor(width, height));
    Step(h.startUserData);
    Timer::Init();
    Step(h.registerGuide);
    // Set midway: the steps above run with isLoad false, those below with it true.
    isLoad = true;
    Step(h.disableMultiTouch);
    Step(h.initGameMap);
    Step(h.openPermanentPanels);
    Step(h.guideKickoff);
    Step(h.settleFirstRunOrReturn);
    Step(h.openSceneParts);
    Step(h.startSound);
    EventMgr::Notify(EventUtil::onBeginPigBank);
    Step(h.recordCameraRig);
}

void GameGate::Update() { EventMgr::Notify(EventUtil::onApplicationUpdate); }

void GameGate::OnApplicationFocus(bool focus) {
    Debuger::Log(std::string("OnApplicationFocus :") + (focus ? "True" : "False"));
    if (focus) {
        EventMgr::Notify(EventUtil::onApplicationFocus_True);
    } else {
        Step(HookStore().saveUserData);
    }
}

void GameGate::OnApplicationPause(bool pause) {
    Debuger::Log(std::string("OnApplicationPause :") + (pause ? "True" : "False"));
}

void GameGate::OnApplicationQuit() { Step(HookStore().saveUserData); }

void GameGate::Reset() {
    isLoad = false;
    HookStore() = Hooks{};
}
