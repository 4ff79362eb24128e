/*
 * Draws interface trees, text and world shapes without a display and checks them by reading pixels
 * back. The Headless fixture supplies a 540 by 960 renderer, already cleared to a known
 * background, and a matching scaler; the other rendering tests build their own. A typical test
 * lays out nodes in the canvas's reference units, draws them with UiRenderer, reads the frame and
 * samples points found through the scaler's offset and scale. Caches are tested by their size, by
 * counting paints, or by comparing the textures they return.
 */
#include "engine/gfx/Renderer.h"
#include "engine/gfx/SpriteCache.h"
#include "engine/gfx/SpriteFactory.h"
#include "engine/gfx/TextRenderer.h"
#include "engine/gfx/UiRenderer.h"
#include "engine/gfx/Window.h"
#include "engine/gfx/WorldCanvas.h"
#include "engine/ui/PanelManager.h"
#include "engine/ui/UiCanvasScaler.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiNode.h"
#include "engine/ui/UiScrollRect.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTouchMask.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

// Untouched pixels are recognised by this colour, so tests have to draw in colours that differ
// from it.
constexpr Rgba kBackground{34, 30, 46, 255};

// Creating the directories again is no error, so tests can call this in any order.
std::filesystem::path OutputDir() {
    const auto dir = std::filesystem::path(PAWLOR_BINARY_DIR) / "tests" / "gfx-output";
    std::filesystem::create_directories(dir);
    return dir;
}

// Pixels of `rect` that differ from the background.
int Inked(const PixelImage& frame, RectF rect) {
    int n = 0;
    for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.h); ++y) {
        for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.w); ++x) {
            const Rgba p = frame.At(x, y);
            // The three channel differences are added up and must pass 24, so faint edges do not
            // count: a pixel of 42, 38, 54 differs by 8 + 8 + 8 = 24 and is still background.
            n += (std::abs(p.r - kBackground.r) + std::abs(p.g - kBackground.g) + std::abs(p.b - kBackground.b)) > 24 ? 1 : 0;
        }
    }
    return n;
}

// GoogleTest makes a new fixture object for each test, so no renderer, cache or scaler state
// carries over.
class Headless : public ::testing::Test {
protected:
    void SetUp() override {
        // Prove that no display is involved.
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        std::string error;
        m_renderer = Renderer::CreateHeadless(540, 960, error);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use
        // m_renderer without a check of their own.
        ASSERT_NE(m_renderer, nullptr) << error;
        m_renderer->BeginFrame(kBackground);
        // The scaler must be told the renderer's own size, or the places computed by Out() would
        // not match the frame.
        m_scaler.SetWindowSize(540, 960);
        m_scaler.SetMatch(UiCanvasScaler::MatchForAspect(540, 960));
    }

    // A canvas like the panel manager's: reference size, pinned at the top left.
    std::shared_ptr<UiNode> Canvas() {
        auto canvas = UiNode::Create("Canvas");
        canvas->Layout().anchorMin = canvas->Layout().anchorMax = canvas->Layout().pivot = {0, 0};
        canvas->SetSize(UiCanvasScaler::kReferenceWidth, UiCanvasScaler::kReferenceHeight);
        return canvas;
    }

    // Coordinates count from the parent's top left corner. The pointer returned does not own the
    // node, so the tests hold on to the canvas while they use it.
    static UiNode* Box(UiNode& parent, const std::string& name, float x, float y, float w, float h) {
        UiNode* n = parent.CreateChild(name);
        n->SetTopLeftRect(x, y, w, h);
        return n;
    }
    static UiImage* Image(UiNode& parent, const std::string& name, const std::string& sprite, float x, float y, float w, float h) {
        auto* img = Box(parent, name, x, y, w, h)->AddComponent<UiImage>();
        img->SetSpriteName(sprite);
        return img;
    }
    static UiText* Label(UiNode& parent, const std::string& name, const std::string& text, float x, float y, float w, float h,
                         float size, UiColor colour) {
        auto* t = Box(parent, name, x, y, w, h)->AddComponent<UiText>();
        t->SetText(text);
        t->SetFontSize(size);
        t->SetColor(colour);
        return t;
    }

