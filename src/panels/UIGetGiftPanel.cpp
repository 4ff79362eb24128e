/*
 * Turns a drawn key into one reveal: OpenReveal parses it, OnInit checks it and counts the egg,
 * and OnOpen calls Reveal once. Closing starts a short delay, after which NextOfTenDraw draws
 * another card and opens this panel again while lottery10 is above 0. A ten-draw is therefore a
 * chain of closes, with lottery10 in UserDataManager carrying the count from one reveal to the
 * next.
 */
#include "panels/UIGetGiftPanel.h"

#include "config/FluidTemplate.h"
#include "engine/core/Debuger.h"
#include "engine/ui/PanelManager.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiNode.h"
#include "frame/EventMgr.h"
#include "frame/EventUtil.h"
#include "frame/Timer.h"
#include "panels/CardDrawRecovery.h"
#include "panels/CardWidget.h"
#include "panels/ProgressionKit.h"
#include "panels/UIEggPanel.h"
#include "platform/Common.h"
#include "player/CardManager.h"
#include "player/UserDataManager.h"

#include <charconv>

namespace {

// The whole text has to be a non-negative number: "12" gives 12, while "12a", "-3", an empty key
// or one too large for an int gives 0, the value for nothing drawn.
int CardKeyOf(const std::string& key) {
    int value = 0;
    const char* end = key.data() + key.size();
    auto [ptr, ec] = std::from_chars(key.data(), end, value);
    return (key.empty() || ec != std::errc() || ptr != end || value < 0) ? 0 : value;
}

}  // namespace

void UIGetGiftPanel::BuildAsset(UiNode& root) {
    using K = ProgressionKit;
    UiNode* bg = K::Shade(root, "Bg", 0.75f);
    bg->AddComponent<UiButton>();
    K::LocalText(root, "TextContinue", "1061", 168, 2250, 1200, 120, 60.0f, K::kWhite);

    UiNode* parent = root.CreateChild("Parent");
    parent->SetSize(CardWidget::kWidth, CardWidget::kHeight);
    parent->Layout().anchoredPosition = {0.0f, -80.0f};
    parent->AddComponent<UiButton>();

    CardWidget::BuildTemplate(root);
}

void UIGetGiftPanel::OpenReveal(const std::string& key, int source) {
    auto data = std::make_shared<UIGetGiftPanelData>();
    data->cardKey = CardKeyOf(key);
    data->source = source;
    PanelManager::Instance().Open(kName, UILevel::Forward, data);
}

void UIGetGiftPanel::OnInit(const std::shared_ptr<UIPanelData>& data) {
    m_parent = Find("Parent");
    m_widgetTemplate = Find(CardWidget::kTemplateName);
    m_cardKey = DataOrDefault<UIGetGiftPanelData>(data)->cardKey;
    if (m_cardKey != 0 && !FluidTemplate::Tem(m_cardKey)) {
        Debuger::LogError("UIGetGiftPanel: no card row " + std::to_string(m_cardKey));
        m_cardKey = 0;
    }
    // Leaves before the egg is counted and before any listener is added, so a bad key does not use
    // up a free draw.
    if (m_cardKey == 0) {
        CloseSelf();
        return;
    }
    Common::PlaySoundEffect("Common:sound_eggmachine_get");
    UserDataManager& user = UserDataManager::instance();
    // Raised before the event, because the egg machine's handler reads this count to choose
    // between its free and paid buttons.
    user.SetCumulativeOpenEggNum(user.CumulativeOpenEggNum() + 1);
    EventMgr::Notify(EventUtil::onFlushCardRed, true);
    user.SaveUserData();

    for (const char* path : {"Bg", "Parent"}) {
        if (auto* button = FindComponent<UiButton>(path)) button->onClick().AddListener([this] { CloseSelf(); });
    }
}

void UIGetGiftPanel::OnOpen(const std::shared_ptr<UIPanelData>&) {
    if (m_revealed || m_cardKey == 0) return;  // one reveal per drawn card
    m_revealed = true;
    Reveal();
}

void UIGetGiftPanel::Reveal() {
    CardManager& cards = CardManager::instance();
    const FluidTemplate* row = FluidTemplate::Tem(m_cardKey);
    UiNode* parent = m_parent;
    UiNode* widgetTemplate = m_widgetTemplate;
    if (!row || !parent || !widgetTemplate) return;

    // Asked before the widget is made. Its answer decides whether the scene events and the card's
    // effect follow or the plain card is all that shows.
    const bool collected = cards.IsCollectCardAllById(m_cardKey);
    UiNode* widget = CardWidget::Make(*widgetTemplate, *parent, 1.0f);
    if (!widget) return;
    CardWidget::Fill(*widget, *row, CardWidget::Group::GetCard, false);
    if (!collected) return;

    EventMgr::Notify(EventUtil::onOpenScenePart);
    if (cards.IsPeopleCard(m_cardKey)) EventMgr::Notify(EventUtil::onFlushPeopleCard);
    UiNode* fx = widget->Find("Fx_lottery_done1");
    if (!fx) fx = widget->Find("Fx_lottery_done2");
    if (fx) fx->SetActive(true);
    if (UiNode* icon = FindIn(*widget, "Frame/Icon")) {
        for (const auto& child : icon->Children()) child->SetActive(false);
    }
}

void UIGetGiftPanel::OnClose() {
    // Game time, as the machine's: the next card waits while a tutorial step holds it.
    Timer::DelayCallBack(kChainDelay, [] { NextOfTenDraw(); });
}

// The card is the player's already; the reveal comes back so it can be seen and tapped
// away, which also goes on with the rest of a ten-draw.
void UIGetGiftPanel::OnHide() { CardDrawRecovery::ComeBackAfterHide(kName); }

// Counts down before opening: 9 becomes 8, and so on until 1 becomes 0. At 0 the machine's
// controls are called back first, then the last card opens over them. That card's own close finds
// 0 here and ends the chain.
void UIGetGiftPanel::NextOfTenDraw() {
    UserDataManager& user = UserDataManager::instance();
    if (user.lottery10 <= 0) return;
    user.lottery10 -= 1;
    if (user.lottery10 == 0) EventMgr::Notify(EventUtil::onShowingTenGift, true);
    OpenReveal(CardDrawRecovery::DrawCard(), UIEggPanel::kSourceTenDraw);
}
