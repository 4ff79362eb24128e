#include "panels/UITopSubPanel.h"

#include "engine/ui/PanelManager.h"
#include "engine/ui/UiAnimator.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiNode.h"
#include "engine/ui/UiText.h"
#include "frame/EventMgr.h"
#include "frame/EventUtil.h"
#include "numbers/UnitConversion.h"
#include "panels/MainScreenKit.h"
#include "platform/KymUtils.h"
#include "player/UserDataManager.h"

#include <algorithm>
#include <string>

namespace {

constexpr float kBarTop = 30.0f;  // the bar stays above y = 400 even 150 lower
// Lowered for a notch, the bar ends at 30 + 150 + 150 = 330.
constexpr float kBarHeight = 150.0f;

// A rounded plate with an icon at its left end and a number right of it. The plate and its
// icon are touch targets that do nothing: a tap on them must not reach the shop below, nor
// a drag that starts on them pan the camera.
UiNode* CounterBar(UiNode& offset, const std::string& name, const std::string& icon, const std::string& textName,
                   float x, float width) {
    UiNode* bar = offset.CreateChild(name);
    bar->SetTopLeftRect(x, kBarTop, width, kBarHeight);
    MainScreenKit::AddImage(*bar, "bg_diban_heise", {1.0f, 1.0f, 1.0f, 0.75f});
    UiNode* iconNode = bar->CreateChild("Icon");
    iconNode->SetTopLeftRect(-20.0f, -10.0f, kBarHeight + 20.0f, kBarHeight + 20.0f);
    MainScreenKit::AddImage(*iconNode, icon);
    UiText* text = MainScreenKit::Text(*bar, textName, kBarHeight + 10.0f, 0.0f, width - kBarHeight - 30.0f, kBarHeight, 72.0f,
                           MainScreenKit::kWhite);
    text->SetWrap(false);
    text->SetBold(true);
    return bar;
}

// An effect that flashes over a counter each time it is switched on; off until first used.
UiNode* Effect(UiNode& offset, const std::string& name, const std::string& sprite, float x) {
    UiNode* fx = offset.CreateChild(name);
    fx->SetTopLeftRect(x, kBarTop, kBarHeight + 60.0f, kBarHeight + 60.0f);
    UiAnimator* fade = fx->AddComponent<UiAnimator>();
    fade->SetClip(UiAnimator::Clip::FadeOut);
    fade->SetDuration(0.8f);
    fade->SetIgnoreTimeScale(true);
    UiNode* burst = fx->CreateChild("Burst");
    burst->StretchToParent();
    MainScreenKit::AddImage(*burst, sprite)->SetRaycastTarget(false);
    UiAnimator* pop = burst->AddComponent<UiAnimator>();
    pop->SetClip(UiAnimator::Clip::PopIn);
    pop->SetDuration(0.4f);
    pop->SetAmplitude(0.3f);
    pop->SetIgnoreTimeScale(true);
    fx->SetActive(false);
    return fx;
}
}  // namespace

void UITopSubPanel::BuildAsset(UiNode& root) {
    UiNode* topBg = root.CreateChild("TopBg");
    topBg->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    topBg->Layout().pivot = {0.5f, 0.0f};
    topBg->Layout().sizeDelta = {0.0f, kNotchOffset + kBarTop};
    topBg->SetDrawsBeyondCanvas(true);
    MainScreenKit::AddImage(*topBg, "bg_diban_heise")->SetRaycastTarget(false);

    UiNode* offset = root.CreateChild("Offset");
    offset->StretchToParent();
    CounterBar(*offset, "CoinBar", "icon_coin", "TotalCoin", 60.0f, 620.0f);
    UiNode* gemBar = CounterBar(*offset, "GemBar", "icon_diamond", "TotalGem", 800.0f, 560.0f);
    UiNode* shop = MainScreenKit::Button(*gemBar, "BtnShop", "btn_add_lvse", 560.0f - kBarHeight + 20.0f, 10.0f, kBarHeight - 20.0f,
                             kBarHeight - 20.0f);
    MainScreenKit::Text(*shop, "Text", 0.0f, 0.0f, kBarHeight - 20.0f, kBarHeight - 20.0f, 90.0f, MainScreenKit::kWhite)->SetText("+");
    // The count ends left of the shop button, so large counts never run under the "+".
    if (UiNode* gem = gemBar->Find("TotalGem")) {
        gem->SetTopLeftRect(kBarHeight + 10.0f, 0.0f, 560.0f - 2.0f * kBarHeight - 20.0f, kBarHeight);
    }
    shop->SetActive(false);

    Effect(*offset, "Fx_money2_1", "fx_coin", 30.0f);
    UiNode* gemFx = Effect(*offset, "Fx_diamond_1", "fx_diamond", 770.0f);
    UiText* addGem = MainScreenKit::Text(*gemFx, "AddGem", 0.0f, kBarHeight + 40.0f, kBarHeight + 160.0f, 90.0f, 64.0f,
                             {0.55f, 0.95f, 1.0f, 1.0f});
    addGem->SetBold(true);
    addGem->SetAlignment(UiText::Alignment::MiddleLeft);
}

