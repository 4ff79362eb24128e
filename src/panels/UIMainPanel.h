#pragma once
// The always-open screen over the shop: the buttons that reach every other panel, the
// three skill slots that are offered on their own timers, the red dots of the task and
// card buttons, the periodic save of the player record and the play-time counter.
//
// Skill slots (slot number as carried by onUseSkill / onUseSkillEnd):
//   1 BtnSkill4_addPeople  addCustomer           first after drainage_cd,       again after publicity_cd
//   2 BtnSkill3_paper      gainBuff_cate         first after investor_cd_first, again after investor_cd
//   3 BtnSkill2_cola       speedBuff_smallBell   first after cola_cd_first,     again after cola_cd
// Each slot has one named timer "SkillCD_<slot>", destroyed and re-added, never duplicated.
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIPanelData.h"

#include <array>
#include <memory>
#include <string>

class UiImage;
class UiNode;

struct UIMainPanelData : UIPanelData {};

class UIMainPanel : public UIPanel {
public:
    static constexpr const char* kName = "UIMainPanel";
    static constexpr int Skill_TotalNum = 3;
    static constexpr const char* kAutoSaveTimer = "UIMainPanel_SaveData";

    static void BuildAsset(UiNode& root);

    // The slot's named timer ("SkillCD_1" …).
    static std::string SkillTimerName(int slot);
    // The slot's button name, "" outside 1..3.
    static const char* SkillButtonName(int slot);

    float saveDataTime = 10.0f;
    float m_skill2cd = 0.0f;
    float m_skill2cd_cur = 0.0f;
    float m_skill3cd = 0.0f;
    float m_skill3cd_cur = 0.0f;

    void CreateNewSkill(int slot);
    void RecycleSkill(int slot);
    void OnUseSkill(int slot, float duration);
    void OnUseSkillEnd(int slot);
    void OnDoNotUseSkill(int skill);
    void FlushTaskRed(bool isRed);
    void OnFlushCardRed(bool isRed);
    void GuideTriggered(int triggerType);
    void InitBtns();

protected:
    void OnInit(const std::shared_ptr<UIPanelData>& data) override;
    void OnOpen(const std::shared_ptr<UIPanelData>& data) override;
    void OnClose() override;
    void Update() override;

private:
    void InitSkill();
    void WireButtons();
    void AddSkillTimer(int slot, const char* delayKey);
    void LayoutSkills();
    UiNode* SkillButton(int slot) const;
    void SetSchedule(int slot, float fill);
    void SetSkillAnimator(int slot, bool enabled);
    void RemoveListeners();

    void FindControls();

    // The controls the panel changes after it is built, found once in OnInit: the tree
    // lives as long as the panel and is never rebuilt.
    struct Controls {
        UiNode* skill = nullptr;                                // "Skill", the offers' stack
        std::array<UiNode*, Skill_TotalNum + 1> skillButtons{};  // by slot, [0] unused
        std::array<UiImage*, Skill_TotalNum + 1> schedules{};    // fill ring by slot (2 and 3 have one)
        UiNode* taskRed = nullptr;
        UiNode* cardRed = nullptr;
        std::array<UiNode*, 4> unlockedByGuide{};  // shown once the tutorial's step 4 is done
    };
    Controls m_ui;

    bool m_listening = false;
};
