/*
 * Ties each main-screen panel type to its own kName in the given manager; type and name are passed
 * separately, so both on a line must belong to the same panel.
 */
#include "panels/GamePanels.h"

#include "engine/ui/PanelManager.h"
#include "panels/UIMainPanel.h"
#include "panels/UIOfflineManager.h"
#include "panels/UIOfflineRewardPanel.h"
#include "panels/UISettingPanel.h"
#include "panels/UISkillPanel.h"
#include "panels/UIWelfarePanel.h"

void RegisterMainScreenPanels(PanelManager& manager) {
    manager.Register<UIMainPanel>(UIMainPanel::kName);
    manager.Register<UISkillPanel>(UISkillPanel::kName);
    manager.Register<UISettingPanel>(UISettingPanel::kName);
    manager.Register<UIOfflineRewardPanel>(UIOfflineRewardPanel::kName);
    manager.Register<UIOfflineManager>(UIOfflineManager::kName);
    manager.Register<UIWelfarePanel>(UIWelfarePanel::kName);
}
