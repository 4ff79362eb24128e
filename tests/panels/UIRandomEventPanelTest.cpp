/*
 * Takes a random event from its offer through acceptance and countdown to one of its two ends:
 * targets cleared, which pays gems, or time run out, which pays nothing. The tests play the part
 * of the game around the panel: they raise the finish event, advance time with Frame and count
 * what the panel raises in begun and timeEnds. Rewards are also checked in the queue of analytics
 * events. Since payment and closing happen in later frames, a test must run frames after raising
 * an event before it looks at the result.
 */
#include "MainScreenTestSupport.h"
#include "engine/core/Random.h"
#include "panels/UIRandomEventPanel.h"
#include "services/QZBrokenNetworkLog.h"
#include "services/StarloftHelper.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string kRandomEventPanelPath = "UIRandomEventPanel";

// The offer of the shipped event (key "1": the thief, 30 s, 8 to 14 diamonds), with the
// events the panel raises counted.
class RandomEventPanel : public MainScreenTest {
protected:
    // The listeners are registered under this fixture as their owner, the key by which TearDown
    // takes them off again.
    void SetUp() override {
        MainScreenTest::SetUp();
        RegisterHudPanels(panels());
        StarloftHelper::Reset();
        StarloftHelper::Init("1150", "0123456789abcdef");  // no endpoint: events wait in the queue
        EventMgr::Register<std::string>(EventUtil::onRandomEventBegin, this, [this](const std::string& key) { begun.push_back(key); });
        EventMgr::Register<>(EventUtil::onRandomEventTimeEnd, this, [this] { ++timeEnds; });
    }
    // The listeners capture this fixture, so they have to go before it is destroyed, or a later
    // event would call into a dead object.
    void TearDown() override {
        EventMgr::Unregister<std::string>(EventUtil::onRandomEventBegin, this);
        EventMgr::Unregister<>(EventUtil::onRandomEventTimeEnd, this);
        StarloftHelper::Reset();
        MainScreenTest::TearDown();
    }

    UIRandomEventPanel* Offer(const std::string& key = "1") {
        return panels().Open<UIRandomEventPanel>(kRandomEventPanelPath, UILevel::Common, std::make_shared<UIRandomEventPanelData>(key));
    }
    // Runs one single frame of exactly dt, which lets a test stop just before or just after a
    // limit. The deltas go back to zero so that panel updates made outside this helper let no time
    // pass. The time scale is not applied here.
    static void Frame(float dt) {
        Time::deltaTime = dt;
        Time::unscaledDeltaTime = dt;
        Timer::Update();
        panels().Update();
        Time::deltaTime = 0.0f;
        Time::unscaledDeltaTime = 0.0f;
    }
    // Picks the getDiamond events out of the queued texts and returns their values in order.
    // Reading stops at the first missing number, so v1, v2 and v3 become indexes 0, 1 and 2, and
    // an empty value still counts as present.
    static std::vector<std::vector<std::string>> TrackedDiamonds() {
        std::vector<std::vector<std::string>> out;
        for (const auto& text : QZBrokenNetworkLog::QueuedTexts()) {
            const auto event = nlohmann::json::parse(text)["events"][0];
            if (event["action"] != "getDiamond") continue;
            std::vector<std::string> values;
            for (int i = 1; event.contains("v" + std::to_string(i)); ++i) values.push_back(event["v" + std::to_string(i)]);
            out.push_back(values);
        }
        return out;
    }

    std::vector<std::string> begun;
    int timeEnds = 0;
};

TEST_F(RandomEventPanel, TheOfferStaysUntilAcceptedThenCountsDownWhileTouchesReachTheShop) {
    ASSERT_NE(Offer(), nullptr);
    EXPECT_EQ(TextOf(kRandomEventPanelPath + "/Content/Offset/LocalTextInfo"), "Find and tap the thief to drive him away!");
    EXPECT_EQ(TextOf(kRandomEventPanelPath + "/Content/Offset/TitleBg/TextTitle"), "Random Event");
    EXPECT_FALSE(Visible(kRandomEventPanelPath + "/CountDown"));
    // The offer has no way out but acceptance, and no clock runs yet.
    Play(120.0f);
    EXPECT_TRUE(panels().IsOpen(kRandomEventPanelPath));
    EXPECT_TRUE(begun.empty());
    // The offer's mask keeps the shop's touches.
    EXPECT_EQ(panels().Input().Raycast({200.0f, 2400.0f}), Node(kRandomEventPanelPath + "/Content/Mask"));

    Click(kRandomEventPanelPath + "/Content/Offset/BtnOk");
    EXPECT_EQ(begun, (std::vector<std::string>{"1"}));
    EXPECT_FALSE(Visible(kRandomEventPanelPath + "/Content"));
    EXPECT_TRUE(Visible(kRandomEventPanelPath + "/CountDown/TextCountDown"));
    EXPECT_EQ(TextOf(kRandomEventPanelPath + "/CountDown/TextCountDown"), "30");
    // Once accepted nothing of the panel takes a touch: the targets are in the shop below.
    EXPECT_EQ(panels().Input().Raycast({768.0f, 445.0f}), nullptr);
    EXPECT_EQ(panels().Input().Raycast({200.0f, 2400.0f}), nullptr);
    Frame(0.5f);
    EXPECT_EQ(TextOf(kRandomEventPanelPath + "/CountDown/TextCountDown"), "30");  // the ceiling of 29.5
    // 30 − 0.5 − 0.6 leaves 28.9 s, shown rounded up as 29.
    Frame(0.6f);
    EXPECT_EQ(TextOf(kRandomEventPanelPath + "/CountDown/TextCountDown"), "29");
}