    // Reference rectangle -> output pixels (540 / 1536 across, the canvas fills the width).
    RectF Out(float x, float y, float w, float h) const {
        // With k = 540 / 1536 = 0.3515625, an x of 128 lies 45 pixels into the canvas and a width
        // of 1280 becomes 450.
        const float k = m_scaler.Scale();
        const UiRect c = m_scaler.CanvasInWindow();
        return {c.x + x * k, c.y + y * k, w * k, h * k};
    }

    std::unique_ptr<Renderer> m_renderer;
    // Shared by UiRenderer::Draw and Out(), which keeps drawing and sampling on the same mapping.
    UiCanvasScaler m_scaler;
};

}  // namespace

TEST_F(Headless, DrawsAUiTreeWithChineseAndEnglishTextAndSavesAPng) {
    auto canvas = Canvas();
    UiNode& layer = *canvas->CreateChild("Common");
    // Stretched over the canvas, so positions inside the layer are canvas positions too.
    layer.StretchToParent();
    Image(layer, "Panel", "panel_bg", 128, 500, 1280, 1500);
    Label(layer, "Title", "升级房间", 268, 580, 1000, 150, 110, {0.45f, 0.28f, 0.2f, 1});
    Image(layer, "Icon", "img_bathtub02_part03", 568, 800, 400, 400);
    Label(layer, "Info", "Price: 1.25K per customer", 268, 1260, 1000, 100, 64, {0.35f, 0.3f, 0.4f, 1});
    UiImage* buy = Image(layer, "Buy", "btn_lvse", 418, 1450, 700, 230);
    // The label becomes a child of the button, so its rectangle starts at the button's corner and
    // not at the canvas's.
    Label(*buy->Node().Parent()->Find("Buy"), "Text", "Upgrade", 0, 0, 700, 210, 90, UiColor::White());
    Image(layer, "Close", "BtnClose", 1250, 440, 180, 180);
    Image(layer, "Coin", "icon_coin", 180, 1500, 150, 150);
    UiNode* hidden = Box(layer, "Hidden", 0, 2200, 1536, 400);
    // Bright red, so that it could not be overlooked if it were drawn.
    hidden->AddComponent<UiImage>()->SetColor({1, 0, 0, 1});
    hidden->SetActive(false);

    UiRenderer ui(*m_renderer);
    ui.Draw(*canvas, m_scaler);
    // Five images (Panel, Icon, Buy, Close, Coin) and three labels (Title, Info, Text). The canvas
    // and the layer carry neither and are not counted.
    EXPECT_EQ(ui.NodesDrawn(), 8);  // every active image and label, not the hidden one
    const auto path = OutputDir() / "mock_panel.png";
    const PngResult png = m_renderer->SavePng(path.string());
    ASSERT_TRUE(png.ok) << png.error;
    EXPECT_EQ(png.width, 540);
    EXPECT_EQ(png.height, 960);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_GT(std::filesystem::file_size(path), 1000u);

    // Must be read now, because the bare panel below is drawn with the same renderer and begins a
    // new frame.
    const PixelImage frame = m_renderer->ReadPixels();
    EXPECT_EQ(frame.At(10, 10), kBackground);                     // nothing drawn outside the nodes
    EXPECT_EQ(Inked(frame, Out(0, 2200, 1536, 400)), 0);          // inactive node skipped
    // The same panel in the same place but without its contents, so that any difference comes from
    // what lay on top of it.
    const PixelImage blankPanel = [&] {
        m_renderer->BeginFrame(kBackground);
        auto plain = Canvas();
        Image(*plain, "Panel", "panel_bg", 128, 500, 1280, 1500);
        ui.Draw(*plain, m_scaler);
        return m_renderer->ReadPixels();
    }();
    // Where the labels are, the frame differs from the bare panel: text was drawn there.
    auto differs = [&](RectF r) {
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y) {
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) n += frame.At(x, y) == blankPanel.At(x, y) ? 0 : 1;
        }
        return n;
    };
    // The limits are low on purpose: the exact number of pixels depends on the fonts installed.
    EXPECT_GT(differs(Out(268, 580, 1000, 150)), 400);    // Chinese title
    EXPECT_GT(differs(Out(268, 1260, 1000, 100)), 300);   // English line
    EXPECT_GT(differs(Out(568, 800, 400, 400)), 2000);    // the room picture
}

