#include "shell/BalanceBot.h"

#include "config/GuideTemplate.h"
#include "panels/UIGameGuidePanel.h"
#include "config/MainCarrierTemplate.h"
#include "config/MissionTemplate.h"
#include "config/TaskTemplate.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/PanelManager.h"
#include "engine/ui/UiNode.h"
#include "panels/RoomPanelKit.h"
#include "panels/UIGrowUpPanel.h"
#include "player/CoinManager.h"
#include "player/UserDataManager.h"
#include "progression/TaskManager.h"
#include "shell/GameLife.h"
#include "shop/AroundEnvironment.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

constexpr const char* kGuidePanel = "UIGameGuidePanel";
constexpr const char* kGrowUp = "UIGrowUpPanel";
constexpr const char* kCentre = "UIGameCenterPanel";
constexpr const char* kSkill = "UISkillPanel";
constexpr const char* kTasks = "UITaskPanel";
constexpr int kRoomCount = 5;

// Panels a bot opens itself, with their close buttons; anything else that pops up over
// the main screen (the offline reward, a gift) is closed by its own close button.
constexpr std::array<std::pair<const char*, const char*>, 4> kOwnPanels{{
    {kGrowUp, "UIGrowUpPanel/BtnClose"},
    {kCentre, "UIGameCenterPanel/BtnClose"},
    {kSkill, "UISkillPanel/Offset/BtnClose"},
    {kTasks, "UITaskPanel/Offset/BtnClose"},
}};

bool IsPermanent(const std::string& name) {
    return name == "UIMainPanel" || name == "UITopSubPanel" || name == "UIHudPanel" || name == kGuidePanel;
}

// The first visible node named `name` below `node`, depth first.
const UiNode* FindVisibleNamed(const UiNode& node, const std::string& name) {
    for (const auto& child : node.Children()) {
        if (!child->ActiveInHierarchy()) continue;
        if (child->Name() == name) return child.get();
        if (const UiNode* found = FindVisibleNamed(*child, name)) return found;
    }
    return nullptr;
}

Vector2 Centre(const UiNode& node) {
    const UiRect r = node.Rect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

std::string RoomText(int room) { return std::to_string(room); }

// The row of the shop centre's building list that shows room `room` ("Div", "Div (1)", …).
std::string CentreRow(int room) {
    std::string row = "UIGameCenterPanel/ToggleGroup/Contents/Content1/List/Div";
    if (room > 1) row += " (" + std::to_string(room - 1) + ")";
    return row;
}

}  // namespace

std::optional<BalanceBot::Policy> BalanceBot::ParsePolicy(const std::string& name) {
    if (name == "greedy") return Policy::Greedy;
    if (name == "idle") return Policy::Idle;
    return std::nullopt;
}

void BalanceBot::Think() {
    if (FollowGuide()) return;  // a tutorial step holds the game until it is answered
    if (m_policy == Policy::Idle) return;
    PlayRandomEvent();  // its offer holds the shop's touches until it is answered
    CloseStrayPanels();
    TakeSkills();
    TakeInvestor();
    ClaimTasks();
    Buy();
}

// ---- tutorial ----

bool BalanceBot::FollowGuide() {
    PanelManager& panels = PanelManager::Instance();
    const auto* guide = panels.Get<UIGameGuidePanel>(kGuidePanel);
    if (!guide) return false;
    const UiNode* root = panels.FindNode(kGuidePanel);
    // The step's row says what it waits for: its Next button, or the one control the mask
    // lets through (a control hidden until the step shows it is looked for again later).
    const GuideTemplate* row = GuideTemplate::Tem(guide->CurGuideKey());
    if (!row || row->panelUrl.empty()) {
        if (const UiNode* next = root ? FindVisibleNamed(*root, "BtnNext") : nullptr) {
            TapAt(Centre(*next));
            ++m_guideTaps;
        }
        return true;
    }
    const std::string path = row->panelUrl + "/" + row->btnUrl;
    if (Visible(path)) {
        Tap(path);
        ++m_guideTaps;
    } else if (const UiNode* next = root ? FindVisibleNamed(*root, "BtnNext") : nullptr) {
        TapAt(Centre(*next));  // a step whose control is missing offers Next
        ++m_guideTaps;
    }
    return true;
}

