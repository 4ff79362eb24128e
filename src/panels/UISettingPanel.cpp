/*
 * Builds and runs the settings dialog: an on/off switch and a volume for music and for sound, two
 * language buttons, and a developer board of money buttons. The panel keeps no copy of these
 * settings. A tap writes to Voice or Localization, and a Flush method then reads the value back
 * and repaints the controls, which OnOpen also does for all of them. Node names are put together
 * in BuildAsset and its helpers and looked up by path in FindControls, OnInit and WireDebug, so
 * both sides have to agree. FindControls has to run before the volume listeners are attached.
 */
#include "panels/UISettingPanel.h"

#include "config/Localization.h"
#include "engine/core/NumberChars.h"
#include "engine/ui/ExpandMethod.h"
#include "engine/ui/PanelManager.h"
#include "engine/ui/UGUIAtlas.h"
#include "engine/ui/UITipsPanel.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiInputField.h"
#include "engine/ui/UiNode.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
#include "frame/EventMgr.h"
#include "frame/EventUtil.h"
#include "frame/GameGate.h"
#include "numbers/BigDecimal.h"
#include "numbers/UnitConversion.h"
#include "panels/MainScreenKit.h"
#include "platform/Voice.h"
#include "player/CardManager.h"
#include "player/CoinManager.h"
#include "player/UserDataManager.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace {

constexpr float kSettingPanelWidth = 1300.0f;
constexpr float kSettingPanelHeight = 1330.0f;
constexpr float kVolumeRowHeight = 90.0f;  // the volume slider under each switch
// 800 + 380 = 1180 leaves 120 at the right of the 1300 card, the same as the labels have at the
// left.
constexpr float kSwitchX = 800.0f;
constexpr float kSwitchWidth = 380.0f;
// With the developer section the card moves up to leave it the lower screen.
constexpr float kDebugLift = 560.0f;

// Lays two buttons on the same spot, red for off and green for on; FlushSwitches then shows one of
// them. The names come out as "BtnRedMusic" or "BtnGreenSound", which is how FindControls asks for
// them.
void SwitchRow(UiNode& card, const std::string& labelKey, const std::string& what, float y) {
    MainScreenKit::LocalText(card, "Text" + what, labelKey, 120.0f, y, 600.0f, 170.0f, 68.0f, MainScreenKit::kInk)
        ->SetAlignment(UiText::Alignment::MiddleLeft);
    const std::string icon = what == "Music" ? "icon_music" : "icon_bell";
    for (const char* colour : {"Red", "Green"}) {
        const bool on = std::string(colour) == "Green";
        UiNode* b = MainScreenKit::Button(card, std::string("Btn") + colour + what, on ? "btn_lvse" : "btn_red", kSwitchX,
                                          y, kSwitchWidth, 170.0f);
        // A struck-out picture while off, the plain one while on.
        UiNode* mark = b->CreateChild("Icon");
        mark->SetTopLeftRect(kSwitchWidth * 0.5f - 65.0f, 20.0f, 130.0f, 130.0f);
        MainScreenKit::AddImage(*mark, icon)->SetRaycastTarget(false);
        if (!on) {
            UiNode* cross = b->CreateChild("Off");
            cross->SetTopLeftRect(kSwitchWidth * 0.5f - 80.0f, 77.0f, 160.0f, 16.0f);
            cross->Layout().pivot = {0.5f, 0.5f};
            MainScreenKit::AddImage(*cross, "white", {0.45f, 0.05f, 0.05f, 1.0f})->SetRaycastTarget(false);
        }
    }
}

