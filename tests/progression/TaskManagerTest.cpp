/*
 * Checks how the player's task list is built, measured, claimed and reported. The tests arrange
 * the player record, call the shared TaskManager, and then read the outcome from three places: the
 * record itself, the red dot values collected from the event, and the tracking texts waiting in
 * the queue. The current keys live in the player record; claiming one takes it out and brings in
 * its follow-up, if it has one. StarloftHelper has to be initialised before a test acts, since the
 * tracking checks read what is queued.
 */
#include "config/TaskTemplate.h"
#include "player/CoinManager.h"
#include "progression/EconomyTestSupport.h"
#include "progression/TaskManager.h"
#include "services/QZBrokenNetworkLog.h"
#include "services/StarloftHelper.h"
#include "support/LogCapture.h"

#include <nlohmann/json.hpp>

#include <functional>

namespace {

class TaskManagerTest : public EconomyTest {
protected:
    // The base set-up runs first and the dot listener is registered last, so redDots holds nothing
    // that was raised while the player was being prepared.
    void SetUp() override {
        EconomyTest::SetUp();
        StarloftHelper::Reset();
        StarloftHelper::Init("1150", "0123456789abcdef");  // no endpoint: events wait in the queue
        EventMgr::Register<bool>(EventUtil::onFlushTaskRed, this, [this](bool red) { redDots.push_back(red); });
    }
    // Unregistering comes first because the listener captures this fixture and would otherwise
    // write into redDots after the fixture is gone.
    void TearDown() override {
        EventMgr::Unregister<bool>(EventUtil::onFlushTaskRed, this);
        StarloftHelper::Reset();
        EconomyTest::TearDown();
    }

    static TaskManager& tasks() { return TaskManager::instance(); }

    // The values of every queued tracking event of that name, in order.
    static std::vector<std::vector<std::string>> Tracked(const std::string& action) {
        // Reads just the first entry of a text's events array. Values are taken from v1 upwards
        // until a number is absent, so v1, v2 and v4 would give two values.
        std::vector<std::vector<std::string>> out;
        for (const auto& text : QZBrokenNetworkLog::QueuedTexts()) {
            const auto event = nlohmann::json::parse(text)["events"][0];
            if (event["action"] != action) continue;
            std::vector<std::string> values;
            for (int i = 1; event.contains("v" + std::to_string(i)); ++i) values.push_back(event["v" + std::to_string(i)]);
            out.push_back(values);
        }
        return out;
    }

    static bool IsCurrent(const std::string& key) {
        // The record can hold no list at all, which is different from an empty list; both count as
        // not current here.
        const auto& cur = user().CurTasks();
        return cur && std::find(cur->begin(), cur->end(), key) != cur->end();
    }

