#pragma once
// The read-only list of a room's appearance stages: the price levels at which the room's
// furniture picture changes, each with that stage's picture.
// Controls: Offset/BtnClose, Offset/Content (child i shows stage i + 1, with "IconBg/Icon"
// and "TextLv").
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIPanelData.h"

struct UIGrowUpInfoPanelData : UIPanelData {
    int curRoomId = 1;  // 1 … 5
};

class UIGrowUpInfoPanel : public UIPanel {
public:
    static constexpr const char* kName = "UIGrowUpInfoPanel";
    static constexpr int kStageSlots = 20;

    static void BuildAsset(UiNode& root);

protected:
    void OnInit(const std::shared_ptr<UIPanelData>& data) override;
};
