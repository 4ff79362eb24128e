/*
 * Tests how touches travel through a tree of UI nodes. A touch looks for the topmost node that
 * accepts it, goes up to the nearest component that handles it, and becomes a click, a toggle, a
 * scroll, a slider change or the focus of a text field. Some cases open panels through a
 * PanelManager and use its input, while others build a bare node tree and put a UiInput on it.
 * Coordinates are canvas pixels with y growing downwards, on a canvas of 1536 by 2726. The checks
 * compare the path of the node that was hit, counters and recorded events.
 */
#include "engine/ui/PanelManager.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiScrollRect.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiToggle.h"
#include "engine/ui/UiToggleGroup.h"
#include "engine/ui/UiTouchMask.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include <functional>
#include <map>

namespace {

class TestPanel : public UIPanel {};

// Builds a button from an image, which makes the node touchable, and a button component that
// reacts. The rectangle is relative to the parent's top left corner. The counter may be null;
// otherwise the listener keeps the pointer, so the counter has to stay in place as long as the
// button can be clicked.
UiNode* AddButton(UiNode& parent, const std::string& name, UiRect rect, int* clicks) {
    UiNode* node = parent.CreateChild(name);
    node->SetTopLeftRect(rect.x, rect.y, rect.width, rect.height);
    node->AddComponent<UiImage>();
    auto* button = node->AddComponent<UiButton>();
    if (clicks) button->onClick().AddListener([clicks] { ++*clicks; });
    return node;
}

// A manager whose panels are built by the given builders.
class UiInputTest : public ::testing::Test {
protected:
    // Only registers the panel. Its nodes do not exist until Open runs the builder, so a pointer
    // that a builder fills in is valid only after that.
    void Define(const std::string& name, std::function<void(UiNode&)> builder) {
        m_manager.Register(name, [] { return std::make_unique<TestPanel>(); }, std::move(builder));
    }
    UiTouchResult Tap(float x, float y) { return m_manager.Input().Tap({x, y}); }

    PanelManager m_manager;
    // Buttons keep pointers to these counters. Adding keys to a std::map does not move its
    // existing values, which a vector or an unordered container with open addressing would not
    // promise.
    std::map<std::string, int> m_clicks;
};

}  // namespace

TEST_F(UiInputTest, HigherLayersAndLaterSiblingsAreHitFirst) {
    Define("Back", [this](UiNode& root) { AddButton(root, "BtnFull", {0, 0, 1536, 2726}, &m_clicks["full"]); });
    Define("Front", [this](UiNode& root) {
        AddButton(root, "BtnA", {100, 100, 400, 400}, &m_clicks["a"]);
        AddButton(root, "BtnB", {300, 300, 400, 400}, &m_clicks["b"]);  // later sibling, overlaps A
    });
    m_manager.Open("Front", UILevel::PopUI);
    m_manager.Open("Back", UILevel::Common);  // opened later but on a lower layer

    // Here A (100 to 500) and B (300 to 700) overlap on both axes, and the later sibling B takes
    // the touch. At 150 only A is hit, and at 1000 neither is, so the touch falls through to the
    // lower layer.
    EXPECT_EQ(Tap(350, 350).hitPath, "Front/BtnB");
    EXPECT_EQ(Tap(150, 150).hitPath, "Front/BtnA");
    EXPECT_EQ(Tap(1000, 1000).hitPath, "Back/BtnFull");
    EXPECT_EQ(m_clicks["b"], 1);
    EXPECT_EQ(m_clicks["a"], 1);
    EXPECT_EQ(m_clicks["full"], 1);

    m_manager.Hide("Front");
    // A hidden panel no longer blocks, so the same point now reaches the panel below.
    EXPECT_EQ(Tap(350, 350).hitPath, "Back/BtnFull");
}

