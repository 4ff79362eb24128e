/*
 * Pays out the coins earned while the game was closed. OnOpen works out the paid seconds and the
 * coin amount once and keeps them in seconds and m_gotCoin; the buttons then differ in the
 * multiple they hand to Collect, which pays, marks the opening as paid and closes the panel.
 * BuildAsset creates the nodes whose names OnInit looks up, so a name changed in one has to change
 * in the other. A static flag outlives the single opening and decides which leave date the next
 * one counts from.
 */
#include "panels/UIOfflineRewardPanel.h"

#include "config/Localization.h"
#include "engine/core/GameClock.h"
#include "engine/ui/ExpandMethod.h"
#include "engine/ui/PanelManager.h"
#include "engine/ui/UGUIAtlas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiNode.h"
#include "engine/ui/UiText.h"
#include "numbers/UnitConversion.h"
#include "panels/MainScreenKit.h"
#include "panels/UIOfflineManager.h"
#include "player/DateTimeText.h"
#include "player/OfflineEarnings.h"
#include "player/UserDataManager.h"
#include "services/AdsManager.h"
#include "services/StarloftHelper.h"

#include <string>

namespace {

constexpr float kOfflineRewardPanelWidth = 1300.0f;
constexpr float kOfflineRewardPanelHeight = 1620.0f;
constexpr float kBottomRowY = 1340.0f;

// A wide button with its label on top and its price (an icon and a number) under it.
UiNode* PricedButton(UiNode& card, const std::string& name, const std::string& sprite, const std::string& labelKey,
                     const std::string& priceIcon, float x, float y) {
    // The price text is left empty here; BuildAsset fills it afterwards by looking up the child
    // "TextPrice".
    UiNode* b = MainScreenKit::Button(card, name, sprite, x, y, 540.0f, 230.0f);
    UiText* label = MainScreenKit::LocalText(*b, "Text", labelKey, 20.0f, 10.0f, 500.0f, 120.0f, 64.0f,
                                             MainScreenKit::kWhite);
    label->SetBold(true);
    UiNode* icon = b->CreateChild("Icon");
    icon->SetTopLeftRect(170.0f, 130.0f, 80.0f, 80.0f);
    // The icon lies on top of the button, so it is kept from taking the tap meant for the button.
    MainScreenKit::AddImage(*icon, priceIcon)->SetRaycastTarget(false);
    UiText* price = MainScreenKit::Text(*b, "TextPrice", 260.0f, 120.0f, 260.0f, 100.0f, 56.0f, MainScreenKit::kWhite);
    price->SetAlignment(UiText::Alignment::MiddleLeft);
    price->SetBold(true);
    return b;
}

}  // namespace