TEST_F(RandomEventPanel, ClearingTheTargetsInTimePaysEightToFourteenDiamondsAndCloses) {
    // A fixed seed makes the 60 draws the same in every run, so the later check that all seven
    // amounts turned up cannot fail by chance.
    Random::Seed(3);
    std::set<int> seen;
    for (int round = 0; round < 60; ++round) {
        const int gems = user().Gem();
        UIRandomEventPanel* panel = Offer();
        ASSERT_NE(panel, nullptr);
        Click(kRandomEventPanelPath + "/Content/Offset/BtnOk");
        Frame(1.0f);
        // The finish is only noted here; the reward is drawn and paid in the next frame, which is
        // why the gems are still unchanged below.
        EventMgr::Notify(EventUtil::onRandomEventFinish);
        EXPECT_EQ(user().Gem(), gems) << "paid on the next frame";
        Frame(0.05f);
        const int won = user().Gem() - gems;
        ASSERT_GE(won, 8);
        ASSERT_LE(won, 14);
        EXPECT_EQ(panel->Reward(), won);
        seen.insert(won);
        Frame(0.4f);
        EXPECT_TRUE(panels().IsOpen(kRandomEventPanelPath));
        // 0.4 s after the reward the panel is still up; this frame brings it to 0.51 s, just past
        // the half second.
        Frame(0.11f);
        ASSERT_FALSE(panels().IsOpen(kRandomEventPanelPath)) << "closes 0.5 s after the reward";
        panels().Update();
    }
    EXPECT_EQ(seen.size(), 7u);  // every value from 8 to 14, and 15 never
    EXPECT_EQ(timeEnds, 0);
    const auto tracked = TrackedDiamonds();
    // One tracked event per round, so no reward is reported twice or left out.
    ASSERT_EQ(tracked.size(), 60u);
    EXPECT_EQ(tracked[0][1], "5");  // the thief's code
    EXPECT_EQ(tracked[0].size(), 3u);
    EXPECT_EQ(tracked[0][2], "");
}

TEST_F(RandomEventPanel, TimeRunningOutShowsZeroEndsTheEventOnceAndPaysNothing) {
    const int gems = user().Gem();
    Offer();
    Click(kRandomEventPanelPath + "/Content/Offset/BtnOk");
    // The 0.02 s left round up to 1, so the display reaches 0 only when the event is really over.
    Frame(29.98f);  // 0.02 s left
    EXPECT_EQ(TextOf(kRandomEventPanelPath + "/CountDown/TextCountDown"), "1");
    EXPECT_EQ(timeEnds, 0);
    // This frame overshoots the end by 0.03 s; the text has to stop at 0 and not go below.
    Frame(0.05f);
    EXPECT_EQ(TextOf(kRandomEventPanelPath + "/CountDown/TextCountDown"), "0");
    EXPECT_EQ(timeEnds, 1);
    // A finish arriving after the end pays nothing.
    EventMgr::Notify(EventUtil::onRandomEventFinish);
    Frame(0.05f);
    EXPECT_EQ(timeEnds, 1);
    EXPECT_EQ(user().Gem(), gems);
    // An event that timed out closes its panel after a delay as well: 0.55 s have now passed since
    // the end.
    Frame(0.5f);
    EXPECT_FALSE(panels().IsOpen(kRandomEventPanelPath));
    EXPECT_TRUE(TrackedDiamonds().empty());
}

TEST_F(RandomEventPanel, TheCountdownStandsStillWhileTheGameIsPaused) {
    Offer();
    Click(kRandomEventPanelPath + "/Content/Offset/BtnOk");
    Time::timeScale = 0.0f;
    // 100 frames of 0.5 s make 50 s of unscaled time, more than the 30 s of the event. A countdown
    // running on unscaled time would have ended here.
    for (int i = 0; i < 100; ++i) {
        Time::deltaTime = 0.0f;
        Time::unscaledDeltaTime = 0.5f;
        Timer::Update();
        panels().Update();
    }
    // The time scale is global, so it is put back for whatever runs next.
    Time::timeScale = 1.0f;
    Time::unscaledDeltaTime = 0.0f;
    EXPECT_EQ(timeEnds, 0);
    EXPECT_EQ(TextOf(kRandomEventPanelPath + "/CountDown/TextCountDown"), "30");
}