// A desktop addition: the row's volume, a track filled from the left with the level as
// a percentage beside it. Tapping or dragging along the track sets it.
void VolumeRow(UiNode& card, const std::string& what, float y) {
    UiNode* track = card.CreateChild("Slider" + what);
    track->SetTopLeftRect(120.0f, y + 20.0f, 860.0f, 50.0f);
    MainScreenKit::AddImage(*track, "slider_bg_track", {0.55f, 0.45f, 0.38f, 1.0f});
    UiNode* fill = track->CreateChild("Fill");
    fill->StretchToParent();
    UiImage* image = MainScreenKit::AddImage(*fill, "bar_green");
    image->SetType(UiImage::ImageType::Filled);
    image->SetFillMethod(UiImage::FillMethod::Horizontal);
    // The fill covers the track, so it must not take the touches that the slider on the track
    // needs.
    image->SetRaycastTarget(false);
    auto* slider = track->AddComponent<UiSlider>();
    slider->SetFillImage(image);
    // A starting value only; FlushVolumes puts in the real one when the panel opens.
    slider->SetValueWithoutNotify(1.0f);
    MainScreenKit::Text(card, "Text" + what + "Volume", 1000.0f, y, 180.0f, kVolumeRowHeight, 56.0f, MainScreenKit::kInk)
        ->SetAlignment(UiText::Alignment::MiddleRight);
}

// Rounds to the nearest whole percent: 0.456 becomes 45.6 and shows as 46%, where a plain cast
// would give 45%.
std::string Percent(float volume) { return std::to_string(static_cast<int>(std::lround(volume * 100.0f))) + "%"; }

UiNode* DebugButton(UiNode& parent, const std::string& name, const std::string& label, float x, float y) {
    UiNode* b = MainScreenKit::Button(parent, name, "btn_zise", x, y, 320.0f, 140.0f);
    MainScreenKit::Text(*b, "Text", 10.0f, 0.0f, 300.0f, 140.0f, 44.0f, MainScreenKit::kWhite)->SetText(label);
    return b;
}

}  // namespace

void UISettingPanel::BuildAsset(UiNode& root) {
    UiNode& card = MainScreenKit::Dialog(root, kSettingPanelWidth, kSettingPanelHeight, "1005");
    root.Find("Mask")->SetActive(false);

    SwitchRow(card, "1086", "Music", 180.0f);
    VolumeRow(card, "Music", 360.0f);
    SwitchRow(card, "1087", "Sound", 510.0f);
    VolumeRow(card, "Sound", 690.0f);

    MainScreenKit::LocalText(card, "TextLanguage", "1088", 120.0f, 860.0f, 1060.0f, 140.0f, 68.0f, MainScreenKit::kInk)
        ->SetAlignment(UiText::Alignment::MiddleLeft);
    MainScreenKit::Button(card, "BtnChinese", kLanguageOff, 120.0f, 1040.0f, 500.0f, 180.0f, "1089", 64.0f);
    MainScreenKit::Button(card, "BtnEnglish", kLanguageOff, 680.0f, 1040.0f, 500.0f, 180.0f, "1090", 64.0f);

    UiNode* privacy = MainScreenKit::Button(card, "BtnPrivacyPolicy", "btn_info", 120.0f, 1240.0f, 140.0f, 140.0f);
    privacy->SetActive(false);

    // Developer section: money controls in a purple board under the card.
    UiNode* debug = root.CreateChild("Debug");
    debug->SetSize(1400.0f, 640.0f);
    // Hangs from the screen's middle, just under the lifted card.
    debug->Layout().pivot = {0.5f, 0.0f};
    // Half the card is 665; lifted by 560, its lower edge lies 105 below the middle, and 50 more
    // puts the top of the board at 155.
    debug->Layout().anchoredPosition = {0.0f, kSettingPanelHeight * 0.5f - kDebugLift + 50.0f};
    MainScreenKit::AddImage(*debug, "bg_panel_purple", {1.0f, 1.0f, 1.0f, 0.95f});
    // Buttons of 320 with gaps of 24: each column starts 344 after the one before, and 1056 + 320
    // = 1376 leaves 24 at the right of the 1400 board.
    const float col[4] = {24.0f, 368.0f, 712.0f, 1056.0f};
    DebugButton(*debug, "BtnCoin", "+" + UnitConversion::ConvertString("10000000000"), col[0], 24.0f);
    DebugButton(*debug, "BtnCoin2", "+" + UnitConversion::ConvertString("100000000000000000000"), col[1], 24.0f);
    DebugButton(*debug, "BtnCoinClear", "0", col[2], 24.0f);
    DebugButton(*debug, "BtnGem", "+10000", col[3], 24.0f);
    DebugButton(*debug, "BtnLevel", "Lv", col[0], 178.0f);
    DebugButton(*debug, "BtnClear", "Clear", col[1], 178.0f);
    DebugButton(*debug, "BtnFullLevel", "Lv MAX", col[2], 178.0f);

    UiNode* addSec = MainScreenKit::Button(*debug, "BtnAddCoinSec", "btn_zise", 24.0f, 336.0f, 1352.0f, 280.0f);
    UiNode* field = addSec->CreateChild("InputField");
    field->SetTopLeftRect(40.0f, 24.0f, 600.0f, 110.0f);  // off the middle: a tap there adds
    MainScreenKit::AddImage(*field, "white", {1.0f, 1.0f, 1.0f, 0.95f});
    MainScreenKit::Text(*field, "Text", 20.0f, 0.0f, 560.0f, 110.0f, 56.0f, MainScreenKit::kInk)
        ->SetAlignment(UiText::Alignment::MiddleLeft);
    auto* input = field->AddComponent<UiInputField>();
    input->SetContentType(UiInputField::ContentType::IntegerNumber);
    // Nine characters allow at most 999999999, though the field may also be empty, which
    // CoinsForSeconds refuses.
    input->SetCharacterLimit(9);
    MainScreenKit::Text(*addSec, "TextGo", 680.0f, 24.0f, 640.0f, 110.0f, 56.0f, MainScreenKit::kWhite)
        ->SetText("+ n × s");
    MainScreenKit::Text(*addSec, "TextSec", 40.0f, 160.0f, 1270.0f, 100.0f, 50.0f, MainScreenKit::kWhite);
}

