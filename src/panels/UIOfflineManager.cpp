/*
 * Sells the offline manager for diamonds: the first purchase hires him, and each later one raises
 * his level by one. BuildAsset lays out the dialog and OnInit finds its controls and wires the
 * buttons. Flush redraws everything from the player record and sets isEnoughToBuy, which OnBtnBuy
 * tests before it charges. It runs on opening, after a purchase and when the language changes.
 */
#include "panels/UIOfflineManager.h"

#include "config/Localization.h"
#include "engine/ui/UGUIAtlas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiNode.h"
#include "engine/ui/UiText.h"
#include "panels/MainScreenKit.h"
#include "platform/Common.h"
#include "player/OfflineEarnings.h"
#include "player/UserDataManager.h"
#include "services/StarloftHelper.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

namespace {

constexpr float kOfflineManagerWidth = 1300.0f;
constexpr float kOfflineManagerHeight = 1400.0f;

}  // namespace

void UIOfflineManager::BuildAsset(UiNode& root) {
    UiNode& card = MainScreenKit::Dialog(root, kOfflineManagerWidth, kOfflineManagerHeight, "1081");

    UiNode* figure = card.CreateChild("IconManager");
    figure->SetTopLeftRect(kOfflineManagerWidth * 0.5f - 180.0f, 140.0f, 360.0f, 360.0f);
    MainScreenKit::AddImage(*figure, "icon_manager")->SetPreserveAspect(true);
    // The badge covers x 750 to 970 and y 400 to 500, so it overlaps the lower right corner of the
    // figure, which ends at 830 and 500.
    UiNode* badge = card.CreateChild("LvBg");
    badge->SetTopLeftRect(kOfflineManagerWidth * 0.5f + 100.0f, 400.0f, 220.0f, 100.0f);
    MainScreenKit::AddImage(*badge, "bg_tab_purple")->SetRaycastTarget(false);
    MainScreenKit::Text(*badge, "TextLv", 0.0f, 0.0f, 220.0f, 100.0f, 54.0f, MainScreenKit::kWhite)->SetBold(true);

    MainScreenKit::LocalText(card, "TextDes", "1083", 100.0f, 530.0f, kOfflineManagerWidth - 200.0f, 170.0f, 50.0f,
                             MainScreenKit::kSoftInk);
    UiText* time = MainScreenKit::Text(card, "TextTime", 60.0f, 720.0f, kOfflineManagerWidth - 120.0f, 130.0f, 56.0f,
                                       MainScreenKit::kInk);
    time->SetBold(true);

    UiNode* cost = card.CreateChild("Cost");
    cost->SetTopLeftRect(kOfflineManagerWidth * 0.5f - 380.0f, 880.0f, 760.0f, 130.0f);
    MainScreenKit::AddImage(*cost, "bg_tab_brown", {1.0f, 1.0f, 1.0f, 0.8f})->SetRaycastTarget(false);
    MainScreenKit::LocalText(*cost, "TextCost", "1084", 20.0f, 0.0f, 330.0f, 130.0f, 56.0f, MainScreenKit::kWhite)
        ->SetAlignment(UiText::Alignment::MiddleRight);
    // The caption is aligned right and ends at 350, the gem takes 370 to 460 and the price is
    // aligned left from 480, so the three stay together however long the texts are.
    UiNode* gem = cost->CreateChild("Icon");
    gem->SetTopLeftRect(370.0f, 20.0f, 90.0f, 90.0f);
    MainScreenKit::AddImage(*gem, "icon_diamond");
    UiText* need = MainScreenKit::Text(*cost, "TextNeedGem", 480.0f, 0.0f, 260.0f, 130.0f, 60.0f, MainScreenKit::kWhite);
    need->SetAlignment(UiText::Alignment::MiddleLeft);
    need->SetBold(true);

    MainScreenKit::Button(card, "BtnBuy", kSpriteBuy, kOfflineManagerWidth * 0.5f - 300.0f, 1110.0f, 600.0f, 190.0f, "1082", 70.0f);
}

