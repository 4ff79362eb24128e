#pragma once
// What the shop earned while the game was closed, paid once: as it is, doubled for 20
// diamonds or tripled for a rewarded video. Opened at start-up after more than 300 s away.
#include "config/Localization.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIPanelData.h"
#include "numbers/BigDecimal.h"

class UiImage;
class UiNode;
class UiText;

struct UIOfflineRewardPanelData : UIPanelData {};

class UIOfflineRewardPanel : public UIPanel {
public:
    static constexpr const char* kName = "UIOfflineRewardPanel";
    static constexpr const char* kSpriteEnough = "btn_lvse";
    static constexpr const char* kSpriteNotEnough = "btn_huise";

    static void BuildAsset(UiNode& root);

    const BigDecimal& GotCoin() const { return m_gotCoin; }
    int Seconds() const { return seconds; }
    bool Collected() const { return m_collected; }

    // The absence is measured from the leave date the record was loaded with only until
    // this run has paid it once; later openings count from the record's latest save.
    static void ResetForTests() { s_paidThisRun = false; }

protected:
    void OnInit(const std::shared_ptr<UIPanelData>& data) override;
    void OnOpen(const std::shared_ptr<UIPanelData>& data) override;
    void OnClose() override;
    void Update() override;

private:
    void Collect(int multiple);
    void OnBtnGet();
    void OnBtnGetAD();
    void OnBtnGetManager();
    void FlushBtnGet();
    void FlushTimes();

    // The controls an opening changes, found once in OnInit.
    struct Controls {
        UiText* myCoin = nullptr;
        UiNode* getManager = nullptr;
        UiNode* collect = nullptr;  // BtnClose2
        UiText* getCoin = nullptr;
        UiText* maxTime = nullptr;
        UiText* offlineTime = nullptr;
        UiImage* getPicture = nullptr;  // BtnGet
    };
    Controls m_ui;

    BigDecimal m_gotCoin;
    int seconds = 0;
    bool m_collected = false;
    float m_limitMinutes = 0.0f;
    LanguageType m_drawnLanguage = LanguageType::English;
    static inline bool s_paidThisRun = false;
};
