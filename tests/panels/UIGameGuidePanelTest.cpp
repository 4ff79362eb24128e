#include "MainScreenTestSupport.h"
#include "engine/core/Time.h"
#include "engine/ui/UiToggle.h"
#include "panels/MainScreenKit.h"
#include "panels/RectGuideCtrl.h"
#include "panels/UIGameGuidePanel.h"
#include "panels/UISkillPanel.h"
#include "progression/GuideManager.h"
#include "services/QZBrokenNetworkLog.h"
#include "services/StarloftHelper.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace {

// The controls the tutorial points at, without the panels' own behaviour: each button
// counts its clicks.
class StandInGrowUp : public UIPanel {
public:
    // Static, so the count outlives any one panel instance; SetUp has to zero it for each test.
    static inline int priceClicks = 0;
    // Node names must form the exact paths the tutorial steps look up. The two buttons lie far
    // apart, so a hole around one leaves the other covered.
    static void BuildAsset(UiNode& root) {
        UiNode* bottom = root.CreateChild("Bottom");
        bottom->StretchToParent();
        UiNode* div = bottom->CreateChild("Div");
        div->StretchToParent();
        MainScreenKit::Button(*div, "Price_BtnUp", "btn_lvse", 300.0f, 1800.0f, 400.0f, 200.0f);
        MainScreenKit::Button(root, "BtnClose", "btn_close", 1300.0f, 300.0f, 150.0f, 150.0f);
    }

protected:
    void OnInit(const std::shared_ptr<UIPanelData>&) override {
        FindComponent<UiButton>("Bottom/Div/Price_BtnUp")->onClick().AddListener([] { ++priceClicks; });
    }
};

// Gives the tutorial a toggle in place of a button. The image sits on a child, so a tap that hits
// the background has to be passed up to the toggle.
class StandInShopCentre : public UIPanel {
public:
    static void BuildAsset(UiNode& root) {
        UiNode* toggle = root.CreateChild("ToggleGroup")->CreateChild("Toggle2");
        toggle->SetTopLeftRect(500.0f, 500.0f, 400.0f, 150.0f);
        toggle->AddComponent<UiToggle>();
        UiNode* background = toggle->CreateChild("Background");
        background->StretchToParent();
        MainScreenKit::AddImage(*background, "tab_huise");
    }
};

class GuidePanel : public MainScreenTest {
protected:
    void SetUp() override {
        MainScreenTest::SetUp();
        StarloftHelper::Reset();
        StarloftHelper::Init("1150", "0123456789abcdef");
        panels().Register<UIGameGuidePanel>(UIGameGuidePanel::kName);
        panels().Register<StandInGrowUp>("UIGrowUpPanel");
        panels().Register<StandInShopCentre>("UIGameCenterPanel");
        GuideManager::instance().RegisterEvent();
        StandInGrowUp::priceClicks = 0;
        Time::timeScale = 1.0f;
    }
    // Guide steps are closed while the panel manager is still up, before the base class tears
    // down. The clock scale is put back too, since a guide left open would leave it at 0 for later
    // tests.
    void TearDown() override {
        GuideManager::instance().CloseAll();
        // The service listens for the life of the process; later tests start without it.
        EventMgr::Unregister(EventUtil::onGuideTriggered, &GuideManager::instance(), &GuideManager::GuideTriggered);
        StarloftHelper::Reset();
        Time::timeScale = 1.0f;
        MainScreenTest::TearDown();
    }

    // Null when no guide is showing, which the tests use as the sign that a step has ended.
    static UIGameGuidePanel* Guide() { return panels().Get<UIGameGuidePanel>(UIGameGuidePanel::kName); }
    static Vector2 CentreOf(const std::string& path) { return Node(path)->Rect().Center(); }
    // Returns the path of the node that took the tap, so a blocked tap shows up as the mask's
    // path.
    static std::string TapAt(Vector2 point) { return panels().Input().Tap(point).hitPath; }

    // The tutorial's tracking messages, as (step, phase) pairs.
    static std::vector<std::pair<std::string, std::string>> Tracked() {
        std::vector<std::pair<std::string, std::string>> out;
        for (const std::string& text : QZBrokenNetworkLog::QueuedTexts()) {
            // Each queued text is a JSON document whose first event is read; events with other
            // actions are skipped. Phase "0" is sent when a step opens and "1" when it is
            // completed.
            const auto event = nlohmann::json::parse(text)["events"][0];
            if (event["action"] == "newGuide") out.emplace_back(event["v1"], event["v2"]);
        }
        return out;
    }
};