    std::vector<bool> redDots;
};

TEST_F(TaskManagerTest, NewPlayerListIsBuiltFromEveryChainHeadOnFirstAsk) {
    user().SetCurTasks(std::nullopt);
    EXPECT_FALSE(tasks().CheckRed()) << "no list yet: no dot, and the check does not build one";
    EXPECT_FALSE(user().CurTasks().has_value());
    // The event is raised even when there is no list, and then carries false.
    ASSERT_EQ(redDots, std::vector<bool>{false});

    const std::vector<std::string> heads = tasks().GetCurTasks();
    // The 41 heads split into 5 for the task tab and 36 for the achievement tab. They are not
    // sorted by key: 2001 comes first and 1001 sits at index 15.
    ASSERT_EQ(heads.size(), 41u);
    EXPECT_EQ(heads.front(), "2001");
    EXPECT_EQ(heads[15], "1001");
    EXPECT_EQ(heads.back(), "1300");
    EXPECT_EQ(*user().CurTasks(), heads) << "kept in the player record";
    EXPECT_EQ(tasks().GetCurTasksByType(TaskType::task), (std::vector<std::string>{"2001", "2015", "2034", "2053", "2072"}));
    EXPECT_EQ(tasks().GetCurTasksByType(TaskType::achievement).size(), 36u);

    // An emptied list is rebuilt the same way; a key without a row is in neither tab.
    user().SetCurTasks(std::vector<std::string>{});
    EXPECT_EQ(tasks().GetCurTasks().size(), 41u);
    user().SetCurTasks(std::vector<std::string>{"9999", "2001"});
    EXPECT_EQ(tasks().GetCurTasksByType(TaskType::task), std::vector<std::string>{"2001"});
    EXPECT_TRUE(tasks().GetCurTasksByType(TaskType::achievement).empty());
}

TEST_F(TaskManagerTest, ProgressByCondition) {
    struct Case {
        const char* condition;
        int executeId;
        std::function<void()> arrange;
        int expected;
    };
    // A row gives the condition, its argument, the state to arrange and the count expected. An
    // absent room counts as 0, 5000.75 is cut to 5000, and 1e20 is held at INT_MAX because casting
    // it straight to int would be undefined.
    const std::vector<Case> cases = {
        {"jiage", 1, [] { SetRoom(1, 37); }, 37},
        {"jiage", 3, [] {}, 0},  // room 3 is not built
        {"jiage", 3, [] { SetRoom(3, 12); }, 12},
        {"rongliang", 2, [] { SetRoom(2, 1, 4); }, 4},
        {"xiaolv", 1, [] { SetRoom(1, 1, 1, 9); }, 9},
        {"xiaolv", 5, [] {}, 0},
        {"lixianFirst", 0, [] {}, 0},
        {"lixianFirst", 0, [] { user().SetIsHireManager(true); }, 1},
        {"lixian", 0, [] { user().SetHireManagerLv(6.0f); }, 6},
        {"shipin", 0, [] { user().SetCondition_rewardAd_num(17); }, 17},
        {"guanqia", 2, [] {}, 1},  // a new player has rooms 1 and 2
        {"guanqia", 3, [] {}, 0},
        {"guanqia", 3, [] { SetRoom(3, 1); }, 1},
        {"kapai", 0, [] { GiveCard(1001, 1); GiveCard(101, 3); }, 2},
        {"shangdian", 0, [] { user().SetTotalGetCoinWithPig(5000.75f); }, 5000},
        {"shangdian", 0, [] { user().SetTotalGetCoinWithPig(1e20f); }, INT_MAX},  // stays inside int
        {"pifu", 0, [] {}, 0},
        {"suiji", 0, [] {}, 0},
        {"youxi", 0, [] {}, 0},
    };
    for (const Case& c : cases) {
        // A fresh player per row keeps changes from leaking: the third row builds room 3, while a
        // later guanqia row needs that room to be absent.
        UserDataManager::ResetForTests();
        user().Start();
        c.arrange();
        EXPECT_EQ(tasks().GetNumByCondition(c.condition, c.executeId), c.expected) << c.condition << " " << c.executeId;
    }

    // An unknown condition gives 0 and a log line. The capture has to exist before the call to see
    // that line.
    LogCapture log;
    EXPECT_EQ(tasks().GetNumByCondition("tiaowu", 0), 0);
    EXPECT_TRUE(log.Contains("这个真没有:tiaowu"));
}

TEST_F(TaskManagerTest, ClaimingOffersTheRowsThatNameItAsParent) {
    // Follow-ups join at the end of the list and do not take the claimed key's place: 1044, 1047,
    // 2009 becomes 1047, 2009, 1045.
    user().SetCurTasks(std::vector<std::string>{"1044", "1047", "2009"});
    tasks().TaskGetReward("1044");
    EXPECT_EQ(*user().CurTasks(), (std::vector<std::string>{"1047", "2009", "1045"}));
    tasks().TaskGetReward("1047");  // the end of its chain
    EXPECT_EQ(*user().CurTasks(), (std::vector<std::string>{"2009", "1045"}));
    tasks().TaskGetReward("2009");
    EXPECT_EQ(*user().CurTasks(), (std::vector<std::string>{"1045", "2010"}));
    const TaskTemplate* next = TaskTemplate::Tem("2010");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->reward, TaskManager::kDiamondReward);
    EXPECT_EQ(next->value, "20");

    tasks().TaskGetReward("1046");  // not current: nothing joins
    EXPECT_EQ(*user().CurTasks(), (std::vector<std::string>{"1045", "2010"}));
}

