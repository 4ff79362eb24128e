/*
 * Checks how animators and particle effects count time in a scene advanced by RunFrame, whose last
 * argument is the time scale. An animator's normalized time grows by seconds × speed ÷ clip length
 * and runs on past 1. A particle effect counts up to its duration, then deactivates its own node,
 * and starts over when the node is activated again. Both follow scaled time unless set to
 * unscaled.
 */
#include "engine/scene/Animator.h"
#include "engine/scene/ParticleEffect.h"

#include "SceneTestSupport.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

TEST(AnimatorTest, NormalizedTimeFollowsSpeedClipLengthAndTimeScale) {
    SceneManager scene;
    auto* animator = scene.CreateNode("Customer01")->AddComponent<Animator>();
    animator->AddState("idle");
    animator->AddState("run", 0.5f);
    animator->Play("run");
    animator->SetSpeed(2.0f);
    RunFrame(scene, 0.25f);
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 1.0f);  // 0.25 s × 2 ÷ 0.5 s
    EXPECT_TRUE(animator->IsPlaying("run"));

    RunFrame(scene, 0.25f, 0.0f);  // game stands still
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 1.0f);
    animator->SetUseUnscaledTime(true);
    RunFrame(scene, 0.25f, 0.0f);
    // The frozen frame added nothing; the unscaled one adds 0.25 × 2 ÷ 0.5 = 1 to the 1 already
    // there.
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 2.0f);

    animator->Play("run");  // same state starts over
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.0f);
    animator->Play("idle");
    EXPECT_EQ(animator->CurrentState(), "idle");
}

TEST(AnimatorTest, AStateDeclaredAgainWhilePlayingUsesItsNewLength) {
    SceneManager scene;
    auto* animator = scene.CreateNode("Customer02")->AddComponent<Animator>();
    animator->Play("walk");  // nothing declared: the default length
    RunFrame(scene, 0.5f);
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.5f);
    // The 0.5 played so far stays, and only what follows uses the new length: 0.5 + 0.5 ÷ 0.25 =
    // 2.5.
    animator->AddState("walk", 0.25f);
    RunFrame(scene, 0.5f);
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 2.5f);
}

// The time is read off the clock when asked for: what changes the rate (speed, a new clip
// length, the clock kind) and what stops it (disabled, inactive) must count from that moment.
TEST(AnimatorTest, TimeCountsOnlyWhileRunningAndAtTheRateOfEachStretch) {
    SceneManager scene;
    Node* node = scene.CreateNode("Customer03");
    auto* animator = node->AddComponent<Animator>();
    animator->Play("run");
    RunFrame(scene, 0.5f);
    // The new speed must not reach back over the time already played, or the result would be 0.75
    // × 4 = 3 instead of 1.5.
    animator->SetSpeed(4.0f);
    RunFrame(scene, 0.25f);
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 1.5f);  // 0.5 × 1 + 0.25 × 4

    animator->SetEnabled(false);
    RunFrame(scene, 1.0f);
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 1.5f);
    animator->SetEnabled(true);
    node->SetActive(false);
    RunFrame(scene, 1.0f);
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 1.5f);
    node->SetActive(true);
    RunFrame(scene, 0.25f);
    // Neither pause counts, and the speed of 4 is still in force: 1.5 + 0.25 × 4.
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 2.5f);

    // A copy carries the time played so far and counts from its own enabling on.
    Node* twin = scene.Instantiate(*node);
    auto* copy = twin->GetComponent<Animator>();
    EXPECT_FLOAT_EQ(copy->NormalizedTime(), 2.5f);
    RunFrame(scene, 0.25f);
    // The copy takes over the speed as well as the time: 2.5 + 0.25 × 4.
    EXPECT_FLOAT_EQ(copy->NormalizedTime(), 3.5f);
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 3.5f);
}

TEST(AnimatorTest, UnknownStateIsRefusedOnceStatesAreDeclared) {
    SceneManager scene;
    auto* free = scene.CreateNode("Free")->AddComponent<Animator>();
    free->Play("shouqian");  // nothing declared: any state name plays with the default clip
    EXPECT_EQ(free->CurrentState(), "shouqian");

    auto* declared = scene.CreateNode("Staff")->AddComponent<Animator>();
    // Declaring a single state is enough to make the animator refuse names it does not know.
    declared->AddState("idle");
    declared->Play("idle");
    // The capture starts just before the refused call, so the one line expected below is its
    // warning.
    LogCapture log;
    declared->Play("dance");
    EXPECT_EQ(declared->CurrentState(), "idle");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
}

TEST(ParticleEffectTest, DeactivatesItselfWhenDoneAndRestartsOnReuse) {
    SceneManager scene;
    Node* node = scene.CreateNode("moneyEffect_0");
    auto* effect = node->AddComponent<ParticleEffect>();
    effect->SetDuration(1.0f);
    int stops = 0;
    effect->SetOnStopped([&] { ++stops; });
    EXPECT_TRUE(effect->IsPlaying());  // plays on activation

    RunFrame(scene, 0.6f);
    EXPECT_TRUE(node->ActiveSelf());
    // Now 1.2 s have passed against a duration of 1 s. The node goes inactive and the stop
    // callback runs once; further frames must not repeat it.
    RunFrame(scene, 0.6f);
    EXPECT_FALSE(node->ActiveSelf());
    EXPECT_FALSE(effect->IsPlaying());
    EXPECT_EQ(stops, 1);
    RunFrame(scene, 0.6f);
    EXPECT_EQ(stops, 1);

    node->SetActive(true);  // how the entrance reuses the oldest effect
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_FLOAT_EQ(effect->Elapsed(), 0.0f);
    RunFrame(scene, 0.6f);
    // Starts again from zero after 0.6 s, so the next frame brings it to 0.6. Without the restart
    // it would reach 1.2 and end there.
    effect->Play();  // restarts while still playing
    RunFrame(scene, 0.6f);
    EXPECT_TRUE(node->ActiveSelf());
    RunFrame(scene, 0.6f);
    EXPECT_FALSE(node->ActiveSelf());
}

TEST(ParticleEffectTest, ScaledOrUnscaledTime) {
    SceneManager scene;
    auto* scaled = scene.CreateNode("Scaled")->AddComponent<ParticleEffect>();
    auto* unscaled = scene.CreateNode("Unscaled")->AddComponent<ParticleEffect>();
    scaled->SetDuration(0.5f);
    unscaled->SetDuration(0.5f);
    unscaled->SetUseUnscaledTime(true);
    // One real second at time scale 0: the scaled effect has not moved, while the unscaled one is
    // past its 0.5 s.
    RunFrame(scene, 1.0f, 0.0f);
    EXPECT_TRUE(scaled->GetNode()->ActiveSelf());
    EXPECT_FALSE(unscaled->GetNode()->ActiveSelf());

    Node* hidden = scene.CreateNode("Hidden");
    hidden->SetActive(false);
    auto* later = hidden->AddComponent<ParticleEffect>();
    // Play activates an inactive node by itself, so the caller need not do so first.
    later->Play();
    EXPECT_TRUE(hidden->ActiveSelf());
    EXPECT_TRUE(later->IsPlaying());
}

}  // namespace
