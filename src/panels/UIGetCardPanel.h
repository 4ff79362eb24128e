#pragma once
// The capsule-toy machine: one draw or ten draws for diamonds, and the player's first draw
// for free. During a ten-draw its controls and the top bar step aside for the reveals.
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIPanelData.h"

class UiImage;
class UiNode;
class UiText;

struct UIGetCardPanelData : UIPanelData {};

class UIGetCardPanel : public UIPanel {
public:
    static constexpr const char* kName = "UIGetCardPanel";
    static constexpr const char* kTopBar = "UITopSubPanel";
    // What the panel raises onGuideNext with when it closes.
    static constexpr const char* kGuideNextOnClose = "10";

    static void BuildAsset(UiNode& root);

    float useMoneyOne = 0.0f;  // diamonds of one draw
    float useMoneyTen = 0.0f;  // diamonds of ten draws

protected:
    void OnInit(const std::shared_ptr<UIPanelData>& data) override;
    void OnOpen(const std::shared_ptr<UIPanelData>& data) override;
    void OnClose() override;

private:
    void FlushBtn();
    void FlushFree();
    void OnFlushCardRed(bool show);
    void OnShowingTenGift(bool shown);
    void OnGetOneFree();
    void OnGetOne();
    void OnGetTen();
    static void SetButtonSprite(UiImage* image, const char* sprite);

    // The controls a refresh changes, found once in OnInit.
    struct Controls {
        UiNode* offset = nullptr;
        UiNode* getOneFree = nullptr;
        UiNode* getOne = nullptr;
        UiImage* getOnePicture = nullptr;
        UiImage* getTenPicture = nullptr;
        UiText* getOneMoney = nullptr;
        UiText* getTenMoney = nullptr;
        UiText* freeCount = nullptr;  // BtnGetOneFree/MulBg/Mul
    };
    Controls m_ui;
};
