#include "MainScreenTestSupport.h"
#include "engine/scene/Camera.h"
#include "engine/scene/SceneManager.h"
#include "panels/HudHp.h"
#include "panels/HudNumber.h"
#include "panels/HudPlacement.h"
#include "panels/HudSchedule.h"
#include "panels/UIHudPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string kHudPanelPath = "UIHudPanel";

// The HUD panel open over a scene whose camera sits at the origin looking down +z, so a
// node at (x, y, 10) is seen at the canvas point (768 + x·s, 1363 − y·s).
class HudPanel : public MainScreenTest {
protected:
    void SetUp() override {
        MainScreenTest::SetUp();
        RegisterHudPanels(panels());
        panels().Scaler().SetWindowSize(1536.0f, 2726.0f);
        scene = std::make_unique<SceneManager>();
        scene->CreateNode("Camera")->AddComponent<Camera>();
        hud = panels().Open<UIHudPanel>(kHudPanelPath, UILevel::AnimationUnderPage);
        ASSERT_NE(hud, nullptr);
        EventMgr::Register<>(EventUtil::onRandomEventHpZere, this, [this] { ++hpZero; });
    }
    void TearDown() override {
        EventMgr::Unregister<>(EventUtil::onRandomEventHpZere, this);
        Time::timeScale = 1.0f;
        MainScreenTest::TearDown();
        scene.reset();
    }

    ::Node* SceneNode(const std::string& name, Vector3 at = {0.0f, 0.0f, 10.0f}) {
        ::Node* node = scene->CreateNode(name);
        node->SetLocalPosition(at);
        return node;
    }
    // A random-event target: the bar follows its child "HudPos".
    ::Node* Target(const std::string& name) {
        ::Node* target = SceneNode(name);
        scene->CreateNode("HudPos", target)->SetLocalPosition({0.0f, 1.0f, 0.0f});
        return target;
    }
    static UiNode* Container(const std::string& name) { return Node(kHudPanelPath + "/" + name); }
    static int ActiveCount(const std::string& container) {
        const auto& children = Container(container)->Children();
        return static_cast<int>(std::count_if(children.begin(), children.end(), [](const auto& c) { return c->ActiveSelf(); }));
    }
    static Vector2 Pivot(UiNode* widget) { return widget->WorldPivot(); }
    // A frame with the time scale applied, as the frame loop gives it.
    static void ScaledFrame(float dt) {
        Time::deltaTime = dt * Time::timeScale;
        Time::unscaledDeltaTime = dt;
        Timer::Update();
        panels().Update();
        Time::deltaTime = 0.0f;
        Time::unscaledDeltaTime = 0.0f;
    }

    std::unique_ptr<SceneManager> scene;
    UIHudPanel* hud = nullptr;
    int hpZero = 0;
};

TEST_F(HudPanel, AProgressRingFillsOverItsTimeFollowsItsNodeAndEnds) {
    ::Node* machine = SceneNode("Machine");
    EventMgr::Notify(EventUtil::onShowHudSchedule, machine, 4.0f);
    ASSERT_EQ(Container("ParentSchedule")->ChildCount(), 1);
    UiNode* ring = Container("ParentSchedule")->GetChild(0);
    EXPECT_TRUE(ring->ActiveInHierarchy());
    EXPECT_FLOAT_EQ(ring->Layout().localScale.x, 0.8f);
    EXPECT_FLOAT_EQ(FillOf(kHudPanelPath + "/ParentSchedule/Hud_schedule/value"), 0.0f);
    EXPECT_NEAR(Pivot(ring).x, 768.0f, 0.5f);
    EXPECT_NEAR(Pivot(ring).y, 1363.0f, 0.5f);
    EXPECT_EQ(hud->ScheduleHuds().size(), 1u);

    Play(2.0f);
    EXPECT_NEAR(FillOf(kHudPanelPath + "/ParentSchedule/Hud_schedule/value"), 0.5f, 0.01f);
    // It follows the machine: 1 world unit up is 2726 / 10 canvas pixels up.
    machine->SetLocalPosition({0.0f, 1.0f, 10.0f});
    // With the game standing still nothing moves on.
    Time::timeScale = 0.0f;
    for (int i = 0; i < 30; ++i) ScaledFrame(0.1f);
    EXPECT_NEAR(FillOf(kHudPanelPath + "/ParentSchedule/Hud_schedule/value"), 0.5f, 0.01f);
    EXPECT_TRUE(ring->ActiveSelf());
    EXPECT_NEAR(Pivot(ring).y, 1363.0f - 272.6f, 0.5f);
    Time::timeScale = 1.0f;

    Play(1.9f);
    EXPECT_TRUE(ring->ActiveSelf());
    Play(0.2f);
    EXPECT_FALSE(ring->ActiveSelf());
}

