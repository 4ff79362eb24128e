/*
 * Copies an inactive template node with its components and child, then checks that the copy has
 * the same values but separate objects. It then plays the copied effect to its end to show that
 * nothing leaks back to the template. A component without a clone operation is dropped with a log
 * line while the rest is still copied.
 */
#include "engine/scene/BoxCollider.h"
#include "engine/scene/ParticleEffect.h"

#include "SceneTestSupport.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

struct Plain : Component {};  // no Clone: left out of copies

TEST(CloneTest, CopiesATemplateKeptInTheScene) {
    SceneManager scene;
    Node* effects = scene.CreateNode("ParticleNode");
    Node* original = scene.CreateNode("moneyParticle");
    original->SetLocalPosition({1, 2, 3});
    original->SetLocalEulerAngles({0, 90, 0});
    original->SetLayer(10);
    auto* effect = original->AddComponent<ParticleEffect>();
    effect->SetDuration(0.75f);
    effect->SetUseUnscaledTime(true);
    int originalStops = 0;
    // Counts stops of the template's effect only; it must stay at 0 when the copy stops, so the
    // callback does not travel with the copy.
    effect->SetOnStopped([&] { ++originalStops; });
    original->AddComponent<Plain>();
    Node* hitBox = original->CreateChild("HudPos");
    hitBox->AddComponent<BoxCollider>(Vector3{0, 1, 0}, Vector3{2, 2, 2});
    hitBox->SetActive(false);
    original->SetActive(false);

    LogCapture log;
    Node* copy = scene.Instantiate(*original, effects);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(log.Contains("cannot be cloned"));
    EXPECT_EQ(copy->Name(), "moneyParticle");
    EXPECT_EQ(copy->Parent(), effects);
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(copy->Layer(), 10);
    EXPECT_EQ(copy->LocalPosition(), original->LocalPosition());
    EXPECT_EQ(copy->GetComponent<Plain>(), nullptr);
    auto* copiedEffect = copy->GetComponent<ParticleEffect>();
    ASSERT_NE(copiedEffect, nullptr);
    EXPECT_NE(copiedEffect, effect);
    EXPECT_FLOAT_EQ(copiedEffect->Duration(), 0.75f);
    EXPECT_TRUE(copiedEffect->UsesUnscaledTime());
    Node* copiedBox = copy->Find("HudPos");
    ASSERT_NE(copiedBox, nullptr);
    EXPECT_FALSE(copiedBox->ActiveSelf());
    EXPECT_EQ(copiedBox->GetComponent<BoxCollider>()->Size(), (Vector3{2, 2, 2}));

    // The copy lives its own life: it plays and stops without touching the original.
    copiedEffect->Play();
    // One second is longer than the 0.75 duration, so a single frame ends the effect.
    RunFrame(scene, 1.0f);
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(originalStops, 0);
    EXPECT_FALSE(original->ActiveSelf());

    // The target parent is a child of the template, so the request is refused with null.
    EXPECT_EQ(scene.Instantiate(*original, hitBox), nullptr);  // into itself
}

}  // namespace
