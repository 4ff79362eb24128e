/*
 * Shows tasks and achievements as two scrolling lists behind two tabs, sorted by progress, with a
 * claim button on each row. Opening the panel runs Flush, which fills both lists through
 * FlushContent and InitChild; a successful claim runs it again. Rows are reused between fills: the
 * first child of each list is both the template for clones and the first visible row, and RowOf
 * remembers the controls and the claim listener of every row. Switching tabs therefore only shows
 * one list and hides the other.
 */
#include "panels/UITaskPanel.h"

#include "config/Localization.h"
#include "config/MissionTemplate.h"
#include "engine/ui/UGUIAtlas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiScrollRect.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiToggle.h"
#include "engine/ui/UiToggleGroup.h"
#include "numbers/UnitConversion.h"
#include "panels/ProgressionKit.h"
#include "services/AdsManager.h"

#include <algorithm>
#include <vector>

namespace {

constexpr UiColor kDiamondColour{247.0f / 255.0f, 9.0f / 255.0f, 242.0f / 255.0f, 1.0f};
constexpr UiColor kCoinColour{87.0f / 255.0f, 218.0f / 255.0f, 65.0f / 255.0f, 1.0f};
// Label colour of the claim button while its task is incomplete; a complete one uses white.
constexpr UiColor kIdleLabel{126.0f / 255.0f, 133.0f / 255.0f, 151.0f / 255.0f, 1.0f};

constexpr float kBoardWidth = 1400.0f;
// Short enough that the title ribbon, which rises 70 above the board, clears the coin and
// diamond bar (reference y 30 … 180) with a margin.
constexpr float kBoardHeight = 2160.0f;
// The tabs end at 390 and the list runs from 420 to 2120, which leaves 40 at the foot of the 2160
// high board.
constexpr float kListTop = 420.0f;
constexpr float kListHeight = 1700.0f;

// Conditions whose guide text takes two values, the room name and then the target. InitChild
// formats the other conditions with the target alone or not at all.
bool IsRoomCondition(const std::string& condition) {
    return condition == "jiage" || condition == "rongliang" || condition == "xiaolv";
}

// One list: a scrolling viewport whose content's first child is the row template.
void BuildList(UiNode& board, const std::string& scrollName, const std::string& contentName, const char* rewardIcon) {
    using K = ProgressionKit;
    UiNode* view = K::Child(board, scrollName, 50, kListTop, kBoardWidth - 100, kListHeight);
    view->AddComponent<UiImage>()->SetColor(UiColor::Clear());
    UiNode* content = view->CreateChild(contentName);
    UiLayout& layout = content->Layout();
    // The content spans the viewport's width and is pinned at one edge by anchor and pivot.
    // FlushContent can then change the height alone, and the rows, anchored to the same edge, stay
    // where they are.
    layout.anchorMin = {0.0f, 0.0f};
    layout.anchorMax = {1.0f, 0.0f};
    layout.pivot = {0.5f, 0.0f};
    layout.sizeDelta = {0.0f, kListHeight};
    view->AddComponent<UiScrollRect>()->SetContent(content);

    const float w = kBoardWidth - 100;
    // This must stay the first child, because FlushContent clones child 0 when it needs more rows.
    UiNode* item = content->CreateChild("Item");
    item->Layout().anchorMin = item->Layout().anchorMax = {0.5f, 0.0f};
    item->Layout().pivot = {0.5f, 0.0f};
    item->SetSize(w, UITaskPanel::kRowHeight);
    K::AddImage(*item, "bg_item_white");

    // Wide enough for the longest title of either language on one line.
    UiNode* nameBg = K::Image(*item, "NameBg", "bg_title_blue", 20, 16, 880, 84);
    UiText* name = K::Text(*nameBg, "Name", 20, 0, 840, 84, 44.0f, K::kWhite);
    name->SetBold(true);
    name->SetAlignment(UiText::Alignment::MiddleLeft);
    UiText* des = K::Text(*item, "Des", 30, 110, 900, 74, 44.0f, K::kInk);
    des->SetAlignment(UiText::Alignment::MiddleLeft);

    UiNode* slider = K::Image(*item, "Slider", "slider_bg_track", 30, 200, 820, 64, {0.55f, 0.45f, 0.38f, 1.0f});
    UiNode* fill = K::Image(*slider, "LevelSlider", "bar_green", 0, 0, 820, 64);
    auto* image = fill->GetComponent<UiImage>();
    // A filled image lets InitChild show progress as a fraction of the width without resizing the
    // node.
    image->SetType(UiImage::ImageType::Filled);
    image->SetFillMethod(UiImage::FillMethod::Horizontal);
    K::Text(*slider, "Num", 0, 0, 820, 64, 42.0f, K::kWhite)->SetBold(true);

    UiText* money = K::Text(*item, "Money", 1010, 24, 300, 84, 52.0f, kCoinColour);
    money->SetBold(true);
    money->SetAlignment(UiText::Alignment::MiddleLeft);
    // The icon is a child of the amount and sits to its left: 1010 - 96 = 914 within the row, just
    // past the name background that ends at 900.
    K::Image(*item->Find("Money"), "MoneyIcon", rewardIcon, -96, 2, 80, 80);

    UiNode* get = K::Button(*item, "BtnGet", "btn_huise", 1000, 140, 290, 130);
    K::LocalText(*get, "Text", "1056", 10, 0, 270, 130, 56.0f, K::kWhite)->SetBold(true);
    K::Image(*get, "RawImage_mask_button1", "white", 0, 0, 290, 130, {1.0f, 1.0f, 1.0f, 0.35f});
}

void BuildTab(UiNode& board, UiToggleGroup& group, const char* name, const char* key, float x) {
    using K = ProgressionKit;
    UiNode* tab = K::Image(board, name, "btn_tab_grey", x, 250, 560, 140);
    UiNode* on = K::Image(*tab, "On", "btn_tab_orange", 0, 0, 560, 140);
    on->GetComponent<UiImage>()->SetRaycastTarget(false);
    K::LocalText(*tab, "Text", key, 10, 0, 540, 140, 60.0f, K::kWhite)->SetBold(true);
    auto* toggle = tab->AddComponent<UiToggle>();
    // The orange picture lies over the grey tab as the toggle's graphic, so the toggle governs it
    // and no code here has to switch it.
    toggle->SetGraphic(on);
    toggle->SetGroup(&group);
}

}  // namespace