// Multiplies the typed count of seconds by the income per second and writes the product as decimal
// text. It returns false for a count that is empty, not wholly a number, too large for long long
// or below 1, and for an income that is negative, infinite or not a number; coins is then left
// untouched. An income of 0 is accepted.
bool UISettingPanel::CoinsForSeconds(const std::string& input, double incomeSec, std::string* coins) {
    long long n = 0;
    const char* end = input.data() + input.size();
    const auto [ptr, ec] = std::from_chars(input.data(), end, n);
    if (ec != std::errc{} || ptr != end || n <= 0) return false;
    if (!std::isfinite(incomeSec) || incomeSec < 0) return false;
    // The income as the shortest plain decimal that reads back as the same double, times n
    // in decimal: the fraction stays, and no binary residue ("0.30000000000000004") joins it.
    char buffer[400];
    // Fixed notation writes a very large or small income out in full, without an exponent; the
    // largest double needs 309 digits, so 400 characters have room for it.
    const auto written = NumberChars::ToChars(buffer, buffer + sizeof buffer, incomeSec, std::chars_format::fixed);
    if (written.ec != std::errc{}) return false;
    // For n = 3 and an income of 0.1 the factors are "3" and "0.1", and the product is exactly
    // 0.3.
    std::string amount = (BigDecimal(std::to_string(n)) * BigDecimal(std::string(buffer, written.ptr))).GetValue();
    if (const std::size_t point = amount.find('.'); point != std::string::npos) {
        // Zeros are cut only behind a decimal point: "7.50" becomes "7.5", "6.00" loses its point
        // too and becomes "6", and "100" never gets here.
        const std::size_t last = amount.find_last_not_of('0');
        amount.resize(last == point ? point : last + 1);
    }
    *coins = std::move(amount);
    return true;
}