void UIOfflineRewardPanel::BuildAsset(UiNode& root) {
    UiNode& card = MainScreenKit::Dialog(root, kOfflineRewardPanelWidth, kOfflineRewardPanelHeight, "1074");

    UiNode* myCoin = card.CreateChild("MyCoinBg");
    myCoin->SetTopLeftRect(kOfflineRewardPanelWidth * 0.5f - 330.0f, 150.0f, 660.0f, 110.0f);
    MainScreenKit::AddImage(*myCoin, "bg_tab_brown", {1.0f, 1.0f, 1.0f, 0.8f})->SetRaycastTarget(false);
    UiNode* myCoinIcon = myCoin->CreateChild("Icon");
    myCoinIcon->SetTopLeftRect(20.0f, 10.0f, 90.0f, 90.0f);
    MainScreenKit::AddImage(*myCoinIcon, "icon_coin");
    MainScreenKit::Text(*myCoin, "TextMyCoin", 120.0f, 0.0f, 520.0f, 110.0f, 60.0f, MainScreenKit::kWhite)->SetBold(true);

    MainScreenKit::Text(card, "TextOffLineTime", 60.0f, 300.0f, kOfflineRewardPanelWidth - 120.0f, 130.0f, 54.0f, MainScreenKit::kInk);

    UiNode* bigCoin = card.CreateChild("CoinIcon");
    bigCoin->SetTopLeftRect(kOfflineRewardPanelWidth * 0.5f - 160.0f, 450.0f, 320.0f, 320.0f);
    MainScreenKit::AddImage(*bigCoin, "icon_coins_gold")->SetPreserveAspect(true);
    UiText* got = MainScreenKit::Text(card, "TextGetCoin", 60.0f, 790.0f, kOfflineRewardPanelWidth - 120.0f, 150.0f, 110.0f,
                                      {0.85f, 0.5f, 0.05f, 1.0f});
    got->SetBold(true);
    got->SetWrap(false);
    MainScreenKit::Text(card, "TextMaxTime", 60.0f, 950.0f, kOfflineRewardPanelWidth - 120.0f, 100.0f, 46.0f, MainScreenKit::kSoftInk);

    // Two columns of 540 with a gap of 60: 80 + 540 + 60 = 680, and 680 + 540 = 1220 leaves the
    // same 80 at the right edge of the 1300 card.
    UiNode* doubled = PricedButton(card, "BtnGet", kSpriteEnough, "1076", "icon_diamond", 80.0f, 1080.0f);
    doubled->Find("TextPrice")->GetComponent<UiText>()->SetText(std::to_string(OfflineEarnings::kDoubleRewardGem));
    UiNode* tripled = PricedButton(card, "BtnGetAD", "btn_chengse_chang", "1079", "icon_video", 680.0f, 1080.0f);
    tripled->Find("TextPrice")->GetComponent<UiText>()->SetText("×3");

    MainScreenKit::Button(card, "BtnClose2", "btn_lanse", 80.0f, kBottomRowY, 540.0f, 180.0f, "1075", 64.0f);
    MainScreenKit::Button(card, "BtnGetManager", "btn_zise", 680.0f, kBottomRowY, 540.0f, 180.0f, "1080", 56.0f);
}

void UIOfflineRewardPanel::OnInit(const std::shared_ptr<UIPanelData>& data) {
    SetData(DataOrDefault<UIOfflineRewardPanelData>(data));
    m_ui.myCoin = FindComponent<UiText>("Offset/MyCoinBg/TextMyCoin");
    m_ui.getManager = Find("Offset/BtnGetManager");
    m_ui.collect = Find("Offset/BtnClose2");
    m_ui.getCoin = FindComponent<UiText>("Offset/TextGetCoin");
    m_ui.maxTime = FindComponent<UiText>("Offset/TextMaxTime");
    m_ui.offlineTime = FindComponent<UiText>("Offset/TextOffLineTime");
    m_ui.getPicture = FindComponent<UiImage>("Offset/BtnGet");
    auto on = [this](const char* path, std::function<void()> action) {
        if (auto* b = FindComponent<UiButton>(path)) b->onClick().AddListener(std::move(action));
    };
    // The cross pays the plain amount as well, so closing the panel this way does not forfeit the
    // earnings.
    on("Offset/BtnClose", [this] { Collect(1); });
    on("Offset/BtnClose2", [this] { Collect(1); });
    on("Offset/BtnGet", [this] { OnBtnGet(); });
    on("Offset/BtnGetAD", [this] { OnBtnGetAD(); });
    on("Offset/BtnGetManager", [this] { OnBtnGetManager(); });
}

void UIOfflineRewardPanel::OnOpen(const std::shared_ptr<UIPanelData>& data) {
    SetData(DataOrDefault<UIOfflineRewardPanelData>(data));
    UserDataManager& user = UserDataManager::instance();
    m_collected = false;

    if (UiText* t = m_ui.myCoin) {
        t->SetText(UnitConversion::StringDisplay(user.TotalCoin()));
    }
    // With a manager hired there is nothing left to offer here, so the button goes and the
    // 540-wide collect button is centred: (1300 - 540) / 2 = 380.
    const bool hired = user.IsHireManager();
    ExpandMethod::SetActiveOptimize(m_ui.getManager, !hired);
    // Alone, the collect button takes the middle of the row.
    if (UiNode* collect = m_ui.collect) collect->Layout().anchoredPosition.x = hired ? 380.0f : 80.0f;

    const float limit = OfflineEarnings::LimitMinutes(hired, user.HireManagerLv());
    // Kept for FlushTimes, which may run again long after OnOpen when the language changes.
    m_limitMinutes = limit;
    // Zero is drawn first so that the texts do not show the previous opening's time if the
    // function returns early below.
    seconds = 0;
    FlushTimes();

    // Until the first payment of this run the absence is counted from the leave date at start;
    // after it, from the last one, so the same absence is not paid a second time.
    const LocalDateTime since = s_paidThisRun ? user.LastLeaveDate() : user.LeaveDateAtStart();
    const auto paid = OfflineEarnings::PaidSeconds(since, DateTimeText::FromSystemTime(GameClock::Now()), limit);
    if (!paid) {  // never saved: nothing to pay
        CloseSelf();
        return;
    }
    seconds = *paid;
    FlushTimes();
    // From here on the amount is fixed: the buttons multiply this value, and nothing recomputes it
    // before the next opening.
    m_gotCoin = OfflineEarnings::Reward(seconds);
    if (UiText* t = m_ui.getCoin) t->SetText(UnitConversion::StringDisplay(m_gotCoin));
    FlushBtnGet();
}

