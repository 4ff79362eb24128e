// Every panel finds its controls when it is built: a path that matches nothing in its asset
// shows up as a "no control at" warning the moment the panel opens, in either language.
#include "RoomPanelTestSupport.h"
#include "config/FluidTemplate.h"
#include "config/RandomEventTemplate.h"
#include "panels/GamePanels.h"
#include "panels/UIGameGuidePanel.h"
#include "panels/UIGetGiftPanel.h"
#include "panels/UIRandomEventPanel.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Records that make a panel show its whole content rather than close at once: a drawn card
// for the reveal, a known event, a tutorial step.
std::map<std::string, std::shared_ptr<UIPanelData>> OpeningRecords() {
    std::map<std::string, std::shared_ptr<UIPanelData>> records;
    auto gift = std::make_shared<UIGetGiftPanelData>();
    if (!FluidTemplate::Dic().Rows().empty()) gift->cardKey = std::stoi(FluidTemplate::Dic().Rows().front()->key);
    records[UIGetGiftPanel::kName] = gift;
    if (!RandomEventTemplate::Dic().Rows().empty()) {
        records[UIRandomEventPanel::kName] =
            std::make_shared<UIRandomEventPanelData>(RandomEventTemplate::Dic().Rows().front()->key);
    }
    auto guide = std::make_shared<UIGameGuidePanelData>();
    guide->guideKey = 1;
    records[UIGameGuidePanel::kName] = guide;
    return records;
}

}  // namespace

class PanelControlsTest : public RoomPanelTest {
protected:
    void SetUp() override {
        RoomPanelTest::SetUp();
        RegisterGamePanels(panels());
        // A player back after an hour away, so the offline reward shows rather than closes.
        user().SetIsFirstEnterGame(false);
        ASSERT_TRUE(user().SaveUserData());
        UserDataManager::ResetForTests();
        user().Start();
        GameClock::MoveBy(3600.0);
        SetCoins("1000000000");
    }

    // Opens every registered panel, lets each run a few frames and closes it again; the
    // lines that report a missing control, each with the panel that was opening.
    static std::vector<std::string> MissingControls(const char* language) {
        Localization::SwitchLanguage(language);
        const auto records = OpeningRecords();
        std::vector<std::string> missing;
        for (const std::string& name : panels().RegisteredNames()) {
            LogCapture log;
            const auto record = records.find(name);
            panels().Open(name, UILevel::Common, record != records.end() ? record->second : nullptr);
            Frames(0.1f);
            panels().DestroyAll();
            panels().Update();
            for (const LogCapture::Line& line : log.Lines()) {
                if (line.text.find("no control at") != std::string::npos) missing.push_back(name + ": " + line.text);
            }
        }
        return missing;
    }
};

TEST_F(PanelControlsTest, EveryPanelFindsAllItsControlsInBothLanguages) {
    ASSERT_FALSE(panels().RegisteredNames().empty());
    for (const char* language : {Localization::kEnglishCode, Localization::kChineseCode}) {
        const std::vector<std::string> missing = MissingControls(language);
        EXPECT_TRUE(missing.empty()) << "in " << language << ":\n" << ::testing::PrintToString(missing);
    }
}

// A panel asked for a control its asset lacks says which panel and which path.
TEST_F(PanelControlsTest, AMissingControlIsNamedWithItsPanel) {
    PanelManager manager;
    manager.Register("BrokenPanel", [] { return std::make_unique<UIPanel>(); }, [](UiNode& root) { root.CreateChild("Here"); });
    UIPanel* panel = manager.Open("BrokenPanel");
    ASSERT_NE(panel, nullptr);
    LogCapture log;
    EXPECT_NE(panel->Find("Here"), nullptr);
    EXPECT_FALSE(log.Contains("no control at"));
    EXPECT_EQ(panel->Find("Gone"), nullptr);
    EXPECT_TRUE(log.Contains("UIPanel BrokenPanel: no control at \"Gone\""));
    UiNode* here = panel->Find("Here");
    ASSERT_NE(here, nullptr);
    EXPECT_EQ(panel->FindIn(*here, "Row/Text"), nullptr);
    EXPECT_TRUE(log.Contains("UIPanel BrokenPanel: no control at \"Here/Row/Text\""));
}
