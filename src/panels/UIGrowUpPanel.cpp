/*
 * Sells the three upgrade tracks of one room (price, machine count, speed) and redraws the panel
 * after every attempt to buy. OnOpen takes the room from the panel data, and the buy handlers
 * fetch its record again through Room(), work out the cost, go through Pay, raise the level and
 * end in FlushPanel. Paging opens this same panel with another room number. Holding the price
 * button runs from LongPress through Update into a chain of timers that click that button, so
 * repeated steps pass the same checks as single taps.
 */
#include "panels/UIGrowUpPanel.h"

#include "config/CarrierLevelTemplate.h"
#include "config/Localization.h"
#include "config/MainCarrierTemplate.h"
#include "config/MainPriceTemplate.h"
#include "config/MainSpeedTemplate.h"
#include "config/MissionTemplate.h"
#include "engine/core/Debuger.h"
#include "engine/core/Time.h"
#include "engine/ui/ExpandMethod.h"
#include "engine/ui/PanelManager.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "frame/EventMgr.h"
#include "frame/EventUtil.h"
#include "frame/Timer.h"
#include "numbers/BigDecimal.h"
#include "numbers/FloatText.h"
#include "numbers/UnitConversion.h"
#include "panels/RoomPanelKit.h"
#include "panels/UIGrowUpInfoPanel.h"
#include "player/CardManager.h"
#include "player/CoinManager.h"
#include "player/TaskRedDot.h"
#include "player/UserDataManager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using K = RoomPanelKit;
constexpr float kDotSpacing = 80.0f;

// "1" … "5" exactly; 0 for any other text.
int RoomNumberOf(const std::string& roomId) {
    if (roomId.size() == 1 && roomId[0] >= '1' && roomId[0] <= '5') return roomId[0] - '0';
    return 0;
}

// The card discount of a room's upgrade costs applied, written as the plain decimal charged.
std::string Discounted(float cost, int room) {
    // The buff is a fraction of the cost: 0.2 turns 500 into 400.
    const float d = CardManager::instance().GetCardBuffValue(CardBuff::buff3, room);
    return RoomPanelKit::PlainDecimal(cost * (1.0f - d));
}

std::string Lv(int level) { return Localization::Format("LV.{0}", {std::to_string(level)}); }

// One track row of the bottom list: picture, title, description and the buy button with
// its cost; `MaxMark` stands where the button was once the track is full.
void BuildTrackRow(UiNode& bottom, const std::string& rowName, float y, const std::string& prefix,
                   const std::string& iconSprite, const std::string& titleKey, bool withDescription) {
    // The row name and the prefix form the paths that FindControls and WireButtons look up, such
    // as "Bottom/Div/Price_BtnUp", so renaming one here silently unhooks the control there.
    UiNode* row = bottom.CreateChild(rowName);
    row->SetTopLeftRect(60.0f, y, 1416.0f, 280.0f);
    K::AddImage(*row, "bg_diban_baise");
    K::Image(*row, "TypeIcon", iconSprite, 36.0f, 50.0f, 180.0f, 180.0f);
    // A row without a description centres its title.
    const float titleY = withDescription ? 28.0f : 95.0f;
    // The title is 90 high in a row of 280, so y 95 leaves the same space above and below; y 28
    // makes room for the description under it.
    UiText* title = K::LocalText(*row, "TextTitle", titleKey, 250.0f, titleY, 680.0f, 90.0f, 58.0f, K::kInk);
    title->SetAlignment(UiText::Alignment::MiddleLeft);
    title->SetBold(true);
    if (withDescription) {
        UiText* des = K::Text(*row, prefix + "_TextDes", 250.0f, 120.0f, 680.0f, 140.0f, 42.0f, K::kSoftInk);
        des->SetAlignment(UiText::Alignment::UpperLeft);
    }
    UiNode* button = K::Button(*row, prefix + "_BtnUp", K::kGreenButton, 956.0f, 50.0f, 420.0f, 180.0f);
    UiText* label = K::LocalText(*button, "Text", "1051", 10.0f, 8.0f, 400.0f, 80.0f, 50.0f, K::kWhite);
    label->SetBold(true);
    K::Image(*button, "Coin", "icon_coin", 40.0f, 96.0f, 70.0f, 70.0f);
    UiText* cost = K::Text(*button, prefix + "_TextNeedCoin", 118.0f, 90.0f, 290.0f, 80.0f, 52.0f, K::kWhite);
    cost->SetAlignment(UiText::Alignment::MiddleLeft);
    cost->SetBold(true);
    UiText* max = K::LocalText(*row, "MaxMark", "1102", 956.0f, 50.0f, 420.0f, 180.0f, 56.0f, K::kSoftInk);
    max->SetBold(true);
    // Covers the same rectangle as the button. FlushPanel shows one and hides the other, so this
    // one starts hidden.
    max->Node().SetActive(false);
}

}  // namespace

