/*
 * Registers the card, draw, gift, task and guide panels with the manager, each under its own
 * kName, then starts the task service and installs the card-draw recovery. Calling it therefore
 * does more than fill the manager's list, and its place in start-up matters.
 */
#include "engine/ui/PanelManager.h"
#include "panels/CardDrawRecovery.h"
#include "panels/GamePanels.h"
#include "panels/UICardPanel.h"
#include "panels/UIEggPanel.h"
#include "panels/UIGetCardPanel.h"
#include "panels/UIGameGuidePanel.h"
#include "panels/UIGetGiftPanel.h"
#include "panels/UITaskPanel.h"
#include "progression/TaskManager.h"

void RegisterProgressionPanels(PanelManager& manager) {
    manager.Register<UIGetCardPanel>(UIGetCardPanel::kName);
    manager.Register<UIEggPanel>(UIEggPanel::kName);
    manager.Register<UIGetGiftPanel>(UIGetGiftPanel::kName);
    manager.Register<UICardPanel>(UICardPanel::kName);
    manager.Register<UITaskPanel>(UITaskPanel::kName);
    manager.Register<UIGameGuidePanel>(UIGameGuidePanel::kName);
    // The services behind these panels hook into start-up here, before the record loads.
    TaskManager::Start();
    CardDrawRecovery::Install();
}