TEST_F(UiInputTest, InactiveNodesAndNonTargetsAreSkipped) {
    Define("P", [this](UiNode& root) {
        UiNode* button = AddButton(root, "BtnGrowUp", {0, 0, 500, 500}, &m_clicks["grow"]);
        // A label and an icon over the button: the label is no target, the icon's touch
        // goes up to the button.
        UiNode* label = root.CreateChild("Label");
        label->SetTopLeftRect(0, 0, 500, 100);
        label->AddComponent<UiText>()->SetText("Upgrade");
        UiNode* icon = button->CreateChild("Icon");
        icon->SetTopLeftRect(100, 100, 100, 100);
        icon->AddComponent<UiImage>();
        // As a later sibling of the same size this button would win each touch if its inactive
        // state were ignored.
        UiNode* hidden = AddButton(root, "Hidden", {0, 0, 500, 500}, &m_clicks["hidden"]);
        hidden->SetActive(false);
        UiNode* glass = root.CreateChild("Glass");
        glass->SetTopLeftRect(0, 0, 500, 500);
        // Comes last and so lies on top, but an image with its raycast target off lets touches
        // pass.
        glass->AddComponent<UiImage>()->SetRaycastTarget(false);
    });
    m_manager.Open("P");

    // This point lies under the label, the hidden button and the glass. The next one, at 150, also
    // lies on the icon inside the button, and both count as clicks on the button.
    EXPECT_EQ(Tap(50, 50).hitPath, "P/BtnGrowUp");
    EXPECT_EQ(Tap(150, 150).hitPath, "P/BtnGrowUp");
    EXPECT_EQ(m_clicks["grow"], 2);
    EXPECT_EQ(m_clicks["hidden"], 0);

    const UiTouchResult miss = Tap(900, 900);
    EXPECT_FALSE(miss.taken);
    EXPECT_EQ(miss.hitPath, "none");
}

TEST_F(UiInputTest, MaskPassesTouchesOnlyInsideItsTarget) {
    Define("UIGrowUpPanel", [this](UiNode& root) {
        UiNode* bottom = root.CreateChild("Bottom");
        bottom->StretchToParent();
        UiNode* div = bottom->CreateChild("Div");
        div->StretchToParent();
        AddButton(*div, "Price_BtnUp", {100, 1000, 300, 150}, &m_clicks["price"]);
        AddButton(*div, "Speed_BtnUp", {600, 1000, 300, 150}, &m_clicks["speed"]);
    });
    Define("UIGameGuidePanel", [](UiNode& root) {
        // The mask covers the whole panel, and the panel is opened on the Toast level, above the
        // one with the buttons.
        UiNode* mask = root.CreateChild("Mask");
        mask->StretchToParent();
        mask->AddComponent<UiImage>()->SetColor({0, 0, 0, 0.6f});
        mask->AddComponent<UiTouchMask>();
    });
    m_manager.Open("UIGrowUpPanel");
    auto* mask = m_manager.FindNode("UIGameGuidePanel/Mask");
    // Nothing can be found by path before the panel is opened.
    EXPECT_EQ(mask, nullptr);
    m_manager.Open("UIGameGuidePanel", UILevel::Toast);
    mask = m_manager.FindNode("UIGameGuidePanel/Mask");
    ASSERT_NE(mask, nullptr);

    // Without a target the mask takes everything.
    EXPECT_EQ(Tap(200, 1050).hitPath, "UIGameGuidePanel/Mask");
    EXPECT_EQ(m_clicks["price"], 0);

    UiNode* price = m_manager.FindNode("UIGrowUpPanel/Bottom/Div/Price_BtnUp");
    // The target belongs to another panel on a lower level. The mask opens a hole over its
    // rectangle, x 100 to 400 and y 1000 to 1150, and a touch in there goes on to the nodes below.
    mask->GetComponent<UiTouchMask>()->SetTarget(price);
    const UiTouchResult inside = Tap(200, 1050);
    EXPECT_EQ(inside.hitPath, "UIGrowUpPanel/Bottom/Div/Price_BtnUp");
    EXPECT_TRUE(inside.clicked);
    EXPECT_EQ(m_clicks["price"], 1);
    // This point lies on the speed button, which would be clicked if the mask let everything
    // through once it had a target.
    const UiTouchResult outside = Tap(700, 1050);
    EXPECT_EQ(outside.hitPath, "UIGameGuidePanel/Mask");
    EXPECT_TRUE(outside.taken);
    EXPECT_EQ(m_clicks["speed"], 0);
    EXPECT_EQ(Tap(-200, 1050).hitPath, "UIGameGuidePanel/Mask") << "beside the canvas of a wide window";
    ASSERT_TRUE(mask->GetComponent<UiTouchMask>()->Hole().has_value());
    EXPECT_EQ(*mask->GetComponent<UiTouchMask>()->Hole(), price->Rect());

    // The target's panel goes away: the mask swallows everything again.
    m_manager.Close("UIGrowUpPanel");
    m_manager.Update();
    EXPECT_EQ(Tap(200, 1050).hitPath, "UIGameGuidePanel/Mask");
    // The mask may not hold on to a target that has been destroyed, so the hole is gone with the
    // panel.
    EXPECT_FALSE(mask->GetComponent<UiTouchMask>()->Hole().has_value());
}

