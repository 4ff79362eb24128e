/*
 * Opens, re-opens, hides, closes and updates panels through a PanelManager and compares the hooks
 * they ran with the expected list. One recording panel class is registered under several names; it
 * writes its hooks to g_events and counts its destructions in g_destroyed, both reset for each
 * test. Opening builds the nodes, then runs init once and the open hook, which runs again on a
 * re-open. Closing runs the close hook and hides the panel from Get and FindNode at once, but the
 * object lives until the next Update.
 */
#include "engine/ui/PanelManager.h"
#include "engine/ui/UIElement.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The default of 1 is what a panel reports when it is opened without a usable record.
struct UIRoomPanelData : UIPanelData {
    std::string RoomId = "1";
};
struct OtherData : UIPanelData {};

// Null between tests, which turns Log into a no-op.
std::vector<std::string>* g_events = nullptr;
int g_destroyed = 0;

class RoomPanel : public UIPanel {
public:
    ~RoomPanel() override { ++g_destroyed; }
    std::string roomId;
    int updates = 0;

    static void BuildAsset(UiNode& root) {
        UiNode* close = root.CreateChild("BtnClose");
        // Covers the top left 200 by 200 pixels, so a tap at (100, 100) hits it.
        close->SetTopLeftRect(0, 0, 200, 200);
        close->AddComponent<UiImage>();
        close->AddComponent<UiButton>();
    }

protected:
    void OnInit(const std::shared_ptr<UIPanelData>&) override {
        Log("init");
        // A panel registered with its own builder may have no BtnClose.
        if (auto* close = Root().Find("BtnClose")) {
            close->GetComponent<UiButton>()->onClick().AddListener([this] { CloseSelf(); });
        }
    }
    void OnOpen(const std::shared_ptr<UIPanelData>& data) override {
        // Null data or a record of another type yields a default-made UIRoomPanelData, so a
        // re-open does not keep the earlier roomId.
        roomId = DataOrDefault<UIRoomPanelData>(data)->RoomId;
        Log("open " + roomId);
    }
    void OnClose() override { Log("close"); }
    void OnHide() override { Log("hide"); }
    void OnShow() override { Log("show"); }
    void Update() override { ++updates; }

private:
    void Log(const std::string& what) {
        if (g_events) g_events->push_back(Name() + " " + what);
    }
};

class SubPanel : public UIElement {
public:
    std::string ComponentName() const override { return "UIAddRoomSubPanel"; }
    UIPanel* seenPanel = nullptr;
    int starts = 0;
    int updates = 0;
    void Start() override { ++starts; }
    void Update() override { ++updates; }

protected:
    // Panel() is read here because the test needs to know that the link to the owner exists
    // already at set-up, even on an inactive node.
    void OnSetUp() override { seenPanel = Panel(); }
};

class PanelManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_events = &m_events;
        // The previous fixture's manager is destroyed after its TearDown and can still raise the
        // count, so it starts again from zero here.
        g_destroyed = 0;
        for (const char* name : {"UIMainPanel", "UITopSubPanel", "UIHudPanel", "UIGameGuidePanel", "UIGrowUpPanel",
                                 "UISettingPanel", "UITaskPanel"}) {
            m_manager.Register<RoomPanel>(name);
        }
    }
    // Members are destroyed in reverse order, so m_events goes before m_manager. Clearing the
    // pointer keeps panels that die with the manager from writing into a vector that is gone.
    void TearDown() override { g_events = nullptr; }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        // Panels() runs from back to front: by layer first, then by order within the layer.
        for (const PanelInfo& p : m_manager.Panels()) names.push_back(p.name + (p.visible ? "" : "(hidden)"));
        return names;
    }

    PanelManager m_manager;
    std::vector<std::string> m_events;
};

}  // namespace

