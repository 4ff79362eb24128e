#pragma once
// Music and sound switches, the choice of language (every open localised text follows
// it) and, only when the start-up debug switch is on, a developer section of money
// controls.
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIPanelData.h"

#include <array>
#include <string>

class UiImage;
class UiNode;
class UiSlider;
class UiText;

struct UISettingPanelData : UIPanelData {};

class UISettingPanel : public UIPanel {
public:
    static constexpr const char* kName = "UISettingPanel";
    static constexpr const char* kLanguageOn = "bg_lansediban";   // the current language's button
    static constexpr const char* kLanguageOff = "bg_huisediban";
    static constexpr const char* kBadInputTip = "不按套路出牌啊";
    static constexpr const char* kIncomeSecFormat = "每秒收入：{0}";

    static void BuildAsset(UiNode& root);

    // Coins for n seconds of income as a plain decimal, fraction kept; nothing unless n > 0.
    static bool CoinsForSeconds(const std::string& input, double incomeSec, std::string* coins);

protected:
    void OnInit(const std::shared_ptr<UIPanelData>& data) override;
    void OnOpen(const std::shared_ptr<UIPanelData>& data) override;
    void Update() override;

private:
    void FlushSwitches();
    void FlushVolumes();
    void FlushLanguage();
    void FindControls();
    void SetMusic(bool on);
    void SetSound(bool on);
    void SwitchLanguage(const char* code);
    void WireDebug();
    void AddCoinSec();

    // One volume row: its slider and its percentage.
    struct VolumeControls {
        UiSlider* slider = nullptr;
        UiText* percent = nullptr;
    };
    // The controls a refresh changes, found once in OnInit.
    struct Controls {
        UiNode* redMusic = nullptr;
        UiNode* greenMusic = nullptr;
        UiNode* redSound = nullptr;
        UiNode* greenSound = nullptr;
        std::array<VolumeControls, 2> volumes{};  // music, sound
        UiImage* chinese = nullptr;
        UiImage* english = nullptr;
        UiNode* privacyPolicy = nullptr;
        UiText* addCoinSecInput = nullptr;
        UiText* addCoinSecIncome = nullptr;
    };
    Controls m_ui;

    bool m_isDebug = false;
};
