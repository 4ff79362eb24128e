/*
 * Checks the way from a tap to the thing under it. CameraRig builds a tilted orthographic camera,
 * Camera turns world points into screen points and screen points into rays or ground points at y =
 * 0, and the scene's Raycast finds the nearest box on the asked layers. The camera tests mostly go
 * out and back, so both directions must agree; the raycast tests mostly shoot straight down at
 * unit boxes, where distances can be worked out by hand. The last test joins both halves.
 */
#include "engine/scene/BoxCollider.h"
#include "engine/scene/Camera.h"
#include "engine/scene/CameraRig.h"
#include "engine/scene/SceneManager.h"

#include "VectorExpect.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kWidth = 1536.0f;
constexpr float kHeight = 2726.0f;

TEST(CameraTest, ProjectionRoundTripsOverTheGround) {
    struct Rig {
        float tilt, yaw, size;
        Vector3 focus;
    };
    const Rig rigs[] = {{50, 0, 5, {0, 0, 0}}, {50, 30, 6.5f, {-3, 0, 4}}, {35, 225, 3, {10, 0, -2}}};
    const Vector3 points[] = {{0, 0, 0}, {1.5f, 0, -2}, {-4, 0, 3.25f}, {3, 0, 7}};
    for (const Rig& r : rigs) {
        SCOPED_TRACE(testing::Message() << "tilt " << r.tilt << " yaw " << r.yaw);
        // A new scene for each rig, so the main camera can only be the one built here.
        SceneManager scene;
        CameraRigSettings settings;
        settings.focus = r.focus;
        settings.tiltDegrees = r.tilt;
        settings.yawDegrees = r.yaw;
        settings.orthographicSize = r.size;
        Node* rig = CameraRig::Build(scene, settings);
        Camera* camera = CameraRig::CameraOf(rig);
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(scene.MainCamera(), camera);

        // The focus is seen at the centre of the screen.
        const auto centre = camera->ScreenToGround({kWidth / 2, kHeight / 2}, kWidth, kHeight);
        ASSERT_TRUE(centre.has_value());
        ExpectNear(*centre, r.focus, 1e-3f);

        for (const Vector3& p : points) {
            const Vector3 ground = r.focus + p;
            const Vector3 screen = camera->WorldToScreenPoint(ground, kWidth, kHeight);
            EXPECT_GT(screen.z, 0.0f);  // in front of the camera
            const auto back = camera->ScreenToGround({screen.x, screen.y}, kWidth, kHeight);
            ASSERT_TRUE(back.has_value());
            ExpectNear(*back, ground, 1e-3f);
        }
        // A raised point lies on the ray through its own screen point.
        const Vector3 raised = r.focus + Vector3{1, 2, 1};
        // ScreenToGround would return the ground point behind the raised one, so the ray itself is
        // tested. The cross product of two parallel vectors is zero, which puts the point on the
        // ray's line.
        const Vector3 s = camera->WorldToScreenPoint(raised, kWidth, kHeight);
        const Ray ray = camera->ScreenPointToRay({s.x, s.y}, kWidth, kHeight);
        const Vector3 toPoint = raised - ray.origin;
        EXPECT_NEAR(Vector3::Cross(toPoint, ray.direction).Magnitude(), 0.0f, 1e-3f);
    }
}

TEST(CameraTest, OrthographicSizeIsHalfTheVisibleHeight) {
    SceneManager scene;
    CameraRigSettings settings;
    settings.orthographicSize = 5.0f;
    Camera* camera = CameraRig::CameraOf(CameraRig::Build(scene, settings));
    const Node* node = camera->GetNode();
    // Five units up is the top edge for size 5. The three units forward must not shift the point
    // on screen, since the projection has no perspective; they appear only as the depth in z. Half
    // the width is 5 * 1536 / 2726, about 2.82 units.
    const Vector3 top = node->Position() + node->Up() * 5.0f + node->Forward() * 3.0f;
    const Vector3 right = node->Position() + node->Right() * (5.0f * kWidth / kHeight);
    const Vector3 topScreen = camera->WorldToScreenPoint(top, kWidth, kHeight);
    EXPECT_NEAR(topScreen.x, kWidth / 2, 1e-2f);
    EXPECT_NEAR(topScreen.y, 0.0f, 1e-2f);  // origin at the top left
    EXPECT_NEAR(topScreen.z, 3.0f, 1e-4f);
    EXPECT_NEAR(camera->WorldToScreenPoint(right, kWidth, kHeight).x, kWidth, 1e-2f);

}

