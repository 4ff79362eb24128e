/*
 * Sells card draws and hands each one to UIEggPanel, telling it only which kind of draw it is. A
 * paid draw first passes the price check, then the check for an earlier draw still waiting to be
 * revealed, and only then books the owed cards and takes the diamonds. The button pictures follow
 * the diamond balance through onCoinChanged, while onFlushCardRed decides whether the free or the
 * paid single button shows. A ten-draw hides the Offset node and the top bar through
 * onShowingTenGift, and the same event with true brings them back.
 */
#include "panels/UIGetCardPanel.h"

#include "config/GlobalTemplate.h"
#include "config/Localization.h"
#include "engine/core/Debuger.h"
#include "engine/ui/PanelManager.h"
#include "engine/ui/UGUIAtlas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "frame/EventMgr.h"
#include "frame/EventUtil.h"
#include "numbers/FloatText.h"
#include "panels/CardDrawRecovery.h"
#include "panels/ProgressionKit.h"
#include "panels/UIEggPanel.h"
#include "player/UserDataManager.h"
#include "services/StarloftHelper.h"

namespace {

constexpr int kOneDrawReason = 4;  // second value of "useDiamond": what the diamonds bought
constexpr int kTenDrawReason = 5;
constexpr int kCardsOfTenDraw = 10;

// A missing row is logged and reads as 0. The paid handlers refuse a price that is not above 0, so
// a gap in the table cannot give draws away.
float GlobalValue(const char* key) {
    const GlobalTemplate* row = GlobalTemplate::Tem(key);
    if (!row) Debuger::LogError(std::string("GlobalTemplate has no row ") + key);
    return row ? row->goobal_num : 0.0f;
}

// With the diamond icon, which ends at x 230, the amount starts at 240 and is left-aligned so that
// it stays next to the icon. Without it the text takes the full 520 width and is centred.
void DrawButton(UiNode& parent, const char* name, const char* sprite, float x, const char* labelKey, bool diamond) {
    using K = ProgressionKit;
    UiNode* button = K::Button(parent, name, sprite, x, 2080, 560, 240);
    K::LocalText(*button, "Text", labelKey, 20, 20, 520, 110, 68.0f, K::kWhite)->SetBold(true);
    if (diamond) K::Image(*button, "Icon", "icon_diamond", 150, 138, 80, 80);
    UiText* money = K::Text(*button, "Money", diamond ? 240 : 20, 128, diamond ? 240 : 520, 100, 60.0f, K::kWhite);
    money->SetBold(true);
    money->SetAlignment(diamond ? UiText::Alignment::MiddleLeft : UiText::Alignment::MiddleCenter);
}

}  // namespace

void UIGetCardPanel::BuildAsset(UiNode& root) {
    using K = ProgressionKit;
    UiNode* bg = K::Shade(root, "Bg", 1.0f);
    bg->GetComponent<UiImage>()->SetSpriteName("bg_panel_purple");
    bg->GetComponent<UiImage>()->SetColor({0.85f, 0.8f, 1.0f, 1.0f});

    UiNode* offset = root.CreateChild("Offset");
    offset->StretchToParent();
    UiNode* ribbon = K::Image(*offset, "TitleBg", "bg_title_orange", 348, 180, 840, 170);
    K::LocalText(*ribbon, "TextTitle", "1017", 20, 0, 800, 170, 80.0f, K::kWhite)->SetBold(true);
    K::Button(*offset, "BtnClose", "btn_close", 1300, 160, 180, 180);

    // The machine itself: a glass dome of capsules on its stand.
    K::Image(*offset, "MachineStand", "panel_bg_pink", 318, 1280, 900, 620);
    K::Image(*offset, "Machine", "icon_gacha", 368, 480, 800, 900);
    K::Image(*offset, "Capsule1", "icon_egg", 430, 1440, 170, 210);
    K::Image(*offset, "Capsule2", "icon_egg", 683, 1500, 170, 210);
    K::Image(*offset, "Capsule3", "icon_egg", 936, 1440, 170, 210);

    // Takes the same place as BtnGetOne below; FlushFree shows exactly one of the two, so their
    // positions must stay equal.
    DrawButton(*offset, "BtnGetOneFree", "btn_chouka_lv", 148, "1060", false);
    UiNode* free = offset->Find("BtnGetOneFree");
    // Overhangs the 560-wide button on purpose: 440 + 150 puts its right edge 30 past the button,
    // and -50 lifts it above the top.
    UiNode* badge = K::Image(*free, "MulBg", "red_dot", 440, -50, 150, 110);
    K::Text(*badge, "Mul", 0, 0, 150, 110, 56.0f, K::kWhite)->SetBold(true);
    DrawButton(*offset, "BtnGetOne", "btn_chouka_lv", 148, "1058", true);
    DrawButton(*offset, "BtnGetTen", "btn_chouka_cheng", 828, "1059", true);
}

