/*
 * Builds the shop centre's frame and ties each tab's page to its toggle. BuildAsset creates
 * toggles and pages in the same 1-based order and lets each sub-panel class author its own page.
 * OnInit finds them again by the names that Tab and Content produce, so those names must stay in
 * step with BuildAsset. From then on ShowTab sets a page's visibility from its toggle's value.
 */
#include "panels/UIGameCenterPanel.h"

#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiToggle.h"
#include "engine/ui/UiToggleGroup.h"
#include "panels/RoomPanelKit.h"
#include "panels/UIAddRoomSubPanel.h"
#include "panels/UILeafletSubPanel.h"
#include "panels/UIStatisticsSubPanel.h"

#include <string>

namespace {
using K = RoomPanelKit;
// Label text ids, counted from 0, so tab i uses entry i - 1. Raising kTabCount without adding an
// id would leave a null pointer here for BuildAsset to use.
const char* const kTabKeys[UIGameCenterPanel::kTabCount] = {"1024", "1025", "1026"};
std::string Tab(int i) { return "ToggleGroup/Toggle" + std::to_string(i); }
std::string Content(int i) { return "ToggleGroup/Contents/Content" + std::to_string(i); }
}  // namespace

void UIGameCenterPanel::BuildAsset(UiNode& root) {
    K::Mask(root);
    UiNode* card = root.CreateChild("Bg");
    card->SetTopLeftRect(48.0f, 330.0f, 1440.0f, 2330.0f);
    K::AddImage(*card, "panel_bg");
    UiNode* ribbon = card->CreateChild("TitleBg");
    ribbon->SetTopLeftRect(300.0f, -70.0f, 840.0f, 170.0f);
    K::AddImage(*ribbon, "bg_title_orange");
    K::LocalText(*ribbon, "TextTitle", "1002", 20.0f, 0.0f, 800.0f, 170.0f, 76.0f, K::kWhite)->SetBold(true);

    UiNode* group = root.CreateChild("ToggleGroup");
    // Same rectangle as the card, so positions inside the group can be read as positions on the
    // card.
    group->SetTopLeftRect(48.0f, 330.0f, 1440.0f, 2330.0f);
    auto* toggles = group->AddComponent<UiToggleGroup>();
    for (int i = 1; i <= kTabCount; ++i) {
        UiNode* tab = group->CreateChild("Toggle" + std::to_string(i));
        // The tabs start at x = 45, 505 and 965; the last ends at 1395, inside the card's 1440.
        tab->SetTopLeftRect(45.0f + 460.0f * static_cast<float>(i - 1), 130.0f, 430.0f, 150.0f);
        auto* toggle = tab->AddComponent<UiToggle>();
        K::Image(*tab, "Background", "tab_huise", 0.0f, 0.0f, 430.0f, 150.0f);
        UiImage* mark = K::Image(*tab, "Checkmark", "tab_chengse", 0.0f, 0.0f, 430.0f, 150.0f);
        mark->SetRaycastTarget(false);  // the tab's background takes the touch
        K::LocalText(*tab, "Label", kTabKeys[i - 1], 10.0f, 0.0f, 410.0f, 150.0f, 60.0f, K::kWhite)->SetBold(true);
        toggle->SetGraphic(&mark->Node());
        toggle->SetGroup(toggles);
        // Decides the page shown first, because OnInit applies each toggle's state to its page.
        toggle->SetIsOnWithoutNotify(i == 1);
    }
    UiNode* contents = group->CreateChild("Contents");
    contents->SetTopLeftRect(0.0f, 300.0f, 1440.0f, 2000.0f);
    for (int i = 1; i <= kTabCount; ++i) {
        UiNode* content = contents->CreateChild("Content" + std::to_string(i));
        content->SetTopLeftRect(0.0f, 0.0f, 1440.0f, 2000.0f);
        content->SetActive(i == 1);
    }
    // Child indices count from 0, so child 0 is Content1; this relies on the creation order above.
    UIAddRoomSubPanel::BuildAsset(*contents->GetChild(0));
    UILeafletSubPanel::BuildAsset(*contents->GetChild(1));
    UIStatisticsSubPanel::BuildAsset(*contents->GetChild(2));

    K::Button(root, "BtnClose", "btn_close", 1360.0f, 280.0f, 180.0f, 180.0f);
}

void UIGameCenterPanel::OnInit(const std::shared_ptr<UIPanelData>&) {
    if (auto* close = FindComponent<UiButton>("BtnClose")) close->onClick().AddListener([this] { CloseSelf(); });
    // All pages are looked up before a toggle is connected, since ShowTab reads this array.
    for (int i = 1; i <= kTabCount; ++i) m_contents[static_cast<std::size_t>(i)] = Find(Content(i));
    for (int i = 1; i <= kTabCount; ++i) {
        auto* toggle = FindComponent<UiToggle>(Tab(i));
        if (!toggle) continue;
        toggle->onValueChanged().AddListener([this, i](bool isOn) { ShowTab(i, isOn); });
        // The listener reports changes only, so the starting state is applied by hand.
        ShowTab(i, toggle->IsOn());
    }
}

void UIGameCenterPanel::OnOpen(const std::shared_ptr<UIPanelData>& data) {
    SetData(DataOrDefault<UIGameCenterPanelData>(data));
}

// Touches only its own page: the page being left is hidden by its own toggle's off event. A page
// that was not found is skipped.
void UIGameCenterPanel::ShowTab(int tab, bool shown) {
    if (tab < 1 || tab > kTabCount) return;
    if (UiNode* content = m_contents[static_cast<std::size_t>(tab)]) content->SetActive(shown);
}