void UISettingPanel::FindControls() {
    m_ui.redMusic = Find("Offset/BtnRedMusic");
    m_ui.greenMusic = Find("Offset/BtnGreenMusic");
    m_ui.redSound = Find("Offset/BtnRedSound");
    m_ui.greenSound = Find("Offset/BtnGreenSound");
    // Index 0 is music and 1 is sound; FlushVolumes fills its array in the same order.
    m_ui.volumes[0] = {FindComponent<UiSlider>("Offset/SliderMusic"), FindComponent<UiText>("Offset/TextMusicVolume")};
    m_ui.volumes[1] = {FindComponent<UiSlider>("Offset/SliderSound"), FindComponent<UiText>("Offset/TextSoundVolume")};
    m_ui.chinese = FindComponent<UiImage>("Offset/BtnChinese");
    m_ui.english = FindComponent<UiImage>("Offset/BtnEnglish");
    m_ui.privacyPolicy = Find("Offset/BtnPrivacyPolicy");
    m_ui.addCoinSecInput = FindComponent<UiText>("Debug/BtnAddCoinSec/InputField/Text");
    m_ui.addCoinSecIncome = FindComponent<UiText>("Debug/BtnAddCoinSec/TextSec");
}

void UISettingPanel::OnInit(const std::shared_ptr<UIPanelData>& data) {
    SetData(DataOrDefault<UISettingPanelData>(data));
    FindControls();
    // Read once, when the panel is set up: the board, the lifted card and the guards in WireDebug
    // all follow this copy.
    m_isDebug = GameGate::isDebug;
    ExpandMethod::SetActiveOptimize(Find("Debug"), m_isDebug);
    if (m_isDebug) {
        // y grows downwards, so taking away moves the card up. The shift is relative, so it
        // belongs here and not in OnOpen, where each opening would add another.
        if (UiNode* card = Find("Offset")) card->Layout().anchoredPosition.y -= kDebugLift;
    }

    auto on = [this](const char* path, std::function<void()> action) {
        if (auto* b = FindComponent<UiButton>(path)) b->onClick().AddListener(std::move(action));
    };
    on("Offset/BtnClose", [this] { CloseSelf(); });
    // Each button shows the present state and asks for the opposite when tapped: the red one, seen
    // while music is off, turns it on.
    on("Offset/BtnRedMusic", [this] { SetMusic(true); });
    on("Offset/BtnGreenMusic", [this] { SetMusic(false); });
    on("Offset/BtnRedSound", [this] { SetSound(true); });
    on("Offset/BtnGreenSound", [this] { SetSound(false); });
    on("Offset/BtnChinese", [this] { SwitchLanguage(Localization::kChineseCode); });
    on("Offset/BtnEnglish", [this] { SwitchLanguage(Localization::kEnglishCode); });
    if (auto* slider = m_ui.volumes[0].slider) {
        slider->onValueChanged().AddListener([this](float v) {
            // FlushVolumes sets the sliders without notifying, so it does not call this listener
            // again.
            Voice::SetMusicVolume(v);
            FlushVolumes();
        });
    }
    if (auto* slider = m_ui.volumes[1].slider) {
        slider->onValueChanged().AddListener([this](float v) {
            Voice::SetVoiceVolume(v);
            FlushVolumes();
        });
    }
    WireDebug();
}

void UISettingPanel::OnOpen(const std::shared_ptr<UIPanelData>& data) {
    SetData(DataOrDefault<UISettingPanelData>(data));
    FlushSwitches();
    FlushVolumes();
    FlushLanguage();
    ExpandMethod::SetActiveOptimize(m_ui.privacyPolicy, false);
}

void UISettingPanel::FlushSwitches() {
    const bool music = Voice::GetMusic();
    const bool sound = Voice::GetVoice();
    ExpandMethod::SetActiveOptimize(m_ui.redMusic, !music);
    ExpandMethod::SetActiveOptimize(m_ui.greenMusic, music);
    ExpandMethod::SetActiveOptimize(m_ui.redSound, !sound);
    ExpandMethod::SetActiveOptimize(m_ui.greenSound, sound);
}