TEST_F(PanelManagerTest, OpenCreatesOnceAndReopenRunsTheOpenHookAgain) {
    auto data = std::make_shared<UIRoomPanelData>();
    data->RoomId = "3";
    auto* panel = m_manager.Open<RoomPanel>("UIGrowUpPanel", UILevel::Common, data);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->roomId, "3");
    // The same shared pointer, not a copy of the record.
    EXPECT_EQ(panel->Data(), data);

    // Re-opened with another record (and another layer): same panel, same layer.
    auto next = std::make_shared<UIRoomPanelData>();
    next->RoomId = "4";
    EXPECT_EQ(m_manager.Open("UIGrowUpPanel", UILevel::Forward, next), panel);
    EXPECT_EQ(panel->roomId, "4");
    EXPECT_EQ(panel->Level(), UILevel::Common);
    // A single init shows that the second Open reused the panel.
    EXPECT_EQ(m_events, (std::vector<std::string>{"UIGrowUpPanel init", "UIGrowUpPanel open 3", "UIGrowUpPanel open 4"}));

    // A missing record or one of another type gives the panel's default record.
    m_manager.Open("UIGrowUpPanel", UILevel::Common, std::make_shared<OtherData>());
    EXPECT_EQ(panel->roomId, "1");
    m_manager.Open("UIGrowUpPanel");
    EXPECT_EQ(panel->roomId, "1");
}

TEST_F(PanelManagerTest, CloseDestroysAndTheNextOpenCreatesAnew) {
    UIPanel* first = m_manager.Open("UIGrowUpPanel");
    UiNode* control = m_manager.FindNode("UIGrowUpPanel/BtnClose");
    ASSERT_NE(control, nullptr);
    m_manager.Close("UIGrowUpPanel");
    EXPECT_EQ(m_manager.Get("UIGrowUpPanel"), nullptr);
    EXPECT_EQ(m_manager.FindNode("UIGrowUpPanel/BtnClose"), nullptr);
    EXPECT_TRUE(m_manager.LayerNode(UILevel::Common).Children().empty());
    m_manager.Update();
    EXPECT_EQ(g_destroyed, 1);

    m_manager.Close("UIGrowUpPanel");  // not open: nothing happens
    UIPanel* second = m_manager.Open("UIGrowUpPanel");
    ASSERT_NE(second, nullptr);
    (void)first;
    // The second init proves a new panel; comparing the pointers would not, since the freed
    // address can be used again.
    EXPECT_EQ(m_events, (std::vector<std::string>{"UIGrowUpPanel init", "UIGrowUpPanel open 1", "UIGrowUpPanel close",
                                                  "UIGrowUpPanel init", "UIGrowUpPanel open 1"}));

    // Restarting closes everything, front to back, with the close hooks.
    m_manager.Open("UITopSubPanel", UILevel::PopUI);
    m_events.clear();
    m_manager.DestroyAll();
    EXPECT_TRUE(m_manager.Panels().empty());
    // PopUI lies in front of Common, so UITopSubPanel closes first.
    EXPECT_EQ(m_events, (std::vector<std::string>{"UITopSubPanel close", "UIGrowUpPanel close"}));
}

TEST_F(PanelManagerTest, APanelClosingItselfFromItsButtonIsSafe) {
    m_manager.Open("UIGrowUpPanel");
    const UiTouchResult r = m_manager.Input().Tap({100, 100});
    EXPECT_TRUE(r.clicked);
    EXPECT_EQ(r.hitPath, "UIGrowUpPanel/BtnClose");
    EXPECT_FALSE(m_manager.IsOpen("UIGrowUpPanel"));
    EXPECT_EQ(g_destroyed, 0);  // freed at the next frame, not under its own handler
    m_manager.Update();
    EXPECT_EQ(g_destroyed, 1);
    EXPECT_EQ(m_manager.Input().Tap({100, 100}).hitPath, "none");
}

