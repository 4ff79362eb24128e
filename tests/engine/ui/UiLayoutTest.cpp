/*
 * Checks how UI nodes turn layout values into rectangles, how a canvas of fixed resolution is
 * fitted into a window, and how the node tree is searched, reordered and cloned. The layout tests
 * hang nodes under a 1536 x 2726 canvas and compare rectangles that depend on the whole parent
 * chain with numbers worked out by hand. The scaler tests use the same size as their reference
 * resolution and need no nodes. In the tree tests a shared pointer owns the root, and the raw
 * child pointers are valid only while their tree keeps those nodes alive.
 */
#include "engine/ui/UiCanvasScaler.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiNode.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiToggle.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<UiNode> Canvas() {
    auto canvas = UiNode::Create("Canvas");
    canvas->SetTopLeftRect(0, 0, 1536, 2726);
    return canvas;
}

void ExpectRect(const UiRect& r, float x, float y, float w, float h) {
    EXPECT_FLOAT_EQ(r.x, x);
    EXPECT_FLOAT_EQ(r.y, y);
    EXPECT_FLOAT_EQ(r.width, w);
    EXPECT_FLOAT_EQ(r.height, h);
}

}  // namespace

// An anchor is a fraction of the parent's size, the offset moves the pivot away from it, and the
// size is the anchored span plus the delta. For the bottom-right case the corner is (1100, 2200),
// the offset brings the pivot to (1095, 2195), and a pivot of (1, 1) on a 40 x 40 box puts the
// top-left at (1055, 2155).
TEST(UiLayout, AnchorsPivotAndStretch) {
    struct Case {
        const char* what;
        // The braces in the table fill, in order, the two anchors, the pivot, the offset, the size
        // delta and the scale.
        UiLayout layout;
        UiRect expected;
    };
    // Parent: 1000 x 2000 at (100, 200).
    const Case cases[] = {
        {"centred point anchor", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {1, 1}},
         {500, 1150, 200, 100}},
        {"top-left corner, offset down-right", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 60}, {1, 1}},
         {110, 220, 50, 60}},
        {"bottom-right corner, pivot bottom-right", {{1, 1}, {1, 1}, {1, 1}, {-5, -5}, {40, 40}, {1, 1}},
         {1055, 2155, 40, 40}},
        {"full stretch with 10 px margins", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {1, 1}},
         {110, 210, 980, 1980}},
        {"top strip stretched across", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 100}, {1, 1}},
         {100, 230, 1000, 100}},
        {"scaled about a centre pivot", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {2, 0.5f}},
         {400, 1175, 400, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto canvas = Canvas();
        UiNode* parent = canvas->CreateChild("Parent");
        parent->SetTopLeftRect(100, 200, 1000, 2000);
        UiNode* child = parent->CreateChild("Child");
        // The whole layout is overwritten through the returned reference, so none of the child's
        // defaults take part in the result.
        child->Layout() = c.layout;
        ExpectRect(child->Rect(), c.expected.x, c.expected.y, c.expected.width, c.expected.height);
    }
}

TEST(UiLayout, ParentScaleAndPivotCarryToChildren) {
    auto canvas = Canvas();
    UiNode* parent = canvas->CreateChild("Parent");
    parent->Layout().sizeDelta = {400, 400};  // centred on the canvas: (568, 1163)
    parent->Layout().pivot = {0, 0};          // its top-left sits at the canvas centre
    // Scaling works about the pivot, here the top-left corner, so that corner stays at (768, 1363)
    // while 400 x 400 shrinks to 200 x 200.
    parent->Layout().localScale = {0.5f, 0.5f};
    UiNode* child = parent->CreateChild("Child");
    // The margin counts in the parent's unscaled units: 400 - 2 * 20 leaves 360, and the parent's
    // scale of 0.5 makes that a 10 px inset and a 180 px side.
    child->StretchToParent(20);
    ExpectRect(parent->Rect(), 768, 1363, 200, 200);
    ExpectRect(child->Rect(), 778, 1373, 180, 180);
}