TEST_F(HudPanel, ARingOfNoTimeEndsAtOnceInsteadOfStandingStill) {
    EventMgr::Notify(EventUtil::onShowHudSchedule, SceneNode("Machine"), 0.0f);
    EXPECT_EQ(ActiveCount("ParentSchedule"), 0);
    EXPECT_TRUE(hud->ScheduleHuds().empty());
}

TEST_F(HudPanel, OverlappingPaymentsShowOneNumberEachAndAFinishedOneIsReused) {
    ::Node* counter = SceneNode("Counter", {1.0f, 0.0f, 10.0f});
    EventMgr::Notify(EventUtil::onShowHudNumber, counter, 12.5f);
    UiNode* first = Container("ParentNumber")->GetChild(0);
    Play(0.5f);
    EventMgr::Notify(EventUtil::onShowHudNumber, counter, 1500.0f);
    EventMgr::Notify(EventUtil::onShowHudNumber, counter, 3.0f);
    EXPECT_EQ(Container("ParentNumber")->ChildCount(), 3);
    EXPECT_EQ(ActiveCount("ParentNumber"), 3);
    EXPECT_EQ(first->GetComponent<UiText>()->Text(), "+12.5");
    EXPECT_EQ(Container("ParentNumber")->GetChild(1)->GetComponent<UiText>()->Text(), "+1.50k");
    EXPECT_GT(Pivot(first).x, 768.0f);  // right of the centre, where the counter is

    Play(0.6f);  // the first has lived its second, the others not
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_EQ(ActiveCount("ParentNumber"), 2);
    EventMgr::Notify(EventUtil::onShowHudNumber, counter, 7.0f);
    EXPECT_EQ(Container("ParentNumber")->ChildCount(), 3);
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_EQ(Container("ParentNumber")->GetChild(2), first);  // the most recent use goes last
    EXPECT_EQ(first->GetComponent<UiText>()->Text(), "+7");

    // Each disappears a second after it was shown, even when its node moves away.
    counter->SetLocalPosition({-2.0f, 3.0f, 10.0f});
    Play(1.05f);
    EXPECT_EQ(ActiveCount("ParentNumber"), 0);
}

// A ring keeps its placement while its station, the camera and the window stand still, and
// is placed again when any of them changes or something else moved it, whether its anchors
// meet at its container's pivot (as built) or not.
TEST_F(HudPanel, AStillRingIsPlacedAgainWhenAnythingItStandsOnChanges) {
    ::Node* machine = SceneNode("Machine", {1.0f, 0.0f, 10.0f});
    EventMgr::Notify(EventUtil::onShowHudSchedule, machine, 100.0f);
    UiNode* ring = Container("ParentSchedule")->GetChild(0);
    // A widget placed afresh every time shows where the ring belongs.
    UiNode* probe = Container("ParentSchedule")->CreateChild("probe");
    auto expectOverMachine = [&](const char* step) {
        SCOPED_TRACE(step);
        ScaledFrame(0.02f);
        ASSERT_TRUE(HudPlacement::PlaceOver(*probe, *machine));
        EXPECT_NEAR(Pivot(ring).x, Pivot(probe).x, 1e-3f);
        EXPECT_NEAR(Pivot(ring).y, Pivot(probe).y, 1e-3f);
    };
    expectOverMachine("still");
    ring->Layout().anchoredPosition.x += 40.0f;
    expectOverMachine("moved by something else");
    machine->SetLocalPosition({-1.0f, 2.0f, 10.0f});
    expectOverMachine("station moved");
    scene->MainCamera()->GetNode()->SetLocalPosition({0.5f, 0.0f, 0.0f});
    expectOverMachine("camera moved");
    scene->MainCamera()->SetOrthographicSize(7.0f);
    expectOverMachine("camera zoomed");
    panels().Scaler().SetWindowSize(1000.0f, 2726.0f);
    expectOverMachine("window resized");
    ring->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});  // anchors away from the container's pivot
    expectOverMachine("anchors moved");
    ring->Layout().anchoredPosition.y -= 25.0f;
    expectOverMachine("moved again");
    // The fill went on meanwhile: eight frames of 0.02 s.
    EXPECT_NEAR(FillOf(kHudPanelPath + "/ParentSchedule/Hud_schedule/value"), 0.16f / 100.0f, 1e-5f);
}

