/*
 * Builds and fills a tab with six shop totals above a list of rooms 2 to 5. BuildAsset creates the
 * tree and puts the component on its root, and OnSetUp then finds the controls, fills both lists
 * and places the coins. After that, Update refills the top list when the language has changed and
 * moves the coins each frame. Row positions link everything: the top rows are addressed by index,
 * and list entry i stands for room i + 2 in the node names, icons, names and m_ui.rooms.
 */
#include "panels/UIStatisticsSubPanel.h"

#include "config/CarrierLevelTemplate.h"
#include "config/Localization.h"
#include "engine/ui/ExpandMethod.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiNode.h"
#include "engine/ui/UiText.h"
#include "numbers/FloatText.h"
#include "numbers/UnitConversion.h"
#include "panels/RoomPanelKit.h"
#include "player/CardManager.h"
#include "player/UserDataManager.h"

#include <string>

namespace {
using K = RoomPanelKit;

// These heights are row pitches; the backgrounds are drawn 12 and 20 shorter, which leaves the
// gaps between rows.
constexpr float kTopRowHeight = 118.0f;
constexpr float kRoomRowHeight = 300.0f;
constexpr float kListWidth = 1360.0f;
// Rows whose value is money carry a coin left of the number.
constexpr int kMoneyRows[] = {1, 2, 5};
// Localisation keys in row order. FillTop writes its values by the same row numbers, so reordering
// the labels means reordering the values and kMoneyRows too.
const char* const kTopLabels[UIStatisticsSubPanel::kTopRows] = {"1033", "1034", "1035", "1037", "1039", "1040"};
const char* const kRoomListLabels[3] = {"1041", "1042", "1043"};

// A node of the given rectangle whose pivot is its centre, so children's local positions
// count from the middle of the row.
UiNode* CentredRow(UiNode& parent, const std::string& name, float x, float y, float w, float h) {
    // With a centred pivot the position must name the middle of the rectangle: the second top row,
    // at y 118 with a height of 106, is placed at 680, 171.
    UiNode* row = parent.CreateChild(name);
    UiLayout& layout = row->Layout();
    layout.anchorMin = {0, 0};
    layout.anchorMax = {0, 0};
    layout.pivot = {0.5f, 0.5f};
    layout.anchoredPosition = {x + w * 0.5f, y + h * 0.5f};
    layout.sizeDelta = {w, h};
    return row;
}

// The argument's type chooses the conversion: a float is shortened by FloatText, a double is first
// written out as a plain decimal. Changing a literal such as 60.0f to 60.0 can therefore change
// the text on screen.
std::string Money(float value) { return UnitConversion::ConvertString(FloatText::Short(value)); }
std::string Money(double value) { return UnitConversion::ConvertString(RoomPanelKit::PlainDecimal(value)); }
}  // namespace

