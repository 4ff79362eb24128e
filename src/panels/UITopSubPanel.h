#pragma once
// The top bar, always open on the PopUI layer: the coin total in short form, the diamond
// count, a shop button, and the flashes that play when coins or diamonds are gained.
// Controls: Offset/CoinBar/TotalCoin, Offset/GemBar/TotalGem, Offset/GemBar/BtnShop,
// Offset/Fx_money2_1, Offset/Fx_diamond_1 (with AddGem); TopBg, the strip behind a notch.
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIPanelData.h"

class UiNode;
class UiText;

struct UITopSubPanelData : UIPanelData {};

class UITopSubPanel : public UIPanel {
public:
    static constexpr const char* kName = "UITopSubPanel";
    // How far the bar's content moves down below a notch, in reference pixels.
    static constexpr float kNotchOffset = 150.0f;
    // The money types of onShowMoneyVFX.
    static constexpr int kMoneyCoin = 1;
    static constexpr int kMoneyGem = 2;

    static void BuildAsset(UiNode& root);

    void OnCoinChanged();
    void OnShowMoneyVFX(int moneyType, int moneyNum);
    void FlushCoinDisplay();

protected:
    void OnInit(const std::shared_ptr<UIPanelData>& data) override;
    void OnOpen(const std::shared_ptr<UIPanelData>& data) override;
    void OnClose() override;
    void Update() override;

private:
    static void Replay(UiNode* effect);
    void LayoutNotch();

    // The controls the counters and effects change, found once in OnInit.
    struct Controls {
        UiText* totalCoin = nullptr;
        UiText* totalGem = nullptr;
        UiNode* gemEffect = nullptr;
        UiText* addGem = nullptr;
        UiNode* coinEffect = nullptr;
        UiNode* offset = nullptr;
        UiNode* topBg = nullptr;
    };
    Controls m_ui;
};
