#pragma once
// The shop manager (secretary): hired with diamonds and raised level by level, each level
// lengthening the time the shop keeps earning while the game is closed.
#include "config/Localization.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIPanelData.h"

class UiImage;
class UiNode;
class UiText;

struct UIOfflineManagerData : UIPanelData {};

class UIOfflineManager : public UIPanel {
public:
    static constexpr const char* kName = "UIOfflineManager";
    static constexpr const char* kSpriteBuy = "btn_chengse_chang";
    static constexpr const char* kSpriteCannotBuy = "btn_huise";
    static constexpr const char* kBuySound = "Common:sound_cultivate";

    static void BuildAsset(UiNode& root);

    bool isEnoughToBuy = false;
    int NeedGem() const;
    bool IsMaxLv() const;

protected:
    void OnInit(const std::shared_ptr<UIPanelData>& data) override;
    void OnOpen(const std::shared_ptr<UIPanelData>& data) override;
    void Update() override;

private:
    void Flush();
    void OnBtnBuy();

    // The controls a refresh changes, found once in OnInit.
    struct Controls {
        UiText* needGem = nullptr;
        UiText* buyLabel = nullptr;
        UiImage* buyPicture = nullptr;
        UiText* level = nullptr;
        UiNode* levelBadge = nullptr;
        UiText* time = nullptr;
    };
    Controls m_ui;

    LanguageType m_drawnLanguage = LanguageType::English;
};
