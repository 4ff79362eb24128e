/*
 * Sells one timed visitor promotion out of four options, paid with coins, gems or a watched video.
 * BuildAsset lays out the controls, and OnSetUp finds them by the same names, wires them and opens
 * on the running promotion. Choosing a toggle leads to FlushPanel, which redraws price, gain and
 * duration for that option. OnBuy takes payment first and only then lets Activate write the
 * promotion into UserDataManager. That shared player state, not the panel, says whether a
 * promotion runs, so Update watches it each frame to move the time bar and bring the buy button
 * back.
 */
#include "panels/UILeafletSubPanel.h"

#include "config/GlobalTemplate.h"
#include "config/Localization.h"
#include "config/PreachTemplate.h"
#include "engine/core/Debuger.h"
#include "engine/ui/ExpandMethod.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiNode.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiToggle.h"
#include "engine/ui/UiToggleGroup.h"
#include "numbers/GameCommon.h"
#include "numbers/UnitConversion.h"
#include "panels/RoomPanelKit.h"
#include "player/CardManager.h"
#include "player/CoinManager.h"
#include "player/UserDataManager.h"
#include "services/AdsManager.h"

#include <cmath>
#include <string>

namespace {
using K = RoomPanelKit;

// Price kinds of the leaflet table.
constexpr int kPayCoins = 1;
constexpr int kPayGems = 2;
// Nothing is charged for this kind; the promotion starts when the advertisement reports that it
// was watched.
constexpr int kPayVideo = 3;

// Both arrays count from 0 while option ids count from 1, hence the i - 1 at their use. The names
// are localization keys, not display text.
const char* const kPictures[UILeafletSubPanel::kOptionCount] = {"icon_leaflet", "icon_video", "icon_chart", "icon_bell"};
const char* const kNames[UILeafletSubPanel::kOptionCount] = {"1020", "1021", "1022", "1023"};

// Takes the 1-based option id; the path has to match the node names that BuildAsset creates.
std::string TogglePath(int i) { return "Center/ToggleGroup/Toggle" + std::to_string(i); }

// The rate without a promotion, against which FlushPanel measures an option's gain; 0.1 stands in
// when the table has no such row.
float BaseVisitorRate() {
    const GlobalTemplate* row = GlobalTemplate::Tem("visitor_rate");
    return row ? row->goobal_num : 0.1f;
}

// Adds a caption on the left and its value on the right. valueName becomes the name of the value
// node, which OnSetUp looks up under Info, so a rename has to be made in both places.
UiText* InfoLine(UiNode& info, const std::string& labelKey, const std::string& valueName, float y) {
    K::LocalText(info, "Label_" + valueName, labelKey, 50.0f, y, 700.0f, 100.0f, 50.0f, K::kInk)
        ->SetAlignment(UiText::Alignment::MiddleLeft);
    UiText* value = K::Text(info, valueName, 760.0f, y, 510.0f, 100.0f, 56.0f, {0.25f, 0.62f, 0.22f, 1.0f});
    value->SetAlignment(UiText::Alignment::MiddleRight);
    value->SetBold(true);
    return value;
}
}  // namespace

