/*
 * Paints the shop with a headless renderer and reads single pixels back at the spots where the
 * camera projects chosen world points. A colour check therefore passes only if the painter and the
 * camera agree on where a point lies. Figures are proved by comparison: one frame with the figure
 * and one without it. The first test uses the fixture's renderer, the second a renderer of twice
 * the size with the same painter.
 */
#include "engine/gfx/PixelImage.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/WorldCanvas.h"
#include "engine/scene/Camera.h"
#include "shop/ShopPainter.h"
#include "shop/ShopPrefabs.h"
#include "shop/ShopTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

class ShopPainterTest : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        std::string error;
        renderer = Renderer::CreateHeadless(kWidth, kHeight, error);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // renderer without checking it.
        ASSERT_NE(renderer, nullptr) << error;
    }
    void TearDown() override {
        // The renderer is released before the base fixture takes its own state down, the reverse
        // of SetUp.
        renderer.reset();
        ShopTest::TearDown();
    }

    PixelImage Paint() {
        renderer->BeginFrame({0, 0, 0, 255});
        WorldCanvas canvas(*renderer);
        painter.Draw(scene(), canvas, kWidth, kHeight);
        return renderer->ReadPixels();
    }
    // Needs m_scenePtr, which is null until the test sets it.
    PointF Screen(const Vector3& world) const {
        const Vector3 s = m_scenePtr->MainCamera()->WorldToScreenPoint(world, kWidth, kHeight);
        return {s.x, s.y};
    }
    // The cast cuts off the fraction, so x = 270.9 reads column 270.
    static Rgba At(const PixelImage& image, PointF p) {
        return image.At(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    // Compares each channel on its own and ignores alpha. With the default of 6, a red of 246
    // still matches 252 and 245 does not.
    static bool Near(Rgba a, Rgba b, int tolerance = 6) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
    }

    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;
    std::unique_ptr<Renderer> renderer;
    ShopPainter painter;
    SceneManager* m_scenePtr = nullptr;
};

TEST_F(ShopPainterTest, FloorsSitesAndAWaitingCustomerAppearWhereTheCameraSeesThem) {
    m_scenePtr = &scene();
    map->Init();
    // A customer still outside, walking up to the door.
    Customer* outside = nullptr;
    ASSERT_TRUE(RunUntil(
        [&] {
            for (Customer* c : Customers()) {
                // The layout puts the door at z = 6.0, so a z above 6.6 is outside it.
                if (c->GetNode()->ActiveInHierarchy() && c->GetNode()->Position().z > 6.6f) outside = c;
            }
            return outside != nullptr;
        },
        20.0f));
    const PixelImage image = Paint();
    // Saved before the second Paint, so the picture still has the customer in it.
    if (const char* png = std::getenv("PAWLOR_SHOP_PAINT_PNG")) renderer->SavePng(png);

    // The reception floor between the counters shows its warm tiles.
    const Rgba reception = At(image, Screen({2.1f, 0.0f, 2.2f}));
    EXPECT_TRUE(Near(reception, {252, 222, 190, 255}) || Near(reception, {244, 208, 172, 255}))
        << int(reception.r) << "," << int(reception.g) << "," << int(reception.b);
    // The lawn around the shop is no floor.
    const Rgba lawn = At(image, Screen({-4.0f, 0.0f, 7.5f}));
    // Both reception tile colours have more red than green, so more green than red rules them out.
    EXPECT_GT(lawn.g, lawn.r);
    // A room not built yet is a sandy building site.
    ASSERT_FALSE(room(4).GetNode()->ActiveInHierarchy());
    const Rgba site = At(image, Screen({-1.7f, 0.0f, -6.3f}));
    EXPECT_TRUE(Near(site, {238, 216, 176, 255}, 30)) << int(site.r) << "," << int(site.g) << "," << int(site.b);

    // The customer's face is at the customer's place; without the customer it is gone.
    const Vector3 foot = outside->GetNode()->Position();
    const PointF f = Screen(foot);
    const float unit = Screen({foot.x - 1.0f, foot.y, foot.z}).x - f.x;  // +x is screen left
    // One world unit must cover more than 10 pixels, or the face offset below would be too small
    // to tell face from foot.
    ASSERT_GT(std::abs(unit), 10.0f);
    const float u = std::abs(unit);
    // Screen y grows downward. With u = 50 the face lies 6 pixels to the side and about 31 above
    // the foot: 33.1 up, then 2.0 back down.
    const PointF face{f.x + u * 0.12f, f.y - u * 0.92f * 0.72f + u * 0.92f * 0.2f * 0.22f};
    EXPECT_TRUE(Near(At(image, face), {255, 226, 198, 255}, 10));
    outside->GetNode()->SetActive(false);
    const PixelImage without = Paint();
    EXPECT_FALSE(Near(At(without, face), {255, 226, 198, 255}, 10));
    // A tolerance of 0 shows that hiding the customer left the floor pixel unchanged.
    EXPECT_TRUE(Near(At(without, Screen({2.1f, 0.0f, 2.2f})), reception, 0));
}