TEST_F(GuidePanel, EachTriggerOpensTheFirstStepOfItsChainAndHoldsTheGame) {
    // Trigger 1 starts a chain of two steps, 1 and 2, so trigger 2 begins at step 3. Each guide is
    // closed before the next trigger, which also shows the clock running again.
    for (auto [trigger, step] : std::vector<std::pair<int, int>>{{1, 1}, {2, 3}, {3, 4}, {4, 5}}) {
        EventMgr::Notify(EventUtil::onGuideTriggered, trigger);
        ASSERT_NE(Guide(), nullptr) << "trigger " << trigger;
        EXPECT_EQ(Guide()->CurGuideKey(), step);
        EXPECT_EQ(Guide()->Level(), UILevel::Toast);
        EXPECT_EQ(Time::timeScale, 0.0f);
        EXPECT_TRUE(Visible("UIGameGuidePanel/BtnNext"));
        panels().Close(UIGameGuidePanel::kName);
        EXPECT_EQ(Time::timeScale, 1.0f);
    }
    // No chain belongs to trigger 5, so nothing opens.
    EventMgr::Notify(EventUtil::onGuideTriggered, 5);
    EXPECT_EQ(Guide(), nullptr);
}

TEST_F(GuidePanel, OnlyTheHighlightedControlReactsAndTheNextStepFollowsAfterTheGap) {
    panels().Open("UIGrowUpPanel");
    GuideManager::instance().OpenStep(7);
    ASSERT_NE(Guide(), nullptr);
    EXPECT_EQ(Guide()->TargetImg(), Node("UIGrowUpPanel/Bottom/Div/Price_BtnUp"));
    // Both a real button outside the hole and an empty corner end at the mask.
    EXPECT_EQ(TapAt(CentreOf("UIGrowUpPanel/BtnClose")), "UIGameGuidePanel/Mask");
    EXPECT_EQ(TapAt({20.0f, 20.0f}), "UIGameGuidePanel/Mask");
    EXPECT_EQ(StandInGrowUp::priceClicks, 0);

    EXPECT_EQ(TapAt(CentreOf("UIGrowUpPanel/Bottom/Div/Price_BtnUp")), "UIGrowUpPanel/Bottom/Div/Price_BtnUp");
    EXPECT_EQ(StandInGrowUp::priceClicks, 1);  // the control's own action still runs
    EXPECT_EQ(Guide(), nullptr);
    EXPECT_EQ(Time::timeScale, 1.0f);
    // Brackets the gap: after 0.4 s the next step is still absent, after 0.6 s it is there.
    Play(0.4f);
    EXPECT_EQ(Guide(), nullptr);
    Play(0.2f);
    ASSERT_NE(Guide(), nullptr);
    EXPECT_EQ(Guide()->CurGuideKey(), 8);
    EXPECT_EQ(Guide()->TargetImg(), Node("UIGrowUpPanel/BtnClose"));
    // The price button is outside the new hole.
    EXPECT_EQ(TapAt(CentreOf("UIGrowUpPanel/Bottom/Div/Price_BtnUp")), "UIGameGuidePanel/Mask");
    EXPECT_EQ(StandInGrowUp::priceClicks, 1);

    // Step 8 has opened but is not completed, so it has no "1" entry. The blocked taps reported
    // nothing.
    const std::vector<std::pair<std::string, std::string>> expected{{"7", "0"}, {"7", "1"}, {"8", "0"}};
    EXPECT_EQ(Tracked(), expected);
}

TEST_F(GuidePanel, AMissingRowOrPanelClosesTheStepAndEndsItsChain) {
    GuideManager::instance().OpenStep(99);
    EXPECT_EQ(Guide(), nullptr);
    EXPECT_EQ(Time::timeScale, 1.0f);
    GuideManager::instance().OpenStep(7);  // the upgrade panel is not open
    EXPECT_EQ(Guide(), nullptr);
    EXPECT_EQ(Time::timeScale, 1.0f);
    // Longer than the gap, so a following step would have appeared if the failed one had left any
    // pending.
    Play(1.0f);
    EXPECT_EQ(Guide(), nullptr);
    EXPECT_EQ(GuideManager::instance().PendingStep(), 0);
}

TEST_F(GuidePanel, AMissingControlStillOffersNextSoThePlayerIsNeverStuck) {
    panels().Open("UIGrowUpPanel");
    GuideManager::instance().OpenStep(18);  // "Change/BtnNext" is not in this panel
    ASSERT_NE(Guide(), nullptr);
    // Without a target there is no hole to tap through, so the Next button is the only way on; it
    // leads to step 19 after the usual gap.
    EXPECT_EQ(Guide()->TargetImg(), nullptr);
    ASSERT_TRUE(Visible("UIGameGuidePanel/BtnNext"));
    Click("UIGameGuidePanel/BtnNext");
    Play(0.6f);
    ASSERT_NE(Guide(), nullptr);
    EXPECT_EQ(Guide()->CurGuideKey(), 19);
}

TEST_F(GuidePanel, AToggleTargetEndsTheStepWhenItIsSwitched) {
    panels().Open("UIGameCenterPanel");
    GuideManager::instance().OpenStep(12);
    ASSERT_NE(Guide(), nullptr);
    EXPECT_EQ(TapAt(CentreOf("UIGameCenterPanel/ToggleGroup/Toggle2/Background")),
              "UIGameCenterPanel/ToggleGroup/Toggle2");
    // The tap does its normal work of switching the toggle on, and that same change completes the
    // step.
    EXPECT_TRUE(Node("UIGameCenterPanel/ToggleGroup/Toggle2")->GetComponent<UiToggle>()->IsOn());
    EXPECT_EQ(Guide(), nullptr);
    Play(0.6f);
    ASSERT_NE(Guide(), nullptr);
    EXPECT_EQ(Guide()->CurGuideKey(), 13);
}