TEST_F(Headless, ChineseTextUsesTheCjkFontAndEnglishTheLatinOne) {
    FontSet& fonts = m_renderer->Text().Fonts();
    // One ideograph is enough to need the CJK font, even among Latin letters, while an accented
    // letter is not.
    EXPECT_TRUE(fonts.NeedsCjk("升级"));
    EXPECT_TRUE(fonts.NeedsCjk("Lv.5 升级"));
    EXPECT_FALSE(fonts.NeedsCjk("Upgrade"));
    EXPECT_FALSE(fonts.NeedsCjk("Café"));
    EXPECT_NE(fonts.Cjk().path, "");
    EXPECT_NE(fonts.Latin().path, "");
    // Real glyphs have real widths: two ideographs are about two ems.
    const float w = m_renderer->Text().MeasureWidth("升级", 40, false);
    // Two ems at size 40 are 80 pixels; the range leaves room for differences between fonts.
    EXPECT_GT(w, 60);
    EXPECT_LT(w, 100);
}

TEST_F(Headless, TextCacheStaysBoundedAndReusesBlocks) {
    TextRenderer& text = m_renderer->Text();
    text.SetCacheCapacity(16);
    TextStyle style;
    // The products are all different, so 200 distinct texts pass through a cache with room for 16.
    for (int i = 0; i < 200; ++i) text.Draw(std::to_string(i * 7919), style, {0, 0, 200, 40});
    EXPECT_LE(text.CacheSize(), 16u);
    const int before = text.RenderCount();
    text.Draw("same", style, {0, 0, 200, 40});
    text.Draw("same", style, {0, 0, 200, 40});
    // The first draw of "same" renders it and the second finds the finished block, so the count
    // rises by one.
    EXPECT_EQ(text.RenderCount(), before + 1);
}

TEST_F(Headless, BestFitShrinksTextUntilItFitsItsBox) {
    TextRenderer& text = m_renderer->Text();
    TextStyle style;
    style.size = 40;
    style.minSize = 8;
    const std::string long_text = "Expand capacity to serve more customers";
    // The result must lie between minSize and size and make the text fit the box, here on one
    // line.
    const float size = text.BestFitSize(long_text, style, 200, 40);
    EXPECT_LT(size, 40);
    EXPECT_GE(size, 8);
    EXPECT_LE(text.MeasureWidth(long_text, size, false), 200.5f);
    // Text that already fits keeps its full size.
    EXPECT_EQ(text.BestFitSize("Ok", style, 200, 40), 40);
    style.wrap = true;
    // This box is also taller, 100 instead of 40, which gives the wrapped lines their room.
    const float wrapped = text.BestFitSize(long_text, style, 200, 100);
    EXPECT_GT(wrapped, size);  // wrapping onto lines needs less shrinking
    EXPECT_LE(text.Measure(long_text, TextStyle{wrapped}, 200).height, 100.5f);
}

TEST_F(Headless, FilledImagesShowOnlyTheirFillAmount) {
    // A white texture takes on the colour of its tint, so one texture serves all three draws.
    const auto red = m_renderer->CreateTexture(SpriteFactory::Draw("white", 100, 100));
    ASSERT_NE(red, nullptr);
    // Half from the left fills x 0 to 50, so the sample at 25 is red and the one at 75 is not.
    m_renderer->DrawTexture(*red, {0, 0, 100, 100}, {255, 0, 0, 255}, {FillKind::Horizontal, 0.5f, FillOrigin::Left, true});
    // A quarter from the bottom fills y 75 to 100, so 90 is red and 40 is not.
    m_renderer->DrawTexture(*red, {200, 0, 100, 100}, {255, 0, 0, 255}, {FillKind::Vertical, 0.25f, FillOrigin::Bottom, true});
    m_renderer->DrawTexture(*red, {0, 200, 100, 100}, {255, 0, 0, 255}, {FillKind::Radial360, 0.25f, FillOrigin::Top, true});
    const PixelImage f = m_renderer->ReadPixels();
    EXPECT_EQ(f.At(25, 50).r, 255);
    EXPECT_EQ(f.At(75, 50), kBackground);
    EXPECT_EQ(f.At(250, 90).r, 255);
    EXPECT_EQ(f.At(250, 40), kBackground);
    // A quarter turn clockwise from the top covers the top-right quarter only.
    EXPECT_EQ(f.At(75, 225).r, 255);
    EXPECT_EQ(f.At(25, 225), kBackground);
    EXPECT_EQ(f.At(25, 275), kBackground);
    EXPECT_EQ(f.At(75, 275), kBackground);
}