void UIGetCardPanel::OnInit(const std::shared_ptr<UIPanelData>&) {
    // The prices are read before FlushBtn runs further down, because FlushBtn compares them with
    // the balance.
    useMoneyOne = GlobalValue("Draw_once");
    useMoneyTen = GlobalValue("Draw_ten_times");
    m_ui.offset = Find("Offset");
    m_ui.getOneFree = Find("Offset/BtnGetOneFree");
    m_ui.getOne = Find("Offset/BtnGetOne");
    m_ui.getOnePicture = m_ui.getOne ? m_ui.getOne->GetComponent<UiImage>() : nullptr;
    m_ui.getTenPicture = FindComponent<UiImage>("Offset/BtnGetTen");
    m_ui.getOneMoney = FindComponent<UiText>("Offset/BtnGetOne/Money");
    m_ui.getTenMoney = FindComponent<UiText>("Offset/BtnGetTen/Money");
    m_ui.freeCount = FindComponent<UiText>("Offset/BtnGetOneFree/MulBg/Mul");
    FlushBtn();

    auto on = [this](const char* path, void (UIGetCardPanel::*handler)()) {
        if (auto* button = FindComponent<UiButton>(path)) button->onClick().AddListener([this, handler] { (this->*handler)(); });
    };
    if (auto* close = FindComponent<UiButton>("Offset/BtnClose")) close->onClick().AddListener([this] { CloseSelf(); });
    on("Offset/BtnGetOneFree", &UIGetCardPanel::OnGetOneFree);
    on("Offset/BtnGetOne", &UIGetCardPanel::OnGetOne);
    on("Offset/BtnGetTen", &UIGetCardPanel::OnGetTen);

    // Each registration is undone in OnClose with the same event, object and method; a new one
    // here needs its counterpart there, or the event would call into a closed panel.
    EventMgr::Register(EventUtil::onFlushCardRed, this, &UIGetCardPanel::OnFlushCardRed);
    EventMgr::Register(EventUtil::onShowingTenGift, this, &UIGetCardPanel::OnShowingTenGift);
    // Diamonds won elsewhere while the machine is open turn a grey button green at once.
    EventMgr::Register(EventUtil::onCoinChanged, this, &UIGetCardPanel::FlushBtn);
}

void UIGetCardPanel::OnOpen(const std::shared_ptr<UIPanelData>&) {
    if (UiText* one = m_ui.getOneMoney) one->SetText(FloatText::Fixed(useMoneyOne));
    if (UiText* ten = m_ui.getTenMoney) ten->SetText(FloatText::Fixed(useMoneyTen));
    FlushFree();
}

// An inactive Offset is the sign that a ten-draw is still running, since OnShowingTenGift switches
// it together with the top bar.
void UIGetCardPanel::OnClose() {
    // Closed in the middle of a ten-draw (close-all, quitting): the top bar must not stay hidden.
    if (UiNode* offset = m_ui.offset; offset && !offset->ActiveSelf()) Manager().Show(kTopBar);
    EventMgr::Unregister(EventUtil::onFlushCardRed, this, &UIGetCardPanel::OnFlushCardRed);
    EventMgr::Unregister(EventUtil::onShowingTenGift, this, &UIGetCardPanel::OnShowingTenGift);
    EventMgr::Unregister(EventUtil::onCoinChanged, this, &UIGetCardPanel::FlushBtn);
    EventMgr::Notify(EventUtil::onGuideNext, std::string(kGuideNextOnClose));
}

void UIGetCardPanel::SetButtonSprite(UiImage* image, const char* sprite) {
    if (image) image->SetSprite(UGUIAtlas::GetSprite(UGUIAtlas::AtlasType::Common, sprite));
}