void UILeafletSubPanel::BuildAsset(UiNode& content) {
    content.AddComponent<UILeafletSubPanel>();
    K::Text(content, "TextTitleName", 0.0f, 20.0f, 1440.0f, 110.0f, 76.0f, K::kInk)->SetBold(true);

    UiNode* center = content.CreateChild("Center");
    center->SetTopLeftRect(0.0f, 160.0f, 1440.0f, 500.0f);
    UiNode* groupNode = center->CreateChild("ToggleGroup");
    groupNode->StretchToParent();
    auto* group = groupNode->AddComponent<UiToggleGroup>();
    for (int i = 1; i <= kOptionCount; ++i) {
        UiNode* option = groupNode->CreateChild("Toggle" + std::to_string(i));
        // Cards are 315 wide at a step of 335, leaving gaps of 20. The fourth starts at 60 + 335 *
        // 3 = 1065 and ends at 1380, so the 1440 wide row keeps a margin of 60 on both sides.
        option->SetTopLeftRect(60.0f + 335.0f * static_cast<float>(i - 1), 0.0f, 315.0f, 480.0f);
        auto* toggle = option->AddComponent<UiToggle>();
        UiImage* mark = K::Image(*option, "Checkmark", "bg_kuang_chengse", 0.0f, 0.0f, 315.0f, 480.0f);
        mark->SetRaycastTarget(false);
        // Inset by 14 on each side (315 - 28 = 287, 480 - 28 = 452), so the larger Checkmark made
        // before it shows as a frame around the chosen card.
        K::Image(*option, "Background", "bg_diban_baise", 14.0f, 14.0f, 287.0f, 452.0f);
        K::Image(*option, "Image", kPictures[i - 1], 47.0f, 50.0f, 220.0f, 220.0f);
        // One size for the four names, the longest of either language fitting its card.
        K::LocalText(*option, "Label", kNames[i - 1], 14.0f, 300.0f, 287.0f, 120.0f, 50.0f, K::kInk)->SetBold(true);
        toggle->SetGraphic(&mark->Node());
        toggle->SetGroup(group);
    }

    UiNode* info = content.CreateChild("Info");
    info->SetTopLeftRect(60.0f, 720.0f, 1320.0f, 420.0f);
    K::AddImage(*info, "bg_diban_baise");
    InfoLine(*info, "1030", "TextValue_info1", 25.0f);
    InfoLine(*info, "1031", "TextValue_info2", 160.0f);
    K::LocalText(*info, "Label_TextTime", "1029", 50.0f, 295.0f, 420.0f, 100.0f, 50.0f, K::kInk)
        ->SetAlignment(UiText::Alignment::MiddleLeft);
    UiNode* sliderBg = info->CreateChild("SliderBg");
    sliderBg->SetTopLeftRect(480.0f, 315.0f, 500.0f, 60.0f);
    K::AddImage(*sliderBg, "bar_bg");
    UiNode* slider = sliderBg->CreateChild("Slider");
    slider->StretchToParent(6.0f);
    UiImage* fill = K::AddImage(*slider, "bar_green");
    fill->SetType(UiImage::ImageType::Filled);
    fill->SetFillAmount(0.0f);
    K::Text(*info, "TextTime", 990.0f, 295.0f, 290.0f, 100.0f, 50.0f, K::kInk)->SetAlignment(UiText::Alignment::MiddleRight);

    UiNode* button = K::Button(content, "BtnGet", K::kGreenButton, 420.0f, 1240.0f, 600.0f, 260.0f);
    K::LocalText(*button, "Text", "1032", 10.0f, 15.0f, 580.0f, 110.0f, 64.0f, K::kWhite)->SetBold(true);
    // The number in each icon's name is the price kind it stands for. Coin and diamond share one
    // spot left of the amount because only one of them is shown; the video icon has no amount
    // beside it and is centred on the button: 250 + 100 / 2 = 300, half of 600.
    K::Image(*button, "Money_1", "icon_coin", 120.0f, 140.0f, 90.0f, 90.0f);
    K::Image(*button, "Money_2", "icon_diamond", 120.0f, 140.0f, 90.0f, 90.0f);
    K::Image(*button, "Money_3", "icon_video", 250.0f, 135.0f, 100.0f, 100.0f);
    UiText* money = K::Text(*button, "TextMoney", 220.0f, 135.0f, 340.0f, 100.0f, 60.0f, K::kWhite);
    money->SetAlignment(UiText::Alignment::MiddleLeft);
    money->SetBold(true);
}