TEST_F(Headless, WorldPrimitivesDrawWhereTheyAreAsked) {
    WorldCanvas world(*m_renderer);
    const std::array<PointF, 4> floor{{{270, 300}, {470, 400}, {270, 500}, {70, 400}}};
    world.Polygon(floor, {240, 220, 190, 255});
    // At x = 70 the shape ends at y = 60, so (70, 100) lies in the notch. At x = 30 its lower edge
    // is at y = 108, so (30, 100) is inside.
    const std::array<PointF, 5> wall{{{20, 20}, {120, 20}, {120, 120}, {70, 60}, {20, 120}}};  // not convex
    world.Polygon(wall, {200, 180, 230, 255});
    // The shadow reaches up to y = 680 at most, so the sample at y = 640 can only be inked by the
    // sprite.
    world.Shadow({270, 700}, 60, 20);
    world.Sprite("vonta4_dog01", {270, 700}, 0.5f);
    world.Ring({450, 100}, 40, 10, 0.5f, {110, 204, 98, 255});
    world.Bar({300, 850, 200, 30}, 0.5f, {240, 96, 96, 255});
    world.Text("+1.5K", {270, 900}, 32, {255, 230, 120, 255});
    const PixelImage f = m_renderer->ReadPixels();
    EXPECT_EQ(f.At(270, 400), (Rgba{240, 220, 190, 255}));
    EXPECT_EQ(f.At(70, 100), kBackground);  // the notch of the wall stays open
    EXPECT_EQ(f.At(30, 100), (Rgba{200, 180, 230, 255}));
    EXPECT_NE(f.At(270, 640), kBackground);  // the pet stands above its point
    EXPECT_NE(f.At(490, 100), kBackground);  // ring: right side filled (clockwise from the top)
    EXPECT_GT(Inked(f, {200, 880, 140, 40}), 80);
}

TEST_F(Headless, SpriteCacheReusesTexturesAcrossSmallSizeChanges) {
    SpriteCache& sprites = m_renderer->Sprites();
    const auto a = sprites.Get("btn_lvse", 240, 80);
    const auto b = sprites.Get("btn_lvse", 243, 81);  // a scale tween a few percent on
    // Sizes that are close together share one texture, so an animated scale does not make a new
    // one for each frame.
    EXPECT_EQ(a, b);
    EXPECT_NE(sprites.Get("btn_huise", 240, 80), a);
    // The last argument asks for the grey version, which must be cached apart from the coloured
    // one of the same name and size.
    const auto grey = sprites.Get("img_card_vonta4_dog06", 120, 160, true);
    ASSERT_NE(grey, nullptr);
    EXPECT_NE(grey, sprites.Get("img_card_vonta4_dog06", 120, 160));
    m_renderer->DrawTexture(*grey, {0, 0, 120, 160}, {});
    // The background's channels are unequal (34, 30, 46), so equal ones also show that the card
    // was drawn at all.
    const Rgba mid = m_renderer->ReadPixels().At(60, 60);
    EXPECT_TRUE(mid.r == mid.g && mid.g == mid.b) << "a grey card has no colour";
    sprites.SetCapacity(4);
    // Twenty different names against a capacity of four.
    for (int i = 0; i < 20; ++i) sprites.Get("thing_" + std::to_string(i), 64, 64);
    EXPECT_LE(sprites.Size(), 4u);
}

TEST_F(Headless, AFailedSaveReportsAnErrorAndLeavesNoFile) {
    // OutputDir() does not create this subdirectory, so the file cannot be opened for writing.
    const auto path = OutputDir() / "no-such-dir" / "shot.png";
    const PngResult png = m_renderer->SavePng(path.string());
    EXPECT_FALSE(png.ok);
    EXPECT_NE(png.error.find("shot.png"), std::string::npos);
    // A failed save must not leave a partial file beside the target either.
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".part"));
    EXPECT_FALSE(m_renderer->SavePng("").ok);
}