// ---- the main screen ----

void BalanceBot::CloseStrayPanels() {
    PanelManager& panels = PanelManager::Instance();
    for (const auto& [name, close] : kOwnPanels) CloseIfOpen(name, close);
    for (const PanelInfo& p : panels.Panels()) {
        if (IsPermanent(p.name) || !p.visible) continue;
        if (const UiNode* root = panels.FindNode(p.name)) {
            if (const UiNode* close = FindVisibleNamed(*root, "BtnClose")) TapAt(Centre(*close));
        }
    }
}

void BalanceBot::CloseIfOpen(const std::string& panel, const std::string& closeButton) {
    PanelManager& panels = PanelManager::Instance();
    if (!panels.IsOpen(panel)) return;
    if (Visible(closeButton)) Tap(closeButton);
    if (panels.IsOpen(panel)) panels.Close(panel);  // a panel without a visible close button
}

void BalanceBot::TakeSkills() {
    for (const char* button : {"UIMainPanel/Skill/BtnSkill4_addPeople", "UIMainPanel/Skill/BtnSkill3_paper",
                               "UIMainPanel/Skill/BtnSkill2_cola", "UIMainPanel/BtnRichMan"}) {
        if (!Visible(button)) continue;
        Tap(button);
        TakeOfferedSkill();
    }
}

bool BalanceBot::TakeOfferedSkill() {
    PanelManager& panels = PanelManager::Instance();
    if (!panels.IsOpen(kSkill)) return false;
    // The free grant where it is offered, else the video (the desktop's sponsor break).
    for (const char* grant : {"UISkillPanel/Offset/BtnOk", "UISkillPanel/Offset/BtnOkAD"}) {
        if (Visible(grant)) {
            Tap(grant);
            break;
        }
    }
    if (panels.IsOpen(kSkill)) {
        CloseIfOpen(kSkill, "UISkillPanel/Offset/BtnClose");  // the video was not available
        return false;
    }
    ++m_skills;
    return true;
}

void BalanceBot::TakeInvestor() {
    SceneManager& scene = m_life.Scene();
    Node* investor = nullptr;
    const std::shared_ptr<Node> kept = m_aroundNode.lock();
    const AroundEnvironment* around =
        kept && kept->ActiveInHierarchy() && !kept->IsDestroyPending() ? kept->GetComponent<AroundEnvironment>() : nullptr;
    for (int i = 0; i < scene.RootCount() && !around; ++i) {
        around = scene.GetRoot(i)->GetComponentInChildren<AroundEnvironment>();
        if (around) m_aroundNode = around->GetNode()->WeakRef();
    }
    if (around) investor = around->RichMan;
    if (!investor || !investor->ActiveInHierarchy()) return;
    if (!TapSceneNode(*investor)) return;
    TakeOfferedSkill();
}

bool BalanceBot::TapSceneNode(const Node& node) {
    Camera* camera = m_life.Scene().MainCamera();
    if (!camera) return false;
    const Vector3 screen = camera->WorldToScreenPoint(node.Position(), m_life.ScreenWidth(), m_life.ScreenHeight());
    if (screen.x < 0 || screen.y < 0 || screen.x > m_life.ScreenWidth() || screen.y > m_life.ScreenHeight()) return false;
    TapAt(PanelManager::Instance().Scaler().WindowToReference({screen.x, screen.y}));
    m_life.RunFrame(m_life.FrameDt());  // the shop answers a released touch in its next frame
    return true;
}

// ---- random events ----

void BalanceBot::PlayRandomEvent() {
    PanelManager& panels = PanelManager::Instance();
    if (!panels.IsOpen("UIRandomEventPanel")) return;
    const std::string accept = "UIRandomEventPanel/Content/Offset/BtnOk";
    if (Visible(accept)) {
        Tap(accept);
        ++m_eventTaps;
        return;  // the view turns to the event first; its targets are tapped on the next look
    }
    // The thief or the targets: whatever is shown in the event's areas.
    const Node* areas = m_life.Scene().Find("GameMap/RandomEventArea");
    if (!areas) return;
    for (const char* parent : {"Area1Parent", "Area2Parent", "Area3Parent"}) {
        const Node* area = areas->Find(parent);
        if (!area) continue;
        for (int i = 0; i < area->ChildCount(); ++i) {
            const Node* target = area->GetChild(i);
            if (!target || !target->ActiveInHierarchy() || target->IsDestroyPending()) continue;
            if (TapSceneNode(*target)) ++m_eventTaps;
            return;  // one tap a look: a tapped thief runs to another hiding place
        }
    }
}