// The component sits on the content node, so the paths in FindControls start at TopList and
// BottomList.
void UIStatisticsSubPanel::BuildAsset(UiNode& content) {
    auto* tab = content.AddComponent<UIStatisticsSubPanel>();
    const CarrierLevelTemplate* firstStage = CarrierLevelTemplate::Tem(1);
    // The pictures come from the first carrier stage and are stored from room 2 on, so icons[0]
    // belongs to room 2. Without that stage each room falls back to the general picture.
    for (int room = 2; room <= 5; ++room) tab->icons.push_back(firstStage ? firstStage->Icon(room) : "icon_build");

    UiNode* top = content.CreateChild("TopList");
    top->SetTopLeftRect(40.0f, 20.0f, kListWidth, kTopRowHeight * kTopRows);
    for (int i = 0; i < kTopRows; ++i) {
        UiNode* row = CentredRow(*top, "Row" + std::to_string(i), 0.0f, kTopRowHeight * static_cast<float>(i), kListWidth,
                                 kTopRowHeight - 12.0f);
        K::AddImage(*row, i % 2 == 0 ? "bg_diban_baise" : "bg_diban_huangse");
        K::LocalText(*row, "TextName", kTopLabels[i], 40.0f, 0.0f, 700.0f, kTopRowHeight - 12.0f, 50.0f, K::kInk)
            ->SetAlignment(UiText::Alignment::MiddleLeft);
        // Right edge 600 past the row's centre: the coin sits at 540 − the number's width.
        UiText* value = K::Text(*row, "Value", kListWidth * 0.5f, 0.0f, 600.0f, kTopRowHeight - 12.0f, 54.0f, K::kInk);
        value->SetAlignment(UiText::Alignment::MiddleRight);
        value->SetWrap(false);
        value->SetBold(true);
    }
    for (int i : kMoneyRows) {
        // The child index equals the row number only because the rows are the first and only
        // children of TopList; any extra node placed before them would put the coins on the wrong
        // rows.
        UiNode* row = top->GetChild(i);
        UiNode* icon = row->CreateChild("MoneyIcon");
        // Only the size is set here. The position depends on the width of the number and comes
        // from PlaceMoneyIcons.
        icon->SetSize(70.0f, 70.0f);
        K::AddImage(*icon, "icon_coin")->SetRaycastTarget(false);
    }

    UiNode* bottom = content.CreateChild("BottomList");
    // The top list ends at 20 + 6 * 118 = 728, just above this fixed start. A seventh top row
    // would reach 846 and overlap, so this offset has to move with kTopRows.
    bottom->SetTopLeftRect(40.0f, 760.0f, kListWidth, kRoomRowHeight * kRoomRows);
    for (int i = 0; i < kRoomRows; ++i) {
        // Nodes are named by room number, from Room2 to Room5, and FindControls builds the same
        // names.
        UiNode* row = bottom->CreateChild("Room" + std::to_string(i + 2));
        row->SetTopLeftRect(0.0f, kRoomRowHeight * static_cast<float>(i), kListWidth, kRoomRowHeight - 20.0f);
        K::AddImage(*row, "bg_diban_baise");
        UiImage* iconBg = K::Image(*row, "IconBg", "bg_diban_huangse", 20.0f, 20.0f, 240.0f, 240.0f);
        UiNode* icon = iconBg->Node().CreateChild("Icon");
        icon->StretchToParent(16.0f);
        K::AddImage(*icon, "icon_build")->SetPreserveAspect(true);
        UiText* name = K::Text(*row, "TextName", 290.0f, 15.0f, 560.0f, 90.0f, 56.0f, K::kInk);
        name->SetAlignment(UiText::Alignment::MiddleLeft);
        name->SetBold(true);
        UiImage* levelBg = K::Image(*row, "LevelBg", "bg_tag_lanse", 860.0f, 25.0f, 220.0f, 76.0f);
        K::Text(levelBg->Node(), "Lv", 0.0f, 0.0f, 220.0f, 76.0f, 46.0f, K::kWhite)->SetBold(true);
        UiImage* good = K::Image(*row, "Good", "bg_tag_lvse", 1100.0f, 25.0f, 240.0f, 76.0f);
        K::LocalText(good->Node(), "Text", "1044", 0.0f, 0.0f, 240.0f, 76.0f, 42.0f, K::kWhite)->SetBold(true);
        UiImage* bad = K::Image(*row, "Bad", "bg_tag_hongse", 1100.0f, 25.0f, 240.0f, 76.0f);
        K::LocalText(bad->Node(), "Text", "1048", 0.0f, 0.0f, 240.0f, 76.0f, 42.0f, K::kWhite)->SetBold(true);
        // Both tags occupy the same rectangle, so they start hidden and are never meant to show
        // together.
        good->Node().SetActive(false);
        bad->Node().SetActive(false);
        UiNode* list = row->CreateChild("List");
        list->SetTopLeftRect(290.0f, 120.0f, 1050.0f, 150.0f);
        for (int j = 0; j < 3; ++j) {
            UiNode* cell = list->CreateChild("Row" + std::to_string(j));
            // Three cells of 340 at a pitch of 350 take up 1040 of the list's 1050.
            cell->SetTopLeftRect(350.0f * static_cast<float>(j), 0.0f, 340.0f, 150.0f);
            K::LocalText(*cell, "TextName", kRoomListLabels[j], 0.0f, 0.0f, 340.0f, 60.0f, 40.0f, K::kSoftInk);
            K::Text(*cell, "Value", 0.0f, 60.0f, 340.0f, 80.0f, 52.0f, K::kInk)->SetBold(true);
        }
    }
}

void UIStatisticsSubPanel::FindControls() {
    for (int i = 0; i < kTopRows; ++i) {
        m_ui.topValues[static_cast<std::size_t>(i)] = FindControl("TopList/Row" + std::to_string(i) + "/Value");
    }
    // Slots of rows without money keep their null pointer; PlaceMoneyIcons walks the same
    // kMoneyRows and skips any null.
    for (int i : kMoneyRows) m_ui.moneyIcons[static_cast<std::size_t>(i)] = FindControl("TopList/Row" + std::to_string(i) + "/MoneyIcon");
    for (int i = 0; i < kRoomRows; ++i) {
        const std::string path = "BottomList/Room" + std::to_string(i + 2);
        RoomRow& room = m_ui.rooms[static_cast<std::size_t>(i)];
        room.row = FindControl(path);
        // A room whose row is absent keeps all its pointers null, and FillRooms passes over it.
        if (!room.row) continue;
        room.icon = FindControl(path + "/IconBg/Icon");
        room.name = FindControlComponent<UiText>(path + "/TextName");
        room.lv = FindControl(path + "/LevelBg/Lv");
        room.good = FindControl(path + "/Good");
        room.bad = FindControl(path + "/Bad");
        for (int j = 0; j < 3; ++j) room.values[static_cast<std::size_t>(j)] = FindControl(path + "/List/Row" + std::to_string(j) + "/Value");
    }
}

// The controls must be found before anything is filled, and the coins come last because they are
// placed by the width of the finished numbers.
void UIStatisticsSubPanel::OnSetUp() {
    FindControls();
    FillTop();
    FillRooms();
    PlaceMoneyIcons();
}

