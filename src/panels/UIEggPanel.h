#pragma once
// The egg machine: a two-second animation over everything, ending in one drawn card and
// its reveal.
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIPanelData.h"

struct UIEggPanelData : UIPanelData {
    int source = 1;  // 1 a single or free draw, 2 the first card of a ten-draw
};

class UIEggPanel : public UIPanel {
public:
    static constexpr const char* kName = "UIEggPanel";
    static constexpr const char* kTimerName = "eggClose";
    static constexpr float kSeconds = 2.0f;
    static constexpr int kSourceSingle = 1;
    static constexpr int kSourceTenDraw = 2;

    static void BuildAsset(UiNode& root);
    // Opens the machine on the Forward layer.
    static void OpenEgg(int source);

protected:
    void OnInit(const std::shared_ptr<UIPanelData>& data) override;
    void OnOpen(const std::shared_ptr<UIPanelData>& data) override;
    void OnClose() override;
    void OnHide() override;

private:
    void OnEggDone();

    int m_source = kSourceSingle;
};