// ---- tasks ----

void BalanceBot::ClaimTasks() {
    // The task button's red dot tells a finished task, once the panel has been opened once.
    if (m_taskPanelSeen && !Visible("UIMainPanel/BtnTask/Red")) return;
    if (!Visible("UIMainPanel/BtnTask")) return;
    Tap("UIMainPanel/BtnTask");
    if (!PanelManager::Instance().IsOpen(kTasks)) return;
    m_taskPanelSeen = true;
    ClaimList("UITaskPanel/Offset/Toggle1", "UITaskPanel/Offset/Scroll1/Content1", 1);
    ClaimList("UITaskPanel/Offset/Toggle2", "UITaskPanel/Offset/Scroll2/Content2", 2);
    CloseIfOpen(kTasks, "UITaskPanel/Offset/BtnClose");
}

void BalanceBot::ClaimList(const std::string& tabToggle, const std::string& content, int type) {
    if (Visible(tabToggle)) Tap(tabToggle);
    TaskManager& tasks = TaskManager::instance();
    for (int claims = 0; claims < kMaxClaimsPerThink; ++claims) {
        // Finished rows sort first; claim the one at the top while it is finished.
        std::string key;
        for (const std::string& k : tasks.GetCurTasksByType(type == 1 ? TaskType::task : TaskType::achievement)) {
            if (const TaskTemplate* row = TaskTemplate::Tem(k); row && tasks.IsComplete(*row)) {
                key = k;
                break;
            }
        }
        if (key.empty()) return;
        const std::string button = content + "/Item_" + key + "/BtnGet";
        if (!Visible(button)) return;
        Tap(button);
        const auto& now = tasks.GetCurTasks();
        if (std::find(now.begin(), now.end(), key) != now.end()) return;  // the row did not take the claim
        ++m_tasks;
    }
}

// ---- buying ----

void BalanceBot::Buy() {
    for (int buys = 0; buys < kMaxBuysPerThink; ++buys) {
        const Step step = CheapestStep();
        if (step.kind == Step::Kind::None) break;
        if (!BuyStep(step)) break;  // the control did not buy what it showed: look again later
        ++m_purchases;
    }
    CloseIfOpen(kGrowUp, "UIGrowUpPanel/BtnClose");
    CloseIfOpen(kCentre, "UIGameCenterPanel/BtnClose");
}

BalanceBot::Step BalanceBot::CheapestStep() const {
    UserDataManager& user = UserDataManager::instance();
    CoinManager& coins = CoinManager::instance();
    const auto& rooms = user.RoomDatas();
    const int built = static_cast<int>(rooms.size());

    // The next room first, whenever it is affordable: opening rooms is the shop's goal.
    if (built < kRoomCount) {
        if (const MissionTemplate* mission = MissionTemplate::Tem(RoomText(built + 1))) {
            BigDecimal price(RoomPanelKit::PlainDecimal(mission->golden));
            if (coins.IsEnoughToBuy(MontyType::coin, price)) return {Step::Kind::Room, built + 1, price};
        }
    }

    Step best;
    const auto consider = [&](Step::Kind kind, int room, const std::string& cost) {
        if (!BigDecimal::IsWellFormed(cost)) return;
        BigDecimal c(cost);
        if (!coins.IsEnoughToBuy(MontyType::coin, c)) return;
        if (best.kind == Step::Kind::None || c < best.cost) best = {kind, room, c};
    };
    for (int i = 0; i < built; ++i) {
        const RoomData& r = rooms[i];
        const int room = i + 1;
        const std::string id = RoomText(room);
        if (r.main_price_lv < UIGrowUpPanel::kPriceLevelMax) {
            consider(Step::Kind::Price, room, UIGrowUpPanel::PriceStepCost(id, r.main_price_lv));
        }
        if (r.main_carrierNum_lv < UIGrowUpPanel::CarrierLevelMax(id)) {
            const MainCarrierTemplate* next = MainCarrierTemplate::Tem(r.main_carrierNum_lv + 1000);
            if (next && r.main_price_lv >= next->pricelevel) {
                consider(Step::Kind::Carrier, room, UIGrowUpPanel::CarrierStepCost(id, r.main_carrierNum_lv));
            }
        }
        if (r.main_speed_lv < UIGrowUpPanel::SpeedLevelMax()) {
            consider(Step::Kind::Speed, room, UIGrowUpPanel::SpeedStepCost(id, r.main_speed_lv));
        }
    }
    return best;
}

