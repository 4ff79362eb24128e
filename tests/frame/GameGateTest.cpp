/*
 * Checks the order of the start-up steps, the choice of canvas fit by screen size, and what focus,
 * pause and quit do. Hooks and progress are static, so the fixture resets them, installs hooks
 * that append a step name to a vector, and resets again afterwards. Enabling a gate runs the hooks
 * and raises one bus event, all recorded in the same vector.
 */
#include "frame/EventMgr.h"
#include "frame/EventUtil.h"
#include "frame/GameGate.h"
#include "frame/Timer.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A free function cannot see the fixture, so SetUp points this at the running test's vector before
// registering the handler.
std::vector<std::string>* g_calls = nullptr;
void OnPigBank() { g_calls->push_back("onBeginPigBank"); }

class GameGateTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameGate::Reset();
        g_calls = &calls;
        GameGate::Hooks h;
        // The inner lambda copies name, so each hook keeps its own step after rec has returned.
        auto rec = [this](const char* name) { return [this, name] { calls.push_back(name); }; };
        h.getScreenSize = [this](float* w, float* hgt) {
            *w = width;
            *hgt = height;
        };
        h.setCanvasScaler = [this](int match) { calls.push_back("canvas:" + std::to_string(match)); };
        h.startUserData = [this] {
            calls.push_back("startUserData");
            timerCountAtStart = Timer::Count();
        };
        h.registerGuide = [this] {
            // The timer service is started before the tutorial subscribes.
            calls.push_back(std::string("registerGuide") + (GameGate::isLoad ? " late" : ""));
        };
        // Together with the suffix in registerGuide this pins the moment isLoad changes: still
        // false there, already true here. A shift either way adds a suffix and breaks the
        // comparison.
        h.disableMultiTouch = [this] { calls.push_back(std::string("disableMultiTouch") + (GameGate::isLoad ? "" : " early")); };
        h.initGameMap = rec("initGameMap");
        h.openPermanentPanels = rec("openPermanentPanels");
        h.guideKickoff = rec("guideKickoff");
        h.settleFirstRunOrReturn = rec("settleFirstRunOrReturn");
        h.openSceneParts = rec("openSceneParts");
        h.startSound = rec("startSound");
        h.recordCameraRig = rec("recordCameraRig");
        h.saveUserData = rec("saveUserData");
        GameGate::SetHooks(h);
        EventMgr::Register(EventUtil::onBeginPigBank, &OnPigBank);
    }
    void TearDown() override {
        // Has to come before g_calls is cleared, since OnPigBank writes through that pointer.
        EventMgr::Unregister(EventUtil::onBeginPigBank, &OnPigBank);
        GameGate::Reset();
        g_calls = nullptr;
    }
    std::vector<std::string> calls;
    float width = 1536, height = 2726;
    std::size_t timerCountAtStart = 0;
};

}  // namespace

TEST_F(GameGateTest, StartUpRunsEveryStepOnceInItsOrder) {
    GameGate gate;
    gate.OnEnable();
    const std::vector<std::string> expected = {
        "canvas:0",          "startUserData",       "registerGuide", "disableMultiTouch",
        "initGameMap",       "openPermanentPanels", "guideKickoff",  "settleFirstRunOrReturn",
        "openSceneParts",    "startSound",          "onBeginPigBank", "recordCameraRig"};
    EXPECT_EQ(calls, expected);
    EXPECT_TRUE(GameGate::isLoad);

    calls.clear();
    gate.OnEnable();  // disabling and re-enabling repeats nothing
    // A fresh gate repeats nothing either, so the memory of having started is shared between
    // gates.
    GameGate().OnEnable();
    EXPECT_TRUE(calls.empty());
}

TEST_F(GameGateTest, CanvasMatchesWidthUpToTheReferenceAspect) {
    struct Case {
        // 1536x2726 and the slightly narrower 1080x1920 (0.5635 and 0.5625 wide per unit of
        // height) give 0, while 768x1024 (0.75) gives 1.
        float w, h;
        int match;
    } cases[] = {{1536, 2726, 0}, {1080, 1920, 0}, {1080, 2340, 0}, {768, 1024, 1}, {1920, 1080, 1}};
    for (const auto& c : cases) EXPECT_EQ(GameGate::MatchFactorFor(c.w, c.h), c.match) << c.w << "x" << c.h;
}

TEST_F(GameGateTest, FocusPauseAndQuit) {
    LogCapture log;
    GameGate gate;
    int focusRaised = 0;
    EventMgr::Register<>(EventUtil::onApplicationFocus_True, this, [&] { ++focusRaised; });
    gate.OnApplicationFocus(false);
    EXPECT_TRUE(log.Contains("OnApplicationFocus :False"));
    EXPECT_EQ(calls, std::vector<std::string>{"saveUserData"});
    gate.OnApplicationFocus(true);
    EXPECT_EQ(focusRaised, 1);
    EXPECT_TRUE(log.Contains("OnApplicationFocus :True"));
    gate.OnApplicationPause(true);
    EXPECT_TRUE(log.Contains("OnApplicationPause :True"));
    EXPECT_EQ(calls.size(), 1u);  // pausing only logs
    gate.OnApplicationQuit();
    EXPECT_EQ(calls.back(), "saveUserData");
    // The lambda refers to a local, so it must leave the bus before this scope ends. TearDown
    // unregisters only OnPigBank.
    EventMgr::Unregister<>(EventUtil::onApplicationFocus_True, this);
}