TEST(Window, WithoutADisplayOpeningFailsWithAClearError) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    Window window;
    // Some machines offer a display that needs neither variable. Opening cannot be made to fail
    // there, so the test is skipped.
    if (window.Open("Pawlor")) GTEST_SKIP() << "a display device is reachable without DISPLAY";
    EXPECT_FALSE(window.IsOpen());
    EXPECT_FALSE(window.Error().empty());
}

TEST(UiRendering, LetterboxMaskScrollClipAlphaAndMeasuring) {
    unsetenv("DISPLAY");
    std::string error;
    auto renderer = Renderer::CreateHeadless(800, 960, error);  // wider than the canvas: bars left and right
    ASSERT_NE(renderer, nullptr) << error;
    renderer->BeginFrame(kBackground);
    UiCanvasScaler scaler;
    scaler.SetWindowSize(800, 960);
    scaler.SetMatch(UiCanvasScaler::MatchForAspect(800, 960));
    const UiRect c = scaler.CanvasInWindow();
    // The samples below need a wide bar: one is at x = 20, and another lies 100 reference units
    // left of the canvas.
    ASSERT_GT(c.x, 100);

    auto canvas = UiNode::Create("Canvas");
    canvas->Layout().anchorMin = canvas->Layout().anchorMax = canvas->Layout().pivot = {0, 0};
    canvas->SetSize(UiCanvasScaler::kReferenceWidth, UiCanvasScaler::kReferenceHeight);
    // A full-canvas mask with a hole, as the tutorial shows it.
    UiNode* target = canvas->CreateChild("Target");
    target->SetTopLeftRect(600, 600, 300, 300);
    // Children draw in the order they are created, so the mask lies under the view and the stray
    // box, and their colours stay undimmed.
    UiNode* mask = canvas->CreateChild("Mask");
    mask->StretchToParent();
    mask->AddComponent<UiImage>()->SetColor({0, 0, 0, 0.6f});
    mask->AddComponent<UiTouchMask>()->SetTarget(target);
    // A scroll viewport whose content reaches far below it.
    UiNode* view = canvas->CreateChild("View");
    // The viewport covers y 1500 to 1900 and the content runs on to 2600. The sample at 1700 must
    // therefore show it and the one at 2100 must not.
    view->SetTopLeftRect(100, 1500, 600, 400);
    view->AddComponent<UiScrollRect>();
    UiNode* content = view->CreateChild("Content");
    content->SetTopLeftRect(0, 0, 600, 1100);
    content->AddComponent<UiImage>()->SetColor({0, 0, 1, 1});
    // Hanging past the canvas's left edge, over the bar.
    UiNode* stray = canvas->CreateChild("Stray");
    // Covers x -300 to 200, so there is a sample on each side of the canvas's edge: 100 on the
    // canvas and -100 on the bar.
    stray->SetTopLeftRect(-300, 2000, 500, 200);
    stray->AddComponent<UiImage>()->SetColor({1, 0, 0, 1});
    // Faded away entirely.
    UiNode* faded = canvas->CreateChild("Faded");
    faded->SetTopLeftRect(900, 2300, 400, 300);
    faded->AddComponent<UiImage>()->SetColor({1, 0, 0, 1});
    faded->SetAlpha(0);

    UiRenderer ui(*renderer);
    // The label at the end of the test stands alone, outside the drawn tree, and gets its widths
    // from this renderer's fonts through the measurer.
    ui.InstallTextMeasurer();
    ui.Draw(*canvas, scaler);
    const PixelImage f = renderer->ReadPixels();
    const float k = scaler.Scale();
    // Goes from reference units to window pixels: the scale first, then the canvas's offset.
    auto at = [&](float rx, float ry) { return f.At(static_cast<int>(c.x + rx * k), static_cast<int>(c.y + ry * k)); };

    EXPECT_EQ(at(750, 750), kBackground);                  // the hole shows what lies below
    EXPECT_NE(at(300, 300), kBackground);                  // the mask darkens elsewhere
    EXPECT_EQ(f.At(20, 480), at(300, 300));                // and over the letterbox bar too
    EXPECT_EQ(at(100, 2100), (Rgba{255, 0, 0, 255}));      // a node past the canvas's edge shows on it
    EXPECT_EQ(at(-100, 2100), at(300, 300));               // but not on the bar
    EXPECT_GT(at(300, 1700).b, 200);                       // content inside the viewport
    EXPECT_LT(at(300, 2100).b, 100);                       // content below the viewport is clipped
    // With the faded box invisible, both points show the background under the same mask.
    EXPECT_EQ(at(1100, 2450), f.At(static_cast<int>(c.x + 300 * k), static_cast<int>(c.y + 300 * k)));  // faded node invisible

    // Labels measure with the real fonts once the renderer is installed.
    auto label = UiNode::Create("Label");
    auto* text = label->AddComponent<UiText>();
    text->SetFontSize(40);
    text->SetText("升级");
    EXPECT_NEAR(text->PreferredWidth(), renderer->Text().MeasureWidth("升级", 40, false), 0.01f);
}

