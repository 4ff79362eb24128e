// A busy frame at 540 x 960 with the software renderer: a panel of cards, buttons, icons
// and labels over a drawn floor, as the main screen with an open panel looks.
#include "engine/gfx/Renderer.h"
#include "engine/gfx/SpriteFactory.h"
#include "engine/gfx/UiRenderer.h"
#include "engine/gfx/WorldCanvas.h"
#include "engine/ui/UiCanvasScaler.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiNode.h"
#include "engine/ui/UiText.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <string>

namespace {

// Times a full software-rendered frame and, separately, the painting of a single sprite. BusyTree
// builds the interface once; the frame benchmark then redraws the same tree over a small world
// scene in each iteration, so building nodes is not part of the timing. The world is drawn before
// the interface, which therefore covers it.
std::shared_ptr<UiNode> BusyTree() {
    auto canvas = UiNode::Create("Canvas");
    canvas->Layout().anchorMin = canvas->Layout().anchorMax = canvas->Layout().pivot = {0, 0};
    // The canvas has nearly the shape of the 540 x 960 window: 1536 / 2726 is about 0.563, against
    // 0.5625.
    canvas->SetSize(1536, 2726);
    auto add = [](UiNode& parent, const std::string& sprite, float x, float y, float w, float h) {
        UiNode* n = parent.CreateChild(sprite);
        n->SetTopLeftRect(x, y, w, h);
        n->AddComponent<UiImage>()->SetSpriteName(sprite);
        return n;
    };
    auto label = [](UiNode& parent, const std::string& text, float x, float y, float w, float h, float size) {
        UiNode* n = parent.CreateChild("Text");
        n->SetTopLeftRect(x, y, w, h);
        auto* t = n->AddComponent<UiText>();
        t->SetText(text);
        t->SetFontSize(size);
        t->SetColor({0.4f, 0.3f, 0.3f, 1});
    };
    UiNode* panel = add(*canvas, "panel_bg", 60, 300, 1416, 2200);
    for (int i = 0; i < 12; ++i) {
        // Twelve cards fill four columns and three rows. Card 5 sits in column 1, row 1, at x =
        // 120 + 330 = 450 and y = 420 + 560 = 980. The last column ends at 1410 and the last
        // button at 2090, within the panel's 1416 x 2200.
        const float x = 120 + (i % 4) * 330, y = 420 + (i / 4) * 560;
        add(*panel, "img_card_vonta4_dog0" + std::to_string(i % 8), x, y, 300, 400);
        label(*panel, "卡片 " + std::to_string(i + 1), x, y + 410, 300, 60, 44);
        UiNode* btn = add(*panel, i % 2 ? "btn_lvse" : "btn_huise", x + 20, y + 470, 260, 80);
        label(*btn, "Lv." + std::to_string(i * 3), 0, 0, 260, 80, 40);
    }
    // The eighth icon starts at 40 + 7 * 185 = 1335 and ends at 1495, still inside the canvas
    // width of 1536.
    for (int i = 0; i < 8; ++i) add(*canvas, "icon_setting", 40 + i * 185, 2540, 160, 160);
    add(*canvas, "icon_coin", 60, 60, 120, 120);
    label(*canvas, "1.25M", 200, 60, 400, 120, 80);
    return canvas;
}

void BM_BusyFrame540x960(benchmark::State& state) {
    // Cleared before the renderer is created, so that code run from here on finds no X display in
    // the environment.
    unsetenv("DISPLAY");
    std::string error;
    auto renderer = Renderer::CreateHeadless(540, 960, error);
    if (!renderer) {
        // After SkipWithError the function has to return without entering the timing loop.
        state.SkipWithError(error.c_str());
        return;
    }
    UiCanvasScaler scaler;
    scaler.SetWindowSize(540, 960);
    auto tree = BusyTree();
    UiRenderer ui(*renderer);
    WorldCanvas world(*renderer);
    const std::array<PointF, 4> floor{{{270, 200}, {540, 400}, {270, 600}, {0, 400}}};
    for (auto _ : state) {
        // Later calls paint over earlier ones, so the order is floor, then each shadow before its
        // sprite, then the interface, and Present last.
        renderer->BeginFrame({34, 30, 46, 255});
        world.Polygon(floor, {240, 220, 190, 255});
        for (int i = 0; i < 10; ++i) {
            world.Shadow({60.0f + i * 45, 500}, 20, 8);
            world.Sprite("vonta4_cat0" + std::to_string(i % 4), {60.0f + i * 45, 500}, 0.25f);
        }
        ui.Draw(*tree, scaler);
        renderer->Present();
    }
    state.counters["draws"] = renderer->DrawCalls();
}
BENCHMARK(BM_BusyFrame540x960)->Unit(benchmark::kMillisecond);

void BM_PaintSprite(benchmark::State& state) {
    // Paints one sprite by name at 160 x 210, without a renderer or a frame around it.
    for (auto _ : state) benchmark::DoNotOptimize(SpriteFactory::Draw("img_card_vonta4_cat05", 160, 210));
}
BENCHMARK(BM_PaintSprite)->Unit(benchmark::kMillisecond);

}  // namespace