void UIGrowUpPanel::BuildAsset(UiNode& root) {
    K::Mask(root, 0.45f);
    K::Image(root, "Bg", "panel_bg", -24.0f, 900.0f, 1584.0f, 1900.0f);

    UiNode* top = root.CreateChild("Top");
    top->SetTopLeftRect(0.0f, 900.0f, 1536.0f, 640.0f);
    K::Image(*top, "IconBg", "bg_diban_huangse", 70.0f, 70.0f, 400.0f, 400.0f);
    UiImage* icon = K::Image(*top, "Icon", "img_frontdesk01_part01", 100.0f, 100.0f, 340.0f, 340.0f);
    icon->SetPreserveAspect(true);
    icon->SetRaycastTarget(false);
    K::Button(*top, "BtnInfo", "btn_info", 400.0f, 40.0f, 110.0f, 110.0f);
    UiText* name = K::Text(*top, "TextTopName", 530.0f, 60.0f, 800.0f, 110.0f, 76.0f, K::kInk);
    name->SetAlignment(UiText::Alignment::MiddleLeft);
    name->SetBold(true);
    K::Text(*top, "TextTopDes", 530.0f, 175.0f, 930.0f, 140.0f, 44.0f, K::kSoftInk)
        ->SetAlignment(UiText::Alignment::UpperLeft);
    UiNode* sliderBg = top->CreateChild("SliderBg");
    sliderBg->SetTopLeftRect(530.0f, 330.0f, 930.0f, 60.0f);
    K::AddImage(*sliderBg, "bar_bg");
    UiNode* slider = sliderBg->CreateChild("LevelSlider");
    slider->StretchToParent(6.0f);
    UiImage* fill = K::AddImage(*slider, "bar_green");
    // A filled image is cut to a share of its width, which lets FlushPanel move the bar through
    // the fill amount alone, from 0 to 1.
    fill->SetType(UiImage::ImageType::Filled);
    fill->SetFillMethod(UiImage::FillMethod::Horizontal);
    fill->SetFillAmount(0.0f);
    K::Text(*top, "TextLv", 530.0f, 400.0f, 460.0f, 70.0f, 50.0f, K::kInk)->SetAlignment(UiText::Alignment::MiddleLeft);
    K::Text(*top, "TextLvMax", 1000.0f, 400.0f, 460.0f, 70.0f, 50.0f, K::kInk)
        ->SetAlignment(UiText::Alignment::MiddleRight);
    K::Image(*top, "InfoBg", "bg_diban_baise", 60.0f, 510.0f, 1416.0f, 120.0f);
    for (int i = 0; i < 3; ++i) {
        K::Text(*top, "TextInfo" + std::to_string(i + 1), 80.0f + 460.0f * static_cast<float>(i), 515.0f, 450.0f,
                110.0f, 46.0f, K::kInk);
    }

    K::Button(root, "BtnClose", "btn_close", 1336.0f, 850.0f, 170.0f, 170.0f);

    UiNode* bottom = root.CreateChild("Bottom");
    bottom->SetTopLeftRect(0.0f, 1560.0f, 1536.0f, 900.0f);
    BuildTrackRow(*bottom, "Div", 0.0f, "Price", "icon_coin", "1049", true);
    BuildTrackRow(*bottom, "Div (1)", 300.0f, "Carrier", "icon_add", "1050", true);
    BuildTrackRow(*bottom, "Div (2)", 600.0f, "Speed", "icon_speed", "1052", false);

    UiNode* change = root.CreateChild("Change");
    change->SetTopLeftRect(0.0f, 2470.0f, 1536.0f, 240.0f);
    K::Button(*change, "BtnLast", "btn_arrow_left", 70.0f, 40.0f, 160.0f, 160.0f);
    UiText* roomName = K::Text(*change, "TextName", 260.0f, 20.0f, 1016.0f, 110.0f, 60.0f, K::kInk);
    roomName->SetBold(true);
    UiNode* dots = change->CreateChild("Dots");
    dots->SetTopLeftRect(568.0f, 150.0f, 400.0f, 60.0f);
    // These positions are only a start: FlushDots hides the dots of rooms not built yet and
    // centres the others.
    for (int i = 1; i <= kDotCount; ++i) {
        UiImage* dot = K::Image(*dots, "Dot" + std::to_string(i), "dot_huise", kDotSpacing * static_cast<float>(i - 1) + 15.0f,
                                5.0f, 50.0f, 50.0f);
        dot->SetRaycastTarget(false);
        // Has to stay the dot's first child, because FlushDots lights the current room through
        // GetChild(0).
        UiImage* on = K::Image(dot->Node(), "On", "dot_lvse", 0.0f, 0.0f, 50.0f, 50.0f);
        on->SetRaycastTarget(false);
    }
    K::Button(*change, "BtnNext", "btn_arrow_right", 1306.0f, 40.0f, 160.0f, 160.0f);
}