TEST_F(UiInputTest, ScreenCoversTakeTouchesBesideTheCanvasAndOtherNodesDoNot) {
    // A dim mask as panels build it, under a canvas-sized button that is placed, not stretched.
    Define("UIDialog", [](UiNode& root) {
        UiNode* content = root.CreateChild("Content");
        content->StretchToParent();
        // Mask, Content and panel root are all stretched, so the mask counts as a cover of the
        // whole screen, not just of the canvas.
        UiNode* mask = content->CreateChild("Mask");
        mask->StretchToParent();
        mask->AddComponent<UiImage>()->SetColor({0, 0, 0, 0.6f});
    });
    // Has exactly the canvas size but is placed at fixed coordinates, so its touch area ends at
    // the canvas edge.
    Define("UIPlaced", [this](UiNode& root) { AddButton(root, "BtnAll", {0, 0, 1536, 2726}, &m_clicks["all"]); });
    // Beside a wide window's canvas, above and below a tall one's.
    const Vector2 beside[] = {{-300, 1000}, {1900, 1000}, {700, -200}, {700, 3000}};
    m_manager.Open("UIPlaced");
    for (const Vector2 p : beside) EXPECT_EQ(Tap(p.x, p.y).hitPath, "none") << p.x << "," << p.y;
    EXPECT_EQ(Tap(700, 1000).hitPath, "UIPlaced/BtnAll");
    m_manager.Open("UIDialog", UILevel::PopUI);
    for (const Vector2 p : beside) {
        const UiTouchResult r = Tap(p.x, p.y);
        EXPECT_EQ(r.hitPath, "UIDialog/Content/Mask") << p.x << "," << p.y;
        EXPECT_TRUE(r.taken);
    }
    // Only the tap at 700, 1000 counted. The others fell beside the canvas, and those made with
    // the dialog open went to its mask.
    EXPECT_EQ(m_clicks["all"], 1);
}

namespace {

// A 1000-pixel viewport at y 500 with 2000 pixels of content holding one button.
struct ScrollFixture {
    std::shared_ptr<UiNode> root = UiNode::Create("List");
    UiNode* content = nullptr;
    UiScrollRect* scroll = nullptr;
    // Initialised from root, so it has to be declared after it.
    UiInput input{*root};
    int clicks = 0;
    int downs = 0;
    int ups = 0;

    ScrollFixture() {
        root->SetPathRoot(true);
        root->SetTopLeftRect(0, 0, 1536, 2726);
        UiNode* view = root->CreateChild("Scroll View");
        view->SetTopLeftRect(0, 500, 1000, 1000);
        view->AddComponent<UiImage>();
        scroll = view->AddComponent<UiScrollRect>();
        content = view->CreateChild("Content");
        // Twice the height of the viewport, which leaves 1000 pixels to scroll.
        content->SetTopLeftRect(0, 0, 1000, 2000);
        scroll->SetContent(content);
        // The row sits 100 pixels into the content, so it covers y 600 to 800 on the canvas before
        // any scrolling.
        UiNode* row = AddButton(*content, "BtnRow", {0, 100, 1000, 200}, &clicks);
        auto* button = row->GetComponent<UiButton>();
        button->onPointerDown().AddListener([this] { ++downs; });
        button->onPointerUp().AddListener([this] { ++ups; });
    }
    // Reads 500 when the list is at its start and gets smaller as the content scrolls up.
    float Top() const { return content->Rect().Top(); }
};

}  // namespace