void UIOfflineManager::OnInit(const std::shared_ptr<UIPanelData>& data) {
    SetData(DataOrDefault<UIOfflineManagerData>(data));
    // The paths start at "Offset", the dialog's card, and must match the names given in
    // BuildAsset.
    m_ui.needGem = FindComponent<UiText>("Offset/Cost/TextNeedGem");
    m_ui.buyLabel = FindComponent<UiText>("Offset/BtnBuy/Text");
    m_ui.buyPicture = FindComponent<UiImage>("Offset/BtnBuy");
    m_ui.level = FindComponent<UiText>("Offset/LvBg/TextLv");
    m_ui.levelBadge = Find("Offset/LvBg");
    m_ui.time = FindComponent<UiText>("Offset/TextTime");
    if (auto* b = FindComponent<UiButton>("Offset/BtnBuy")) b->onClick().AddListener([this] { OnBtnBuy(); });
    if (auto* b = FindComponent<UiButton>("Offset/BtnClose")) b->onClick().AddListener([this] { CloseSelf(); });
}

void UIOfflineManager::OnOpen(const std::shared_ptr<UIPanelData>& data) {
    SetData(DataOrDefault<UIOfflineManagerData>(data));
    Flush();
}

bool UIOfflineManager::IsMaxLv() const {
    return OfflineEarnings::IsManagerMaxLevel(UserDataManager::instance().HireManagerLv());
}

// The price depends on both the hired flag and the level, so it changes with each purchase and has
// to be read before either is written.
int UIOfflineManager::NeedGem() const {
    const UserDataManager& user = UserDataManager::instance();
    return OfflineEarnings::ManagerNeedGem(user.IsHireManager(), user.HireManagerLv());
}

void UIOfflineManager::Flush() {
    const UserDataManager& user = UserDataManager::instance();
    const bool maxLv = IsMaxLv();
    const int needGem = NeedGem();
    const bool hired = user.IsHireManager();

    if (UiText* t = m_ui.needGem) t->SetText(maxLv ? "MAX" : std::to_string(needGem));
    if (UiText* t = m_ui.buyLabel) t->SetLocalizeKey(hired ? "1051" : "1082");
    isEnoughToBuy = needGem <= user.Gem();
    if (UiImage* image = m_ui.buyPicture) {
        // Only the picture changes when the purchase is impossible; the button still takes taps,
        // and OnBtnBuy turns them away.
        const char* sprite = (!isEnoughToBuy || maxLv) ? kSpriteCannotBuy : kSpriteBuy;
        image->SetSprite(UGUIAtlas::GetSprite(UGUIAtlas::AtlasType::Game, sprite));
    }
    // The level is stored as a float and shown as a whole number: 2.0 gives "LV.2". Below 1 the
    // badge is hidden.
    const int level = static_cast<int>(std::floor(user.HireManagerLv()));
    if (UiText* t = m_ui.level) t->SetText(level > 0 ? fmt::format("LV.{}", level) : "");
    if (UiNode* badge = m_ui.levelBadge) badge->SetActive(level > 0);

    // Noted on each redraw, so that Update calls Flush once per language change and not on every
    // frame.
    m_drawnLanguage = Localization::GetCurrentLangageType();
    const float limit = OfflineEarnings::LimitMinutes(hired, user.HireManagerLv());
    if (UiText* t = m_ui.time) {
        t->SetText(Localization::Format(Localization::Get(1085), {std::to_string(OfflineEarnings::LimitHours(limit)),
                                                                   std::to_string(OfflineEarnings::LimitRestMinutes(limit))}));
    }
}

// The time text has numbers in it: it is no table text the UI refreshes by itself.
void UIOfflineManager::Update() {
    if (Localization::GetCurrentLangageType() != m_drawnLanguage) Flush();
}

void UIOfflineManager::OnBtnBuy() {
    if (!isEnoughToBuy || IsMaxLv()) return;
    UserDataManager& user = UserDataManager::instance();
    // Price and hired flag are taken before the record changes: SetIsHireManager and
    // SetHireManagerLv below would alter what both return.
    const int needGem = NeedGem();
    if (user.Gem() < needGem) return;  // the diamonds changed since the panel was drawn
    const bool wasHired = user.IsHireManager();
    Common::PlaySoundEffect(kBuySound);
    // With 120 diamonds and a price of 50, 70 are left.
    user.SetGem(user.Gem() - needGem);
    // The second value tells the two purchases apart: 2 for the first hire, 3 for a level bought
    // later.
    StarloftHelper::Track(StarloftHelper::QZ_EVENT_USEDIAMOND, {needGem, wasHired ? 3 : 2});
    user.SetIsHireManager(true);
    user.SetHireManagerLv(user.HireManagerLv() + 1.0f);
    // Shows the new level, price and time limit, and works out isEnoughToBuy again for the next
    // tap.
    Flush();
}
