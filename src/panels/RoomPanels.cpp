/*
 * Registers the room panel classes with the manager, each under its own kName; a new one needs its
 * include and a line here.
 */
#include "panels/GamePanels.h"

#include "engine/ui/PanelManager.h"
#include "panels/UIGameCenterPanel.h"
#include "panels/UIGrowUpInfoPanel.h"
#include "panels/UIGrowUpPanel.h"

void RegisterRoomPanels(PanelManager& manager) {
    manager.Register<UIGrowUpPanel>(UIGrowUpPanel::kName);
    manager.Register<UIGrowUpInfoPanel>(UIGrowUpInfoPanel::kName);
    manager.Register<UIGameCenterPanel>(UIGameCenterPanel::kName);
}
