#pragma once
// The floating tip: shows a text that rises 40 reference pixels over 1.2 s of game time
// and then closes itself. Controls: "Tips" (the moving body), "Tips/Content" (the text).
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIPanelData.h"

#include <string>

class PanelManager;
class UiNode;

struct UITipsPanelData : UIPanelData {
    std::string contentString;
    UITipsPanelData() = default;
    explicit UITipsPanelData(std::string content) : contentString(std::move(content)) {}
};

class UITipsPanel : public UIPanel {
public:
    static constexpr const char* kName = "UITipsPanel";
    static constexpr float kRise = 40.0f;
    static constexpr float kDuration = 1.2f;

    static void Register(PanelManager& manager);
    static void BuildAsset(UiNode& root);

protected:
    void OnOpen(const std::shared_ptr<UIPanelData>& data) override;
};
