/*
 * Registers the HUD group's panel classes, each under its own kName, as one step of
 * RegisterGamePanels.
 */
#include "panels/GamePanels.h"

#include "engine/ui/PanelManager.h"
#include "panels/UIHudPanel.h"
#include "panels/UIRandomEventPanel.h"
#include "panels/UITopSubPanel.h"

void RegisterHudPanels(PanelManager& manager) {
    manager.Register<UITopSubPanel>(UITopSubPanel::kName);
    manager.Register<UIHudPanel>(UIHudPanel::kName);
    manager.Register<UIRandomEventPanel>(UIRandomEventPanel::kName);
}
