/*
 * Checks two shop scene effects that act once per frame: a billboard turning toward the main
 * camera and a pig bank spinning. Each test finds its node by name, sets positions, speed or
 * rotation directly, steps the scene with Frame, then compares the resulting orientation within a
 * small tolerance.
 */
#include "engine/scene/Camera.h"
#include "shop/GameObjectRotate.h"
#include "shop/LookAtMainCamera.h"
#include "shop/ShopTestSupport.h"

#include <gtest/gtest.h>

namespace {

class WorldEffectsTest : public ShopTest {};

}  // namespace

TEST_F(WorldEffectsTest, TheBillboardKeepsFacingTheCameraWhereverItIsDragged) {
    Node* billboard = scene().Find("vonta4_card_billboard01");
    ASSERT_NE(billboard, nullptr);
    ASSERT_NE(billboard->GetComponent<LookAtMainCamera>(), nullptr);
    billboard->SetActive(true);  // shown as when its card is owned
    Node* camera = scene().MainCamera()->GetNode();
    for (Vector3 at : {Vector3{0, 0, 0}, Vector3{3, 1.5f, 0}, Vector3{-2, -1, 0}}) {
        camera->SetLocalPosition(at);
        Frame(0.02f);
        // Taken after the frame has run; a dot product above 0.9999 allows under one degree of
        // error.
        const Vector3 toCamera = (camera->Position() - billboard->Position()).Normalized();
        EXPECT_GT(Vector3::Dot(billboard->Forward(), toCamera), 0.9999f) << at.x << ", " << at.y;
    }
}

TEST_F(WorldEffectsTest, ThePigBankSpinsAFixedAngleEachFrameAboutTheWorldsDownAxis) {
    Node* pigBank = scene().Find("GameMap/Environment/PigBank");
    ASSERT_NE(pigBank, nullptr);
    auto* spin = pigBank->GetComponent<GameObjectRotate>();
    ASSERT_NE(spin, nullptr);
    EXPECT_FLOAT_EQ(spin->RotateSpeed, ShopLayout::Shipped()->pigBankRotateSpeed);
    EXPECT_FLOAT_EQ(GameObjectRotate().RotateSpeed, 0.02f);

    // Tilted, so a turn about its own axis would differ from one about the world's.
    spin->RotateSpeed = 3.0f;
    const Quaternion start = Quaternion::Euler(30, 0, 0);
    pigBank->SetRotation(start);
    for (float dt : {0.01f, 0.2f, 0.05f, 0.0f}) Frame(dt);  // the frame length does not matter
    // Four frames at 3 degrees each give 12, even with a zero-length one; the turn multiplies from
    // the left to act about the world axis.
    const Quaternion expected = Quaternion::AngleAxis(12.0f, Vector3::Down()) * start;
    EXPECT_LT(Quaternion::Angle(pigBank->Rotation(), expected), 0.05f);

    // Standing still while hidden.
    pigBank->SetActive(false);
    // One more spin would add 3 degrees, far beyond the 0.05 tolerance.
    Frame(0.05f);
    EXPECT_LT(Quaternion::Angle(pigBank->Rotation(), expected), 0.05f);
}