TEST(UiInputDrag, SmallMovesClickAndLongMovesScroll) {
    ScrollFixture f;
    f.input.Press({500, 700});
    f.input.Move({510, 690});  // within the threshold
    UiTouchResult r = f.input.Release({510, 690});
    EXPECT_TRUE(r.clicked);
    EXPECT_EQ(r.hitPath, "List/Scroll View/Content/BtnRow");
    EXPECT_EQ(f.clicks, 1);
    EXPECT_FLOAT_EQ(f.Top(), 500);

    f.input.Press({500, 700});
    f.input.Move({500, 650});
    // The two moves add up to 100 pixels, past the threshold, so the touch becomes a drag and the
    // content goes from 500 to 400.
    f.input.Move({500, 600});
    EXPECT_TRUE(f.input.IsDragging());
    r = f.input.Release({500, 600});
    // The row moved along to y 500 to 700, so the finger is still over it. The click is dropped
    // because of the drag, not because of the position.
    EXPECT_FALSE(r.clicked);
    EXPECT_EQ(f.clicks, 1);
    EXPECT_FLOAT_EQ(f.Top(), 400);  // the content followed the finger all the way
    EXPECT_EQ(f.downs, 2);
    // The button gets its pointer-up even when the press turned into a scroll, so it cannot stay
    // in its pressed state.
    EXPECT_EQ(f.ups, 2);

    // Released away from the button it pressed: no click.
    f.input.Press({500, 700});
    // Without a Move in between, the release itself applies the distance: 700 pixels down from 400
    // is stopped at the start, 500. The drag below counts from there.
    f.input.Release({500, 1400});
    EXPECT_EQ(f.clicks, 1);

    // Scrolled above the viewport, the row is neither hit nor clicked there.
    f.scroll->OnDrag({0, -250});  // the row now spans y 350..550; the viewport starts at 500
    // The row does reach y 400, but that part lies outside the viewport and is cut off for touches
    // too. At 520 the row and the viewport overlap.
    EXPECT_EQ(f.input.Tap({500, 400}).hitPath, "none");
    EXPECT_EQ(f.input.Tap({500, 520}).hitPath, "List/Scroll View/Content/BtnRow");
}

TEST(UiInputDrag, ScrollingIsClampedAtBothEnds) {
    ScrollFixture f;
    f.input.Press({500, 1400});
    // A movement of 6400 pixels, far more than the 1000 there are to scroll.
    f.input.Move({500, -5000});
    f.input.Release({500, -5000});
    EXPECT_FLOAT_EQ(f.Top(), 500 - 1000);  // bottom of the content at the viewport's bottom
    EXPECT_FLOAT_EQ(f.scroll->ScrollProgress(), 1.0f);

    f.input.Wheel({500, 1000}, 3);  // three steps toward the start
    // Each wheel step moves 100 pixels, so three steps lead from -500 to -200. The 100 steps below
    // would overshoot and stop at the start.
    EXPECT_FLOAT_EQ(f.Top(), -500 + 300);
    f.input.Wheel({500, 1000}, 100);
    EXPECT_FLOAT_EQ(f.Top(), 500);
    EXPECT_FLOAT_EQ(f.scroll->ScrollProgress(), 0.0f);

    // Content that fits does not move.
    f.content->Layout().sizeDelta = {1000, 800};
    f.scroll->OnDrag({0, -300});
    EXPECT_FLOAT_EQ(f.Top(), 500);
}

TEST(UiToggleGroup, ExclusiveGroupKeepsOneOn) {
    auto root = UiNode::Create("UIGameCenterPanel");
    root->SetPathRoot(true);
    root->SetTopLeftRect(0, 0, 1536, 2726);
    UiNode* groupNode = root->CreateChild("ToggleGroup");
    groupNode->StretchToParent();
    auto* group = groupNode->AddComponent<UiToggleGroup>();
    std::vector<std::string> changes;
    std::vector<UiToggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        const std::string name = "Toggle" + std::to_string(i + 1);
        UiNode* node = groupNode->CreateChild(name);
        node->SetTopLeftRect(i * 500.0f, 0, 400, 200);
        UiNode* background = node->CreateChild("Background");
        background->StretchToParent();
        // The toggle's own node has no image, so the touch lands on this child and goes up to the
        // toggle.
        background->AddComponent<UiImage>();
        auto* toggle = node->AddComponent<UiToggle>();
        toggle->SetGroup(group);
        // The name is captured by value because it ends with each round of the loop, while the
        // list of changes outlives the toggles' use.
        toggle->onValueChanged().AddListener([&changes, name](bool on) { changes.push_back(name + (on ? "+" : "-")); });
        toggles.push_back(toggle);
    }
    // Sets the starting state without an event, so the list of changes holds only what the taps
    // cause.
    toggles[0]->SetIsOnWithoutNotify(true);
    UiInput input(*root);

    // Tapping the background reaches the toggle above it.
    EXPECT_EQ(input.Tap({600, 100}).hitPath, "UIGameCenterPanel/ToggleGroup/Toggle2");
    // The toggle that was on is switched off before the listener of the new one runs, so listeners
    // hear the "off" first.
    EXPECT_EQ(changes, (std::vector<std::string>{"Toggle1-", "Toggle2+"}));
    EXPECT_EQ(group->ActiveToggle(), toggles[1]);

    // The toggle that is on stays on when the group may not be empty.
    changes.clear();
    input.Tap({600, 100});
    EXPECT_TRUE(toggles[1]->IsOn());
    EXPECT_TRUE(changes.empty());

    // With this set, a tap on the toggle that is on switches it off and leaves the group empty.
    group->SetAllowSwitchOff(true);
    input.Tap({600, 100});
    EXPECT_FALSE(group->AnyTogglesOn());
    EXPECT_EQ(changes, (std::vector<std::string>{"Toggle2-"}));

    toggles[2]->SetInteractable(false);
    input.Tap({1100, 100});
    // The group is empty and the tap lands on the third toggle, x 1000 to 1400, so only the
    // interactable flag keeps it off.
    EXPECT_FALSE(toggles[2]->IsOn());
}

