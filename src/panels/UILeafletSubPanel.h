#pragma once
// The promotion tab of the shop centre: four leaflets that raise the customer arrival rate
// for a while, bought with coins, diamonds or a rewarded video; one runs at a time.
// Controls below the tab: TextTitleName, Center/ToggleGroup/Toggle1..4 (each with "Image"),
// Info/TextValue_info1, Info/TextValue_info2, Info/SliderBg/Slider, Info/TextTime,
// BtnGet with Money_1 (coins), Money_2 (diamonds), Money_3 (video) and TextMoney.
#include "config/Localization.h"
#include "engine/ui/UIElement.h"

#include <array>
#include <memory>
#include <string>

class UiImage;
class UiNode;
class UiToggle;

class UILeafletSubPanel : public UIElement {
public:
    static constexpr int kOptionCount = 4;

    std::string ComponentName() const override { return "UILeafletSubPanel"; }

    static void BuildAsset(UiNode& content);

    // Shows option `id` (1 … 4; anything else shows option 1).
    void FlushPanel(int id);
    int CurDataId() const { return m_curDataId; }
    // Coins option `id` costs now (value × income per second): shown and charged alike.
    static float CoinPrice(int id);

    void Update() override;

protected:
    void OnSetUp() override;

private:
    void OnBuy();
    void ShowTime();
    static void Activate(int id);

    // The tab's controls, found once in OnSetUp.
    struct Controls {
        std::array<UiToggle*, kOptionCount + 1> toggles{};  // by option, [0] unused
        UiNode* title = nullptr;
        UiNode* get = nullptr;  // BtnGet
        UiNode* money = nullptr;
        std::array<UiNode*, 4> moneyIcons{};  // BtnGet/Money_1..3, [0] unused
        UiNode* info1 = nullptr;
        UiNode* info2 = nullptr;
        UiImage* slider = nullptr;
        UiNode* time = nullptr;
    };
    Controls m_ui;

    int m_curDataId = 1;
    LanguageType m_language = LanguageType::Chinese;  // of the last redraw
    bool m_shownRunning = false;  // the last redraw showed a running promotion
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