// A floating number is placed to the bit as if it were placed anew every frame, while it
// stands still, as its node, the camera, the window or its containers change.
TEST_F(HudPanel, ANumberIsPlacedExactlyAsAPlacementEveryFrameWould) {
    ::Node* counter = SceneNode("Counter", {1.3f, -0.7f, 10.0f});
    EventMgr::Notify(EventUtil::onShowHudNumber, counter, 5.0f);
    UiNode* number = Container("ParentNumber")->GetChild(0);
    number->Layout().anchoredPosition = {1.0e7f, -3.1f};  // far off: placing needs two frames to settle
    UiNode* twin = Container("ParentNumber")->AddChild(number->Clone());
    UiNode* panel = Node(kHudPanelPath);
    // Each change is followed by quiet frames, in which a placement settles and is then kept.
    const std::function<void()> changes[] = {
        [&] { counter->SetLocalPosition({-0.4f, 2.2f, 10.0f}); },
        [&] { scene->MainCamera()->GetNode()->SetLocalPosition({0.3f, -0.1f, 0.0f}); },
        [&] { scene->MainCamera()->SetOrthographicSize(6.5f); },
        [&] { panels().Scaler().SetWindowSize(1111.0f, 2000.0f); },
        [&] { panels().Scaler().SetMatch(1.0f); },
        [&] { Container("ParentNumber")->Layout().anchoredPosition = {33.3f, -7.7f}; },
        [&] { panel->Layout().localScale = {0.9f, 0.9f}; },
        [&] { number->Layout().anchoredPosition.x = -0.0f; },
        [&] { number->Layout().anchorMin = {0.25f, 0.5f}; },
    };
    std::vector<std::function<void()>> frames{[] {}, [] {}, [] {}};
    for (const auto& change : changes) frames.insert(frames.end(), {change, [] {}, [] {}, [] {}});
    int frame = 0;
    for (const auto& change : frames) {
        SCOPED_TRACE(frame++);
        change();
        twin->Layout() = number->Layout();
        ScaledFrame(0.02f);
        ASSERT_TRUE(HudPlacement::PlaceOver(*twin, *counter));
        EXPECT_EQ(std::memcmp(&number->Layout(), &twin->Layout(), sizeof(UiLayout)), 0);
    }
    EXPECT_TRUE(number->ActiveSelf());
}

// A long session: rings and numbers of mixed lengths, one ring running the whole time.
// The containers hold no more widgets than were ever shown at once, and the ring list
// holds only the rings still running.
TEST_F(HudPanel, WidgetListsStayBoundedOverALongSession) {
    ::Node* machine = SceneNode("Machine");
    EventMgr::Notify(EventUtil::onShowHudSchedule, machine, 10000.0f);
    int peakRings = 1;
    int peakNumbers = 0;
    for (int i = 0; i < 400; ++i) {
        EventMgr::Notify(EventUtil::onShowHudSchedule, machine, 0.5f + static_cast<float>(i % 5));
        EventMgr::Notify(EventUtil::onShowHudNumber, machine, static_cast<float>(i));
        peakRings = std::max(peakRings, ActiveCount("ParentSchedule"));
        peakNumbers = std::max(peakNumbers, ActiveCount("ParentNumber"));
        EXPECT_EQ(static_cast<int>(hud->ScheduleHuds().size()), ActiveCount("ParentSchedule"));
        Play(0.5f);
    }
    EXPECT_LE(peakRings, 11);
    EXPECT_EQ(Container("ParentSchedule")->ChildCount(), peakRings);
    EXPECT_EQ(Container("ParentNumber")->ChildCount(), peakNumbers);
    EXPECT_LE(peakNumbers, 3);
    Play(6.0f);
    EXPECT_EQ(hud->ScheduleHuds().size(), 1u);  // the long one
}

