/*
 * Checks which labels are reported as too big for their boxes, and with what measurements. Each
 * test builds a small node tree, passes its root to the fixture's Find and inspects the returned
 * overflows by path and size. A headless renderer supplies the text measuring; no frame is drawn.
 */
#include "engine/gfx/Renderer.h"
#include "engine/gfx/TextFitCheck.h"
#include "engine/ui/UiCanvasScaler.h"
#include "engine/ui/UiNode.h"
#include "engine/ui/UiText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A 600 x 100 label at 60 pixels on the reference canvas.
UiText* Label(UiNode& parent, const std::string& name, const std::string& text, bool wrap = false) {
    // Labels under one parent share the same rectangle and overlap, which doesn't matter because
    // they are measured and not drawn.
    UiNode* node = parent.CreateChild(name);
    node->SetTopLeftRect(100.0f, 100.0f, 600.0f, 100.0f);
    auto* label = node->AddComponent<UiText>();
    label->SetFontSize(60.0f);
    label->SetWrap(wrap);
    label->SetText(text);
    return label;
}

class TextFitCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        renderer = Renderer::CreateHeadless(540, 960, error);
        ASSERT_NE(renderer, nullptr) << error;
    }

    // The checker lives only for this call, so its count is saved in checked before it goes; each
    // call overwrites the previous count.
    std::vector<TextOverflow> Find(const UiNode& root) {
        TextFitCheck check(renderer->Text());
        auto found = check.Find(root, UiCanvasScaler(), 540.0f, 960.0f);
        checked = check.Checked();
        return found;
    }

    std::unique_ptr<Renderer> renderer;
    int checked = 0;
};

TEST_F(TextFitCheckTest, ReportsOnlyTheVisibleTextsTooLongForTheirBox) {
    const auto canvas = UiNode::Create("Canvas");
    UiNode& root = *canvas;
    Label(root, "Short", "Tasks");
    Label(root, "Chinese", "任务与成就");
    Label(root, "TooLong", "A word from our sponsor, made deliberately far too long");
    Label(root, "TooTall", "A wrapped text that needs more than the one line its box has room for", true);
    Label(root, "Hidden", "A hidden text far too long for its box, never seen")->Node().SetActive(false);
    Label(root, "Faded", "A faded text far too long for its box, never seen")->Node().SetAlpha(0.0f);
    Label(root, "Empty", "");

    const auto found = Find(root);
    // The four are Short, Chinese, TooLong and TooTall; the first two are measured but fit, so
    // they add to the count without being reported.
    EXPECT_EQ(checked, 4) << "hidden, faded and empty texts are not measured";
    // A fatal assertion, because the lines below index found[0] and found[1]. They also rely on
    // results coming in the order the labels were created.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].path, "Canvas/TooLong");
    EXPECT_GT(found[0].width, 600.0f);
    EXPECT_EQ(found[0].boxWidth, 600.0f);
    EXPECT_EQ(found[1].path, "Canvas/TooTall");
    // With wrapping on, the excess shows in height against the 100-unit box, whereas the unwrapped
    // TooLong exceeds the 600-unit width.
    EXPECT_GT(found[1].height, 100.0f);
}

TEST_F(TextFitCheckTest, MeasuresAScaledNodeAsLaidOut) {
    // A card shown at half size fits as it does at full size; a pulsing label that does
    // not fit unscaled is reported whatever its scale at the moment.
    const auto canvas = UiNode::Create("Canvas");
    UiNode& root = *canvas;
    UiNode* card = root.CreateChild("Card");
    card->SetTopLeftRect(0.0f, 0.0f, 800.0f, 400.0f);
    card->Layout().localScale = {0.5f, 0.5f};
    Label(*card, "Name", "Shower Curtain");
    UiText* pulse = Label(root, "Pulse", "Food Temptation and more besides");
    pulse->Node().Layout().localScale = {1.08f, 1.08f};

    const auto found = Find(root);
    // Name sits under the half-scale card and must not appear, so its text may not be compared at
    // full size with a box shrunk to 300.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].path, "Canvas/Pulse");
    // The box is reported unscaled: 600, not 600 x 1.08 = 648.
    EXPECT_FLOAT_EQ(found[0].boxWidth, 600.0f);
}

}  // namespace