// Listeners are attached before the first selection, so that selecting the running option already
// goes through FlushPanel.
void UILeafletSubPanel::OnSetUp() {
    // Stored under the option id itself, so slot 0 stays unused; moneyIcons is indexed by price
    // kind in the same way.
    for (int i = 1; i <= kOptionCount; ++i) m_ui.toggles[static_cast<std::size_t>(i)] = FindControlComponent<UiToggle>(TogglePath(i));
    m_ui.title = FindControl("TextTitleName");
    m_ui.get = FindControl("BtnGet");
    m_ui.money = FindControl("BtnGet/TextMoney");
    for (int i = 1; i <= 3; ++i) m_ui.moneyIcons[static_cast<std::size_t>(i)] = FindControl("BtnGet/Money_" + std::to_string(i));
    m_ui.info1 = FindControl("Info/TextValue_info1");
    m_ui.info2 = FindControl("Info/TextValue_info2");
    m_ui.slider = FindControlComponent<UiImage>("Info/SliderBg/Slider");
    m_ui.time = FindControl("Info/TextTime");

    for (int i = 1; i <= kOptionCount; ++i) {
        UiToggle* toggle = m_ui.toggles[static_cast<std::size_t>(i)];
        if (!toggle) continue;
        toggle->onValueChanged().AddListener([this, i](bool isOn) {
            // The option being left reports false and is ignored, so a switch redraws only for the
            // newly chosen one.
            if (isOn) FlushPanel(i);
        });
        // Starts every toggle off without raising the listener, so the SetIsOn(true) below is a
        // real change.
        toggle->SetIsOnWithoutNotify(false);
    }
    if (UiNode* get = m_ui.get) {
        if (auto* button = get->GetComponent<UiButton>()) button->onClick().AddListener([this] { OnBuy(); });
    }
    const int running = UserDataManager::instance().VisitorRateId();
    if (running >= 1 && running <= kOptionCount) {
        if (UiToggle* toggle = m_ui.toggles[static_cast<std::size_t>(running)]) toggle->SetIsOn(true);
    }
    // Called directly as well, because with no promotion running the id is 0 and no toggle was set
    // above; FlushPanel then falls back to option 1.
    FlushPanel(running);
}

// For coin options the table value is a multiplier on current income, not a fixed amount: a value
// of 600 at an income of 50 costs 30000. The price therefore moves with income, and OnBuy works it
// out again at the tap.
float UILeafletSubPanel::CoinPrice(int id) {
    const PreachTemplate* row = PreachTemplate::Tem(id);
    if (!row) return 0.0f;
    return static_cast<float>(row->value * CardManager::instance().GetIncomeSecWithShopEarn());
}

// Redraws everything that depends on the chosen option. An id outside 1 to kOptionCount becomes 1,
// and selecting that toggle may run this method once more through its listener before the outer
// call goes on with the same id.
void UILeafletSubPanel::FlushPanel(int id) {
    if (id < 1 || id > kOptionCount) {
        id = 1;
        if (UiToggle* toggle = m_ui.toggles[1]) toggle->SetIsOn(true);
    }
    m_curDataId = id;
    // Recorded before the row check, so a missing row does not make Update see a language change,
    // and log the error, on every frame.
    m_language = Localization::GetCurrentLangageType();
    const PreachTemplate* row = PreachTemplate::Tem(id);
    if (!row) {
        Debuger::LogError("UILeafletSubPanel: no leaflet row " + std::to_string(id));
        return;
    }
    UserDataManager& user = UserDataManager::instance();
    CoinManager& coins = CoinManager::instance();

    K::SetText(m_ui.title, Localization::Get(row->name));
    ShowTime();

    UiNode* button = m_ui.get;
    UiNode* money = m_ui.money;
    // All three icons are hidden first, so only the one for this row's kind remains from the
    // branches below.
    for (int i = 1; i <= 3; ++i) ExpandMethod::SetActiveOptimize(m_ui.moneyIcons[static_cast<std::size_t>(i)], false);
    bool affordable = false;
    if (row->type == kPayVideo) {
        ExpandMethod::SetActiveOptimize(m_ui.moneyIcons[3], true);
        ExpandMethod::SetActiveOptimize(money, false);
        affordable = true;
    } else if (row->type == kPayGems) {
        ExpandMethod::SetActiveOptimize(m_ui.moneyIcons[2], true);
        ExpandMethod::SetActiveOptimize(money, true);
        K::SetText(money, std::to_string(row->value));
        // Gem options use the table value as the price itself, unlike coin options.
        affordable = user.Gem() >= row->value;
    } else if (row->type == kPayCoins) {
        ExpandMethod::SetActiveOptimize(m_ui.moneyIcons[1], true);
        ExpandMethod::SetActiveOptimize(money, true);
        const float price = CoinPrice(id);
        K::SetText(money, UnitConversion::StringDisplay(K::PlainDecimal(price)));
        affordable = coins.IsEnoughToBuy(MontyType::coin, price);
    }
    // Remembers what was drawn, so Update can notice the moment a promotion ends. The button is
    // hidden while any option runs, not just the one shown.
    m_shownRunning = user.VisitorRateId() != 0;
    ExpandMethod::SetActiveOptimize(button, !m_shownRunning);
    K::SetBuyPicture(button, affordable);

    // In float, as the table's rates are: 0.12 against 0.1 shows +19%.
    const float r = BaseVisitorRate();
    // A base rate of zero or less gives a gain of 0 instead of a division by zero.
    const float gain = r > 0.0f ? std::floor(((row->custom_rate - r) / r) * 100.0f) : 0.0f;
    K::SetText(m_ui.info1, Localization::Format("+{0}%", {std::to_string(static_cast<int>(gain))}));
    K::SetText(m_ui.info2, Localization::Format("+{0}", {std::to_string(row->time)}));
}

