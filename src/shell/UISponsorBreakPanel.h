#pragma once
// The desktop's rewarded video: a short sponsor break with a countdown. Waiting it out
// earns the reward; the close button ends it early without one.
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIPanelData.h"

#include <functional>

class PanelManager;

struct UISponsorBreakPanelData : UIPanelData {
    std::function<void(bool watched)> finish;
};

class UISponsorBreakPanel : public UIPanel {
public:
    static constexpr const char* kName = "UISponsorBreakPanel";
    static constexpr float kSeconds = 5.0f;

    static void Register(PanelManager& manager);
    static void BuildAsset(UiNode& root);

protected:
    void OnOpen(const std::shared_ptr<UIPanelData>& data) override;
    void OnClose() override;
    void Update() override;

private:
    void Finish(bool watched);
    void ShowCountdown();

    std::function<void(bool)> m_finish;
    float m_left = kSeconds;
};