TEST(UiRendering, ScreenCoversReachTheWindowsEdgesAtAnyShape) {
    unsetenv("DISPLAY");
    constexpr Rgba kShop{240, 240, 240, 255};  // bright, so dimming shows
    const struct {
        int width, height;
        int barX, barY;  // a pixel of a letterbox bar
    } shapes[] = {{1200, 700, 20, 350}, {540, 1300, 270, 20}, {540, 960, -1, -1}};
    for (const auto& shape : shapes) {
        // Adds the window size to the message of each failure in this pass.
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        std::string error;
        auto renderer = Renderer::CreateHeadless(shape.width, shape.height, error);
        ASSERT_NE(renderer, nullptr) << error;
        PanelManager manager;
        manager.Scaler().SetWindowSize(static_cast<float>(shape.width), static_cast<float>(shape.height));
        manager.Scaler().SetMatch(UiCanvasScaler::MatchForAspect(static_cast<float>(shape.width), static_cast<float>(shape.height)));
        const UiRect c = manager.Scaler().CanvasInWindow();
        const int midX = static_cast<int>(c.x + c.width / 2), midY = static_cast<int>(c.y + c.height / 2);
        // Shows one panel for one frame and takes it down again, so the next call can register
        // another builder under the same name. The pixels can be read after closing because the
        // frame is already drawn.
        auto draw = [&](const std::function<void(UiNode&)>& build) {
            manager.Register("UIPanel", [] { return std::make_unique<UIPanel>(); }, build);
            manager.Open("UIPanel");
            renderer->BeginFrame(kShop);
            UiRenderer ui(*renderer);
            ui.Draw(manager.Canvas(), manager.Scaler());
            manager.Close("UIPanel");
            manager.Update();
            return renderer->ReadPixels();
        };
        // A dim mask, stretched down from the panel's root, as panels build theirs.
        const PixelImage masked = draw([](UiNode& root) {
            UiNode* mask = root.CreateChild("Mask");
            mask->StretchToParent();
            auto* image = mask->AddComponent<UiImage>();
            image->SetSpriteName("white");
            image->SetColor({0.05f, 0.04f, 0.08f, 0.6f});
        });
        const Rgba dim = masked.At(midX, midY);
        // The mask lets 0.4 of 240 through and adds 0.6 of about 13, which makes about 104; an
        // undimmed pixel would be 240.
        EXPECT_LT(dim.r, 120);
        // The corners lie in the bars where a shape has them. Matching the middle exactly rules
        // out a seam, a gap or a second layer of dimming.
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{shape.width - 1, shape.height - 1}}) {
            EXPECT_EQ(masked.At(x, y), dim) << "window corner " << x << "," << y;
        }
        // A full-screen picture keeps to the canvas, over a shade of the window.
        const PixelImage picture = draw([](UiNode& root) {
            UiNode* bg = root.CreateChild("Bg");
            bg->StretchToParent();
            bg->AddComponent<UiImage>()->SetSpriteName("bg_panel_yellow");
        });
        if (shape.barX >= 0) {
            // The expected shade is the one measured under the mask, so both kinds of cover must
            // dim the bars alike.
            EXPECT_EQ(picture.At(shape.barX, shape.barY), dim) << "the bar beside the picture is dimmed";
            EXPECT_NE(picture.At(midX, midY), dim) << "the picture is drawn on the canvas";
        }
        // A panel-sized box that is not stretched (an offset, a margin) is no cover.
        const PixelImage boxed = draw([](UiNode& root) {
            UiNode* card = root.CreateChild("Card");
            card->StretchToParent(10.0f);
            card->AddComponent<UiImage>()->SetColor({0, 0, 1, 1});
        });
        if (shape.barX >= 0) EXPECT_EQ(boxed.At(shape.barX, shape.barY), kShop);
        EXPECT_EQ(boxed.At(midX, midY), (Rgba{0, 0, 255, 255}));
    }
}

