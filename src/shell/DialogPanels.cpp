/*
 * Connects the desktop plugin's quit and sponsor hooks to panels, registering each panel before
 * the hook that opens it by name.
 */
#include "shell/DialogPanels.h"

#include "engine/native/DesktopPlugin.h"
#include "engine/ui/PanelManager.h"
#include "shell/GameLife.h"
#include "shell/UIQuitDialogPanel.h"
#include "shell/UISponsorBreakPanel.h"

#include <memory>
#include <utility>

void DialogPanels::Register(GameLife& life) {
    UIQuitDialogPanel::Register(PanelManager::Instance());
    // The answer comes later through the callback, so it is moved into the panel's shared data and
    // outlives this call.
    life.Plugin().SetQuitDialogHook([](std::function<void(bool)> confirm) {
        auto data = std::make_shared<UIQuitDialogPanelData>();
        data->confirm = std::move(confirm);
        PanelManager::Instance().Open(UIQuitDialogPanel::kName, UILevel::AlwayTop, data);
    });
    UISponsorBreakPanel::Register(PanelManager::Instance());
    // The hook's text argument is ignored.
    life.Plugin().SetSponsorBreakHook([](const std::string&, std::function<void(bool)> finish) {
        auto data = std::make_shared<UISponsorBreakPanelData>();
        data->finish = std::move(finish);
        PanelManager::Instance().Open(UISponsorBreakPanel::kName, UILevel::AlwayTop, data);
    });
}