// The group lists its toggles and each toggle points to its group, so whichever is destroyed first
// has to remove itself from the other.
TEST(UiToggleGroup, DestroyingEitherSideLeavesNoDanglingLink) {
    auto root = UiNode::Create("Root");
    UiNode* groupNode = root->CreateChild("Group");
    auto* group = groupNode->AddComponent<UiToggleGroup>();
    UiNode* a = root->CreateChild("A");
    auto* toggleA = a->AddComponent<UiToggle>();
    toggleA->SetGroup(group);
    auto* toggleB = root->CreateChild("B")->AddComponent<UiToggle>();
    toggleB->SetGroup(group);
    a->Detach();  // A is freed
    EXPECT_EQ(group->Toggles().size(), 1u);
    groupNode->Detach();  // the group is freed
    EXPECT_EQ(toggleB->Group(), nullptr);
    // Switching on would consult the group if the toggle still had one, so this also shows that
    // the link was cleared.
    toggleB->SetIsOn(true);
    EXPECT_TRUE(toggleB->IsOn());
}

TEST(UiInputDrag, HorizontalScrollIgnoresTheOtherAxis) {
    auto root = UiNode::Create("Tabs");
    root->SetTopLeftRect(0, 0, 1536, 2726);
    UiNode* view = root->CreateChild("View");
    view->SetTopLeftRect(0, 0, 1000, 300);
    view->AddComponent<UiImage>();
    auto* scroll = view->AddComponent<UiScrollRect>();
    scroll->SetAxis(UiScrollRect::Axis::Horizontal);
    UiNode* content = view->CreateChild("Content");
    content->SetTopLeftRect(0, 0, 3000, 300);
    content->Layout().localScale = {0.5f, 0.5f};  // 1500 wide on screen: 500 to scroll
    scroll->SetContent(content);

    UiInput input(*root);
    input.Press({900, 100});
    // Moves 200 to the left and 300 down. Only the horizontal part counts, and it moves the
    // content by 200 canvas pixels, not scaled by the content's 0.5.
    input.Move({700, 400});
    input.Release({700, 400});
    EXPECT_FLOAT_EQ(content->Rect().Left(), -200);
    EXPECT_FLOAT_EQ(content->Rect().Top(), 0);
    scroll->SetScrollProgress(1.0f);
    // The end of the range: 1500 pixels on screen less the viewport's 1000.
    EXPECT_FLOAT_EQ(content->Rect().Left(), -500);
    EXPECT_FLOAT_EQ(scroll->ScrollRange(), 500);
}

TEST(UiInputFailures, AThrowingHandlerIsLoggedAndTheTouchEnds) {
    auto root = UiNode::Create("P");
    root->SetPathRoot(true);
    root->SetTopLeftRect(0, 0, 1536, 2726);
    UiNode* node = AddButton(*root, "BtnBroken", {0, 0, 100, 100}, nullptr);
    // The exception must not leave Tap. It is caught, logged with the node's path and the text of
    // the exception, and the result still names the node that was hit.
    node->GetComponent<UiButton>()->onClick().AddListener([] { throw std::runtime_error("boom"); });
    UiInput input(*root);
    LogCapture log;
    const UiTouchResult r = input.Tap({50, 50});
    EXPECT_EQ(r.hitPath, "P/BtnBroken");
    // If the exception cut the release short, the input would still count as pressed and the next
    // touch would start in a wrong state.
    EXPECT_FALSE(input.IsPressed());
    EXPECT_TRUE(log.Contains("UiInput: click of P/BtnBroken failed: boom"));
}