TEST(UiLayout, LocalAndWorldPositionMoveThePivot) {
    auto canvas = Canvas();
    UiNode* parent = canvas->CreateChild("Parent");
    parent->SetTopLeftRect(0, 0, 1000, 1000);  // pivot at its top-left
    UiNode* child = parent->CreateChild("Child");
    child->SetAnchors({1, 1}, {1, 1});
    child->SetSize(100, 100);
    // A local position runs from the parent's pivot to the child's pivot; with the anchor at the
    // far corner and no offset that is the full 1000 on both axes.
    EXPECT_EQ(child->LocalPosition(), Vector2(1000, 1000));
    child->SetLocalPosition({300, 400});
    // The setter works back to an offset from the anchor: 300 - 1000 = -700 and 400 - 1000 = -600.
    EXPECT_EQ(child->Layout().anchoredPosition, Vector2(-700, -600));
    ExpectRect(child->Rect(), 250, 350, 100, 100);

    parent->Layout().localScale = {2, 2};
    // The parent's pivot is at the origin and its scale is 2, so world 100 is local 50.
    child->SetWorldPosition({100, 100});
    EXPECT_EQ(child->LocalPosition(), Vector2(50, 50));
    EXPECT_EQ(child->WorldPivot(), Vector2(100, 100));
}

TEST(UiCanvasScaler, MatchAndLetterbox) {
    struct Case {
        float windowW, windowH, match;
        float scale;
        UiRect canvas;
    };
    // Match 0 takes the scale from the width, match 1 from the height. In the second row 1363 /
    // 2726 = 0.5, the canvas is 768 wide, and the bars get (1000 - 768) / 2 = 116 each. In the
    // last row both ratios are 2, so the blend cannot change the result.
    const Case cases[] = {
        {768, 1363, 0, 0.5f, {0, 0, 768, 1363}},              // same aspect
        {1000, 1363, 1, 0.5f, {116, 0, 768, 1363}},           // wider: height fits, bars left and right
        {768, 2000, 0, 0.5f, {0, 318.5f, 768, 1363}},         // taller: width fits, bars top and bottom
        {1536 * 2, 2726 * 2, 0.5f, 2.0f, {0, 0, 3072, 5452}},  // blended match, same aspect
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windowW);
        UiCanvasScaler scaler;
        scaler.SetWindowSize(c.windowW, c.windowH);
        scaler.SetMatch(c.match);
        EXPECT_FLOAT_EQ(scaler.Scale(), c.scale);
        ExpectRect(scaler.CanvasInWindow(), c.canvas.x, c.canvas.y, c.canvas.width, c.canvas.height);
        // A point off the centre, at different fractions on the two axes, would show a swapped
        // axis or a lost bar offset on the round trip.
        const Vector2 reference{1536 * 0.25f, 2726 * 0.75f};
        const Vector2 window = scaler.ReferenceToWindow(reference);
        EXPECT_NEAR(scaler.WindowToReference(window).x, reference.x, 1e-3);
        EXPECT_NEAR(scaler.WindowToReference(window).y, reference.y, 1e-3);
    }
}

TEST(UiCanvasScaler, BarsAreOffTheCanvasAndBadSizesAreRefused) {
    UiCanvasScaler scaler;
    scaler.SetWindowSize(1000, 1363);
    // 1000 / 1363 is wider than the reference aspect, so the height decides; 540 / 1200 further
    // down is narrower, so the width does.
    scaler.SetMatch(UiCanvasScaler::MatchForAspect(1000, 1363));
    EXPECT_FLOAT_EQ(scaler.Match(), 1.0f);
    EXPECT_FALSE(scaler.IsOnCanvas({50, 600}));  // left bar
    EXPECT_TRUE(scaler.IsOnCanvas({500, 600}));
    // The canvas starts at x = 116, so window x = 50 maps to (50 - 116) / 0.5 = -132: points in a
    // bar are converted, not clamped.
    EXPECT_LT(scaler.WindowToReference({50, 600}).x, 0.0f);
    EXPECT_FLOAT_EQ(UiCanvasScaler::MatchForAspect(540, 1200), 0.0f);

    scaler.SetWindowSize(0, 100);  // refused: the old size stays, and so does its scale
    EXPECT_EQ(scaler.WindowSize(), Vector2(1000, 1363));
    EXPECT_FLOAT_EQ(scaler.Scale(), 0.5f);
    scaler.SetReferenceResolution(768, 1363);  // the scale follows every other change
    EXPECT_FLOAT_EQ(scaler.Scale(), 1.0f);
    scaler.SetMatch(0.0f);
    EXPECT_FLOAT_EQ(scaler.Scale(), 1000.0f / 768.0f);
}