// The controls must be found first: WireButtons attaches the hold listeners to the price button
// that FindControls stored.
void UIGrowUpPanel::OnInit(const std::shared_ptr<UIPanelData>&) {
    FindControls();
    WireButtons();
}

void UIGrowUpPanel::FindControls() {
    m_ui.roomName = Find("Change/TextName");
    m_ui.topName = Find("Top/TextTopName");
    m_ui.topDes = Find("Top/TextTopDes");
    m_ui.priceDes = Find("Bottom/Div/Price_TextDes");
    m_ui.carrierDes = Find("Bottom/Div (1)/Carrier_TextDes");
    // The array counts from 0 and the node names from 1, so info[0] is TextInfo1.
    for (std::size_t i = 0; i < m_ui.info.size(); ++i) m_ui.info[i] = Find("Top/TextInfo" + std::to_string(i + 1));
    m_ui.lv = Find("Top/TextLv");
    m_ui.lvMax = Find("Top/TextLvMax");
    m_ui.levelSlider = FindComponent<UiImage>("Top/SliderBg/LevelSlider");
    m_ui.icon = Find("Top/Icon");
    // The order price, machine count, speed is relied on by FlushPanel, which addresses the tracks
    // by index 0, 1 and 2.
    static constexpr std::array<std::array<const char*, 2>, 3> kTracks{
        {{"Bottom/Div/", "Price"}, {"Bottom/Div (1)/", "Carrier"}, {"Bottom/Div (2)/", "Speed"}}};
    for (std::size_t i = 0; i < kTracks.size(); ++i) {
        const std::string row = kTracks[i][0];
        const std::string button = row + kTracks[i][1] + "_BtnUp";
        m_ui.tracks[i] = {Find(button), Find(row + "MaxMark"), Find(button + "/" + kTracks[i][1] + "_TextNeedCoin")};
    }
    m_ui.priceButton = FindComponent<UiButton>("Bottom/Div/Price_BtnUp");
    m_ui.dots = Find("Change/Dots");
}

