/*
 * Drives the settings panel by clicking nodes found by path, and checks the outcome both on screen
 * and in the state behind it: Voice, Localization and the user's coins and gems. The fixture adds
 * only a way to open the panel, so stored values and GameGate::isDebug are set before OpenPanel is
 * called. CoinsForSeconds is also called without a panel, to pin down which inputs it takes and
 * how it writes the product.
 */
#include "MainScreenTestSupport.h"
#include "engine/ui/UiInputField.h"
#include "panels/UIMainPanel.h"
#include "panels/UISettingPanel.h"
#include "platform/Voice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

const std::string kSettingPanelPath = "UISettingPanel/Offset";

class SettingPanel : public MainScreenTest {
protected:
    static void OpenPanel() { panels().Open(UISettingPanel::kName, UILevel::Common); }
};

TEST_F(SettingPanel, SwitchesShowTheStoredChoiceAndFlipIt) {
    // Stored before the panel opens, so the first checks prove that opening reads the choice. Each
    // switch is a pair of buttons, red for off and green for on, and just the one for the current
    // state is visible.
    Voice::SetMusic(false, false);
    Voice::SetVoice(true);
    OpenPanel();
    EXPECT_TRUE(Visible(kSettingPanelPath + "/BtnRedMusic"));
    EXPECT_FALSE(Visible(kSettingPanelPath + "/BtnGreenMusic"));
    EXPECT_FALSE(Visible(kSettingPanelPath + "/BtnRedSound"));
    EXPECT_TRUE(Visible(kSettingPanelPath + "/BtnGreenSound"));
    EXPECT_FALSE(Visible(kSettingPanelPath + "/BtnPrivacyPolicy"));

    Click(kSettingPanelPath + "/BtnRedMusic");
    EXPECT_TRUE(Voice::GetMusic());
    EXPECT_FALSE(Visible(kSettingPanelPath + "/BtnRedMusic"));
    EXPECT_TRUE(Visible(kSettingPanelPath + "/BtnGreenMusic"));
    Click(kSettingPanelPath + "/BtnGreenMusic");
    EXPECT_FALSE(Voice::GetMusic());
    EXPECT_TRUE(Voice::IsPauseBackMusic);
    EXPECT_FALSE(Visible(kSettingPanelPath + "/BtnGreenMusic"));  // no second tap on a hidden switch

    Click(kSettingPanelPath + "/BtnGreenSound");
    EXPECT_FALSE(Voice::GetVoice());
    EXPECT_TRUE(Visible(kSettingPanelPath + "/BtnRedSound"));
    Click(kSettingPanelPath + "/BtnRedSound");
    EXPECT_TRUE(Voice::GetVoice());
}

TEST_F(SettingPanel, LanguageSwitchRefreshesEveryOpenTextAndTheLanguageButtons) {
    // Opened first so that another panel's texts exist when the language changes: the refresh must
    // reach beyond the panel that was clicked.
    panels().Open(UIMainPanel::kName, UILevel::Common);
    OpenPanel();
    EXPECT_EQ(SpriteOf(kSettingPanelPath + "/BtnEnglish"), UISettingPanel::kLanguageOn);
    EXPECT_EQ(SpriteOf(kSettingPanelPath + "/BtnChinese"), UISettingPanel::kLanguageOff);
    EXPECT_EQ(TextOf("UIMainPanel/BtnSetting/LabelBg/Text"), "Settings");

    Click(kSettingPanelPath + "/BtnChinese");
    EXPECT_EQ(Localization::GetCurrentLangageType(), LanguageType::Chinese);
    EXPECT_EQ(SpriteOf(kSettingPanelPath + "/BtnChinese"), UISettingPanel::kLanguageOn);
    EXPECT_EQ(SpriteOf(kSettingPanelPath + "/BtnEnglish"), UISettingPanel::kLanguageOff);
    EXPECT_EQ(TextOf("UIMainPanel/BtnSetting/LabelBg/Text"), "设置");
    EXPECT_EQ(TextOf("UIMainPanel/Skill/BtnSkill2_cola/LabelBg/Text"), "宠物铃铛");  // hidden ones too
    EXPECT_EQ(TextOf(kSettingPanelPath + "/TitleBg/TextTitle"), "设置");

    Click(kSettingPanelPath + "/BtnEnglish");
    EXPECT_EQ(TextOf("UIMainPanel/BtnSetting/LabelBg/Text"), "Settings");
    EXPECT_EQ(SpriteOf(kSettingPanelPath + "/BtnEnglish"), UISettingPanel::kLanguageOn);
}

