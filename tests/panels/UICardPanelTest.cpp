/*
 * Opens the card panel through the panel manager and reads the built node tree back by path, once
 * for a player without cards and once for a player given three. The first case walks the scroll
 * content's children in tree order, so it checks sequence and geometry as well as texts. In the
 * second the cards are given before the panel opens, and the panel is closed through its own
 * button.
 */
#include "panels/ProgressionPanelTestSupport.h"
#include "panels/UICardPanel.h"


namespace {

using UICardPanelTest = ProgressionPanelTest;

const std::string kContent = "UICardPanel/Scroll/Content";

TEST_F(UICardPanelTest, NewPlayerSeesEveryCardGreyInEightSections) {
    // Recording has to start before Open, because the event checked next is raised while the panel
    // opens.
    PanelEvents events;
    panels().Open(UICardPanel::kName);
    EXPECT_EQ(events.Bools(EventUtil::onFlushCardRed), std::vector<bool>{false});
    EXPECT_FALSE(Visible("UICardPanel/Text_Title"));

    UiNode* content = Node(kContent);
    ASSERT_NE(content, nullptr);
    std::vector<std::string> cells;
    std::vector<std::string> titles;
    // A child's name carries its id: "Title_" is six characters and "Cell_" is five, so
    // "Cell_1001" yields "1001". Inactive children that are not titles stay out of the count.
    for (const auto& child : content->Children()) {
        const std::string& name = child->Name();
        if (name.rfind("Title_", 0) == 0) {
            titles.push_back(name.substr(6));
        } else if (child->ActiveSelf()) {
            cells.push_back(name.substr(5));
            const std::string card = kContent + "/" + name + "/jigsaw_4";
            EXPECT_EQ(TextOf(card + "/CurLevelBg/CurLevel"), "0") << name;
            EXPECT_TRUE(ImageOf(card + "/Frame/Icon")->Grayscale()) << name;
            EXPECT_FALSE(Visible(card + "/Frame/NotOpen")) << name;
            EXPECT_EQ(TextOf(card + "/Slider_ShowCard/CurNum"), "0/1") << name;
            EXPECT_FALSE(Visible(card + "/Slider_GetCard")) << name;
            EXPECT_FLOAT_EQ(Node(card)->Layout().localScale.x, 0.8f);
        }
    }
    // Stops here on a wrong count, since the indexed reads below need at least 17 entries.
    ASSERT_EQ(cells.size(), 26u);
    EXPECT_EQ(cells.front(), "1001");
    EXPECT_EQ(cells[15], "1016");
    EXPECT_EQ(cells[16], "1018");
    EXPECT_EQ(cells.back(), "106");
    // Area 0 comes between 6 and 7, so the sections do not follow numeric order.
    EXPECT_EQ(titles, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "0", "7"}));
    // Each section starts in the left column, just below its title.
    const std::vector<std::pair<const char*, const char*>> starts = {
        {"1001", "1"}, {"1004", "2"}, {"1007", "3"}, {"1010", "4"}, {"1013", "5"}, {"1016", "6"}, {"1018", "0"}, {"101", "7"}};
    for (const auto& [card, area] : starts) {
        const UiLayout& cell = Node(kContent + "/Cell_" + card)->Layout();
        const UiLayout& title = Node(kContent + "/Title_" + area)->Layout();
        EXPECT_FLOAT_EQ(cell.anchoredPosition.x, UICardPanel::left) << card;
        EXPECT_FLOAT_EQ(cell.anchoredPosition.y - title.anchoredPosition.y, UICardPanel::spacing) << card;
    }
    EXPECT_EQ(TextOf(kContent + "/Title_0"), "General area");
    EXPECT_EQ(TextOf(kContent + "/Title_6"), "Store area");

    // 26 cards and 6 sections that had to skip a right-hand cell: 16 rows.
    EXPECT_FLOAT_EQ(content->Layout().sizeDelta.y, 1750.0f + 260.0f + 950.0f * 16);
    // The rare pets start a fresh row below the last general card.
    const UiNode* lastGeneral = Node(kContent + "/Cell_1021");
    const UiNode* firstPet = Node(kContent + "/Cell_101");
    // The last general card sits in the right-hand column, so that section leaves no gap; the
    // pets' title alone adds the extra spacing to the row height.
    EXPECT_FLOAT_EQ(lastGeneral->Layout().anchoredPosition.x, UICardPanel::left + UICardPanel::cellWidth);
    EXPECT_FLOAT_EQ(firstPet->Layout().anchoredPosition.y - lastGeneral->Layout().anchoredPosition.y,
                    UICardPanel::cellHigh + UICardPanel::spacing);
}

TEST_F(UICardPanelTest, CollectedCardsInColourAndTopLevelFull) {
    // The three cards cover the slider's states: 1003 at level 1 with nothing towards its next
    // level (0/1), 104 at level 4 with 2 of 3, and 1019 at level 10, where the 5 held give way to
    // "Max" and a full bar.
    GiveCard(1003, 1);
    GiveCard(1019, 10, 5);
    GiveCard(104, 4, 2);
    panels().Open(UICardPanel::kName);

    const std::string sign = kContent + "/Cell_1003/jigsaw_4";
    EXPECT_FALSE(ImageOf(sign + "/Frame/Icon")->Grayscale());
    EXPECT_EQ(TextOf(sign + "/CurLevelBg/CurLevel"), "1");
    EXPECT_EQ(TextOf(sign + "/Slider_ShowCard/CurNum"), "0/1");
    EXPECT_EQ(TextOf(sign + "/Des"), "Reception Area coins improves 20%");

    const std::string pet = kContent + "/Cell_104/jigsaw_4";
    EXPECT_EQ(TextOf(pet + "/Slider_ShowCard/CurNum"), "2/3");
    EXPECT_NEAR(ImageOf(pet + "/Slider_ShowCard/LevelSlider")->FillAmount(), 2.0f / 3.0f, 1e-6);
    EXPECT_EQ(TextOf(pet + "/Name"), "Persian Cat");

    const std::string top = kContent + "/Cell_1019/jigsaw_4";
    EXPECT_EQ(TextOf(top + "/Slider_ShowCard/CurNum"), "Max");
    EXPECT_FLOAT_EQ(ImageOf(top + "/Slider_ShowCard/LevelSlider")->FillAmount(), 1.0f);
    // At the top level only the number is hidden; its background stays.
    EXPECT_FALSE(Visible(top + "/CurLevelBg/CurLevel"));
    EXPECT_TRUE(Visible(top + "/CurLevelBg"));
    EXPECT_EQ(TextOf(top + "/Des"), "[Promotion Horn] for 90 people");

    Click("UICardPanel/BtnClose");
    EXPECT_FALSE(panels().IsOpen(UICardPanel::kName));
}

}  // namespace
