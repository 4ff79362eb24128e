#pragma once
// The reveal of one drawn card: counts the egg, applies the card's level-up, shows it, and
// after the player's tap chains the next card of a running ten-draw.
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIPanelData.h"

#include <string>

struct UIGetGiftPanelData : UIPanelData {
    int cardKey = 0;  // the drawn card; 0 = nothing drawn
    int source = 1;   // carried from the egg machine, 2 for chained ten-draw cards
};

class UIGetGiftPanel : public UIPanel {
public:
    static constexpr const char* kName = "UIGetGiftPanel";
    static constexpr float kChainDelay = 0.2f;

    static void BuildAsset(UiNode& root);
    // Opens the reveal of a drawn key on the Forward layer ("" or a bad key reveals nothing).
    static void OpenReveal(const std::string& key, int source);
    // The step after a reveal closed: the next card of a running ten-draw, if any.
    static void NextOfTenDraw();

protected:
    void OnInit(const std::shared_ptr<UIPanelData>& data) override;
    void OnOpen(const std::shared_ptr<UIPanelData>& data) override;
    void OnClose() override;
    void OnHide() override;

private:
    void Reveal();

    int m_cardKey = 0;
    bool m_revealed = false;
    // Found once in OnInit: where the card shows, and the card widget it is made from.
    UiNode* m_parent = nullptr;
    UiNode* m_widgetTemplate = nullptr;
};