void UIGrowUpPanel::WireButtons() {
    auto listen = [this](const char* path, void (UIGrowUpPanel::*handler)()) {
        if (auto* button = FindComponent<UiButton>(path)) button->onClick().AddListener([this, handler] { (this->*handler)(); });
    };
    if (auto* close = FindComponent<UiButton>("BtnClose")) close->onClick().AddListener([this] { CloseSelf(); });
    listen("Bottom/Div/Price_BtnUp", &UIGrowUpPanel::OnPriceUp);
    listen("Bottom/Div (1)/Carrier_BtnUp", &UIGrowUpPanel::OnCarrierUp);
    listen("Bottom/Div (2)/Speed_BtnUp", &UIGrowUpPanel::OnSpeedUp);
    listen("Change/BtnNext", &UIGrowUpPanel::OnNext);
    listen("Change/BtnLast", &UIGrowUpPanel::OnLast);
    listen("Top/BtnInfo", &UIGrowUpPanel::OnInfo);
    if (auto* price = m_ui.priceButton) {
        // These come on top of the click listener above: a short tap buys one step through the
        // click, while press and release only start and stop the hold timing.
        price->onPointerDown().AddListener([this] { LongPress(true); });
        price->onPointerUp().AddListener([this] { LongPress(false); });
    }
}

// Paging comes through here as well, so whatever depends on the room is set from the new data and
// not in OnInit.
void UIGrowUpPanel::OnOpen(const std::shared_ptr<UIPanelData>& data) {
    auto record = DataOrDefault<UIGrowUpPanelData>(data);
    SetData(record);
    m_curRoomId = record->RoomId;
    if (RoomNumberOf(m_curRoomId) == 0 || RoomNumberOf(m_curRoomId) > BuiltRoomCount()) {
        // Every caller passes a built room; anything else would index past the room list.
        Debuger::LogError("UIGrowUpPanel: room " + m_curRoomId + " is not built; showing room 1");
        m_curRoomId = "1";
    }
    FlushPanel();
    FlushDots();
}

int UIGrowUpPanel::RoomNumber() const { return RoomNumberOf(m_curRoomId); }

int UIGrowUpPanel::BuiltRoomCount() { return static_cast<int>(UserDataManager::instance().RoomDatas().size()); }

// Room 1 is element 0 of the list. The result points into that list, so fetch it again for each
// action rather than keeping it; it is null when the number is outside the built rooms.
RoomData* UIGrowUpPanel::Room() const {
    auto& rooms = UserDataManager::instance().RoomDatas();
    const int n = RoomNumber();
    if (n < 1 || n > static_cast<int>(rooms.size())) return nullptr;
    return &rooms[static_cast<std::size_t>(n - 1)];
}

// --- costs ---

float UIGrowUpPanel::Equation(float a, float b) {
    return static_cast<float>(static_cast<double>(a) * std::exp(static_cast<double>(b)));
}

// The cost of the step from price_lv to the next level, after the card discount. Up to kLastLevel
// it is read from the table, whose keys are the level plus 1000, so level 7 reads row 1007; beyond
// that the room's formula takes over. An unknown room or a missing row gives "0", which Pay
// refuses.
std::string UIGrowUpPanel::PriceStepCost(const std::string& roomId, int price_lv) {
    const int room = RoomNumberOf(roomId);
    if (room == 0) return "0";
    float cost = 0.0f;
    if (price_lv <= MainPriceTemplate::kLastLevel) {
        const MainPriceTemplate* row = MainPriceTemplate::Tem(price_lv + 1000);
        if (!row) {
            Debuger::LogError("UIGrowUpPanel: no price cost row for level " + std::to_string(price_lv));
            return "0";
        }
        cost = row->PriceGodlen(room);
    } else {
        const MainPriceRule* rule = MainPriceRule::Of(room);
        // The factor is cut to float and multiplied by the level as float before Equation widens
        // the product. Doing this in double could shift the costs players are charged at high
        // levels.
        const float k = static_cast<float>(rule->k);
        cost = Equation(static_cast<float>(rule->A), k * static_cast<float>(price_lv));
    }
    return Discounted(cost, room);
}