TEST_F(HudPanel, FiveHitsEmptyABarHideItAndItsTargetAndReportOnce) {
    ::Node* thief = Target("Thief");
    EventMgr::Notify(EventUtil::onShowHudHP, thief, 5);
    const std::string bar = kHudPanelPath + "/ParentHP/Hud_hp";
    EXPECT_EQ(TextOf(bar + "/TextNum"), "5/5");
    EXPECT_FLOAT_EQ(FillOf(bar + "/Slider"), 1.0f);
    // Placed over "HudPos", one unit above the target.
    EXPECT_NEAR(Pivot(Node(bar)).y, 1363.0f - 272.6f, 0.5f);
    for (int i = 0; i < 4; ++i) EventMgr::Notify(EventUtil::onHitHudHpOwner, thief);
    EXPECT_EQ(TextOf(bar + "/TextNum"), "1/5");
    EXPECT_NEAR(FillOf(bar + "/Slider"), 0.2f, 1e-5f);
    EXPECT_EQ(hpZero, 0);

    EventMgr::Notify(EventUtil::onHitHudHpOwner, thief);
    EXPECT_FALSE(Node(bar)->ActiveSelf());
    EXPECT_FALSE(thief->ActiveSelf());
    EXPECT_EQ(hpZero, 1);
    EXPECT_TRUE(hud->ScheduleHps().empty());
    // The bar left the list: further hits reach nobody.
    EventMgr::Notify(EventUtil::onHitHudHpOwner, thief);
    EXPECT_EQ(hpZero, 1);
}

TEST_F(HudPanel, ABarHitAgainAtZeroReportsAgain) {
    ::Node* thief = Target("Thief");
    EventMgr::Notify(EventUtil::onShowHudHP, thief, 1);
    HudHp* bar = Container("ParentHP")->GetChild(0)->GetComponent<HudHp>();
    EXPECT_TRUE(bar->LostHp(1));
    EXPECT_TRUE(bar->LostHp(1));
    EXPECT_EQ(hpZero, 2);
    EXPECT_EQ(TextOf(kHudPanelPath + "/ParentHP/Hud_hp/TextNum"), "0/1");
}

TEST_F(HudPanel, BarsFollowingTheSameNameBothLoseAPointPerHitOnEither) {
    ::Node* a = Target("Balloon");
    ::Node* b = Target("Balloon");
    ::Node* other = Target("Kite");
    EventMgr::Notify(EventUtil::onShowHudHP, a, 3);
    EventMgr::Notify(EventUtil::onShowHudHP, b, 3);
    EventMgr::Notify(EventUtil::onShowHudHP, other, 3);
    ASSERT_EQ(hud->ScheduleHps().size(), 3u);
    EventMgr::Notify(EventUtil::onHitHudHpOwner, a);
    EventMgr::Notify(EventUtil::onHitHudHpOwner, b);
    EXPECT_EQ(hud->ScheduleHps()[0]->CurHp(), 1);
    EXPECT_EQ(hud->ScheduleHps()[1]->CurHp(), 1);
    EXPECT_EQ(hud->ScheduleHps()[2]->CurHp(), 3);
    // A hit on something no bar follows changes nothing.
    EventMgr::Notify(EventUtil::onHitHudHpOwner, SceneNode("Nobody"));
    EXPECT_EQ(hud->ScheduleHps()[2]->CurHp(), 3);

    EventMgr::Notify(EventUtil::onHitHudHpOwner, a);
    EXPECT_EQ(hpZero, 2);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_FALSE(b->ActiveSelf());
    ASSERT_EQ(hud->ScheduleHps().size(), 1u);

    // Clearing ends the rest and hides their targets; a new bar reuses a finished one.
    EventMgr::Notify(EventUtil::onClearMachineHud_HP);
    EXPECT_TRUE(hud->ScheduleHps().empty());
    EXPECT_FALSE(other->ActiveSelf());
    EXPECT_EQ(ActiveCount("ParentHP"), 0);
    EventMgr::Notify(EventUtil::onShowHudHP, Target("Thief"), 2);
    EXPECT_EQ(Container("ParentHP")->ChildCount(), 3);
    EXPECT_EQ(ActiveCount("ParentHP"), 1);
}