TEST(UiNodeTree, FindByPathWithSpacesAndParentheses) {
    auto root = UiNode::Create("UIGrowUpPanel");
    root->SetPathRoot(true);
    UiNode* bottom = root->CreateChild("Bottom");
    bottom->CreateChild("Div")->CreateChild("Price_BtnUp");
    UiNode* div1 = bottom->CreateChild("Div (1)");
    UiNode* carrier = div1->CreateChild("Carrier_BtnUp");
    div1->SetActive(false);  // inactive nodes are still found

    EXPECT_EQ(root->Find("Bottom/Div (1)/Carrier_BtnUp"), carrier);
    EXPECT_EQ(carrier->FullPath(), "UIGrowUpPanel/Bottom/Div (1)/Carrier_BtnUp");
    EXPECT_NE(root->Find("Bottom/Div/Price_BtnUp"), nullptr);
    // Empty segments at the start, middle or end match nothing, and names must agree exactly,
    // including the space before the parenthesis.
    for (const char* bad : {"", "Bottom/", "/Bottom", "Bottom//Div", "Bottom/Div (2)", "Bottom/Div(1)"}) {
        EXPECT_EQ(root->Find(bad), nullptr) << bad;
    }
}

TEST(UiNodeTree, FullPathStopsAtThePanelRoot) {
    auto canvas = UiNode::Create("Canvas");
    UiNode* panel = canvas->CreateChild("Common")->CreateChild("UIMainPanel");
    UiNode* button = panel->CreateChild("BtnGrowUp");
    EXPECT_EQ(button->FullPath(), "Canvas/Common/UIMainPanel/BtnGrowUp");
    panel->SetPathRoot(true);
    // The path root's own name is still part of the path, and the flag counts at the time of the
    // call, so the same button now reports a shorter path.
    EXPECT_EQ(button->FullPath(), "UIMainPanel/BtnGrowUp");
}

TEST(UiNodeTree, SiblingOrderAndReparenting) {
    auto root = UiNode::Create("Root");
    UiNode* a = root->CreateChild("A");
    UiNode* b = root->CreateChild("B");
    UiNode* c = root->CreateChild("C");
    c->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0), c);
    // An index past the end is clamped to the last place: C, A, B becomes C, B, A.
    a->SetSiblingIndex(99);
    EXPECT_EQ(root->GetChild(2), a);
    EXPECT_EQ(b->GetSiblingIndex(), 1);

    // A cycle is refused and leaves the tree as it was.
    EXPECT_EQ(a->AddChild(root), nullptr);
    EXPECT_EQ(root->ChildCount(), 3);

    // Adding a node that already has a parent moves it, with no separate detach; the shared
    // reference keeps it owned meanwhile.
    b->AddChild(c->SharedRef());
    EXPECT_EQ(root->ChildCount(), 2);
    EXPECT_EQ(c->Parent(), b);
}

TEST(UiNodeTree, ActiveInHierarchyFollowsParents) {
    auto root = UiNode::Create("Root");
    UiNode* child = root->CreateChild("Child");
    root->SetActive(false);
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    root->SetActive(true);
    EXPECT_TRUE(child->ActiveInHierarchy());
}

TEST(UiNodeTree, CloneCopiesWidgetsAndRemapsInnerReferences) {
    auto row = UiNode::Create("Div");
    row->SetSize(300, 80);
    auto* image = row->AddComponent<UiImage>();
    image->SetSpriteName("btn_lvse");
    image->SetType(UiImage::ImageType::Filled);
    image->SetFillAmount(0.25f);
    UiNode* check = row->CreateChild("Checkmark");
    auto* toggle = row->AddComponent<UiToggle>();
    // This reference points inside the row, so the clone has to swap it for its own node of the
    // same place.
    toggle->SetGraphic(check);
    row->CreateChild("TextName")->AddComponent<UiText>()->SetText("Reception Area");

    auto copy = row->Clone();
    EXPECT_EQ(copy->Name(), "Div");
    EXPECT_EQ(copy->Layout().sizeDelta, Vector2(300, 80));
    EXPECT_EQ(copy->GetComponent<UiImage>()->SpriteName(), "btn_lvse");
    EXPECT_FLOAT_EQ(copy->GetComponent<UiImage>()->FillAmount(), 0.25f);
    EXPECT_EQ(copy->Find("TextName")->GetComponent<UiText>()->Text(), "Reception Area");
    // The copied toggle drives the copy's checkmark, not the template's.
    EXPECT_EQ(copy->GetComponent<UiToggle>()->Graphic(), copy->Find("Checkmark"));
    // Only the copy is switched on: had both toggles shared one checkmark, the template's would
    // light up as well.
    copy->GetComponent<UiToggle>()->SetIsOn(true);
    EXPECT_TRUE(copy->Find("Checkmark")->ActiveSelf());
    EXPECT_FALSE(check->ActiveSelf());
}