void UITaskPanel::BuildAsset(UiNode& root) {
    using K = ProgressionKit;
    K::Shade(root, "Mask", 0.6f);
    UiNode* board = root.CreateChild("Offset");
    board->SetSize(kBoardWidth, kBoardHeight);
    K::AddImage(*board, "panel_bg");
    UiNode* ribbon = K::Image(*board, "TitleBg", "bg_title_orange", kBoardWidth * 0.5f - 420, -70, 840, 170);
    K::LocalText(*ribbon, "TextTitle", "1003", 20, 0, 800, 170, 76.0f, K::kWhite)->SetBold(true);
    K::Button(*board, "BtnClose", "btn_close", kBoardWidth - 150, -50, 180, 180);

    auto* group = board->AddComponent<UiToggleGroup>();
    // Two tabs of 560 at 120 and 720 leave 40 between them and 120 at either side of the board.
    BuildTab(*board, *group, "Toggle1", "1054", 120);
    BuildTab(*board, *group, "Toggle2", "1055", 720);
    BuildList(*board, "Scroll1", "Content1", "icon_coin");
    BuildList(*board, "Scroll2", "Content2", "icon_diamond");
}

void UITaskPanel::OnInit(const std::shared_ptr<UIPanelData>&) {
    m_scroll1 = Find("Offset/Scroll1");
    m_scroll2 = Find("Offset/Scroll2");
    m_taskList = Find(kTaskList);
    m_achievementList = Find(kAchievementList);
    if (auto* close = FindComponent<UiButton>("Offset/BtnClose")) close->onClick().AddListener([this] { CloseSelf(); });
    for (int tab : {1, 2}) {
        if (auto* toggle = FindComponent<UiToggle>("Offset/Toggle" + std::to_string(tab))) {
            // The tab number is captured by value, since the loop variable is gone when the
            // listener runs. Only the tab turning on matters, because ShowTab sets both lists at
            // once.
            toggle->onValueChanged().AddListener([this, tab](bool on) {
                if (on) ShowTab(tab);
            });
        }
    }
    if (auto* first = FindComponent<UiToggle>("Offset/Toggle1")) first->SetIsOn(true);
    // Called directly so that the first list is shown even if setting the toggle raises no change
    // event; showing it twice does no harm.
    ShowTab(1);
}

