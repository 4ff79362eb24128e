/*
 * Opens the task panel through the panel manager, then reads and clicks its node tree as a player
 * would, checking row order, texts, sprites and colours against the player's data. Row order is
 * taken from anchored positions, not from child order. Room levels are set before the panel opens,
 * so the rows are built from them. Claims are checked twice: in the coin or gem total and in the
 * rows that leave or join the list.
 */
#include "panels/ProgressionPanelTestSupport.h"
#include "engine/ui/UiToggle.h"
#include "panels/UITaskPanel.h"
#include "player/RoomData.h"
#include "progression/TaskManager.h"

namespace {

using UITaskPanelTest = ProgressionPanelTest;

const std::string kTasks = std::string("UITaskPanel/") + UITaskPanel::kTaskList;
const std::string kAchievements = std::string("UITaskPanel/") + UITaskPanel::kAchievementList;

// The keys of the shown rows of a list, top to bottom.
std::vector<std::string> ShownRows(const std::string& list) {
    // Pairs sort by y first and by key on equal y, so the result is stable even if two rows share
    // a position. Ascending y is top to bottom here.
    std::vector<std::pair<float, std::string>> rows;
    for (const auto& child : ProgressionPanelTest::Node(list)->Children()) {
        // Hidden rows are skipped. substr(5) cuts the "Item_" prefix, so "Item_2001" gives "2001";
        // a shown child with a name under five characters would throw.
        if (child->ActiveSelf()) rows.emplace_back(child->Layout().anchoredPosition.y, child->Name().substr(5));
    }
    std::sort(rows.begin(), rows.end());
    std::vector<std::string> keys;
    for (const auto& row : rows) keys.push_back(row.second);
    return keys;
}

// Room ids start at 1 and the container at 0, so Room(2) is index 1. The id must be at least 1.
// The reference lets a test change the live data.
RoomData& Room(int id) { return UserDataManager::instance().RoomDatas()[static_cast<std::size_t>(id - 1)]; }

TEST_F(UITaskPanelTest, FirstOpenListsEveryChainHeadNearestToDoneFirst) {
    PanelEvents events;
    Room(2).main_speed_lv = 4;  // 4/5 of "2110", ahead of the other speed rows
    panels().Open(UITaskPanel::kName);
    EXPECT_EQ(events.Bools(EventUtil::onFlushTaskRed), std::vector<bool>{false}) << "the list did not exist yet";

    EXPECT_EQ(ShownRows(kTasks), (std::vector<std::string>{"2001", "2015", "2034", "2053", "2072"}));
    const std::vector<std::string> achievements = ShownRows(kAchievements);
    ASSERT_EQ(achievements.size(), 36u);
    EXPECT_EQ(achievements[0], "1025");  // done
    EXPECT_EQ(achievements[1], "2110");  // 4/5
    TaskManager& tasks = TaskManager::instance();
    // Neighbours are compared with >=, so rows with equal progress may stand in either order.
    for (std::size_t i = 1; i < achievements.size(); ++i) {
        EXPECT_GE(tasks.ProgressFraction(*TaskTemplate::Tem(achievements[i - 1])),
                  tasks.ProgressFraction(*TaskTemplate::Tem(achievements[i])));
    }

    // The finished row 1025 and the unfinished row 2034 below are a pair: the button sprite, its
    // text colour and the mask depend on whether the task is done.
    const std::string done = kAchievements + "/Item_1025";
    EXPECT_EQ(SpriteOf(done + "/BtnGet"), "btn_lvse");
    EXPECT_FALSE(Visible(done + "/BtnGet/RawImage_mask_button1"));
    EXPECT_EQ(Node(done + "/BtnGet/Text")->GetComponent<UiText>()->Color(), UiColor::White());
    EXPECT_EQ(Node(done + "/Money")->GetComponent<UiText>()->Color(), (UiColor{247 / 255.0f, 9 / 255.0f, 242 / 255.0f, 1}));
    EXPECT_EQ(TextOf(done + "/Des"), "Build cleaning area");

    const std::string grooming = kTasks + "/Item_2034";
    EXPECT_EQ(TextOf(grooming + "/Des"), "【Grooming Area】reaches Lv.25");
    EXPECT_EQ(TextOf(grooming + "/Slider/Num"), "0/25") << "room 3 is not built";
    EXPECT_EQ(SpriteOf(grooming + "/BtnGet"), "btn_huise");
    EXPECT_EQ(Node(grooming + "/BtnGet/Text")->GetComponent<UiText>()->Color(),
              (UiColor{126 / 255.0f, 133 / 255.0f, 151 / 255.0f, 1}));
    EXPECT_EQ(Node(grooming + "/Money")->GetComponent<UiText>()->Color(), (UiColor{87 / 255.0f, 218 / 255.0f, 65 / 255.0f, 1}));
    EXPECT_EQ(TextOf(kTasks + "/Item_2072/Money"), "3.00k");
    EXPECT_EQ(TextOf(kAchievements + "/Item_1007/Des"), "Watch videos 5 times");
    EXPECT_EQ(TextOf(kAchievements + "/Item_1001/Des"), "Hire the gorgeous secretary");

    // Closing asks for the dot again: now the list exists and 1025 is done.
    panels().Close(UITaskPanel::kName);
    // Only the last value counts, because the event has already been raised with false on opening.
    EXPECT_EQ(events.Bools(EventUtil::onFlushTaskRed).back(), true);
}

TEST_F(UITaskPanelTest, ClaimPaysAndShowsTheFollowUpInTheSamePanel) {
    Room(1).main_price_lv = 60;  // past 25 and 50: the follow-up is done when it joins
    panels().Open(UITaskPanel::kName);
    // A copy taken before any claim; the later totals are this amount plus 500 and then plus 1000.
    const BigDecimal coins = user().TotalCoin();

    Click(kTasks + "/Item_2015/BtnGet");  // not done: nothing
    EXPECT_EQ(user().TotalCoin(), coins);
    EXPECT_NE(Node(kTasks + "/Item_2015"), nullptr);

    Click(kTasks + "/Item_2001/BtnGet");
    EXPECT_EQ(user().TotalCoin().GetValue(), (coins + BigDecimal("500")).GetValue());
    // The claimed row is removed from the tree, not merely hidden, so its path finds no node.
    EXPECT_EQ(Node(kTasks + "/Item_2001"), nullptr);
    const std::vector<std::string> rows = ShownRows(kTasks);
    EXPECT_EQ(rows.front(), "2002") << "done at once, so first";
    EXPECT_EQ(SpriteOf(kTasks + "/Item_2002/BtnGet"), "btn_lvse");
    EXPECT_EQ(TextOf(kTasks + "/Item_2002/Slider/Num"), "60/50");
    // 60/50 is 1.2, but the bar stops at full while the text keeps the real numbers.
    EXPECT_FLOAT_EQ(ImageOf(kTasks + "/Item_2002/Slider/LevelSlider")->FillAmount(), 1.0f);

    Click(kTasks + "/Item_2002/BtnGet");
    EXPECT_EQ(user().TotalCoin().GetValue(), (coins + BigDecimal("1000")).GetValue());
    EXPECT_EQ(TextOf(kTasks + "/Item_2003/Slider/Num"), "60/75");
    // Level 60 is short of 75, so this third click in the chain pays nothing and the total stays
    // at plus 1000.
    Click(kTasks + "/Item_2003/BtnGet");
    EXPECT_EQ(user().TotalCoin().GetValue(), (coins + BigDecimal("1000")).GetValue());

    // Diamonds from the other tab.
    const int gems = user().Gem();
    Click(kAchievements + "/Item_1025/BtnGet");
    EXPECT_EQ(user().Gem(), gems + 15);
    EXPECT_EQ(Node(kAchievements + "/Item_1025"), nullptr);
}

TEST_F(UITaskPanelTest, TabsShowOneListAtATime) {
    panels().Open(UITaskPanel::kName);
    EXPECT_TRUE(Visible("UITaskPanel/Offset/Scroll1"));
    EXPECT_FALSE(Visible("UITaskPanel/Offset/Scroll2"));
    // The toggle is clicked through its component. Both lists are checked before and after, so a
    // tab that shows its own list without hiding the other would fail.
    Node("UITaskPanel/Offset/Toggle2")->GetComponent<UiToggle>()->Click();
    EXPECT_FALSE(Visible("UITaskPanel/Offset/Scroll1"));
    EXPECT_TRUE(Visible("UITaskPanel/Offset/Scroll2"));
}

}  // namespace
