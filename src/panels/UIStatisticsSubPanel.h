#pragma once
// The statistics tab of the shop centre: the shop's totals and rates, and one row per built
// room after the first with its price, earnings and machines; the least profitable room
// is marked.
// Controls below the tab: TopList/Row0..5 (each with "Value"; rows 1, 2 and 5 with
// "MoneyIcon"), BottomList/Room2..5 (each with "IconBg/Icon", "TextName", "LevelBg/Lv",
// "Good", "Bad" and "List/Row0..2/Value").
#include "config/Localization.h"
#include "engine/ui/UIElement.h"

#include <array>
#include <string>
#include <vector>

class UiNode;
class UiText;

class UIStatisticsSubPanel : public UIElement {
public:
    static constexpr int kTopRows = 6;
    static constexpr int kRoomRows = 4;

    std::string ComponentName() const override { return "UIStatisticsSubPanel"; }

    static void BuildAsset(UiNode& content);

    std::vector<std::string> icons;  // pictures of rooms 2 … 5
    std::vector<std::string> names = {"1008", "1010", "1012", "1014"};

    UiNode* goodGo = nullptr;
    double goodProfit = 0;
    UiNode* badGo = nullptr;
    double badProfit = 0;

    void Update() override;

protected:
    void OnSetUp() override;

private:
    void FillTop();
    LanguageType m_language = LanguageType::Chinese;  // of the last fill
    void FillRooms();
    void PlaceMoneyIcons();

    // One room row of the bottom list.
    struct RoomRow {
        UiNode* row = nullptr;
        UiNode* icon = nullptr;
        UiText* name = nullptr;
        UiNode* lv = nullptr;
        UiNode* good = nullptr;
        UiNode* bad = nullptr;
        std::array<UiNode*, 3> values{};  // List/Row0..2/Value
    };
    // The tab's controls, found once in OnSetUp (the tab's tree is never rebuilt).
    struct Controls {
        std::array<UiNode*, kTopRows> topValues{};
        std::array<UiNode*, kTopRows> moneyIcons{};  // only the rows of money have one
        std::array<RoomRow, kRoomRows> rooms{};
    };
    void FindControls();
    Controls m_ui;
};