#include "engine/ui/UiInputField.h"

TEST(UiInputField, TapFocusesTypingFiltersAndTappingElsewhereBlurs) {
    auto root = UiNode::Create("UISettingPanel");
    root->SetPathRoot(true);
    root->SetTopLeftRect(0, 0, 1536, 2726);
    UiNode* fieldNode = root->CreateChild("InputField");
    fieldNode->SetTopLeftRect(100, 100, 600, 120);
    fieldNode->AddComponent<UiImage>();
    UiNode* label = fieldNode->CreateChild("Text");
    label->StretchToParent();
    // The field shows its content in this child. A text is no touch target, so a tap on it lands
    // on the field's image.
    label->AddComponent<UiText>();
    auto* field = fieldNode->AddComponent<UiInputField>();
    field->SetContentType(UiInputField::ContentType::IntegerNumber);
    field->SetCharacterLimit(6);
    UiInput input(*root);

    input.TextInput("12");  // not focused yet
    EXPECT_EQ(field->Text(), "");
    EXPECT_EQ(input.Tap({200, 150}).hitPath, "UISettingPanel/InputField");
    // The integer filter works on each character: the letter, the space and the dot are dropped,
    // and "-1234" remains.
    input.TextInput("-1a2 3.4");
    EXPECT_EQ(label->GetComponent<UiText>()->Text(), "-1234");
    input.TextInput("5678");  // six characters at most
    // Five characters were there already, so only the 5 fits and the rest is cut off. The minus
    // sign counts towards the limit.
    EXPECT_EQ(field->Text(), "-12345");
    input.Backspace();
    EXPECT_EQ(field->Text(), "-1234");

    // A tap that hits nothing still takes the focus away, so the 9 typed next goes nowhere.
    input.Tap({1000, 1000});  // elsewhere
    input.TextInput("9");
    EXPECT_EQ(field->Text(), "-1234");
    EXPECT_FALSE(field->IsFocused());

    // Standard fields take any text; backspace removes whole characters; broken bytes are dropped.
    field->SetContentType(UiInputField::ContentType::Standard);
    // The byte 0xff cannot occur in valid UTF-8, so it is dropped while the two characters before
    // it stay.
    field->SetText("每秒\xff");
    EXPECT_EQ(field->Text(), "每秒");
    input.Tap({200, 150});
    input.Backspace();
    // Each of these characters takes three bytes in UTF-8. Removing a single byte would leave a
    // broken character behind.
    EXPECT_EQ(field->Text(), "每");
}

TEST_F(UiInputTest, SlidersFollowTheFingerFromThePressOnInWholeSteps) {
    // Filled in by the builder, so it is null until the panel is opened.
    UiSlider* slider = nullptr;
    Define("Video", [&slider](UiNode& root) {
        UiNode* node = root.CreateChild("Slider");
        node->SetTopLeftRect(100, 1000, 1000, 80);
        node->AddComponent<UiImage>();
        slider = node->AddComponent<UiSlider>();
        slider->SetMaxValue(10.0f);
        slider->SetWholeNumbers(true);
    });
    m_manager.Open("Video");
    std::vector<float> seen;
    slider->onValueChanged().AddListener([&seen](float v) { seen.push_back(v); });

    UiInput& input = m_manager.Input();
    EXPECT_EQ(input.Press({420, 1040}).hitPath, "Video/Slider");
    // The slider starts at x 100 and is 1000 wide, so 420 is 32 % of the way: 3.2 of 10, rounded
    // to 3. At 440 it is 3.4, which still rounds to 3, so no event follows.
    EXPECT_EQ(slider->Value(), 3.0f);  // 32 % of the way, rounded
    input.Move({440, 1040});
    EXPECT_EQ(seen, (std::vector<float>{3.0f})) << "a move within the same step changes nothing";
    input.Move({2000, 1040});  // beyond the right end
    input.Release({2000, 1040});
    // The finger has left the slider, but the press keeps it attached, and the value stops at the
    // maximum.
    EXPECT_EQ(slider->Value(), 10.0f);

    slider->SetInteractable(false);
    // A tap at 5 % of the way would bring the value close to zero if the slider still reacted.
    Tap(150, 1040);
    EXPECT_EQ(slider->Value(), 10.0f);
    // One event for each change of value: the release at the maximum and the tap on the disabled
    // slider add none.
    EXPECT_EQ(seen, (std::vector<float>{3.0f, 10.0f}));
}