TEST_F(TaskManagerTest, CoinClaimPaysOnceAndOnlyWhenComplete) {
    // Asking for the list builds it when it is absent or empty; a claim is refused for a key that
    // is not in it.
    tasks().GetCurTasks();
    EventRecorder events;
    const BigDecimal before = user().TotalCoin();

    EXPECT_FALSE(tasks().ClaimReward("2001")) << "room 1 is at price level 1 of 25";
    EXPECT_EQ(user().TotalCoin(), before);
    EXPECT_TRUE(IsCurrent("2001"));

    // Reaching the required level exactly is enough, 25 of 25.
    SetRoom(1, 25);
    ASSERT_TRUE(tasks().ClaimReward("2001"));
    EXPECT_EQ(user().TotalCoin().GetValue(), (before + BigDecimal("500")).GetValue());
    EXPECT_EQ(events.Last(EventUtil::onShowMoneyVFX), (std::vector<float>{1, 0}));
    EXPECT_FALSE(IsCurrent("2001"));
    EXPECT_TRUE(IsCurrent("2002"));
    ASSERT_EQ(Tracked("task").size(), 1u);
    // The first value is 1 for a claim and 0 for a completion that CheckRed notices; the second is
    // the task key.
    EXPECT_EQ(Tracked("task")[0][0], "1");
    EXPECT_EQ(Tracked("task")[0][1], "2001");
    EXPECT_TRUE(Tracked("getDiamond").empty());

    EXPECT_FALSE(tasks().ClaimReward("2001")) << "no longer current";
    EXPECT_EQ(user().TotalCoin().GetValue(), (before + BigDecimal("500")).GetValue());
}

TEST_F(TaskManagerTest, DiamondClaimGoesThroughGemAndIsTracked) {
    tasks().GetCurTasks();
    const int gems = user().Gem();
    ASSERT_TRUE(tasks().ClaimReward("1025"));  // two rooms are built from the start
    EXPECT_EQ(user().Gem(), gems + 15);
    EXPECT_FALSE(IsCurrent("1025"));
    // The gem amount comes first and the task key last. A coin reward sends no such event.
    EXPECT_EQ(Tracked("getDiamond"), (std::vector<std::vector<std::string>>{{"15", "1", "1025"}}));
    ASSERT_EQ(Tracked("task").size(), 1u);
    EXPECT_EQ(Tracked("task")[0][0], "1");

    // Rows that can never finish pay nothing: skins, random events, mini games.
    EXPECT_FALSE(tasks().ClaimReward("1029"));
    EXPECT_FALSE(tasks().ClaimReward("1200"));
    EXPECT_EQ(user().Gem(), gems + 15);
}

TEST_F(TaskManagerTest, RedDotReportsEachFirstCompletionOnce) {
    // 1025 is complete from the start, 2001 is not, and nope has no row, so a single key lights
    // the dot.
    user().SetCurTasks(std::vector<std::string>{"1025", "2001", "nope"});
    EXPECT_TRUE(tasks().CheckRed());
    EXPECT_TRUE(tasks().CheckRed());
    // Both checks raise the dot, but the tracking event goes out once, because the reported key is
    // remembered in SentedTaskKeys. That record is separate from the current list and survives its
    // rebuilding.
    EXPECT_EQ(redDots, (std::vector<bool>{true, true}));
    ASSERT_EQ(Tracked("task").size(), 1u);
    EXPECT_EQ(Tracked("task")[0][0], "0");
    EXPECT_EQ(Tracked("task")[0][1], "1025");
    EXPECT_EQ(*user().SentedTaskKeys(), std::vector<std::string>{"1025"});

    // Every chain claimed to its end leaves the list empty: it is rebuilt, and 1025
    // completes again without a second report.
    user().SetCurTasks(std::vector<std::string>{});
    tasks().GetCurTasks();
    EXPECT_TRUE(tasks().CheckRed());
    EXPECT_EQ(Tracked("task").size(), 1u);

    user().SetCurTasks(std::vector<std::string>{"2001"});
    EXPECT_FALSE(tasks().CheckRed());
    EXPECT_EQ(redDots.back(), false);
}

TEST_F(TaskManagerTest, PlayerServicesAskForTheDotOnceStarted) {
    // With the hook emptied, the dots below have to come through what Start installs. Setting the
    // list raises none, while the two totals raise one each: 4999 leaves 1100 open and 5000
    // completes it.
    TaskRedDot::CheckRed = nullptr;
    TaskManager::Start();
    user().SetCurTasks(std::vector<std::string>{"1100"});
    user().SetTotalGetCoinWithPig(4999.0f);
    user().SetTotalGetCoinWithPig(5000.0f);
    EXPECT_EQ(redDots, (std::vector<bool>{false, true}));
}

}  // namespace