void UITopSubPanel::OnInit(const std::shared_ptr<UIPanelData>& data) {
    SetData(DataOrDefault<UITopSubPanelData>(data));
    m_ui.totalCoin = FindComponent<UiText>("Offset/CoinBar/TotalCoin");
    m_ui.totalGem = FindComponent<UiText>("Offset/GemBar/TotalGem");
    m_ui.gemEffect = Find("Offset/Fx_diamond_1");
    m_ui.addGem = FindComponent<UiText>("Offset/Fx_diamond_1/AddGem");
    m_ui.coinEffect = Find("Offset/Fx_money2_1");
    m_ui.offset = Find("Offset");
    m_ui.topBg = Find("TopBg");
    if (UiNode* shop = Find("Offset/GemBar/BtnShop")) shop->SetActive(true);
    LayoutNotch();
    EventMgr::Register(EventUtil::onCoinChanged, this, &UITopSubPanel::OnCoinChanged);
    EventMgr::Register(EventUtil::onShowMoneyVFX, this, &UITopSubPanel::OnShowMoneyVFX);
}

// A screen narrower than 9:16 has a notch: the counters move down below it over a dark band.
// On such a screen the canvas sits centred, so the band reaches up over the margin to the
// screen's top edge. Followed every frame: the window may be resized or turned.
void UITopSubPanel::LayoutNotch() {
    const UiCanvasScaler& scaler = PanelManager::Instance().Scaler();
    const Vector2 window = scaler.WindowSize();
    const bool notch = KymUtils::IsIphoneXSeries() || KymUtils::IsAndroidNotchSupport(window.x, window.y);
    // y grows downwards on the canvas: a notch pushes the content down.
    if (m_ui.offset) m_ui.offset->SetLocalPosition({0.0f, notch ? kNotchOffset : 0.0f});
    if (UiNode* topBg = m_ui.topBg) {
        topBg->SetActive(notch);
        const float margin = std::max(0.0f, scaler.CanvasInWindow().y / scaler.Scale());
        topBg->Layout().sizeDelta.y = kNotchOffset + kBarTop + margin;
        topBg->Layout().anchoredPosition = {0.0f, -margin};
    }
}

void UITopSubPanel::Update() { LayoutNotch(); }

// The events report changes only, so the counts at opening are written here.
void UITopSubPanel::OnOpen(const std::shared_ptr<UIPanelData>& /*data*/) { FlushCoinDisplay(); }

void UITopSubPanel::OnClose() {
    // Each call must name the same event, object and method as in OnInit, or the handler stays
    // registered for a closed panel.
    EventMgr::Unregister(EventUtil::onCoinChanged, this, &UITopSubPanel::OnCoinChanged);
    EventMgr::Unregister(EventUtil::onShowMoneyVFX, this, &UITopSubPanel::OnShowMoneyVFX);
}

void UITopSubPanel::OnCoinChanged() { FlushCoinDisplay(); }

void UITopSubPanel::FlushCoinDisplay() {
    const UserDataManager& user = UserDataManager::instance();
    if (UiText* coin = m_ui.totalCoin) {
        coin->SetText(UnitConversion::ConvertString_integer(user.TotalCoin()));
    }
    if (UiText* gem = m_ui.totalGem) gem->SetText(std::to_string(user.Gem()));
}

void UITopSubPanel::OnShowMoneyVFX(int moneyType, int moneyNum) {
    if (moneyType == kMoneyGem) {
        Replay(m_ui.gemEffect);
        if (UiText* text = m_ui.addGem) text->SetText("+" + std::to_string(moneyNum));
    } else if (moneyType == kMoneyCoin) {
        Replay(m_ui.coinEffect);
    }
}

// Off and on again: the effect's animation starts over.
void UITopSubPanel::Replay(UiNode* effect) {
    if (!effect) return;
    // Nothing in this class turns an effect off after it has played, so on a second gain it is
    // still on and SetActive(true) alone would change nothing.
    effect->SetActive(false);
    effect->SetActive(true);
}
