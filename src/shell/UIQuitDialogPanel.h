#pragma once
// The desktop's confirm-quit dialog, drawn by the game itself so it looks like the rest of
// the shop and works wherever the window does (a system message box may be missing or
// stop the whole game while it waits). "Leave" confirms; "Stay", Esc or any other close
// keeps the game running.
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIPanelData.h"

#include <functional>

class PanelManager;

struct UIQuitDialogPanelData : UIPanelData {
    std::function<void(bool leave)> confirm;
};

class UIQuitDialogPanel : public UIPanel {
public:
    static constexpr const char* kName = "UIQuitDialogPanel";

    static void Register(PanelManager& manager);
    static void BuildAsset(UiNode& root);

protected:
    void OnOpen(const std::shared_ptr<UIPanelData>& data) override;
    void OnClose() override;

private:
    void Answer(bool leave);

    std::function<void(bool)> m_confirm;
};