void UISettingPanel::FlushVolumes() {
    const std::array<float, 2> volumes{Voice::GetMusicVolume(), Voice::GetVoiceVolume()};
    for (std::size_t i = 0; i < volumes.size(); ++i) {
        if (UiSlider* slider = m_ui.volumes[i].slider) slider->SetValueWithoutNotify(volumes[i]);
        if (UiText* text = m_ui.volumes[i].percent) text->SetText(Percent(volumes[i]));
    }
}

void UISettingPanel::FlushLanguage() {
    // One yes-or-no answer drives both pictures, so any language that is not Chinese marks the
    // English button.
    const bool chinese = Localization::IsChinese();
    auto paint = [](UiImage* image, bool current) {
        if (image) image->SetSprite(UGUIAtlas::GetSprite(UGUIAtlas::AtlasType::Game, current ? kLanguageOn : kLanguageOff));
    };
    paint(m_ui.chinese, chinese);
    paint(m_ui.english, !chinese);
}

void UISettingPanel::SetMusic(bool on) {
    Voice::SetMusic(on, true);
    FlushSwitches();
}

void UISettingPanel::SetSound(bool on) {
    Voice::SetVoice(on);
    FlushSwitches();
}

void UISettingPanel::SwitchLanguage(const char* code) {
    Localization::SwitchLanguage(code);  // refreshes every localised text of every panel
    // The language mark is a sprite, not a text, so it needs its own repaint.
    FlushLanguage();
}

void UISettingPanel::WireDebug() {
    // Unlike the helper in OnInit, this one wraps the action in a test of m_isDebug, so the
    // buttons do nothing in a normal run even if something triggers them.
    auto on = [this](const char* path, std::function<void()> action) {
        if (auto* b = FindComponent<UiButton>(path)) {
            b->onClick().AddListener([this, action = std::move(action)] {
                if (m_isDebug) action();
            });
        }
    };
    // Passed as text because 10^20 is beyond the range of a 64-bit integer.
    on("Debug/BtnCoin2", [] { CoinManager::instance().AddCoin(std::string("100000000000000000000")); });
    on("Debug/BtnCoin", [] { CoinManager::instance().AddCoin(std::string("10000000000")); });
    on("Debug/BtnCoinClear", [] {
        UserDataManager::instance().SetTotalCoin(BigDecimal("0"));
        EventMgr::Notify(EventUtil::onCoinChanged);
    });
    on("Debug/BtnGem", [] {
        UserDataManager& user = UserDataManager::instance();
        user.SetGem(user.Gem() + 10000);
    });
    on("Debug/BtnClear", [] { UserDataManager::instance().ClearData(); });
    on("Debug/BtnAddCoinSec", [this] { AddCoinSec(); });
}

void UISettingPanel::AddCoinSec() {
    const UiText* text = m_ui.addCoinSecInput;
    std::string coins;
    // With "60" typed and an income of 2.5 per second this adds 150 coins. The other way out, for
    // a missing field or a refused number, shows a tip and adds nothing.
    if (text && CoinsForSeconds(text->Text(), CardManager::instance().GetIncomeSecWithShopEarn(), &coins)) {
        CoinManager::instance().AddCoin(coins);
        return;
    }
    PanelManager::Instance().Open(UITipsPanel::kName, UILevel::Forward, std::make_shared<UITipsPanelData>(kBadInputTip));
}

void UISettingPanel::Update() {
    // A switch made elsewhere (the console) repaints the language buttons too.
    const bool chinese = Localization::IsChinese();
    // The sprite on the Chinese button serves as the record of what was last painted, so while it
    // agrees with the language nothing is repainted.
    const std::string shown = m_ui.chinese ? m_ui.chinese->SpriteName() : std::string();
    if (shown != (chinese ? kLanguageOn : kLanguageOff)) FlushLanguage();
    // Without the developer board the income is not worked out each frame.
    if (!m_isDebug) return;
    if (UiText* sec = m_ui.addCoinSecIncome) {
        const std::string income = fmt::format("{:.2f}", CardManager::instance().GetIncomeSecWithShopEarn());
        sec->SetText(Localization::Format(kIncomeSecFormat, {UnitConversion::StringDisplay(income)}));
    }
}
