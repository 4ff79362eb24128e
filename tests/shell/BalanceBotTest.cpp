// The simulator's bot on a real game life: it answers a tutorial step before anything
// else, plays nothing while one is on screen, and with the greedy policy buys through
// the upgrade panel once the step is gone.
#include "engine/core/Debuger.h"
#include "engine/core/Settings.h"
#include "engine/ui/PanelManager.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "player/CoinManager.h"
#include "player/UserDataManager.h"
#include "shell/BalanceBot.h"
#include "shell/GameConsole.h"
#include "shell/GameLife.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <unistd.h>

namespace {

// A message step as the tutorial shows one: a mask over the whole screen and a Next
// button that ends the step.
class MessageStepPanel : public UIPanel {
public:
    static void BuildAsset(UiNode& root) {
        UiNode* mask = root.CreateChild("Mask");
        mask->StretchToParent();
        mask->AddComponent<UiImage>()->SetSpriteName("white");
        UiNode* next = root.CreateChild("Frame")->CreateChild("BtnNext");
        next->SetTopLeftRect(600.0f, 1800.0f, 300.0f, 160.0f);
        next->AddComponent<UiImage>()->SetSpriteName("btn_lvse");
        next->AddComponent<UiButton>();
    }

protected:
    void OnInit(const std::shared_ptr<UIPanelData>&) override {
        if (auto* next = FindComponent<UiButton>("Frame/BtnNext")) next->onClick().AddListener([this] { CloseSelf(); });
    }
};

class BalanceBotTest : public testing::Test {
protected:
    void SetUp() override {
        Debuger::EnableLog = false;
        m_dir = (std::filesystem::temp_directory_path() / ("pawlor-bot-test-" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(m_dir);
        GameLife::Options o;
        Settings::Flags flags{{Settings::kDataDirKey, m_dir}, {"seed", "3"}, {"language", "english"}};
        o.settings = Settings::Load(flags, [](const std::string&) { return std::optional<std::string>(); });
        o.clockAt = 1767225600.0;
        m_life = std::make_unique<GameLife>(o);
        std::string error;
        ASSERT_TRUE(m_life->Start(&error)) << error;
        m_life->RunFrame(m_life->FrameDt());
        GameConsole(*m_life).GetConsole().Execute("tutorial skip");
    }
    void TearDown() override {
        m_life->Quit();
        m_life.reset();
        std::filesystem::remove_all(m_dir);
        Debuger::EnableLog = true;
    }
    std::string m_dir;
    std::unique_ptr<GameLife> m_life;
};

TEST_F(BalanceBotTest, AnswersATutorialStepFirstAndThenBuysThroughThePanels) {
    PanelManager& panels = PanelManager::Instance();
    if (panels.IsRegistered("UIGameGuidePanel")) GTEST_SKIP() << "the tutorial's own panel is tested with the tutorial";
    panels.Register<MessageStepPanel>("UIGameGuidePanel");
    panels.Open("UIGameGuidePanel", UILevel::Toast);
    UserDataManager& user = UserDataManager::instance();
    CoinManager::instance().AddCoin(100000, false);

    BalanceBot bot(*m_life, BalanceBot::Policy::Greedy);
    bot.Think();
    EXPECT_FALSE(panels.IsOpen("UIGameGuidePanel"));
    EXPECT_EQ(bot.TutorialTaps(), 1);
    EXPECT_EQ(bot.Purchases(), 0) << "nothing is bought while a step is on screen";
    EXPECT_EQ(user.RoomDatas().size(), 2u);

    bot.Think();
    EXPECT_GT(bot.Purchases(), 0);
    EXPECT_EQ(user.RoomDatas().size(), 3u) << "the grooming area (5000) comes first when it is affordable";
    EXPECT_GT(user.RoomDatas()[0].main_price_lv, 1);
    EXPECT_FALSE(panels.IsOpen("UIGrowUpPanel")) << "the bot closes what it opened";
    EXPECT_FALSE(panels.IsOpen("UIGameCenterPanel"));
}

TEST_F(BalanceBotTest, TheIdlePlayerBuysNothing) {
    CoinManager::instance().AddCoin(100000, false);
    BalanceBot bot(*m_life, BalanceBot::Policy::Idle);
    for (int i = 0; i < 5; ++i) bot.Think();
    EXPECT_EQ(bot.Purchases(), 0);
    EXPECT_EQ(UserDataManager::instance().RoomDatas().size(), 2u);
    EXPECT_EQ(UserDataManager::instance().RoomDatas()[0].main_price_lv, 1);
}

TEST(BalanceBotPolicy, NamesAreParsed) {
    EXPECT_EQ(BalanceBot::ParsePolicy("greedy"), BalanceBot::Policy::Greedy);
    EXPECT_EQ(BalanceBot::ParsePolicy("idle"), BalanceBot::Policy::Idle);
    EXPECT_EQ(BalanceBot::ParsePolicy("Greedy"), std::nullopt);
    EXPECT_EQ(BalanceBot::ParsePolicy(""), std::nullopt);
}

}  // namespace