void UITaskPanel::ShowTab(int tab) {
    if (m_scroll1) m_scroll1->SetActive(tab == 1);
    if (m_scroll2) m_scroll2->SetActive(tab == 2);
}

void UITaskPanel::OnOpen(const std::shared_ptr<UIPanelData>&) { Flush(); }

// Both lists are filled, including the hidden one, so its rows are ready when the tab is switched.
void UITaskPanel::Flush() {
    TaskManager::instance().CheckRed();
    if (m_taskList) FlushContent(*m_taskList, TaskType::task);
    if (m_achievementList) FlushContent(*m_achievementList, TaskType::achievement);
}

void UITaskPanel::FlushContent(UiNode& content, TaskType type) {
    // Without a first child there is no template to clone, so the list is left alone.
    if (content.ChildCount() == 0) return;
    // Everything is hidden first and InitChild shows the rows it fills. When five rows exist and
    // three tasks remain, the last two simply stay hidden for later use.
    for (const auto& child : content.Children()) child->SetActive(false);

    TaskManager& tasks = TaskManager::instance();
    struct Entry {
        const TaskTemplate* row;
        float fraction;
    };
    std::vector<Entry> entries;
    for (const std::string& key : tasks.GetCurTasksByType(type)) {
        // Keys without a template row are dropped. The fraction is read once per task, so the sort
        // compares fixed numbers.
        if (const TaskTemplate* row = TaskTemplate::Tem(key)) entries.push_back({row, tasks.ProgressFraction(*row)});
    }
    // Nearest to done first; ties keep the list's order.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.fraction > b.fraction; });

    // The shared reference keeps the template alive while children are being added. By the time it
    // is cloned it already holds the first task's contents, so InitChild has to overwrite whatever
    // differs between tasks.
    const std::shared_ptr<UiNode> rowTemplate = content.GetChild(0)->SharedRef();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        UiNode* child = static_cast<int>(i) < content.ChildCount() ? content.GetChild(static_cast<int>(i)) : nullptr;
        if (!child) {
            child = content.AddChild(rowTemplate->Clone());
            if (!child) continue;
            child->Layout().localScale = {1.0f, 1.0f};
        }
        // Each row has one gap before it: row 0 starts after one gap, row 2 after three gaps and
        // two row heights.
        child->Layout().anchoredPosition = {0.0f, kRowGap + static_cast<float>(i) * (kRowHeight + kRowGap)};
        InitChild(*child, *entries[i].row);
    }
    // The height counts one gap more than there are rows, which leaves a margin after the last
    // one. An empty list keeps a single gap.
    content.Layout().sizeDelta.y = kRowGap + static_cast<float>(entries.size()) * (kRowHeight + kRowGap);
}

// The cache is keyed by the node's address, and the lookup by path runs only the first time a row
// is seen. This holds because rows are hidden and not removed; code that deletes a row must also
// drop its entry, or a new node at the same address would inherit dead pointers.
UITaskPanel::RowControls& UITaskPanel::RowOf(UiNode& row) {
    auto [it, added] = m_rows.try_emplace(&row);
    RowControls& ui = it->second;
    if (!added) return ui;
    ui.name = FindComponentIn<UiText>(row, "NameBg/Name");
    ui.des = FindComponentIn<UiText>(row, "Des");
    ui.money = FindComponentIn<UiText>(row, "Money");
    ui.get = FindIn(row, "BtnGet");
    if (ui.get) {
        ui.getPicture = ui.get->GetComponent<UiImage>();
        ui.getMask = FindIn(*ui.get, "RawImage_mask_button1");
        ui.getButton = ui.get->GetComponent<UiButton>();
        ui.getLabel = FindComponentIn<UiText>(*ui.get, "Text");
    }
    ui.num = FindComponentIn<UiText>(row, "Slider/Num");
    ui.bar = FindComponentIn<UiImage>(row, "Slider/LevelSlider");
    return ui;
}