TEST_F(PanelManagerTest, HideShowAndCloseAllKeepThePermanentPanels) {
    for (const char* name : {"UIMainPanel", "UIGrowUpPanel", "UISettingPanel"}) m_manager.Open(name);
    m_manager.Open("UITopSubPanel", UILevel::PopUI);
    m_manager.Open("UIHudPanel", UILevel::AnimationUnderPage);
    m_manager.Open("UIGameGuidePanel", UILevel::Toast);

    m_manager.Hide("UISettingPanel");
    EXPECT_NE(m_manager.Get("UISettingPanel"), nullptr);  // hidden panels are still open
    EXPECT_FALSE(m_manager.Get("UISettingPanel")->IsVisible());
    m_manager.Show("UISettingPanel");
    EXPECT_TRUE(m_manager.Get("UISettingPanel")->IsVisible());

    m_events.clear();
    // CloseAll hides the two ordinary pages instead of closing them, so only hide hooks are
    // recorded. The panels on other layers stay visible, and so does UIMainPanel, which shares the
    // pages' layer.
    m_manager.CloseAll();
    EXPECT_EQ(Names(), (std::vector<std::string>{"UIHudPanel", "UIMainPanel", "UIGrowUpPanel(hidden)",
                                                 "UISettingPanel(hidden)", "UITopSubPanel", "UIGameGuidePanel"}));
    EXPECT_EQ(m_events, (std::vector<std::string>{"UIGrowUpPanel hide", "UISettingPanel hide"}));

    // Opening a hidden panel shows it again, in front within its layer.
    m_manager.Open("UIGrowUpPanel");
    EXPECT_EQ(Names(), (std::vector<std::string>{"UIHudPanel", "UIMainPanel", "UISettingPanel(hidden)",
                                                 "UIGrowUpPanel", "UITopSubPanel", "UIGameGuidePanel"}));
}

TEST_F(PanelManagerTest, UpdateRunsVisiblePanelsAndTheirElements) {
    SubPanel* sub = nullptr;
    m_manager.Register(
        "UIGameCenterPanel", [] { return std::make_unique<RoomPanel>(); },
        [&sub](UiNode& root) {
            UiNode* content = root.CreateChild("Content1");
            content->SetActive(false);
            // Runs during Open and sets the local by reference, so sub is null until then.
            sub = content->AddComponent<SubPanel>();
        });
    auto* center = m_manager.Open<RoomPanel>("UIGameCenterPanel");
    auto* task = m_manager.Open<RoomPanel>("UITaskPanel");
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->seenPanel, center);  // set up although hidden, before the panel's init

    // Hidden before the first Update, so the task panel's count stays at 0.
    m_manager.Hide("UITaskPanel");
    m_manager.Update();
    m_manager.Update();
    EXPECT_EQ(center->updates, 2);
    EXPECT_EQ(task->updates, 0);
    EXPECT_EQ(sub->updates, 0);  // its node is inactive
    m_manager.FindNode("UIGameCenterPanel/Content1")->SetActive(true);
    // The first frame on an active node runs Start and Update together, giving 1 and 1.
    m_manager.Update();
    EXPECT_EQ(sub->starts, 1);
    EXPECT_EQ(sub->updates, 1);
}

TEST_F(PanelManagerTest, FailuresAreLoggedNotThrown) {
    LogCapture log;
    EXPECT_EQ(m_manager.Open("UINoSuchPanel"), nullptr);
    EXPECT_TRUE(log.Contains("no panel registered as \"UINoSuchPanel\""));

    m_manager.Register(
        "UIBrokenPanel", [] { return std::make_unique<RoomPanel>(); },
        [](UiNode&) { throw std::runtime_error("asset missing"); });
    // The builder's exception is turned into a null result and a log line, and no half-built panel
    // stays in the list.
    EXPECT_EQ(m_manager.Open("UIBrokenPanel"), nullptr);
    EXPECT_TRUE(log.Contains("UIBrokenPanel asset builder failed: asset missing"));
    EXPECT_TRUE(m_manager.Panels().empty());
}

TEST_F(PanelManagerTest, LayersAreCanvasChildrenBackToFront) {
    const UiNode& canvas = m_manager.Canvas();
    // One child for each level; a higher index lies further in front.
    ASSERT_EQ(canvas.ChildCount(), static_cast<int>(kAllUILevels.size()));
    EXPECT_EQ(canvas.GetChild(0)->Name(), "AlwayBottom");
    EXPECT_EQ(canvas.GetChild(3)->Name(), "Common");
    EXPECT_EQ(canvas.GetChild(10)->Name(), "AlwayTop");
    EXPECT_EQ(static_cast<int>(UILevel::Toast), 5);
    EXPECT_EQ(UILevelFromName("Forward"), UILevel::Forward);
    EXPECT_EQ(m_manager.Canvas().Rect(), (UiRect{0, 0, 1536, 2726}));
    m_manager.Open("UIMainPanel");
    // The builder gives the root no rect; the panel still fills the canvas.
    EXPECT_EQ(m_manager.FindNode("UIMainPanel")->Rect(), (UiRect{0, 0, 1536, 2726}));
}
