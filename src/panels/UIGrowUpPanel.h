#pragma once
// The upgrade panel of one built room: its price, machine-count and speed tracks, each
// bought one step per tap; holding the price button repeats the step at a rising rate.
// Arrows page to the neighbouring built rooms; the info button lists the room's
// appearance stages.
//
// Controls (the tutorial finds the first three by path):
//   Bottom/Div/Price_BtnUp, Bottom/Div (1)/Carrier_BtnUp, Change/BtnNext, BtnClose,
//   Bottom/Div (2)/Speed_BtnUp, Change/BtnLast, Change/TextName, Change/Dots/Dot1..5 (each
//   with its highlight "On" as first child), Top/Icon, Top/BtnInfo, Top/TextTopName, …
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIPanelData.h"
#include "config/Localization.h"
#include "player/RoomData.h"

#include <array>
#include <memory>
#include <string>
#include <utility>

class UiButton;
class UiImage;
class UiNode;

struct UIGrowUpPanelData : UIPanelData {
    std::string RoomId = "1";  // "1" … "5", a built room
    UIGrowUpPanelData() = default;
    explicit UIGrowUpPanelData(std::string roomId) : RoomId(std::move(roomId)) {}
};

class UIGrowUpPanel : public UIPanel {
public:
    static constexpr const char* kName = "UIGrowUpPanel";
    static constexpr int kPriceLevelMax = 2500;
    static constexpr int kRoomOneCarrierMax = 6;
    static constexpr int kDotCount = 5;
    // Seconds the price button is held before auto-repeat starts (an asset value).
    static constexpr float kPing = 0.5f;

    static void BuildAsset(UiNode& root);

    // Cost of the next step of each track in the shown room, as a plain decimal.
    std::string GetNeedCoinNum_price(int price_lv) const { return PriceStepCost(m_curRoomId, price_lv); }
    std::string GetNeedCoinNum_carrier(int carrier_lv) const { return CarrierStepCost(m_curRoomId, carrier_lv); }
    std::string GetNeedCoinNum_speed(int speed_lv) const { return SpeedStepCost(m_curRoomId, speed_lv); }
    // The same for any room id text ("1" … "5"; any other id costs "0").
    static std::string PriceStepCost(const std::string& roomId, int price_lv);
    static std::string CarrierStepCost(const std::string& roomId, int carrier_lv);
    static std::string SpeedStepCost(const std::string& roomId, int speed_lv);
    // a × e^b, the power in double precision, the product narrowed to float.
    static float Equation(float a, float b);
    // The highest machine count of a room.
    static int CarrierLevelMax(const std::string& roomId);
    static int SpeedLevelMax();

    // Press (true) and release (false) of the price button.
    void LongPress(bool bStart);

    const std::string& CurRoomId() const { return m_curRoomId; }
    bool IsCanUpCarrier() const { return m_isCanUp_carrier; }

    float Ping = kPing;
    bool IsStart = false;
    bool IsPressOn = false;
    float LastTime = 0.0f;
    float IntervalTime = 0.2f;
    float beginIntervalTime = 0.2f;
    float minIntervalTime = 0.01f;

protected:
    void OnInit(const std::shared_ptr<UIPanelData>& data) override;
    void OnOpen(const std::shared_ptr<UIPanelData>& data) override;
    void Update() override;

private:
    void FindControls();
    void WireButtons();
    void FlushPanel();
    void FlushDots();
    void OnPriceUp();
    void OnCarrierUp();
    void OnSpeedUp();
    void OnNext();
    void OnLast();
    void OnInfo();
    void StillInvokePriceBtn();
    void OnRepeatTimer();
    // The shown room's record; nullptr when the room is not built.
    RoomData* Room() const;
    int RoomNumber() const;
    static int BuiltRoomCount();
    static bool Pay(const std::string& cost);

    // One track row of the bottom list.
    struct TrackRow {
        UiNode* button = nullptr;  // <prefix>_BtnUp
        UiNode* maxMark = nullptr;
        UiNode* needCoin = nullptr;
    };
    // The controls a refresh changes, found once in OnInit (the tree is never rebuilt).
    struct Controls {
        UiNode* roomName = nullptr;  // Change/TextName
        UiNode* topName = nullptr;
        UiNode* topDes = nullptr;
        UiNode* priceDes = nullptr;
        UiNode* carrierDes = nullptr;
        std::array<UiNode*, 3> info{};
        UiNode* lv = nullptr;
        UiNode* lvMax = nullptr;
        UiImage* levelSlider = nullptr;
        UiNode* icon = nullptr;
        std::array<TrackRow, 3> tracks{};  // price, machines, speed
        UiButton* priceButton = nullptr;
        UiNode* dots = nullptr;
    };
    Controls m_ui;

    std::string m_curRoomId = "1";
    bool m_isCanUp_carrier = false;
    // Auto-repeat buys at most one step per frame (see OnRepeatTimer).
    long long m_frame = 0;
    long long m_lastRepeatFrame = -1;
    bool m_repeatDue = false;
    LanguageType m_language = LanguageType::Chinese;  // of the last redraw
    // Pending repeat timers hold this weakly: a closed panel is never called back.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