TEST_F(SettingPanel, DeveloperSectionOnlyWithTheDebugSwitch) {
    OpenPanel();
    EXPECT_FALSE(Visible("UISettingPanel/Debug"));
    const std::string coins = user().TotalCoin().GetValue();
    // Even pressed from code, the hidden controls do nothing.
    Node("UISettingPanel/Debug/BtnCoin")->GetComponent<UiButton>()->Click();
    Node("UISettingPanel/Debug/BtnGem")->GetComponent<UiButton>()->Click();
    EXPECT_EQ(user().TotalCoin().GetValue(), coins);
    EXPECT_EQ(user().Gem(), 0);
    panels().Close(UISettingPanel::kName);
    panels().Update();

    GameGate::isDebug = true;
    OpenPanel();
    EXPECT_TRUE(Visible("UISettingPanel/Debug"));
    Click("UISettingPanel/Debug/BtnCoin");
    EXPECT_EQ(user().TotalCoin().GetValue(), "10000000000");
    Click("UISettingPanel/Debug/BtnCoin2");
    // 10^20 on top of the 10^10 already there, exact in all 21 digits, although the sum no longer
    // fits a 64-bit integer.
    EXPECT_EQ(user().TotalCoin().GetValue(), "100000000010000000000");
    Click("UISettingPanel/Debug/BtnGem");
    EXPECT_EQ(user().Gem(), 10000);
    Click("UISettingPanel/Debug/BtnCoinClear");
    EXPECT_EQ(user().TotalCoin().GetValue(), "0");
}

TEST_F(SettingPanel, CoinsForSecondsTakesOnlyAPositiveWholeNumber) {
    struct Case {
        const char* seconds;
        double incomeSec;
        const char* coins;
    };
    // A plain decimal with its fraction: never cut to whole coins, never in exponent form.
    for (const Case& c : {Case{"100", 2.5, "250"}, Case{"7200", 2e12, "14400000000000000"}, Case{"7", 2.5, "17.5"},
                          Case{"3", 0.1, "0.3"}, Case{"1", 0.0375, "0.0375"}, Case{"10", 1.05, "10.5"},
                          Case{"5", 0.0, "0"}, Case{"9000000000000000000", 1.5, "13500000000000000000"},
                          Case{"2", std::ldexp(1.0, 80), "2417851639229258349412352"}}) {
        // Some of these products would suffer in plain double arithmetic: 3 x 0.1 must give 0.3,
        // not 0.30000000000000004, and 2 x 2^80 must print all 25 digits of 2^81.
        std::string coins;
        EXPECT_TRUE(UISettingPanel::CoinsForSeconds(c.seconds, c.incomeSec, &coins)) << c.seconds;
        EXPECT_EQ(coins, c.coins) << c.seconds << " x " << c.incomeSec;
    }
    std::string coins;
    // Refused whole rather than read in part: 12a does not count as 12, nor 1.5 as 1, and the long
    // run of nines is past any 64-bit integer.
    for (const char* bad : {"", "0", "-5", "12a", "1.5", " 3", "99999999999999999999999"}) {
        EXPECT_FALSE(UISettingPanel::CoinsForSeconds(bad, 2.5, &coins)) << bad;
    }
    // A negative or non-finite rate fails even with good seconds, while the rate of 0 above is
    // accepted and gives 0.
    for (const double badIncome : {std::nan(""), std::numeric_limits<double>::infinity(), -2.5}) {
        EXPECT_FALSE(UISettingPanel::CoinsForSeconds("10", badIncome, &coins)) << badIncome;
    }

    GameGate::isDebug = true;
    OpenPanel();
    Click("UISettingPanel/Debug/BtnAddCoinSec");  // empty field
    EXPECT_TRUE(panels().IsOpen(UITipsPanel::kName));
    EXPECT_EQ(TextOf("UITipsPanel/Tips/Content"), UISettingPanel::kBadInputTip);
    Node("UISettingPanel/Debug/BtnAddCoinSec/InputField")->GetComponent<UiInputField>()->SetText("10");
    Click("UISettingPanel/Debug/BtnAddCoinSec");
    std::string expected;
    // The expected sum uses the same function at the live rate, so this checks the way from the
    // field to the balance, not the arithmetic.
    ASSERT_TRUE(UISettingPanel::CoinsForSeconds("10", cards().GetIncomeSecWithShopEarn(), &expected));
    EXPECT_EQ(user().TotalCoin().GetValue(), expected);
    Play(0.1f);
    // rfind from position 0 can match only at the very start, so this is a prefix test that leaves
    // the figure itself open.
    EXPECT_EQ(TextOf("UISettingPanel/Debug/BtnAddCoinSec/TextSec").rfind("每秒收入：", 0), 0u);
}

}  // namespace