TEST_F(GuidePanel, AStepClosedFromOutsideLetsGoOfItsControl) {
    panels().Open("UIGrowUpPanel");
    // The reference stays valid because the upgrade panel remains open throughout. The count is
    // taken before the guide adds its listener, so own + 1 and then own again prove that it is
    // added once and removed on close.
    auto& onClick = Node("UIGrowUpPanel/Bottom/Div/Price_BtnUp")->GetComponent<UiButton>()->onClick();
    const std::size_t own = onClick.ListenerCount();
    GuideManager::instance().OpenStep(7);
    EXPECT_EQ(onClick.ListenerCount(), own + 1);
    panels().Close(UIGameGuidePanel::kName);
    EXPECT_EQ(onClick.ListenerCount(), own);
    Click("UIGrowUpPanel/Bottom/Div/Price_BtnUp");
    Play(1.0f);
    EXPECT_EQ(Guide(), nullptr);  // no step 8 from a step that was not showing
    EXPECT_EQ(StandInGrowUp::priceClicks, 1);
}

TEST_F(GuidePanel, TheLastStepFinishesTheTutorialAndEndsThoughTheGiftClosesIt) {
    auto offer = std::make_shared<UISkillPanelData>();
    offer->SkillType = SkillEnum::getCoin;
    offer->isFree = true;
    panels().Open(UISkillPanel::kName, UILevel::Common, offer);
    GuideManager::instance().OpenStep(24);
    ASSERT_NE(Guide(), nullptr);
    // The tutorial counts as finished as soon as step 24 opens, before its control is tapped.
    EXPECT_TRUE(UserDataManager::instance().IsGuideAllOK());
    EXPECT_EQ(TapAt(CentreOf("UISkillPanel/Offset/BtnOk")), "UISkillPanel/Offset/BtnOk");
    // The tapped button closes its own panel, taking the guide's target away in the same tap. The
    // step must still complete, restore the clock and report its "1".
    EXPECT_FALSE(panels().IsOpen(UISkillPanel::kName));
    EXPECT_EQ(Guide(), nullptr);
    EXPECT_EQ(Time::timeScale, 1.0f);
    const std::vector<std::pair<std::string, std::string>> expected{{"24", "0"}, {"24", "1"}};
    EXPECT_EQ(Tracked(), expected);
}

TEST_F(GuidePanel, ClosingAllDropsTheStepWaitingForItsGap) {
    GuideManager::instance().OpenStep(1);
    Click("UIGameGuidePanel/BtnNext");
    // Step 1 has closed and step 2 exists only as a pending number; CloseAll has to clear that
    // number, or the step would open once the gap is over.
    EXPECT_EQ(GuideManager::instance().PendingStep(), 2);
    GuideManager::instance().CloseAll();
    Play(1.0f);
    EXPECT_EQ(Guide(), nullptr);
    EXPECT_EQ(GuideManager::instance().PendingStep(), 0);
}

TEST_F(GuidePanel, TheMaskHoleCanShrinkFromTheScreenDownToItsTarget) {
    panels().Open("UIGrowUpPanel");
    GuideManager::instance().OpenStep(7);
    auto* mask = Node("UIGameGuidePanel/Mask")->GetComponent<RectGuideCtrl>();
    ASSERT_NE(mask, nullptr);
    const UiRect target = Node("UIGrowUpPanel/Bottom/Div/Price_BtnUp")->Rect();
    ASSERT_TRUE(mask->Hole().has_value());
    EXPECT_EQ(*mask->Hole(), target);  // shown at once at its final size
    // The material takes half the width, so a hole 400 wide gives 200.
    EXPECT_FLOAT_EQ(mask->Mat().sliderX, target.width / 2);
    EXPECT_EQ(mask->Mat().shaderName, RectGuideCtrl::kShaderName);

    // A duration is set before the animation starts; the hole then begins at more than twice the
    // target's width.
    mask->ShrinkTime = 0.3f;
    mask->PlayShrinkAnim();
    EXPECT_GT(mask->Hole()->width, target.width * 2);
    // 120 frames of 1/60 s make 2 s, well beyond the 0.3 s set. Unscaled time is fed in because
    // the open guide holds the time scale at 0.
    for (int i = 0; i < 120; ++i) {
        Time::unscaledDeltaTime = 1.0f / 60.0f;
        mask->Update();
    }
    Time::unscaledDeltaTime = 0.0f;
    EXPECT_NEAR(mask->Hole()->width, target.width, 1.0f);
    EXPECT_NEAR(mask->Hole()->height, target.height, 1.0f);
}

}  // namespace