TEST_F(ShopPainterTest, AtTwiceTheSizeTheSameFloorsStandWhereTheCameraPutsThem) {
    map->Init();
    Run(3.0f);
    std::string error;
    auto big = Renderer::CreateHeadless(2 * kWidth, 2 * kHeight, error);
    ASSERT_NE(big, nullptr) << error;
    big->BeginFrame({0, 0, 0, 255});
    WorldCanvas canvas(*big);
    painter.Draw(scene(), canvas, 2 * kWidth, 2 * kHeight);
    const PixelImage image = big->ReadPixels();
    const Camera* camera = scene().MainCamera();
    // Reads from the first image even after the thief is placed, because that image is what the
    // lambda captures.
    const auto at = [&](const Vector3& w) {
        const Vector3 s = camera->WorldToScreenPoint(w, 2 * kWidth, 2 * kHeight);
        return image.At(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    const Rgba reception = at({2.1f, 0.0f, 2.2f});
    EXPECT_TRUE(Near(reception, {252, 222, 190, 255}) || Near(reception, {244, 208, 172, 255}));
    // The open washing room shows its own cool tiles, not the reception's.
    // A thief standing on the lawn is drawn over it.
    Node* thief = scene().Instantiate(ShopPrefabs::kThief, scene().Find("GameMap/RandomEventArea/Area3Parent"));
    ASSERT_NE(thief, nullptr);
    thief->SetPosition({-3.5f, 0.0f, 8.0f});
    const Rgba lawnBefore = at({-3.5f, 0.4f, 8.0f});
    big->BeginFrame({0, 0, 0, 255});
    painter.Draw(scene(), canvas, 2 * kWidth, 2 * kHeight);
    const PixelImage withThief = big->ReadPixels();
    // The suffix is added to the whole name, so shop.png becomes shop.png.big.png and the first
    // test's picture is kept.
    if (const char* png = std::getenv("PAWLOR_SHOP_PAINT_PNG")) big->SavePng(std::string(png) + ".big.png");
    const Vector3 body = camera->WorldToScreenPoint({-3.5f, 0.0f, 8.0f}, 2 * kWidth, 2 * kHeight);
    const float unit = std::abs(camera->WorldToScreenPoint({-2.5f, 0.0f, 8.0f}, 2 * kWidth, 2 * kHeight).x - body.x);
    // The jumper is sampled 0.323 units above the foot, 32 pixels when a unit is 100 wide. It is
    // read from withThief directly, since the lambda would return the earlier lawn.
    const Rgba shirt = withThief.At(static_cast<int>(body.x), static_cast<int>(body.y - unit * 0.95f * 0.34f));
    EXPECT_FALSE(Near(shirt, lawnBefore, 20));
    EXPECT_LT(shirt.g, 150);  // dark jumper, not grass
    const Rgba wash = at({-1.0f, 0.0f, -3.0f});
    EXPECT_TRUE(Near(wash, {214, 236, 230, 255}) || Near(wash, {198, 226, 220, 255}))
        << int(wash.r) << "," << int(wash.g) << "," << int(wash.b);
}

}  // namespace