void UILeafletSubPanel::ShowTime() {
    const UserDataManager& user = UserDataManager::instance();
    const float left = user.VisitorBuffTime();
    const float all = user.VisitorBuffAllTime();
    // The bar shows the share of time left: 450 of 900 seconds fills half. A total of 0, when
    // nothing has run, leaves it empty.
    if (UiImage* image = m_ui.slider) image->SetFillAmount(all > 0.0f ? left / all : 0.0f);
    K::SetText(m_ui.time, GameCommon::TransTimeSecondIntToString(left));
}

// Keeps the clock moving and redraws on a language change. If the time runs out before the id is
// cleared, the redraw repeats each frame until the id is 0, since m_shownRunning follows the id.
void UILeafletSubPanel::Update() {
    const UserDataManager& user = UserDataManager::instance();
    if (Localization::GetCurrentLangageType() != m_language) FlushPanel(m_curDataId);
    if (user.VisitorBuffTime() > 0.0f) ShowTime();
    // The shop clears the promotion when its time is up: offer the options again.
    if (m_shownRunning && (user.VisitorRateId() == 0 || user.VisitorBuffTime() <= 0.0f)) FlushPanel(m_curDataId);
}

// Starts the promotion without checking payment, which is the caller's part. The table gives
// minutes and the player state holds seconds, so 30 becomes 1800; time left and total start equal,
// which makes the bar begin full.
void UILeafletSubPanel::Activate(int id) {
    const PreachTemplate* row = PreachTemplate::Tem(id);
    if (!row) return;
    UserDataManager& user = UserDataManager::instance();
    user.SetVisitorRateId(id);
    user.SetVisitorBuffTime(static_cast<float>(row->time) * 60.0f);
    user.SetVisitorBuffAllTime(static_cast<float>(row->time) * 60.0f);
}

void UILeafletSubPanel::OnBuy() {
    const int id = m_curDataId;
    const PreachTemplate* row = PreachTemplate::Tem(id);
    // One promotion at a time: the button is hidden while one runs.
    if (!row || UserDataManager::instance().VisitorRateId() != 0) return;
    CoinManager& coins = CoinManager::instance();
    if (row->type == kPayVideo) {
        std::weak_ptr<int> alive = m_alive;
        // The id is captured by value, so the reward is for the option chosen at the tap even if
        // the selection changes during the video. The running check is repeated in the callback
        // because a promotion may have started since.
        AdsManager::ShowRewardAds(ERewardVideoType::GetAdsRewardInLeaflet, [this, alive, id](bool watched) {
            // The reward is owed even when the tab was closed meanwhile.
            if (!watched || UserDataManager::instance().VisitorRateId() != 0) return;
            Activate(id);
            // Only the redraw depends on the panel's controls, so it is skipped once m_alive is
            // gone.
            if (!alive.expired()) FlushPanel(id);
        });
        return;
    }
    // Stays false for an unknown price kind or a refused payment, and then no promotion starts.
    bool paid = false;
    if (row->type == kPayGems) paid = coins.TryUseMoney(MontyType::gem, static_cast<float>(row->value));
    else if (row->type == kPayCoins) paid = coins.TryUseMoney(MontyType::coin, CoinPrice(id));
    if (!paid) return;
    Activate(id);
    FlushPanel(id);
}