// Uses the same key offset as the price table: the step from level 3 reads row 1003.
std::string UIGrowUpPanel::CarrierStepCost(const std::string& roomId, int carrier_lv) {
    const int room = RoomNumberOf(roomId);
    if (room == 0) return "0";
    const MainCarrierTemplate* row = MainCarrierTemplate::Tem(carrier_lv + 1000);
    if (!row) {
        Debuger::LogError("UIGrowUpPanel: no machine cost row for level " + std::to_string(carrier_lv));
        return "0";
    }
    return Discounted(row->CarrierNumGodlen(room), room);
}

std::string UIGrowUpPanel::SpeedStepCost(const std::string& roomId, int speed_lv) {
    const int room = RoomNumberOf(roomId);
    if (room == 0) return "0";
    // Unlike the other two tables, this one is keyed by the bare level, without the 1000.
    const MainSpeedTemplate* row = MainSpeedTemplate::Tem(speed_lv);
    if (!row) {
        Debuger::LogError("UIGrowUpPanel: no speed cost row for level " + std::to_string(speed_lv));
        return "0";
    }
    return Discounted(row->SpeedGodlen(room), room);
}

// Room 1 has its own cap. In the other rooms the number of table rows is the highest level, so
// adding rows raises it.
int UIGrowUpPanel::CarrierLevelMax(const std::string& roomId) {
    return roomId == "1" ? kRoomOneCarrierMax : static_cast<int>(MainCarrierTemplate::Dic().Count());
}

int UIGrowUpPanel::SpeedLevelMax() { return static_cast<int>(MainSpeedTemplate::Dic().Count()); }

// --- refresh ---