TEST_F(RandomEventPanel, ADoubleTapOnAcceptStartsTheEventOnceAndAnOfferDuringTheEventWaits) {
    Offer();
    // The button is fetched once and clicked directly, so the second click still arrives after the
    // first has hidden the offer.
    UiButton* ok = Node(kRandomEventPanelPath + "/Content/Offset/BtnOk")->GetComponent<UiButton>();
    ok->Click();
    ok->Click();
    EXPECT_EQ(begun.size(), 1u);
    Frame(10.0f);
    // Opening the panel during an event must neither bring the offer back nor restart the clock:
    // 30 − 10 leaves 20.
    Offer();  // the next offer while the thief is still about
    EXPECT_FALSE(Visible(kRandomEventPanelPath + "/Content"));
    EXPECT_EQ(TextOf(kRandomEventPanelPath + "/CountDown/TextCountDown"), "20");
    Frame(20.5f);
    EXPECT_EQ(timeEnds, 1);
}

// Nothing may take the panel away and leave the event running: its end is raised once,
// whichever way the panel goes, and targets cleared just before still pay.
TEST_F(RandomEventPanel, WhateverTakesThePanelAwayEndsTheEventOnce) {
    // Cleared means that the finish was raised but no frame has run since, so the reward is still
    // owed when the panel is taken away.
    enum class Way { Close, Hide, DestroyAll };
    enum class Stage { Offered, Running, Cleared, TimedOut };
    const struct {
        Way way;
        Stage stage;
        int timeEnds;
        bool paid;
    } cases[] = {
        {Way::Close, Stage::Offered, 0, false},   {Way::Close, Stage::Running, 1, false},
        {Way::Close, Stage::Cleared, 0, true},    {Way::Close, Stage::TimedOut, 1, false},
        {Way::Hide, Stage::Running, 1, false},    {Way::Hide, Stage::Cleared, 0, true},
        {Way::DestroyAll, Stage::Running, 1, false}, {Way::DestroyAll, Stage::Offered, 0, false},
    };
    for (const auto& c : cases) {
        const std::string what = "way " + std::to_string(static_cast<int>(c.way)) + ", stage " +
                                 std::to_string(static_cast<int>(c.stage));
        // The counter belongs to the fixture and would otherwise add up over the cases.
        timeEnds = 0;
        const int gems = user().Gem();
        ASSERT_NE(Offer(), nullptr) << what;
        if (c.stage != Stage::Offered) {
            Click(kRandomEventPanelPath + "/Content/Offset/BtnOk");
            Frame(5.0f);
        }
        if (c.stage == Stage::Cleared) EventMgr::Notify(EventUtil::onRandomEventFinish);
        // 5 s have already run, so 26 more pass the 30 s and raise the end before the panel is
        // taken away; doing so must not raise it a second time.
        if (c.stage == Stage::TimedOut) Frame(26.0f);
        if (c.way == Way::Close) panels().Close(kRandomEventPanelPath);
        if (c.way == Way::Hide) panels().Hide(kRandomEventPanelPath);
        if (c.way == Way::DestroyAll) panels().DestroyAll();
        // Two long frames give anything still pending, such as the delayed closing, time to happen
        // before the counts are read.
        Frame(1.0f);
        Frame(1.0f);
        EXPECT_EQ(timeEnds, c.timeEnds) << what;
        // The reward is random, so only whether something was paid is compared, not how much.
        EXPECT_EQ(user().Gem() > gems, c.paid) << what;
        if (c.stage != Stage::Offered) {
            EXPECT_FALSE(panels().IsOpen(kRandomEventPanelPath)) << what << ": an ended event's panel goes";
        }
        // Leaves no open panel behind, so the next case begins with a new offer.
        panels().Close(kRandomEventPanelPath);
        panels().Update();
    }
}

// A key with no event behind it must not leave an offer open, as acceptance is its only way out.
TEST_F(RandomEventPanel, AnUnknownEventIsNotOffered) {
    Offer("99");
    panels().Update();
    EXPECT_FALSE(panels().IsOpen(kRandomEventPanelPath));
}

TEST_F(RandomEventPanel, TheOfferFollowsTheLanguage) {
    Offer();
    Localization::SwitchLanguage(Localization::kChineseCode);
    // Read right after the switch, with no frame and no new opening between, so the text has to
    // change at once.
    EXPECT_EQ(TextOf(kRandomEventPanelPath + "/Content/Offset/LocalTextInfo"), "找到并点击小偷，把他赶走！");
}

}  // namespace
