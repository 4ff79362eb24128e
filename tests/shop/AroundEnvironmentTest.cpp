// The surroundings follow progress: room looks by the open rooms, card figures by the owned
// cards, the investor by its interval.
#include "ShopTestSupport.h"
#include "config/FluidTemplate.h"
#include "config/GlobalTemplate.h"
#include "engine/core/Debuger.h"
#include "player/CardManager.h"
#include "shop/AroundEnvironment.h"

#include <gtest/gtest.h>

// Each test starts from the scene the base fixture builds and works on the component found in it.
class AroundEnvironmentTest : public ShopTest {
protected:
    // The base set-up has to come first, because the lookup needs its scene.
    void SetUp() override {
        ShopTest::SetUp();
        around = scene().Find("GameMap/Environment")->GetComponent<AroundEnvironment>();
        ASSERT_NE(around, nullptr);
    }
    // Reads the node's own flag, whatever its parents' state. The path must exist, as the result
    // of Find is used unchecked.
    bool Active(const std::string& path) { return scene().Find(path)->ActiveSelf(); }
    AroundEnvironment* around = nullptr;
};

TEST_F(AroundEnvironmentTest, RoomSlotsShowBuildingSitesUntilTheRoomOpens) {
    // The checkout takes no slot: two entries open slot 1 only, and three open slots 1 and 2.
    ASSERT_EQ(user().RoomDatas().size(), 2u);  // the checkout and room 2
    struct Case { int slot; bool open; };
    const auto check = [&](const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            const std::string s = std::to_string(c.slot);
            // The building site is the opposite of the other two nodes, so a slot never shows both
            // looks at once.
            EXPECT_EQ(Active("GameMap/Environment/Incompletes/Incomplete" + s), !c.open) << s;
            EXPECT_EQ(Active("GameMap/Environment/Completes/Complete" + s), c.open) << s;
            EXPECT_EQ(Active("GameMap/Environment/CardAreas/CardArea" + s), c.open) << s;
        }
    };
    check({{1, true}, {2, false}, {3, false}, {4, false}});
    // A copy of the last entry is enough to open slot 2, which no room of its own has been added
    // for.
    user().RoomDatas().push_back(user().RoomDatas().back());
    // The surroundings are brought up to date by this event, so it must follow the change to the
    // data.
    EventMgr::Notify(EventUtil::onRoomChange, true);
    check({{1, true}, {2, true}, {3, false}, {4, false}});
}

TEST_F(AroundEnvironmentTest, OwnedCardsShowTheirFigureAndHideWhatTheyReplace) {
    const FluidTemplate* row = nullptr;
    // The row is searched for instead of named, so the test survives changes to the table as long
    // as one simple card has both its own figure and one to replace in the scene.
    for (const FluidTemplate* r : FluidTemplate::Dic().Rows()) {
        if (r->isComplex == 0 && !r->disappear.empty() && around->FindGoByName(r->model_name) &&
            around->FindGoByName(r->disappear)) {
            row = r;
            break;
        }
    }
    ASSERT_NE(row, nullptr) << "the layout has a card figure that replaces another";
    Node* figure = around->FindGoByName(row->model_name);
    Node* other = around->FindGoByName(row->disappear);
    ASSERT_FALSE(CardManager::instance().IsGetCard(row->key));
    EXPECT_FALSE(figure->ActiveSelf());
    EXPECT_TRUE(other->ActiveSelf());
    // One chip must complete the card, which the next line makes sure of; otherwise the figures
    // would rightly stay as they were.
    CardManager::instance().RecordCardChip(row->key);
    ASSERT_TRUE(CardManager::instance().IsCollectCardAllById(std::stoi(row->key)));
    EventMgr::Notify(EventUtil::onOpenScenePart);
    EXPECT_TRUE(figure->ActiveSelf());
    EXPECT_FALSE(other->ActiveSelf());
}

TEST_F(AroundEnvironmentTest, FindGoByNameLooksOnlyAtFiguresInGroups) {
    EXPECT_EQ(around->FindGoByName("no such figure"), nullptr);
    EXPECT_EQ(around->FindGoByName(""), nullptr);
    // Figures sit two levels below CardTrs: its children are groups, and their children are the
    // figures a name can find.
    const Node* group = around->CardTrs->GetChild(0);
    EXPECT_EQ(around->FindGoByName(group->Name()), nullptr);  // a group is not a figure
    EXPECT_EQ(around->FindGoByName(group->GetChild(0)->Name()), group->GetChild(0));
}

TEST_F(AroundEnvironmentTest, TheInvestorReturnsAFullIntervalAfterEachReset) {
    const float interval = GlobalTemplate::Tem(std::string("publicity_cd"))->goobal_num;
    // Keeps the first run below, half a second short of the interval, a real stretch of time.
    ASSERT_GT(interval, 1.0f);
    Node* richMan = around->RichMan;
    EXPECT_FALSE(richMan->ActiveSelf());
    // With an interval of 10, the figure is hidden at 9.5 and shown at 10.5. The reset then starts
    // a full count again, so it is hidden at 20 and back at 21.
    Run(interval - 0.5f);
    EXPECT_FALSE(richMan->ActiveSelf());
    Run(1.0f);
    EXPECT_TRUE(richMan->ActiveSelf());
    map->ResetRichMan();  // what a tap on the figure does
    EXPECT_FALSE(richMan->ActiveSelf());
    Run(interval - 0.5f);
    EXPECT_FALSE(richMan->ActiveSelf());
    Run(1.0f);
    EXPECT_TRUE(richMan->ActiveSelf());
    around->ResetRichMan();
    // Shows the figure at once, although the reset just before has started a new interval.
    map->ShowRichMan();  // the tutorial's call
    EXPECT_TRUE(richMan->ActiveSelf());
}

TEST_F(AroundEnvironmentTest, AMissingFigureIsLoggedOnceAndTheOtherRowsGoOn) {
    // Two figure rows in table order: the first loses its figure, the second is owned.
    std::vector<const FluidTemplate*> rows;
    for (const FluidTemplate* r : FluidTemplate::Dic().Rows()) {
        if (r->isComplex == 0 && around->FindGoByName(r->model_name)) rows.push_back(r);
    }
    ASSERT_GE(rows.size(), 2u);
    // The rename comes after the rows are collected, so the table still asks for a name the scene
    // no longer has.
    around->FindGoByName(rows[0]->model_name)->SetName("renamed");
    Node* second = around->FindGoByName(rows[1]->model_name);
    CardManager::instance().RecordCardChip(rows[1]->key);
    ASSERT_TRUE(CardManager::instance().IsCollectCardAllById(std::stoi(rows[1]->key)));
    std::vector<std::string> errors;
    // The listener writes to a local vector, so it is removed right after the one flush it
    // observes.
    const int handle = Debuger::AddListener([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error) errors.emplace_back(text);
    });
    around->FlushCards();
    Debuger::RemoveListener(handle);
    // Comparing the whole list also rules out a repeat of the message and errors about other rows.
    EXPECT_EQ(errors, std::vector<std::string>{"显示：Card节点下没有找到配置数据:" + rows[0]->model_name});
    // This row comes later in the table than the broken one, so its figure shows that the pass
    // went on.
    EXPECT_TRUE(second->ActiveSelf());
}
