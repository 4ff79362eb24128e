/*
 * Registers the main-screen panel classes with the manager, each under its own kName, and adds the
 * skill buffs to the console's state answer.
 */
#include "panels/GamePanels.h"

#include "engine/ui/PanelManager.h"
#include "panels/UIMainPanel.h"
#include "panels/UIOfflineManager.h"
#include "panels/UIOfflineRewardPanel.h"
#include "panels/UISettingPanel.h"
#include "panels/UISkillPanel.h"
#include "panels/UIWelfarePanel.h"
#include "player/UserDataManager.h"
#include "shell/GameConsole.h"

void RegisterMainScreenPanels(PanelManager& manager) {
    manager.Register<UIMainPanel>(UIMainPanel::kName);
    manager.Register<UISkillPanel>(UISkillPanel::kName);
    manager.Register<UISettingPanel>(UISettingPanel::kName);
    manager.Register<UIOfflineRewardPanel>(UIOfflineRewardPanel::kName);
    manager.Register<UIOfflineManager>(UIOfflineManager::kName);
    manager.Register<UIWelfarePanel>(UIWelfarePanel::kName);
    // The console's `state` shows the running skills (they are never saved, so the
    // record cannot show them).
    static const bool skillState = [] {
        // Initialising a function-local static runs the enclosing lambda once per process, so
        // calling the registration again does not add a second filler.
        GameConsole::AddStateFiller([](nlohmann::ordered_json& answer) {
            // Read inside the filler, so an answer carries the buffs as they are at that moment,
            // not as they were at registration.
            const UserDataManager& user = UserDataManager::instance();
            answer["derived"]["skills"] = {{"coinSkillBuff", user.CoinSkillBuff},
                                           {"speedSkillBuff", user.SpeedSkillBuff},
                                           {"addPeopleSkillBuff", user.AddPeopleSkillBuff}};
        });
        return true;
    }();
    (void)skillState;
}