TEST(CameraTest, PanningTheRigMovesTheViewAcrossTheScreen) {
    SceneManager scene;
    CameraRigSettings settings;
    settings.tiltDegrees = 50.0f;
    Node* rig = CameraRig::Build(scene, settings);
    Camera* camera = CameraRig::CameraOf(rig);
    // The rig starts at zero under its root, so its local x and y are pure panning along the
    // screen's axes, whatever the focus and tilt.
    EXPECT_EQ(rig->LocalPosition(), Vector3::Zero());
    EXPECT_EQ(camera->GetNode()->Parent(), rig);
    ASSERT_NE(rig->Parent(), nullptr);
    EXPECT_EQ(rig->Parent()->Name(), "CameraRoot");
    EXPECT_EQ(scene.Find("CameraRoot/CameraRig/Main Camera"), camera->GetNode());

    const Vector2 centre{kWidth / 2, kHeight / 2};
    rig->SetLocalPosition({1, 0, 0});  // one unit right on the screen
    ExpectNear(*camera->ScreenToGround(centre, kWidth, kHeight), {1, 0, 0}, 1e-4f);
    rig->SetLocalPosition({0, 1, 0});  // one unit up on the screen reaches farther over the ground
    // Looking down at 50 degrees, one unit up the screen covers 1 / sin 50, about 1.31 units of
    // ground. The camera's own offset adds to the rig's, so the last check expects both.
    const float sinTilt = std::sin(50.0f * 3.14159265f / 180.0f);
    ExpectNear(*camera->ScreenToGround(centre, kWidth, kHeight), {0, 0, 1 / sinTilt}, 1e-4f);
    camera->GetNode()->SetLocalPosition({-1, 0, 0});  // the camera moves inside the rig the same way
    ExpectNear(*camera->ScreenToGround(centre, kWidth, kHeight), {-1, 0, 1 / sinTilt}, 1e-4f);
}

TEST(CameraTest, NoGroundPointForARayAlongOrAwayFromTheGround) {
    SceneManager scene;
    CameraRigSettings level;
    // A level view gives rays parallel to the ground, which have no point in common with it.
    level.tiltDegrees = 0.0f;
    Camera* camera = CameraRig::CameraOf(CameraRig::Build(scene, level));
    EXPECT_FALSE(camera->ScreenToGround({100, 100}, kWidth, kHeight).has_value());
    CameraRigSettings up;
    up.tiltDegrees = -30.0f;
    // The focus is 5 units up and the camera 2 units from it, so the camera stays above the
    // ground. Its rays climb and would meet the ground only behind their origin, which must not
    // count as a hit.
    up.focus = {0, 5, 0};
    up.distance = 2.0f;
    Camera* skyward = CameraRig::CameraOf(CameraRig::Build(scene, up));
    EXPECT_FALSE(skyward->ScreenToGround({100, 100}, kWidth, kHeight).has_value());
    // A degenerate screen size is treated as one pixel instead of dividing by zero.
    EXPECT_TRUE(std::isfinite(camera->WorldToScreenPoint({1, 1, 1}, 0, 0).x));
}

class RaycastTest : public testing::Test {
protected:
    // Makes a unit cube centred on the node, so its faces lie half a unit from the position.
    Node* Box(const char* name, Vector3 position, int layer) {
        Node* n = scene.CreateNode(name);
        n->SetPosition(position);
        n->SetLayer(layer);
        n->AddComponent<BoxCollider>(Vector3::Zero(), Vector3::One());
        return n;
    }

    SceneManager scene;
    Ray down{{0, 10, 0}, {0, -1, 0}};
};

