#pragma once
// The offer of one skill: its name, what it does and, for the coin gift, how much it pays;
// taken with a plain button (free offers) or after a rewarded video, or refused with the
// close button (onDoNotUseSkill, so the main panel cycles the offer on).
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIPanelData.h"
#include "numbers/BigDecimal.h"
#include "player/SkillEnum.h"

#include <array>

class UiImage;
class UiNode;
class UiText;

struct UISkillPanelData : UIPanelData {
    SkillEnum SkillType = SkillEnum::getCoin;
    bool isFree = false;
};

class UISkillPanel : public UIPanel {
public:
    static constexpr const char* kName = "UISkillPanel";
    // TextInfo and TextCoinNum move this far left when the coin gift shows its amount.
    static constexpr float kCoinShift = 134.0f;

    static constexpr std::array<int, 4> nameStringIDs{1063, 1064, 1065, 1066};
    static constexpr std::array<int, 4> desStringIDs{1068, 1069, 1070, 1071};
    static constexpr std::array<int, 4> infoStringIDs{1094, 1096, 1097, 1095};

    static void BuildAsset(UiNode& root);

    // The coin gift: `seconds` of the shop's income (shopping area included), raised by the
    // Angel Investment card, as whole coins in plain digits.
    static BigDecimal GiftFor(double seconds, double incomeSec, double cardBuff);

    const BigDecimal& getCoinNum() const { return m_getCoinNum; }
    SkillEnum SkillType() const { return m_data ? m_data->SkillType : SkillEnum::getCoin; }

protected:
    void OnInit(const std::shared_ptr<UIPanelData>& data) override;
    void OnOpen(const std::shared_ptr<UIPanelData>& data) override;

private:
    void OnBtnOk();
    void OnBtnOkAD();
    void OnBtnClose();
    // Grants the skill (the values are taken by copy: a video may end after the panel closed).
    static void GetReward(SkillEnum skill, const BigDecimal& gift);
    void CloseAfterReward();

    // The controls an opening changes, found once in OnInit.
    struct Controls {
        UiText* name = nullptr;
        UiText* des = nullptr;
        UiNode* info = nullptr;
        UiNode* coinNum = nullptr;
        UiImage* icon = nullptr;
        UiNode* btnOk = nullptr;
        UiNode* btnOkAD = nullptr;
    };
    Controls m_ui;

    std::shared_ptr<UISkillPanelData> m_data;
    BigDecimal m_getCoinNum;
    float m_infoX = 0.0f;
    float m_coinX = 0.0f;
};
