/*
 * Checks by pixel readback that in-memory textures, sprites holding a texture and rect masks reach
 * the rendered frame. The fixture builds a headless renderer, a scaler and a root canvas; each
 * test creates the UI renderer, hangs nodes on the canvas, draws and samples single points.
 * Positions are written in reference units and turned into frame pixels only when sampled.
 */
#include "engine/gfx/Renderer.h"
#include "engine/gfx/UiRenderer.h"
#include "engine/ui/UiCanvasScaler.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiNode.h"
#include "engine/ui/UiRawImage.h"
#include "engine/ui/UiRectMask.h"
#include "engine/ui/UiTexture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr Rgba kPictureBackground{34, 30, 46, 255};

// Pictures from memory (video frames) and windows that clip their children, drawn into a
// 540 x 960 frame with the canvas at its 1536-wide reference size (scale 540/1536).
class PictureRender : public ::testing::Test {
protected:
    // Removing the display variables affects the whole process, so they stay unset for tests that
    // run afterwards. If the renderer can't be created, the assertion leaves SetUp early and the
    // test body is not run.
    void SetUp() override {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        std::string error;
        renderer = Renderer::CreateHeadless(540, 960, error);
        ASSERT_NE(renderer, nullptr) << error;
        scaler.SetWindowSize(540, 960);
        scaler.SetMatch(UiCanvasScaler::MatchForAspect(540, 960));
        canvas = UiNode::Create("Canvas");
        canvas->Layout().anchorMin = canvas->Layout().anchorMax = canvas->Layout().pivot = {0, 0};
        canvas->SetSize(UiCanvasScaler::kReferenceWidth, UiCanvasScaler::kReferenceHeight);
    }
    // Needs ui to be set first, since the fixture leaves it null and each test creates it.
    PixelImage Draw() {
        renderer->BeginFrame(kPictureBackground);
        ui->Draw(*canvas, scaler);
        return renderer->ReadPixels();
    }
    static std::shared_ptr<UiTexture> Flat(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        auto t = std::make_shared<UiTexture>(8, 8);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) t->SetPixel(x, y, r, g, b);
        }
        return t;
    }
    // Takes a point in reference units: at scale 540/1536, 300 units become about 105.5 pixels
    // past the canvas origin, truncated to a whole pixel. Sample well away from edges so that
    // rounding can't change the result.
    Rgba At(const PixelImage& f, float refX, float refY) const {
        const float k = scaler.Scale();
        const UiRect c = scaler.CanvasInWindow();
        return f.At(static_cast<int>(c.x + refX * k), static_cast<int>(c.y + refY * k));
    }

    // Declared before ui, so it is destroyed after the UiRenderer built on it.
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<UiRenderer> ui = nullptr;
    UiCanvasScaler scaler;
    std::shared_ptr<UiNode> canvas;
};

TEST_F(PictureRender, RawImagesAndPictureSpritesShowTheirPixelsAndFollowChanges) {
    ui = std::make_unique<UiRenderer>(*renderer);
    UiNode* raw = canvas->CreateChild("Raw");
    raw->SetTopLeftRect(100, 100, 400, 400);
    auto picture = Flat(250, 10, 10);
    raw->AddComponent<UiRawImage>()->SetTexture(picture);
    UiNode* sprite = canvas->CreateChild("Sprite");
    sprite->SetTopLeftRect(700, 100, 400, 400);
    sprite->AddComponent<UiImage>()->SetSprite(UiSprite{"movie", {}, 8, 8, Flat(10, 250, 10)});

    PixelImage f = Draw();
    // The pictures span 100 to 500 and 700 to 1100 across, so 300 and 900 are their centres and
    // 600 falls in the gap.
    EXPECT_EQ(At(f, 300, 300), (Rgba{250, 10, 10, 255}));
    EXPECT_EQ(At(f, 900, 300), (Rgba{10, 250, 10, 255}));
    EXPECT_EQ(At(f, 600, 300), kPictureBackground);

    // A changed picture is uploaded again; an unchanged one is not painted anew.
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) picture->SetPixel(x, y, 10, 10, 250);
    }
    // SetTexture is not called again; the test writes into the same shared texture, so the new
    // colour must come from its changed pixels.
    f = Draw();
    EXPECT_EQ(At(f, 300, 300), (Rgba{10, 10, 250, 255}));
}

TEST_F(PictureRender, RectMaskClipsItsChildrenToItsWindow) {
    ui = std::make_unique<UiRenderer>(*renderer);
    UiNode* window = canvas->CreateChild("Window");
    window->SetTopLeftRect(200, 200, 300, 300);
    window->AddComponent<UiRectMask>();
    UiNode* strip = window->CreateChild("Strip");
    // Relative to the window at 200, the strip runs from -100 to 1100. The points at 150 and 700
    // therefore lie on the strip but outside the window's 200 to 500, and only clipping can leave
    // background there.
    strip->SetTopLeftRect(0, -300, 300, 1200);
    strip->AddComponent<UiImage>()->SetColor({1, 0, 0, 1});
    const PixelImage f = Draw();
    EXPECT_EQ(At(f, 350, 350).r, 255);
    EXPECT_EQ(At(f, 350, 150), kPictureBackground) << "above the window";
    EXPECT_EQ(At(f, 350, 700), kPictureBackground) << "below the window";
}

}  // namespace