bool BalanceBot::BuyStep(const Step& step) {
    if (step.kind == Step::Kind::Room) return BuildRoom(step.room);
    if (!ShowRoomInUpgradePanel(step.room)) return false;
    auto& rooms = UserDataManager::instance().RoomDatas();
    const RoomData before = rooms[step.room - 1];
    switch (step.kind) {
        case Step::Kind::Price: Tap("UIGrowUpPanel/Bottom/Div/Price_BtnUp"); break;
        case Step::Kind::Carrier: Tap("UIGrowUpPanel/Bottom/Div (1)/Carrier_BtnUp"); break;
        case Step::Kind::Speed: Tap("UIGrowUpPanel/Bottom/Div (2)/Speed_BtnUp"); break;
        default: return false;
    }
    const RoomData& after = UserDataManager::instance().RoomDatas()[step.room - 1];
    return after.main_price_lv != before.main_price_lv || after.main_carrierNum_lv != before.main_carrierNum_lv ||
           after.main_speed_lv != before.main_speed_lv;
}

bool BalanceBot::ShowRoomInUpgradePanel(int room) {
    PanelManager& panels = PanelManager::Instance();
    if (panels.IsOpen(kCentre)) CloseIfOpen(kCentre, "UIGameCenterPanel/BtnClose");
    if (!panels.IsOpen(kGrowUp)) {
        if (!Visible("UIMainPanel/BtnGrowUp")) return false;
        Tap("UIMainPanel/BtnGrowUp");
    }
    // Page with the arrows as a player does; each page is one tap.
    for (int pages = 0; pages < 2 * kRoomCount; ++pages) {
        auto* panel = panels.Get<UIGrowUpPanel>(kGrowUp);
        if (!panel) return false;
        const int shown = std::atoi(panel->CurRoomId().c_str());
        if (shown == room) return true;
        const std::string arrow = shown < room ? "UIGrowUpPanel/Change/BtnNext" : "UIGrowUpPanel/Change/BtnLast";
        if (!Visible(arrow)) return false;
        Tap(arrow);
    }
    return false;
}

bool BalanceBot::BuildRoom(int room) {
    PanelManager& panels = PanelManager::Instance();
    if (panels.IsOpen(kGrowUp)) CloseIfOpen(kGrowUp, "UIGrowUpPanel/BtnClose");
    if (!panels.IsOpen(kCentre)) {
        if (!Visible("UIMainPanel/BtnManager")) return false;
        Tap("UIMainPanel/BtnManager");
    }
    const std::string button = CentreRow(room) + "/BtnUp";
    if (!Visible(button)) return false;
    const std::size_t before = UserDataManager::instance().RoomDatas().size();
    Tap(button);
    return UserDataManager::instance().RoomDatas().size() > before;
}

// ---- touches ----

bool BalanceBot::Visible(const std::string& path) const {
    const UiNode* node = PanelManager::Instance().FindNode(path);
    return node && node->ActiveInHierarchy();
}

std::string BalanceBot::Tap(const std::string& path) {
    const UiNode* node = PanelManager::Instance().FindNode(path);
    if (!node || !node->ActiveInHierarchy()) return {};
    return TapAt(Centre(*node));
}

std::string BalanceBot::TapAt(Vector2 referencePoint) {
    std::string hit = m_life.Tap(referencePoint);
    m_life.RunFrame(m_life.FrameDt());
    return hit;
}