void UIGrowUpPanel::FlushPanel() {
    const RoomData* room = Room();
    if (!room) {
        Debuger::LogError("UIGrowUpPanel: no record of room " + m_curRoomId);
        return;
    }
    // Remembered so that Update calls this once for a language switch and not on every frame after
    // it.
    m_language = Localization::GetCurrentLangageType();
    const int roomId = RoomNumber();
    const int L = room->main_price_lv;
    const int C = room->main_carrierNum_lv;
    const int S = room->main_speed_lv;
    UserDataManager& user = UserDataManager::instance();
    CardManager& cards = CardManager::instance();
    CoinManager& coins = CoinManager::instance();

    if (const MissionTemplate* mission = MissionTemplate::Tem(m_curRoomId)) {
        const std::string& roomName = Localization::Get(mission->mission_name);
        K::SetText(m_ui.roomName, roomName);
        K::SetText(m_ui.topName, roomName);
        K::SetText(m_ui.topDes, Localization::Get(mission->mission_des));
        K::SetText(m_ui.priceDes, Localization::Format(Localization::Get(1098), {roomName}));
    }

    const std::string price = UnitConversion::ConvertString(FloatText::Short(cards.GetTotalIncome(roomId, "1")));
    K::SetText(m_ui.info[0], Localization::Format(Localization::Get(1045), {price}));
    K::SetText(m_ui.info[1], Localization::Format(Localization::Get(1046), {std::to_string(C)}));
    const std::string speed = UnitConversion::ConvertString(FloatText::Short(cards.GetAnimationTimeAll(roomId, "1")));
    K::SetText(m_ui.info[2], Localization::Format(Localization::Get(1047), {speed}));

    // Appearance stage: the bar runs from this stage's first price level to the next one's.
    const int stage = user.GetCurKey_CarrierLevelTemplate(L);
    // Either row may be null: without the current stage the bar is left as it is, and without a
    // next one the label goes empty and the bar is full.
    const CarrierLevelTemplate* from = CarrierLevelTemplate::Tem(stage);
    const CarrierLevelTemplate* to = CarrierLevelTemplate::Tem(stage + 1);
    K::SetText(m_ui.lv, Lv(L));
    K::SetText(m_ui.lvMax, to ? Lv(to->level) : std::string());
    if (UiImage* slider = m_ui.levelSlider; slider && from) {
        if (!to) slider->SetFillAmount(1.0f);  // the last look: nothing further to grow into
        else if (to->level > from->level) {
            // With stages starting at levels 10 and 25, level 16 fills (16 - 10) / (25 - 10) = 0.4
            // of the bar. The check above keeps the divisor above zero.
            slider->SetFillAmount(static_cast<float>(L - from->level) / static_cast<float>(to->level - from->level));
        }
    }

    const MainCarrierTemplate* carrierRow = MainCarrierTemplate::Tem(C + 1000);
    // The price level the room needs before its next machine can be bought. A missing row counts
    // as 0, which means no such condition.
    const int P = carrierRow ? carrierRow->pricelevel : 0;
    const bool unlocked = L >= P;

    const std::string priceCost = GetNeedCoinNum_price(L);
    const std::string carrierCost = GetNeedCoinNum_carrier(C);
    const std::string speedCost = GetNeedCoinNum_speed(S);
    const bool canPrice = coins.IsEnoughToBuy(MontyType::coin, BigDecimal(priceCost));
    // Kept in a member because OnCarrierUp tests it: the price level condition is applied here and
    // not repeated there, so this must be refreshed whenever the price level or the room changes.
    m_isCanUp_carrier = unlocked && coins.IsEnoughToBuy(MontyType::coin, BigDecimal(carrierCost));
    const bool canSpeed = coins.IsEnoughToBuy(MontyType::coin, BigDecimal(speedCost));

    const bool showPrice = L < kPriceLevelMax;
    const bool showCarrier = C < CarrierLevelMax(m_curRoomId);
    const bool showSpeed = S < SpeedLevelMax();
    // Has to follow the order of m_ui.tracks, since the loop pairs the two by index.
    const std::array<bool, 3> shown{showPrice, showCarrier, showSpeed};
    for (std::size_t i = 0; i < shown.size(); ++i) {
        ExpandMethod::SetActiveOptimize(m_ui.tracks[i].button, shown[i]);
        ExpandMethod::SetActiveOptimize(m_ui.tracks[i].maxMark, !shown[i]);
    }
    // At the last price level there is nothing left to grow into, so the next stage's label is
    // cleared. A held button must stop as well; the timer still pending then finds IsPressOn false
    // and does not click again.
    if (L >= kPriceLevelMax) {
        K::SetText(m_ui.lvMax, "");
        IsPressOn = false;  // ends any auto-repeat
    }

    // Only the look of the buttons depends on these flags. Coins can change after this refresh, so
    // Pay asks again at the moment of buying.
    K::SetBuyPicture(m_ui.tracks[0].button, canPrice);
    K::SetBuyPicture(m_ui.tracks[1].button, m_isCanUp_carrier);
    K::SetBuyPicture(m_ui.tracks[2].button, canSpeed);

    K::SetText(m_ui.tracks[0].needCoin, UnitConversion::StringDisplay(priceCost));
    K::SetText(m_ui.tracks[1].needCoin, UnitConversion::StringDisplay(carrierCost));
    K::SetText(m_ui.tracks[2].needCoin, UnitConversion::StringDisplay(speedCost));

    K::SetSprite(m_ui.icon, UGUIAtlas::AtlasType::Card, user.GetRoomIcon_CarrierLevelTemplate(L, roomId), true);

    UiNode* carrierDes = m_ui.carrierDes;
    // The red text names the current and the needed price level, for example 12 and 20. It shows
    // only while the track can still grow, since a full track has no next machine to unlock.
    if (showCarrier && L < P) {
        K::SetText(carrierDes, Localization::Format(Localization::Get(1100), {std::to_string(L), std::to_string(P)}));
        K::SetTextColour(carrierDes, K::kRed);
    } else {
        K::SetText(carrierDes, Localization::Get(1099));
        K::SetTextColour(carrierDes, K::kBlack);
    }
}