void UIOfflineRewardPanel::FlushTimes() {
    m_drawnLanguage = Localization::GetCurrentLangageType();
    if (UiText* t = m_ui.maxTime) {
        t->SetText(Localization::Format(Localization::Get(1078),
                                        {std::to_string(OfflineEarnings::LimitHours(m_limitMinutes)),
                                         std::to_string(OfflineEarnings::LimitRestMinutes(m_limitMinutes))}));
    }
    const OfflineEarnings::Span span = OfflineEarnings::Split(seconds);
    if (UiText* t = m_ui.offlineTime) {
        t->SetText(Localization::Format(Localization::Get(1077), {std::to_string(span.hours), std::to_string(span.minutes),
                                                                   std::to_string(span.seconds)}));
    }
}

// Texts with numbers in them are not table texts the UI refreshes by itself.
void UIOfflineRewardPanel::Update() {
    if (Localization::GetCurrentLangageType() != m_drawnLanguage) FlushTimes();
}

// Changes only the picture: the button is not disabled when the diamonds are short, and OnBtnGet
// repeats the price check itself.
void UIOfflineRewardPanel::FlushBtnGet() {
    const bool enough = UserDataManager::instance().Gem() >= OfflineEarnings::kDoubleRewardGem;
    if (UiImage* image = m_ui.getPicture) {
        image->SetSprite(UGUIAtlas::GetSprite(UGUIAtlas::AtlasType::Game, enough ? kSpriteEnough : kSpriteNotEnough));
    }
}

void UIOfflineRewardPanel::Collect(int multiple) {
    if (m_collected) return;  // pays at most once per opening
    // Set before paying and closing, so a further call during either finds the opening already
    // paid.
    m_collected = true;
    s_paidThisRun = true;
    OfflineEarnings::Collect(m_gotCoin, multiple);
    CloseSelf();
}

void UIOfflineRewardPanel::OnBtnGet() {
    UserDataManager& user = UserDataManager::instance();
    // The m_collected test matters here as well as in Collect: without it a second tap would add
    // no coins yet still take the diamonds. A balance equal to the price is enough.
    if (m_collected || user.Gem() < OfflineEarnings::kDoubleRewardGem) return;
    Collect(2);
    user.SetGem(user.Gem() - OfflineEarnings::kDoubleRewardGem);
    FlushBtnGet();
    StarloftHelper::Track(StarloftHelper::QZ_EVENT_USEDIAMOND, {OfflineEarnings::kDoubleRewardGem, 1});
}

void UIOfflineRewardPanel::OnBtnGetAD() {
    // The video's result comes back later, when the panel may be gone. The weak reference to the
    // root is tested before IsClosed, because IsClosed would already read through this.
    std::weak_ptr<UiNode> alive = RootRef();
    AdsManager::ShowRewardAds(ERewardVideoType::GetAdsRewardInOffline, [this, alive](bool ok) {
        if (!ok || alive.expired() || IsClosed()) return;  // without success the panel stays open
        Collect(3);
    });
}

void UIOfflineRewardPanel::OnBtnGetManager() {
    // Pays before the manager panel opens, and pays the amount worked out with the limit of
    // OnOpen, so hiring a manager next does not enlarge it.
    Collect(1);
    PanelManager::Instance().Open(UIOfflineManager::kName, UILevel::Common);
}

void UIOfflineRewardPanel::OnClose() {
    AdsManager::ShowInterstitialAds(EInserType::FromBack, nullptr);
}