TEST(Fonts, AMissingFamilyFallsBackToAnInstalledFontAndSaysSo) {
    // Capturing has to start before the fonts are opened, or the messages would be missed.
    LogCapture log;
    FontSet fonts("No Such Family Qx", "No Such Chinese Family Qx");
    std::string error;
    ASSERT_TRUE(fonts.Open(error)) << error;
    // The message must name the family that was asked for, and the Latin and the Chinese font
    // report separately.
    EXPECT_TRUE(log.Contains("fonts: \"No Such Family Qx\" is not installed; Latin text uses"));
    EXPECT_TRUE(log.Contains("fonts: \"No Such Chinese Family Qx\" is not installed; Chinese text uses"));
    EXPECT_NE(fonts.Get(false, 20, false, 0), nullptr);
    EXPECT_NE(fonts.Get(true, 20, true, 2), nullptr);
}

TEST(UiRendering, DrawsThePanelManagersLayersBackToFront) {
    unsetenv("DISPLAY");
    std::string error;
    auto renderer = Renderer::CreateHeadless(540, 960, error);
    ASSERT_NE(renderer, nullptr) << error;
    PanelManager manager;
    auto fullScreen = [](UiColor colour) {
        // Copies the colour, since the parameter of the outer function is gone by the time the
        // panel is built.
        return [colour](UiNode& root) {
            UiNode* bg = root.CreateChild("Bg");
            bg->StretchToParent();
            bg->AddComponent<UiImage>()->SetColor(colour);
        };
    };
    manager.Register("UIBack", [] { return std::make_unique<UIPanel>(); }, fullScreen({0, 0, 1, 1}));
    manager.Register("UIFront", [] { return std::make_unique<UIPanel>(); }, fullScreen({1, 0, 0, 1}));
    // Opened front first: the layer, not the order of opening, decides what lies on top.
    manager.Open("UIFront", UILevel::PopUI);
    manager.Open("UIBack", UILevel::Common);
    manager.Scaler().SetWindowSize(540, 960);
    renderer->BeginFrame(kBackground);
    UiRenderer ui(*renderer);
    ui.Draw(manager.Canvas(), manager.Scaler());
    EXPECT_EQ(renderer->ReadPixels().At(270, 480), (Rgba{255, 0, 0, 255}));
    // With the front panel hidden the blue one shows, so it was open and only covered before.
    manager.Hide("UIFront");
    renderer->BeginFrame(kBackground);
    ui.Draw(manager.Canvas(), manager.Scaler());
    EXPECT_EQ(renderer->ReadPixels().At(270, 480), (Rgba{0, 0, 255, 255}));
}

TEST_F(Headless, RunawayAndBrokenTextIsDrawnSafely) {
    TextRenderer& text = m_renderer->Text();
    TextStyle style;
    style.size = 40;
    // At size 40 this line would run to several hundred thousand pixels, so the drawn width has to
    // be capped.
    const std::string runaway(20000, '9');
    const RectF drawn = text.Draw(runaway, style, {0, 0, 540, 60});
    EXPECT_LE(drawn.w, 8192);
    // The bytes FF and FE never occur in UTF-8, and E4 B8 is the start of a three-byte character
    // that breaks off. The readable part must still be drawn.
    EXPECT_GT(text.Draw("bad \xFF\xFE utf-8 \xE4\xB8", style, {0, 100, 540, 60}).w, 0);
    EXPECT_EQ(text.Draw("", style, {0, 200, 540, 60}).w, 0);
}