// Shows one dot for each built room, lights the current one and centres the visible group. The
// smaller of the two counts is used for the width, so more rooms than dots cannot push the group
// off centre.
void UIGrowUpPanel::FlushDots() {
    UiNode* dots = m_ui.dots;
    if (!dots) return;
    const int built = BuiltRoomCount();
    const int roomId = RoomNumber();
    const int shown = std::min(built, dots->ChildCount());
    // The shown dots sit centred under the room name.
    const float start = (dots->LocalSize().x - kDotSpacing * static_cast<float>(shown)) * 0.5f;
    for (int i = 1; i <= dots->ChildCount(); ++i) {
        UiNode* dot = dots->GetChild(i - 1);
        ExpandMethod::SetActiveOptimize(dot, built >= i);
        ExpandMethod::SetActiveOptimize(dot->GetChild(0), i == roomId);
        // Each 50-wide dot sits 15 into its 80-wide slot. In a width of 400 with three rooms,
        // start is (400 - 240) / 2 = 80 and the dots stand at 95, 175 and 255, leaving 95 free on
        // both sides.
        dot->Layout().anchoredPosition.x = start + kDotSpacing * static_cast<float>(i - 1) + 15.0f;
    }
}

// --- buying ---

bool UIGrowUpPanel::Pay(const std::string& cost) {
    const BigDecimal amount(cost);
    // A missing cost row reads as 0; that must never make a step free.
    if (!(amount > BigDecimal::Zero())) {
        Debuger::LogError("UIGrowUpPanel: refused a step without a price (" + cost + ")");
        return false;
    }
    // True only when the coins were taken; the callers raise a level on nothing else.
    return CoinManager::instance().TryUseMoney(MontyType::coin, amount);
}

void UIGrowUpPanel::OnPriceUp() {
    RoomData* room = Room();
    // The order of the tests matters: Pay comes last because it takes the coins, so a missing room
    // or a full track is ruled out before anything is spent.
    if (room && room->main_price_lv < kPriceLevelMax && Pay(GetNeedCoinNum_price(room->main_price_lv))) {
        room->main_price_lv += 1;
        // The room is made current before the event goes out, so a listener that asks for the
        // current room gets the one just upgraded.
        UserDataManager::instance().SetCurRoomId(RoomNumber());
        EventMgr::Notify(EventUtil::onRoomChange, false);
        TaskRedDot::Request();
    }
    FlushPanel();
}

void UIGrowUpPanel::OnCarrierUp() {
    RoomData* room = Room();
    // m_isCanUp_carrier comes from the last FlushPanel and holds the price level condition; Pay
    // then checks the coins as they are now.
    if (room && m_isCanUp_carrier && room->main_carrierNum_lv < CarrierLevelMax(m_curRoomId) &&
        Pay(GetNeedCoinNum_carrier(room->main_carrierNum_lv))) {
        room->main_carrierNum_lv += 1;
        UserDataManager::instance().SetCurRoomId(RoomNumber());
        // Carries true where a price step carries false, so listeners can tell a new machine from
        // a new price.
        EventMgr::Notify(EventUtil::onRoomChange, true);
        TaskRedDot::Request();
    }
    FlushPanel();
}

void UIGrowUpPanel::OnSpeedUp() {
    RoomData* room = Room();
    if (room && room->main_speed_lv < SpeedLevelMax() && Pay(GetNeedCoinNum_speed(room->main_speed_lv))) {
        room->main_speed_lv += 1;  // service times are read afresh for every service
        TaskRedDot::Request();
    }
    FlushPanel();
}

// --- paging ---

