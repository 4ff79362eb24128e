/*
 * Builds and runs the dialog that offers one of four skills. BuildAsset lays out the card, OnInit
 * finds its controls and records where the two amount texts sit, and OnOpen settles the skill and
 * the coin gift before refreshing the controls from them. Accepting, with or without a video, goes
 * through the static GetReward and then CloseAfterReward, while refusing only sends
 * onDoNotUseSkill and closes. The gift is worked out once per opening and kept in m_getCoinNum, so
 * the amount shown is also the amount paid.
 */
#include "panels/UISkillPanel.h"

#include "config/GlobalTemplate.h"
#include "config/Localization.h"
#include "engine/core/Debuger.h"
#include "engine/core/Random.h"
#include "engine/ui/ExpandMethod.h"
#include "engine/ui/PanelManager.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiNode.h"
#include "engine/ui/UiText.h"
#include "frame/EventMgr.h"
#include "frame/EventUtil.h"
#include "numbers/UnitConversion.h"
#include "panels/MainScreenKit.h"
#include "player/CardManager.h"
#include "player/CoinManager.h"
#include "player/UserDataManager.h"
#include "services/AdsManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr float kSkillPanelWidth = 1300.0f;
constexpr float kSkillPanelHeight = 1460.0f;

// A missing row yields the fallback, so a gift can still be drawn without that table entry.
float GlobalValue(const char* key, float fallback) {
    const GlobalTemplate* row = GlobalTemplate::Tem(key);
    return row ? row->goobal_num : fallback;
}

// Pictures of the four skills, by SkillEnum value - 1.
constexpr std::array<const char*, 4> kIcons{"skill_investor", "skill_cola", "skill_paper", "skill_people"};

// Turns skill numbers 1 to 4 into array indexes 0 to 3. The clamp keeps a stray number inside the
// arrays: 0 gives 0 and 9 gives 3. kIcons and the three string ID arrays in the header share this
// order, so they have to be changed together.
std::size_t IndexOf(SkillEnum skill) {
    const int i = static_cast<int>(skill) - 1;
    return static_cast<std::size_t>(std::clamp(i, 0, 3));
}

}  // namespace

// The node names given here are the paths OnInit looks up under Offset, so a rename has to be made
// in both places.
void UISkillPanel::BuildAsset(UiNode& root) {
    UiNode& card = MainScreenKit::Dialog(root, kSkillPanelWidth, kSkillPanelHeight, "1067");

    UiNode* iconBg = card.CreateChild("IconBg");
    // Half the card less half the picture centres it: 650 - 210 = 440, which leaves 440 on the
    // right as well.
    iconBg->SetTopLeftRect(kSkillPanelWidth * 0.5f - 210.0f, 150.0f, 420.0f, 420.0f);
    MainScreenKit::AddImage(*iconBg, "bg_round_yellow");
    UiNode* icon = iconBg->CreateChild("Icon");
    icon->SetTopLeftRect(30.0f, 30.0f, 360.0f, 360.0f);
    MainScreenKit::AddImage(*icon, kIcons[0])->SetPreserveAspect(true);

    UiText* name = MainScreenKit::Text(card, "Text_Name", 60.0f, 600.0f, kSkillPanelWidth - 120.0f, 110.0f, 76.0f,
                                       MainScreenKit::kInk);
    name->SetBold(true);
    MainScreenKit::Text(card, "Text_Des", 100.0f, 720.0f, kSkillPanelWidth - 200.0f, 200.0f, 52.0f, MainScreenKit::kSoftInk);

    UiNode* infoBg = card.CreateChild("InfoBg");
    infoBg->SetTopLeftRect(150.0f, 950.0f, kSkillPanelWidth - 300.0f, 130.0f);
    MainScreenKit::AddImage(*infoBg, "bg_tab_orange", {1.0f, 1.0f, 1.0f, 0.9f})->SetRaycastTarget(false);
    // Centred on the card; the coin gift moves both texts left so the amount fits beside.
    UiText* info = MainScreenKit::Text(card, "TextInfo", kSkillPanelWidth * 0.5f - 250.0f, 950.0f, 500.0f, 130.0f, 64.0f,
                                       MainScreenKit::kWhite);
    info->SetBold(true);
    UiText* coins = MainScreenKit::Text(card, "TextCoinNum", kSkillPanelWidth * 0.5f + 134.0f, 950.0f, 480.0f, 130.0f, 64.0f,
                                        MainScreenKit::kWhite);
    coins->SetBold(true);
    // With a fixed left edge and no wrapping, a longer amount grows to the right on one line and
    // never runs back into TextInfo's side.
    coins->SetAlignment(UiText::Alignment::MiddleLeft);
    coins->SetWrap(false);

    // BtnOk and BtnOkAD share the same spot on the card; OnOpen shows exactly one of them,
    // depending on isFree.
    MainScreenKit::Button(card, "BtnOk", "btn_lvse", kSkillPanelWidth * 0.5f - 300.0f, 1180.0f, 600.0f, 190.0f, "1072", 70.0f);
    UiNode* video = MainScreenKit::Button(card, "BtnOkAD", "btn_chengse_chang", kSkillPanelWidth * 0.5f - 380.0f, 1180.0f,
                                          760.0f, 190.0f, "1073", 64.0f);
    // The video mark sits at the button's left; the label keeps clear of it.
    UiNode* mark = video->CreateChild("IconVideo");
    mark->SetTopLeftRect(30.0f, 45.0f, 100.0f, 100.0f);
    MainScreenKit::AddImage(*mark, "icon_video")->SetRaycastTarget(false);
    // The mark ends at 130, so the label starts at 140 and ends at 740 inside the 760 wide button.
    video->Find("Text")->SetTopLeftRect(140.0f, 0.0f, 600.0f, 190.0f);
}

