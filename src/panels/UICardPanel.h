#pragma once
// The card album: every card that can be drawn, in sections by the area it helps, grey
// until collected, with its level and the chips toward the next one.
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIPanelData.h"

#include <map>

struct UICardPanelData : UIPanelData {};

class UICardPanel : public UIPanel {
public:
    static constexpr const char* kName = "UICardPanel";

    static constexpr float cellWidth = 714.0f;
    static constexpr float cellHigh = 950.0f;
    static constexpr float left = 410.0f;
    static constexpr float top = -80.0f;
    static constexpr float bottom = 180.0f;
    static constexpr float spacing = 250.0f;
    static constexpr float kCardScale = 0.8f;
    // Section title text by effect_area.
    static const std::map<int, int>& nameIds();

    static void BuildAsset(UiNode& root);

protected:
    void OnInit(const std::shared_ptr<UIPanelData>& data) override;
    void OnOpen(const std::shared_ptr<UIPanelData>& data) override;

private:
    // Places the i-th cell; a new area first gets its section title.
    void SetPos(UiNode& content, UiNode& cell, const UiNode& titleTemplate, int index, int area);

    float totalSpacing = -spacing;
    int totalColumnAdd = 0;
    int tempArea = -1;
};