// Destroyed before the ring's first step or after it has been following for a while (the
// sanitizer build catches a look at the gone node).
TEST_F(HudPanel, AWidgetWhoseNodeIsDestroyedStillRunsItsCourse) {
    for (const float before : {0.0f, 0.3f}) {
        SCOPED_TRACE(before);
        ::Node* machine = SceneNode("Machine");
        EventMgr::Notify(EventUtil::onShowHudSchedule, machine, 1.0f);
        Play(before);
        scene->DestroyImmediate(machine);
        Play(0.4f);
        EXPECT_EQ(ActiveCount("ParentSchedule"), 1);
        Play(0.7f);
        EXPECT_EQ(ActiveCount("ParentSchedule"), 0);
    }
}

TEST_F(HudPanel, ClosingRemovesItsFiveListeners) {
    const int events[] = {EventUtil::onShowHudSchedule, EventUtil::onShowHudNumber, EventUtil::onClearMachineHud_HP,
                          EventUtil::onShowHudHP, EventUtil::onHitHudHpOwner};
    for (int e : events) EXPECT_EQ(EventMgr::HandlerCount(e), 1u) << e;
    panels().Close(kHudPanelPath);
    for (int e : events) EXPECT_EQ(EventMgr::HandlerCount(e), 0u) << e;
    EventMgr::Notify(EventUtil::onShowHudSchedule, SceneNode("Machine"), 1.0f);  // reaches nobody
}

}  // namespace

// The event that ends on a bar's last point clears every bar while the hit is still being
// handled (as the random events do): the hit must survive the list changing under it.
TEST_F(HudPanel, ALastHitWhoseReportClearsEveryBarIsSafe) {
    ::Node* thief = Target("Thief");
    ::Node* other = Target("Thief");
    EventMgr::Notify(EventUtil::onShowHudHP, thief, 1);
    EventMgr::Notify(EventUtil::onShowHudHP, other, 2);
    EventMgr::Register<>(EventUtil::onRandomEventHpZere, &hud, [] { EventMgr::Notify(EventUtil::onClearMachineHud_HP); });
    EventMgr::Notify(EventUtil::onHitHudHpOwner, thief);
    EventMgr::Unregister<>(EventUtil::onRandomEventHpZere, &hud);
    EXPECT_EQ(hpZero, 1);
    EXPECT_TRUE(hud->ScheduleHps().empty());
    EXPECT_EQ(ActiveCount("ParentHP"), 0);
}

namespace {

// The panel steps its rings itself; a ring begun by anyone else steps itself in the tree
// walk. Both fill to the same bits, stand at the same place and end in the same frame, in
// which the panel's list lets go of its ring.
TEST_F(HudPanel, RingsSteppedByThePanelRunAsARingSteppingItself) {
    ::Node* machine = SceneNode("Machine", {0.7f, -0.3f, 10.0f});
    const float time = 1.3f;
    EventMgr::Notify(EventUtil::onShowHudSchedule, machine, time);
    UiNode* stepped = Container("ParentSchedule")->GetChild(0);
    auto copy = Node(kHudPanelPath + "/Templates/Hud_schedule")->Clone();
    UiNode* alone = Container("ParentSchedule")->AddChild(std::move(copy));
    alone->SetActive(true);
    alone->Layout().localScale = stepped->Layout().localScale;
    alone->GetComponent<HudSchedule>()->Begin(time, machine);
    const auto fill = [](UiNode* ring) { return ring->GetComponent<HudSchedule>()->Fill(); };
    int frames = 0;
    while (stepped->ActiveSelf() && frames < 1000) {
        ScaledFrame(1.0f / 60.0f);
        ++frames;
        const float a = fill(stepped), b = fill(alone);
        ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "frame " << frames;
        ASSERT_EQ(Pivot(stepped), Pivot(alone)) << "frame " << frames;
        ASSERT_EQ(stepped->ActiveSelf(), alone->ActiveSelf()) << "frame " << frames;
    }
    EXPECT_GT(frames, 70);
    EXPECT_LT(frames, 85);
    EXPECT_TRUE(hud->ScheduleHuds().empty()) << "let go in the frame it ended";
}

}  // namespace