BigDecimal UISkillPanel::GiftFor(double seconds, double incomeSec, double cardBuff) {
    // The buff is a fraction added to one: 90 seconds at 1.5 coins with a buff of 0.25 make 90 *
    // 1.5 * 1.25 = 168.75, paid as 168. The truncation matters because formatting with no decimals
    // rounds, which would give 169.
    const double amount = seconds * incomeSec * (1.0 + cardBuff);
    // Infinite or undefined products have no digits BigDecimal could use, and less than one coin
    // truncates to nothing, so both become a plain zero.
    if (!std::isfinite(amount) || amount < 1.0) return BigDecimal("0");
    // "f" prints every digit of the whole part: no exponent however large the gift.
    return BigDecimal(fmt::format("{:.0f}", std::trunc(amount)));
}

void UISkillPanel::OnInit(const std::shared_ptr<UIPanelData>& data) {
    SetData(DataOrDefault<UISkillPanelData>(data));
    m_ui.name = FindComponent<UiText>("Offset/Text_Name");
    m_ui.des = FindComponent<UiText>("Offset/Text_Des");
    m_ui.info = Find("Offset/TextInfo");
    m_ui.coinNum = Find("Offset/TextCoinNum");
    m_ui.icon = FindComponent<UiImage>("Offset/IconBg/Icon");
    m_ui.btnOk = Find("Offset/BtnOk");
    m_ui.btnOkAD = Find("Offset/BtnOkAD");
    // The authored positions have to be read before OnOpen shifts the texts, because every later
    // placement starts from them.
    if (m_ui.info) m_infoX = m_ui.info->Layout().anchoredPosition.x;
    if (m_ui.coinNum) m_coinX = m_ui.coinNum->Layout().anchoredPosition.x;
    if (auto* b = FindComponent<UiButton>("Offset/BtnOk")) b->onClick().AddListener([this] { OnBtnOk(); });
    if (auto* b = FindComponent<UiButton>("Offset/BtnOkAD")) b->onClick().AddListener([this] { OnBtnOkAD(); });
    if (auto* b = FindComponent<UiButton>("Offset/BtnClose")) b->onClick().AddListener([this] { OnBtnClose(); });
}