// The numbers' widths depend on the renderer's font metrics, which may arrive after the
// tab was made: the coins follow them every frame the tab is shown.
void UIStatisticsSubPanel::Update() {
    // The top values are formatted into finished strings, which do not change with the language by
    // themselves. FillTop records the language it used, so this runs once per change and not every
    // frame.
    if (Localization::GetCurrentLangageType() != m_language) FillTop();
    PlaceMoneyIcons();
}

void UIStatisticsSubPanel::FillTop() {
    m_language = Localization::GetCurrentLangageType();
    UserDataManager& user = UserDataManager::instance();
    CardManager& cards = CardManager::instance();
    auto value = [this](int row) { return m_ui.topValues[static_cast<std::size_t>(row)]; };
    K::SetText(value(0), Localization::Format(Localization::Get(1036),
                                              {UnitConversion::StringDisplay(std::to_string(user.GoneCustomerCount()))}));
    K::SetText(value(1), UnitConversion::StringDisplay(user.TotalCoin_Gain()));
    // Incomes per second are multiplied by 60 to show a minute's worth: 2.5 per second reads as
    // 150.
    K::SetText(value(2), Localization::Format(Localization::Get(1038), {Money(cards.GetIncomeSecWithShopEarn() * 60.0)}));
    K::SetText(value(3), Localization::Format(Localization::Get(1038), {Money(user.GetBeverageIncomeSec() * 60.0f)}));
    K::SetText(value(4), Localization::Format(Localization::Get(1109), {std::to_string(cards.GetPeopleNumInLinePerMin())}));
    K::SetText(value(5), Money(cards.GetTotalIncome(1, "1")));
}

// Room r is found at index r - 1 of RoomDatas, so its size tells which rooms exist. With three
// entries, rooms 2 and 3 are shown and the rows of rooms 4 and 5 are hidden.
void UIStatisticsSubPanel::FillRooms() {
    UserDataManager& user = UserDataManager::instance();
    CardManager& cards = CardManager::instance();
    const auto& rooms = user.RoomDatas();
    const int built = static_cast<int>(rooms.size());
    for (int i = 0; i < kRoomRows; ++i) {
        const int r = i + 2;
        const RoomRow& ui = m_ui.rooms[static_cast<std::size_t>(i)];
        UiNode* row = ui.row;
        if (!row) continue;
        if (built < r) {
            row->SetActive(false);
            continue;
        }
        row->SetActive(true);
        const auto& room = rooms[static_cast<std::size_t>(r - 1)];
        // icons and names are public vectors that can be shorter than the list, so each is checked
        // before it is indexed; the row then keeps the picture or name it already had.
        if (i < static_cast<int>(icons.size())) {
            K::SetSprite(ui.icon, UGUIAtlas::AtlasType::Card, icons[static_cast<std::size_t>(i)]);
        }
        if (i < static_cast<int>(names.size())) {
            if (ui.name) ui.name->SetLocalizeKey(names[static_cast<std::size_t>(i)]);
        }
        K::SetText(ui.lv, Localization::Format("Lv.{0}", {std::to_string(room.main_price_lv)}));
        // Both tags are cleared first, so a mark left by an earlier fill cannot stay on a room.
        ExpandMethod::SetActiveOptimize(ui.good, false);
        ExpandMethod::SetActiveOptimize(ui.bad, false);
        const double profit = cards.GetProfitByRoomId(r);
        K::SetText(ui.values[0], Money(cards.GetTotalIncome(r, "1")));
        K::SetText(ui.values[1], Money(profit));
        K::SetText(ui.values[2],
                   Localization::Format(Localization::Get(1036), {std::to_string(room.main_carrierNum_lv)}));
        if (profit > goodProfit) {
            goodGo = row;
            goodProfit = profit;
        }
        if (profit < badProfit || badProfit == 0) {
            badGo = row;
            badProfit = profit;
        }
    }
    // The tag waits until all rooms have been compared, since a later one can still replace badGo.
    // With no room built after the first, badGo stays null and nothing is marked.
    for (const RoomRow& ui : m_ui.rooms) {
        if (badGo && ui.row == badGo) ExpandMethod::SetActiveOptimize(ui.bad, true);
    }
}

void UIStatisticsSubPanel::PlaceMoneyIcons() {
    for (int i : kMoneyRows) {
        UiNode* icon = m_ui.moneyIcons[static_cast<std::size_t>(i)];
        UiNode* valueNode = m_ui.topValues[static_cast<std::size_t>(i)];
        auto* value = valueNode ? valueNode->GetComponent<UiText>() : nullptr;
        if (!icon || !value) continue;
        // The number is right-aligned with its edge at 600 from the row's centre, so it begins at
        // 600 less its width. The coin goes 60 further left: a number 200 wide begins at 400 and
        // its coin is placed at 340.
        icon->SetLocalPosition({540.0f - value->PreferredWidth(), 0.0f});
    }
}