TEST_F(RaycastTest, NearestHitOfTheAskedLayers) {
    Node* investor = Box("RichMan", {0, 4, 0}, 12);
    Node* target = Box("RandomEvent0", {0, 2, 0}, 10);
    Node* room = Box("2", {0, 0, 0}, 13);

    auto hit = scene.Raycast(down, 100, LayerMask::Everything);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->node, investor);
    // The ray starts at y = 10 and the top of the box at y = 4 is at 4.5, which leaves 5.5.
    EXPECT_NEAR(hit->distance, 5.5f, 1e-4f);
    ExpectNear(hit->point, {0, 4.5f, 0}, 1e-4f);

    // Layer 12 is left out, so the nearer box must not block the ray.
    hit = scene.Raycast(down, 100, LayerMask::Of({10, 13}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->node, target);
    hit = scene.Raycast(down, 100, LayerMask::Of(13));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->node, room);
    EXPECT_FALSE(scene.Raycast(down, 100, LayerMask::Of(5)));
    // The top of this box is 9.5 away, just past the limit of 9.
    EXPECT_FALSE(scene.Raycast(down, 9.0f, LayerMask::Of(13)));  // beyond the maximum distance
}

TEST_F(RaycastTest, InactiveDisabledAndDoomedCollidersAreSkipped) {
    Node* parent = scene.CreateNode("Area");
    Node* hidden = Box("Hidden", {0, 6, 0}, 10);
    hidden->SetParent(parent);
    parent->SetActive(false);
    Node* off = Box("Off", {0, 5, 0}, 10);
    off->GetComponent<BoxCollider>()->SetEnabled(false);
    Node* doomed = Box("Doomed", {0, 4, 0}, 10);
    // Destruction waits for the end of the frame, so the node still exists here, yet the ray must
    // already pass it by. The three skipped boxes stand above the live one, so any that still
    // counted would be hit first.
    scene.Destroy(doomed);
    Node* live = Box("Live", {0, 1, 0}, 10);

    auto hit = scene.Raycast(down, 100, LayerMask::Of(10));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->node, live);
    parent->SetActive(true);
    // Active again without a frame in between, the highest box is hit at once.
    EXPECT_EQ(scene.Raycast(down, 100, LayerMask::Of(10))->node, hidden);
}

TEST_F(RaycastTest, BoxTurnsAndScalesWithItsNode) {
    // A long thin box along local x, turned 90° about y, lies along world z.
    Node* plank = Box("Plank", {0, 0, 0}, 0);
    // After the turn the box spans z from -2 to 2 but x only from -0.1 to 0.1, so the ray at z =
    // 1.5 hits and the one at x = 1.5 misses.
    plank->GetComponent<BoxCollider>()->SetSize({4, 1, 0.2f});
    plank->SetLocalEulerAngles({0, 90, 0});
    const Ray alongZ{{0, 10, 1.5f}, {0, -1, 0}};
    const Ray alongX{{1.5f, 10, 0}, {0, -1, 0}};
    EXPECT_TRUE(scene.Raycast(alongZ, 100, LayerMask::Everything));
    EXPECT_FALSE(scene.Raycast(alongX, 100, LayerMask::Everything));

    plank->SetLocalScale({1, 3, 1});  // now 3 units tall: top at y = 1.5
    auto hit = scene.Raycast(alongZ, 100, LayerMask::Everything);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 8.5f, 1e-4f);

    // A ray that starts inside a box does not hit that box.
    const Ray fromInside{{0, 0, 0}, {0, -1, 0}};
    EXPECT_FALSE(scene.Raycast(fromInside, 100, LayerMask::Everything));
}

TEST_F(RaycastTest, TapThroughTheCameraFindsTheRoom) {
    Node* room = Box("3", {2, 0, 3}, 13);
    room->GetComponent<BoxCollider>()->SetSize({2, 0.5f, 2});
    CameraRigSettings settings;
    Camera* camera = CameraRig::CameraOf(CameraRig::Build(scene, settings));
    const Vector3 screen = camera->WorldToScreenPoint(room->Position(), kWidth, kHeight);
    auto hit = scene.Raycast(camera->ScreenPointToRay({screen.x, screen.y}, kWidth, kHeight), 100, LayerMask::Of(13));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->node->Name(), "3");
    // The room covers x from 1 to 3 and z from 2 to 4, far from this point, so the same kind of
    // tap must find nothing.
    const Vector3 elsewhere = camera->WorldToScreenPoint({-3, 0, -3}, kWidth, kHeight);
    EXPECT_FALSE(scene.Raycast(camera->ScreenPointToRay({elsewhere.x, elsewhere.y}, kWidth, kHeight), 100,
                               LayerMask::Of(13)));
}

}  // namespace