void UISkillPanel::OnOpen(const std::shared_ptr<UIPanelData>& data) {
    m_data = DataOrDefault<UISkillPanelData>(data);
    const int value = static_cast<int>(m_data->SkillType);
    if (value < 1 || value > 4) {
        Debuger::LogError("UISkillPanel: unknown skill " + std::to_string(value) + "; offering the coin gift");
        // The replacement is written into the data itself, so SkillType() and the button handlers
        // see the same skill as the controls.
        m_data->SkillType = SkillEnum::getCoin;
    }
    SetData(m_data);
    const std::size_t i = IndexOf(m_data->SkillType);

    CardManager& cards = CardManager::instance();
    // The length of income paid is drawn anew at each opening, between 80 and 150 seconds when the
    // table has no rows for it.
    const float r = Random::Range(GlobalValue("investor_time_min", 80.0f), GlobalValue("investor_time_max", 150.0f));
    m_getCoinNum = GiftFor(r, cards.GetIncomeSecWithShopEarn(), cards.GetCardBuffValue(CardBuff::buff6));

    if (m_ui.name) m_ui.name->SetLocalizeKey(std::to_string(nameStringIDs[i]));
    if (m_ui.des) m_ui.des->SetLocalizeKey(std::to_string(desStringIDs[i]));
    if (auto* t = m_ui.info ? m_ui.info->GetComponent<UiText>() : nullptr) t->SetLocalizeKey(std::to_string(infoStringIDs[i]));
    if (m_ui.icon) m_ui.icon->SetSpriteName(kIcons[i]);

    UiNode* info = m_ui.info;
    UiNode* coins = m_ui.coinNum;
    // For the gift both texts move left by 134: TextInfo from 400 to 266 and TextCoinNum from 784
    // to 650, the middle of the card.
    const bool gift = m_data->SkillType == SkillEnum::getCoin;
    // Placed from the authored spot each time, so a re-opened panel never drifts.
    if (info) info->Layout().anchoredPosition.x = m_infoX - (gift ? kCoinShift : 0.0f);
    if (coins) {
        coins->Layout().anchoredPosition.x = m_coinX - (gift ? kCoinShift : 0.0f);
        // Other skills keep the authored (empty) amount.
        coins->GetComponent<UiText>()->SetText(gift ? UnitConversion::StringDisplay(m_getCoinNum) : std::string());
    }
    ExpandMethod::SetActiveOptimize(m_ui.btnOk, m_data->isFree);
    ExpandMethod::SetActiveOptimize(m_ui.btnOkAD, !m_data->isFree);
}

void UISkillPanel::OnBtnOk() {
    GetReward(SkillType(), m_getCoinNum);
    CloseAfterReward();
}

void UISkillPanel::OnBtnOkAD() {
    const SkillEnum skill = SkillType();
    const BigDecimal gift = m_getCoinNum;
    std::weak_ptr<UiNode> alive = RootRef();
    // Skill and gift are copied into the callback, since the panel may be gone or hold another
    // offer when the video ends. The cast reuses the skill's number as the video type, so the
    // values of both enums have to line up.
    AdsManager::ShowRewardAds(static_cast<ERewardVideoType>(static_cast<int>(skill)), [this, alive, skill, gift](bool ok) {
        if (!ok) return;  // skipped or unavailable: the panel stays open
        // A video watched to the end pays even when the panel was closed meanwhile.
        GetReward(skill, gift);
        // The weak pointer is tested first because IsClosed() reads this panel, which may no
        // longer exist. GetReward above needs no such test, being static.
        if (!alive.expired() && !IsClosed()) CloseAfterReward();
    });
}

void UISkillPanel::OnBtnClose() {
    // The notice goes out before closing, while the panel's data is still there to name the
    // refused skill.
    EventMgr::Notify(EventUtil::onDoNotUseSkill, static_cast<int>(SkillType()));
    CloseSelf();
}

void UISkillPanel::GetReward(SkillEnum skill, const BigDecimal& gift) {
    UserDataManager& user = UserDataManager::instance();
    // The coin gift sends onUseSkill from here, with a duration of zero; the other three hand over
    // to UserDataManager. A value outside the enum would grant nothing, which OnOpen prevents by
    // replacing it.
    switch (skill) {
        case SkillEnum::getCoin:
            CoinManager::instance().AddCoin(gift, false);
            EventMgr::Notify(EventUtil::onShowMoneyVFX, 1, 0);
            EventMgr::Notify(EventUtil::onUseSkill, SkillSlot::GetCoin, 0.0f);
            break;
        case SkillEnum::speedBuff_smallBell: user.UserSkill_cola(); break;
        case SkillEnum::gainBuff_cate: user.UserSkill_paper(); break;
        case SkillEnum::addCustomer: user.UserSkill_AddPeople(); break;
    }
}

void UISkillPanel::CloseAfterReward() {
    CloseSelf();
    PanelManager& panels = PanelManager::Instance();
    if (panels.IsOpen("UIGameGuidePanel")) panels.Close("UIGameGuidePanel");
}
