#pragma once
// The shop centre: three tabs switched by a toggle group — building the next room
// (Content1, UIAddRoomSubPanel), promotions (Content2, UILeafletSubPanel) and statistics
// (Content3, UIStatisticsSubPanel). The tabs fill themselves when the panel is created.
// Controls: BtnClose, ToggleGroup/Toggle1..3 (each with "Background"),
// ToggleGroup/Contents/Content1..3.
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIPanelData.h"

#include <array>

struct UIGameCenterPanelData : UIPanelData {};

class UIGameCenterPanel : public UIPanel {
public:
    static constexpr const char* kName = "UIGameCenterPanel";
    static constexpr int kTabCount = 3;

    static void BuildAsset(UiNode& root);

protected:
    void OnInit(const std::shared_ptr<UIPanelData>& data) override;
    void OnOpen(const std::shared_ptr<UIPanelData>& data) override;

private:
    void ShowTab(int tab, bool shown);

    std::array<UiNode*, kTabCount + 1> m_contents{};  // by tab, [0] unused; found once in OnInit
};
