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

// Starts a complete GameLife in a data folder of its own for each test. Seed, language and clock
// start are fixed, so the runs begin from the same inputs.
class BalanceBotTest : public testing::Test {
protected:
    void SetUp() override {
        Debuger::EnableLog = false;
        m_dir = (std::filesystem::temp_directory_path() / ("pawlor-bot-test-" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(m_dir);
        GameLife::Options o;
        Settings::Flags flags{{Settings::kDataDirKey, m_dir}, {"seed", "3"}, {"language", "english"}};
        // The lookup answers nullopt for every name, so it adds no value to those in the flags.
        o.settings = Settings::Load(flags, [](const std::string&) { return std::optional<std::string>(); });
        o.clockAt = 1767225600.0;
        m_life = std::make_unique<GameLife>(o);
        std::string error;
        // A failed start ends SetUp and skips the test body, but TearDown still runs; m_life is
        // already set by then, so Quit has an object to act on.
        ASSERT_TRUE(m_life->Start(&error)) << error;
        m_life->RunFrame(m_life->FrameDt());
        // The virtual call reaches the derived override because GoogleTest calls SetUp after the
        // fixture is fully constructed.
        if (SkipTutorial()) GameConsole(*m_life).GetConsole().Execute("tutorial skip");
    }
    virtual bool SkipTutorial() const { return true; }
    void TearDown() override {
        // The life is quit and destroyed before its data folder is deleted from under it.
        m_life->Quit();
        m_life.reset();
        std::filesystem::remove_all(m_dir);
        Debuger::EnableLog = true;
    }
    std::string m_dir;
    std::unique_ptr<GameLife> m_life;
};

// Keeps the tutorial in place, so the bot meets its steps from the start.
class BalanceBotTutorialTest : public BalanceBotTest {
protected:
    bool SkipTutorial() const override { return false; }
};

TEST_F(BalanceBotTutorialTest, PlaysEveryTutorialStepThroughItsControlsAndThenBuys) {
    PanelManager& panels = PanelManager::Instance();
    UserDataManager& user = UserDataManager::instance();
    BalanceBot bot(*m_life, BalanceBot::Policy::Greedy);
    // Sums the purchases from turns that began with a step on screen. The panel is sampled before
    // Think, because answering the step may close it within that call.
    int purchasesDuringSteps = 0;
    // The last step sets the flag when it opens; the loop runs until it is answered too.
    for (double t = 0.0; t < 600.0 && !(user.MyUserData().isOkGuideAllOK && !panels.IsOpen("UIGameGuidePanel"));
         t += 1.0) {
        const bool stepShown = panels.IsOpen("UIGameGuidePanel");
        const int before = bot.Purchases();
        bot.Think();
        if (stepShown) purchasesDuringSteps += bot.Purchases() - before;
        // One decision is followed by 60 frames, which the loop counts as one second, so the game
        // can react before the bot thinks again.
        for (int i = 0; i < 60; ++i) m_life->RunFrame(m_life->FrameDt());
    }
    EXPECT_TRUE(user.MyUserData().isOkGuideAllOK);
    EXPECT_GE(bot.TutorialTaps(), 24) << "every step answered";
    EXPECT_EQ(purchasesDuringSteps, 0) << "nothing is bought while a step is on screen";
    // The loop may end right after the last step was answered, so the bot gets five more decisions
    // in which to buy.
    for (int i = 0; i < 5; ++i) bot.Think();
    EXPECT_GT(bot.Purchases(), 0) << "after the tutorial the bot buys";
}

TEST_F(BalanceBotTest, TheIdlePlayerBuysNothing) {
    // With this many coins, a lack of money cannot be the reason that nothing is bought.
    CoinManager::instance().AddCoin(100000, false);
    BalanceBot bot(*m_life, BalanceBot::Policy::Idle);
    for (int i = 0; i < 5; ++i) bot.Think();
    EXPECT_EQ(bot.Purchases(), 0);
    // Room count and price level are checked too, so the result does not rest on the bot's own
    // counter alone.
    EXPECT_EQ(UserDataManager::instance().RoomDatas().size(), 2u);
    EXPECT_EQ(UserDataManager::instance().RoomDatas()[0].main_price_lv, 1);
}

TEST_F(BalanceBotTest, TheGreedyPlayerAcceptsARandomEventAndDrivesTheThiefOff) {
    UserDataManager& user = UserDataManager::instance();
    BalanceBot bot(*m_life, BalanceBot::Policy::Greedy);
    const int gemsBefore = user.MyUserData().gem;
    // The first event is offered 500 s into play; its offer holds the shop's touches.
    for (double t = 0.0; t < 560.0; t += 1.0) {
        bot.Think();
        for (int i = 0; i < 60; ++i) m_life->RunFrame(m_life->FrameDt());
    }
    // One tap on the offer plus five on the thief make six.
    EXPECT_GE(bot.RandomEventTaps(), 6) << "the offer accepted and the thief tapped five times";
    EXPECT_FALSE(PanelManager::Instance().IsOpen("UIRandomEventPanel"));
    EXPECT_GE(user.MyUserData().gem - gemsBefore, 8) << "the event's reward";
}

// Policy names are case-sensitive, and an unknown or empty name gives nullopt rather than a
// default policy.
TEST(BalanceBotPolicy, NamesAreParsed) {
    EXPECT_EQ(BalanceBot::ParsePolicy("greedy"), BalanceBot::Policy::Greedy);
    EXPECT_EQ(BalanceBot::ParsePolicy("idle"), BalanceBot::Policy::Idle);
    EXPECT_EQ(BalanceBot::ParsePolicy("Greedy"), std::nullopt);
    EXPECT_EQ(BalanceBot::ParsePolicy(""), std::nullopt);
}

}  // namespace