void UIGrowUpPanel::OnNext() {
    const int id = RoomNumber();
    if (BuiltRoomCount() >= id + 1) {
        Manager().Open(kName, UILevel::Common, std::make_shared<UIGrowUpPanelData>(std::to_string(id + 1)));
    }
    FlushDots();
}

// Stops at room 1, because the number before it, 0, is no room.
void UIGrowUpPanel::OnLast() {
    const int id = RoomNumber();
    if (id - 1 > 0) Manager().Open(kName, UILevel::Common, std::make_shared<UIGrowUpPanelData>(std::to_string(id - 1)));
    FlushDots();
}

void UIGrowUpPanel::OnInfo() {
    auto data = std::make_shared<UIGrowUpInfoPanelData>();
    data->curRoomId = RoomNumber();
    Manager().Open(UIGrowUpInfoPanel::kName, UILevel::Common, data);
}

// --- hold to repeat ---

void UIGrowUpPanel::LongPress(bool bStart) {
    IsStart = bStart;
    if (bStart) {
        LastTime = static_cast<float>(Time::time);
    } else {
        IsPressOn = false;
        LastTime = 0.0f;
    }
}

void UIGrowUpPanel::Update() {
    // Serves as the clock for the repeat: OnRepeatTimer compares it with the frame of the last
    // step to hold the pace to one step per frame.
    ++m_frame;
    // Texts made from the table by code follow a language switch too.
    if (Localization::GetCurrentLangageType() != m_language) FlushPanel();
    if (m_repeatDue) {
        m_repeatDue = false;
        // Asked again because the finger may have been lifted, the track filled or the panel
        // hidden since the timer put this step off.
        if (IsPressOn && Root().ActiveInHierarchy()) StillInvokePriceBtn();
    }
    const float now = static_cast<float>(Time::time);
    if (IsStart && Ping > 0.0f && LastTime > 0.0f && (now - LastTime) > Ping) {
        Debuger::Log("长按触发");
        // Disarmed at once, so one press starts only one chain of repeats however long it lasts.
        IsStart = false;
        LastTime = 0.0f;
        // Every hold starts at the slow pace again, whatever speed the previous one had reached.
        IntervalTime = beginIntervalTime;
        IsPressOn = true;
        StillInvokePriceBtn();
    }
}

// Buys one step by clicking the button and sets the timer for the next. The click runs OnPriceUp
// and its checks; when that fills the track, FlushPanel clears IsPressOn and the timer set here
// ends the chain.
void UIGrowUpPanel::StillInvokePriceBtn() {
    m_lastRepeatFrame = m_frame;
    if (m_ui.priceButton) m_ui.priceButton->Click();
    // The timer can fire after the panel is gone. The weak pointer expires with the panel's
    // m_alive, so the callback learns this without touching the panel.
    std::weak_ptr<int> alive = m_alive;
    Timer::DelayCallBack(IntervalTime, [this, alive] {
        if (alive.expired()) return;  // the panel was closed meanwhile
        OnRepeatTimer();
    });
}

// Goes on only while the button is held and the panel is visible. Otherwise no further timer is
// set and the chain dies out by itself.
void UIGrowUpPanel::OnRepeatTimer() {
    if (IsPressOn && Root().ActiveInHierarchy()) {
        // A delay shorter than the frame would fire again within the same timer pass, over
        // and over while the coins last (and for ever once they are gone): one step per
        // frame, the next one waits for the next frame.
        if (m_lastRepeatFrame == m_frame) m_repeatDue = true;
        else StillInvokePriceBtn();
    }
    // Shortens the pause by 0.01 a time, 0.20 to 0.19 to 0.18. If a step ran just above, its timer
    // already holds the old value, so the change counts from the one after. The limit is tested
    // before subtracting, so the last value can end up to 0.01 below minIntervalTime.
    if (IntervalTime > minIntervalTime) IntervalTime -= 0.01f;
}