TEST_F(Headless, GreyImagesAreDrawnWithoutColourWhateverTheirTint) {
    auto canvas = Canvas();
    // The control: without its colours, the zero counts for the other two would prove nothing.
    Image(*canvas, "Owned", "img_card_vonta4_cat05", 100, 100, 500, 700);
    UiImage* grey = Image(*canvas, "NotOwned", "img_card_vonta4_cat05", 800, 100, 500, 700);
    grey->SetGrayscale(true);
    grey->SetColor({1.0f, 0.6f, 0.6f, 1.0f});  // a tint must not colour it again
    // No sprite here, so the grey conversion has to work on the tint alone.
    UiImage* plain = Image(*canvas, "Plain", "", 100, 1000, 400, 200);
    plain->SetColor({0.2f, 0.8f, 0.3f, 1.0f});
    plain->SetGrayscale(true);
    UiRenderer(*m_renderer).Draw(*canvas, m_scaler);
    const PixelImage f = m_renderer->ReadPixels();
    auto colourful = [&](RectF r) {
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); y += 2) {
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); x += 2) {
                const Rgba p = f.At(x, y);
                // Edges blend with the (purple) background; only the picture's own pixels count.
                const int fromBackground = std::abs(p.r - kBackground.r) + std::abs(p.g - kBackground.g) +
                                           std::abs(p.b - kBackground.b);
                // The background itself would count as colourful, as its channels spread by 46 -
                // 30 = 16.
                if (fromBackground < 120) continue;
                // A pixel has colour when its strongest and weakest channels are more than 12
                // apart, which leaves room for rounding.
                n += std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 12 ? 1 : 0;
            }
        }
        return n;
    };
    EXPECT_GT(colourful(Out(100, 100, 500, 700)), 200) << "the owned card keeps its colours";
    EXPECT_EQ(colourful(Out(800, 100, 500, 700)), 0);
    EXPECT_EQ(colourful(Out(100, 1000, 400, 200)), 0);
    // A card that was not drawn would also have no colourful pixels, so its presence is checked
    // separately.
    EXPECT_GT(Inked(f, Out(800, 100, 500, 700)), 500) << "the grey card is still drawn";
}

TEST_F(Headless, CachedLayersAndFiguresRepaintOnlyWhenTheirKeyChanges) {
    WorldCanvas world(*m_renderer);
    int paints = 0;
    Rgba colour{200, 60, 60, 255};
    // Takes the colour by reference, so a change to it reaches the screen only when the layer is
    // painted again.
    auto ground = [&] {
        ++paints;
        const std::array<PointF, 4> all{{{0, 0}, {540, 0}, {540, 960}, {0, 960}}};
        world.Polygon(all, colour);
    };
    world.CachedLayer(1, ground);
    // Clears the frame, so the colour read below must come from the kept picture.
    m_renderer->BeginFrame(kBackground);
    world.CachedLayer(1, ground);  // a still camera: the same picture, not painted again
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(m_renderer->ReadPixels().At(270, 480), colour);
    // The colour changes together with the key. A stale picture would still be red at the next
    // reading.
    colour = {60, 60, 200, 255};
    world.CachedLayer(2, ground);
    EXPECT_EQ(paints, 2);
    EXPECT_EQ(m_renderer->ReadPixels().At(270, 480), colour);

    // A figure is painted once and copied wherever it stands.
    int figures = 0;
    auto figure = [&](PointF at) {
        ++figures;
        world.Ellipse({at.x, at.y - 20}, 10, 20, {20, 200, 20, 255});
    };
    // The rectangle is relative to the point where the figure stands: 12 to each side, 42 up and 2
    // down. The ellipse reaches at most 10 to each side and 40 up, so it fits with a margin of 2.
    world.CachedFigure(7, {100, 300}, {-12, -42, 24, 44}, figure);
    world.CachedFigure(7, {400, 700}, {-12, -42, 24, 44}, figure);
    EXPECT_EQ(figures, 1);
    const PixelImage f = m_renderer->ReadPixels();
    // The centre of the ellipse is 20 above the standing point: 300 - 20 = 280, and 700 - 20 = 680
    // for the copy.
    EXPECT_EQ(f.At(100, 280), (Rgba{20, 200, 20, 255}));
    EXPECT_EQ(f.At(400, 680), (Rgba{20, 200, 20, 255}));
    // Away from both figures the layer still shows, so copying a figure leaves its surroundings
    // alone.
    EXPECT_EQ(f.At(250, 500), colour);
}