void UITaskPanel::InitChild(UiNode& child, const TaskTemplate& row) {
    child.SetActive(true);
    child.SetName("Item_" + row.key);  // a name per task keeps every row reachable by path
    RowControls& ui = RowOf(child);
    if (ui.name) ui.name->SetLocalizeKey(std::to_string(row.task_name));

    std::string room;
    // An id of zero or below means no room, and the name stays empty.
    if (row.execute_id > 0) {
        if (const MissionTemplate* mission = MissionTemplate::Tem(row.execute_id)) room = Localization::Get(mission->mission_name);
    }
    const std::string& guide = Localization::Get(row.task_guide);
    std::string des = guide;
    // The same target lands in different places: with a value of 10, a room condition fills {0}
    // with the room and {1} with 10, while another formatted text gets 10 as {0}. Texts without
    // isFormat are shown as they are.
    if (IsRoomCondition(row.execute_condition)) des = Localization::Format(guide, {room, std::to_string(row.execute_value)});
    else if (row.isFormat) des = Localization::Format(guide, {std::to_string(row.execute_value)});
    if (ui.des) ui.des->SetText(des);

    if (UiText* money = ui.money) {
        money->SetText(UnitConversion::StringDisplay(row.value));
        money->SetColor(row.reward == TaskManager::kDiamondReward ? kDiamondColour : kCoinColour);
    }

    TaskManager& tasks = TaskManager::instance();
    const int progress = tasks.Progress(row);
    const bool complete = progress >= row.execute_value;
    if (ui.get) {
        if (UiImage* image = ui.getPicture) {
            image->SetSprite(UGUIAtlas::GetSprite(UGUIAtlas::AtlasType::Game, complete ? "btn_lvse" : "btn_huise"));
        }
        if (ui.getMask) ui.getMask->SetActive(false);
        if (UiButton* button = ui.getButton) {
            // Rows are reused for other tasks, so the previous listener has to go first. Otherwise
            // one press would also claim the task the row showed before.
            if (ui.claimListener) button->onClick().RemoveListener(*ui.claimListener);
            // The key is copied into the listener, which outlives this call. The completion state
            // is captured too, so a press acts on what the row showed when it was filled.
            ui.claimListener = button->onClick().AddListener([this, key = row.key, complete] { OnClaim(key, complete); });
        }
    }
    if (ui.getLabel) ui.getLabel->SetColor(complete ? ProgressionKit::kWhite : kIdleLabel);

    if (UiText* num = ui.num) {
        num->SetText(Localization::Format("{0}/{1}", {UnitConversion::StringDisplay(std::to_string(progress)),
                                                      UnitConversion::StringDisplay(std::to_string(row.execute_value))}));
    }
    if (ui.bar) ui.bar->SetFillAmount(tasks.ProgressFraction(row));
}

void UITaskPanel::OnClaim(const std::string& key, bool completeWhenFilled) {
    if (!completeWhenFilled) return;
    // A refused claim leaves the rows as they are. After a successful one, Flush replaces the very
    // listener that holds this key, so the key must not be read after that call.
    if (TaskManager::instance().ClaimReward(key)) Flush();
}

void UITaskPanel::OnHide() { TaskManager::instance().CheckRed(); }

void UITaskPanel::OnClose() {
    TaskManager::instance().CheckRed();
    // No callback is passed, so closing does not wait for the advertisement.
    AdsManager::ShowInterstitialAds(EInserType::CloseTask, nullptr);
}