// Changes the pictures only. A grey button can still be tapped, which is why OnGetOne and OnGetTen
// compare price and balance again. The price itself is enough: at a price of 100, 100 diamonds
// show the coloured picture and 99 the grey one.
void UIGetCardPanel::FlushBtn() {
    const float gems = static_cast<float>(UserDataManager::instance().Gem());
    SetButtonSprite(m_ui.getOnePicture, useMoneyOne <= gems ? "btn_chouka_lv" : "btn_huise");
    SetButtonSprite(m_ui.getTenPicture, useMoneyTen <= gems ? "btn_chouka_cheng" : "btn_huise");
}

// Free draws last while fewer eggs have been opened than the allowance. With an allowance of 1 and
// no egg opened the badge reads X1; after the first reveal 1 < 1 fails and the paid button takes
// over. The badge hangs under the free button, so a count of zero or below is hidden with it.
void UIGetCardPanel::FlushFree() {
    UserDataManager& user = UserDataManager::instance();
    const bool free = user.CumulativeOpenEggNum() < user.FreeOpenEggNum;
    if (UiNode* freeButton = m_ui.getOneFree) freeButton->SetActive(free);
    if (UiNode* oneButton = m_ui.getOne) oneButton->SetActive(!free);
    if (UiText* mul = m_ui.freeCount) {
        mul->SetText(Localization::Format("X{0}", {std::to_string(user.FreeOpenEggNum - user.CumulativeOpenEggNum())}));
    }
}

// The flag is ignored: whatever the event carries, the state is worked out again from the egg
// counts.
void UIGetCardPanel::OnFlushCardRed(bool) { FlushFree(); }

void UIGetCardPanel::OnShowingTenGift(bool shown) {
    if (UiNode* offset = m_ui.offset) offset->SetActive(shown);
    PanelManager& panels = Manager();
    if (shown) panels.Show(kTopBar);
    else panels.Hide(kTopBar);
}

void UIGetCardPanel::OnGetOneFree() {
    UserDataManager& user = UserDataManager::instance();
    // The button stays until the first reveal counts the egg; one free draw at a time.
    if (CardDrawRecovery::RevealBeforeNewDraw() || user.CumulativeOpenEggNum() >= user.FreeOpenEggNum) return;
    UIEggPanel::OpenEgg(UIEggPanel::kSourceSingle);
    user.SetIsGetFirstFreeCard(true);
    FlushFree();
}

void UIGetCardPanel::OnGetOne() {
    UserDataManager& user = UserDataManager::instance();
    // Written as a negated comparison so that a price that is not a number is refused along with
    // zero and negative ones.
    if (!(useMoneyOne > 0.0f) || useMoneyOne > static_cast<float>(user.Gem())) return;
    if (CardDrawRecovery::RevealBeforeNewDraw()) return;
    CardDrawRecovery::AddOwedCards(1);  // committed with the diamonds by the save below
    user.SetGem(user.Gem() - static_cast<int>(useMoneyOne));
    StarloftHelper::Track(StarloftHelper::QZ_EVENT_USEDIAMOND, {useMoneyOne, kOneDrawReason});
    UIEggPanel::OpenEgg(UIEggPanel::kSourceSingle);
    FlushBtn();
}

void UIGetCardPanel::OnGetTen() {
    UserDataManager& user = UserDataManager::instance();
    if (!(useMoneyTen > 0.0f) || useMoneyTen > static_cast<float>(user.Gem())) return;
    // Comes after the price check and before anything is booked: when an earlier card is revealed
    // instead, this tap costs nothing.
    if (CardDrawRecovery::RevealBeforeNewDraw()) return;
    // Booked before the diamonds go, as in OnGetOne, so the save that records the payment also
    // holds the ten owed cards.
    CardDrawRecovery::AddOwedCards(kCardsOfTenDraw);
    user.SetGem(user.Gem() - static_cast<int>(useMoneyTen));
    StarloftHelper::Track(StarloftHelper::QZ_EVENT_USEDIAMOND, {useMoneyTen, kTenDrawReason});
    UIEggPanel::OpenEgg(UIEggPanel::kSourceTenDraw);
    // The first card comes through the egg panel, so 9 remain. UIGetGiftPanel::NextOfTenDraw takes
    // one off for each further reveal, which makes 1 + 9 = 10.
    user.lottery10 = kCardsOfTenDraw - 1;
    EventMgr::Notify(EventUtil::onShowingTenGift, false);
    FlushBtn();
}
