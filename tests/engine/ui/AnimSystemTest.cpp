/*
 * Steps the tween system by hand in frames of fixed length and checks where nodes stand, when
 * callbacks run and when tweens are dropped. AnimSystem is used without an instance, so running
 * tweens are shared between tests, and tests that start tweens call Clear first. Update takes
 * scaled time and real time, and a flag on the tween picks which one moves it. Positions are
 * compared with a tolerance because sums of 0.1f steps are not exact.
 */
#include "engine/ui/AnimSystem.h"
#include "engine/ui/PanelManager.h"
#include "engine/ui/UITipsPanel.h"
#include "engine/ui/UiNode.h"
#include "engine/ui/UiText.h"

#include <gtest/gtest.h>

namespace {

class AnimSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        AnimSystem::Clear();
        m_root->SetTopLeftRect(0, 0, 1000, 1000);
        m_node = m_root->CreateChild("Arrow");
    }
    void TearDown() override { AnimSystem::Clear(); }

    // `frames` frames of 0.1 s of real time at the given time scale.
    void Run(int frames, float timeScale = 1.0f) {
        // Scaled time goes first and real time second, so a scale of 0 gives Update(0, 0.1):
        // game-time tweens stand still while real-time ones advance.
        for (int i = 0; i < frames; ++i) AnimSystem::Update(0.1f * timeScale, 0.1f);
    }
    float Y() const { return m_node->LocalPosition().y; }

    std::shared_ptr<UiNode> m_root = UiNode::Create("Root");
    UiNode* m_node = nullptr;
};

}  // namespace

TEST_F(AnimSystemTest, MovesOverTimeAndCallsBackOnce) {
    int done = 0;
    AnimSystem::UguiMove(*m_node, Vector2{0, 0}, Vector2{0, 100}, 1.0f, 0.0f, InterpType::Linear, false,
                         RepeatType::Once, 1, [&done] { ++done; });
    Run(5);
    EXPECT_NEAR(Y(), 50.0f, 1e-3);
    Run(5);
    EXPECT_NEAR(Y(), 100.0f, 1e-3);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(AnimSystem::IsAnimating(*m_node));
    Run(5);
    EXPECT_EQ(done, 1);
}

TEST_F(AnimSystemTest, GameTimeStandsStillAtTimeScaleZeroRealTimeDoesNot) {
    UiNode* real = m_root->CreateChild("Camera");
    AnimSystem::UguiMove(*m_node, Vector2{0, 0}, Vector2{0, 100}, 1.0f, 0.0f, InterpType::Linear, false);
    AnimSystem::UguiMove(*real, Vector2{0, 0}, Vector2{0, 100}, 1.0f, 0.0f, InterpType::Linear, true);
    // Five frames at scale 0 are 0 s of game time and 0.5 s of real time; the five at scale 1 add
    // 0.5 s to both, giving 50 and 100.
    Run(5, 0.0f);
    EXPECT_NEAR(Y(), 0.0f, 1e-3);
    EXPECT_NEAR(real->LocalPosition().y, 50.0f, 1e-3);
    Run(5, 1.0f);
    EXPECT_NEAR(Y(), 50.0f, 1e-3);
    EXPECT_NEAR(real->LocalPosition().y, 100.0f, 1e-3);
}

TEST_F(AnimSystemTest, DelayAndCurrentPositionAsStart) {
    m_node->SetLocalPosition({0, 20});
    // With no start given, the start is read only after the 0.5 s delay. Half of the 1 s move from
    // 0 to 120 is 60; a start of 20 taken at the call would give 70.
    AnimSystem::UguiMove(*m_node, std::nullopt, Vector2{0, 120}, 1.0f, 0.5f, InterpType::Linear);
    Run(5);
    EXPECT_NEAR(Y(), 20.0f, 1e-3);
    m_node->SetLocalPosition({0, 0});  // where it is when the delay ends counts
    Run(5);
    EXPECT_NEAR(Y(), 60.0f, 1e-3);
}

TEST_F(AnimSystemTest, PingPangWithoutEndAndStop) {
    int done = 0;
    // The tutorial arrow: +50 in y over 0.5 s, back and forth for ever.
    AnimSystem::UguiMove(*m_node, Vector2{0, 0}, Vector2{0, 50}, 0.5f, 0.0f, InterpType::Linear, false,
                         RepeatType::PingPang, -1, [&done] { ++done; });
    Run(5);
    EXPECT_NEAR(Y(), 50.0f, 1e-3);
    // Three frames of the way back cover 0.3 of 0.5 s, so 50 - 30 = 20.
    Run(3);
    EXPECT_NEAR(Y(), 20.0f, 1e-3);
    Run(2);
    EXPECT_NEAR(Y(), 0.0f, 1e-3);
    Run(100);
    EXPECT_TRUE(AnimSystem::IsAnimating(*m_node));

    // Without the second argument the node stays where it is and the callback is not run; done is
    // still 0, so the turns did not run it either.
    AnimSystem::StopAnim(*m_node);
    const float stoppedAt = Y();
    Run(3);
    EXPECT_FLOAT_EQ(Y(), stoppedAt);
    EXPECT_EQ(done, 0);
}

TEST_F(AnimSystemTest, LoopRestartsFromTheStartForTheGivenCount) {
    int done = 0;
    AnimSystem::UguiMove(*m_node, Vector2{0, 0}, Vector2{0, 100}, 1.0f, 0.0f, InterpType::Linear, false,
                         RepeatType::Loop, 2, [&done] { ++done; });
    // 1.5 s is halfway through the second pass. The last pass ends at 100 instead of jumping back,
    // and the callback runs once for both passes.
    Run(15);
    EXPECT_NEAR(Y(), 50.0f, 1e-3);
    Run(5);
    EXPECT_NEAR(Y(), 100.0f, 1e-3);
    EXPECT_EQ(done, 1);
}

TEST_F(AnimSystemTest, StopWithCallbackAndDestroyedNodes) {
    int done = 0;
    AnimSystem::UguiMove(*m_node, Vector2{0, 0}, Vector2{0, 100}, 1.0f, 0.0f, InterpType::Linear, false,
                         RepeatType::Once, 1, [&done] { ++done; });
    AnimSystem::StopAnim(*m_node, true);
    EXPECT_EQ(done, 1);

    AnimSystem::UguiMove(*m_node, Vector2{0, 0}, Vector2{0, 100}, 1.0f, 0.0f, InterpType::Linear, false,
                         RepeatType::Once, 1, [&done] { ++done; });
    m_node->Detach();  // the node is freed mid-tween
    // m_node dangles from here on. Twenty frames go past the 1 s end, so a tween kept for the
    // freed node would have called back and raised done to 2.
    Run(20);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(AnimSystem::RunningCount(), 0);
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Walks the enum by number, so it covers each curve only while the values have no gaps and
    // OutInBounce is the last.
    for (int i = 0; i <= static_cast<int>(InterpType::OutInBounce); ++i) {
        const auto type = static_cast<InterpType>(i);
        EXPECT_FLOAT_EQ(Ease(type, 0.0f), 0.0f) << i;
        EXPECT_NEAR(Ease(type, 1.0f), 1.0f, 1e-6) << i;
    }
    EXPECT_FLOAT_EQ(Ease(InterpType::Default, 0.3f), 0.3f);
    EXPECT_FLOAT_EQ(Ease(InterpType::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(Ease(InterpType::OutQuad, 0.5f), 0.75f);
    EXPECT_LT(Ease(InterpType::InBack, 0.2f), 0.0f);  // back overshoots below the start
}

TEST(UITipsPanel, RisesFortyPixelsAndClosesAfterItsTime) {
    AnimSystem::Clear();
    PanelManager manager;
    UITipsPanel::Register(manager);
    manager.Open(UITipsPanel::kName, UILevel::Forward, std::make_shared<UITipsPanelData>("不按套路出牌啊"));
    UiNode* tips = manager.FindNode("UITipsPanel/Tips");
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(manager.FindNode("UITipsPanel/Tips/Content")->GetComponent<UiText>()->Text(), "不按套路出牌啊");
    const float startY = tips->Rect().Center().y;

    for (int i = 0; i < 6; ++i) AnimSystem::Update(0.1f, 0.1f);
    EXPECT_NEAR(tips->Rect().Center().y, startY - 20.0f, 1e-2);

    // Opening it again restarts the rise with the new text.
    manager.Open(UITipsPanel::kName, UILevel::Forward, std::make_shared<UITipsPanelData>("Ad is not ready!"));
    // 1.1 s after the second Open the panel is still there, and at 1.3 s it is gone. Had the time
    // run on from the first Open, 1.7 s would have passed here and it would already be closed.
    for (int i = 0; i < 11; ++i) AnimSystem::Update(0.1f, 0.1f);
    EXPECT_TRUE(manager.IsOpen(UITipsPanel::kName));
    EXPECT_EQ(tips->Find("Content")->GetComponent<UiText>()->Text(), "Ad is not ready!");
    for (int i = 0; i < 2; ++i) AnimSystem::Update(0.1f, 0.1f);
    EXPECT_FALSE(manager.IsOpen(UITipsPanel::kName));
    AnimSystem::Clear();
}

#include "engine/scene/SceneManager.h"

TEST(AnimSystemScene, MovesSceneNodesInLocalSpaceAndFollowsATarget) {
    AnimSystem::Clear();
    SceneManager scene;
    Node* rig = scene.CreateNode("CameraRig");
    rig->SetPosition({10, 0, 0});
    Node* camera = scene.CreateNode("Main Camera", rig);
    // The tutorial's camera move: local space, real time while the game is paused.
    AnimSystem::Move(*camera, std::nullopt, Vector3{-2, 4, 0}, 0.0f, 0.5f, true, InterpType::Linear, true);
    for (int i = 0; i < 5; ++i) AnimSystem::Update(0.0f, 0.1f);
    EXPECT_NEAR(camera->LocalPosition().x, -2.0f, 1e-4);
    EXPECT_NEAR(camera->LocalPosition().y, 4.0f, 1e-4);
    // The rig stands at x 10 and the local x is -2, so the world x is 8.
    EXPECT_NEAR(camera->Position().x, 8.0f, 1e-4);

    Node* target = scene.CreateNode("Target");
    target->SetPosition({0, 0, 10});
    Node* mover = scene.CreateNode("Mover");
    // Move takes the delay before the duration, the reverse of UguiMove. With a target node the
    // fixed end point, here zero, is not used.
    AnimSystem::Move(*mover, Vector3{0, 0, 0}, Vector3{}, 0.0f, 1.0f, false, InterpType::Linear, false,
                     RepeatType::Once, 1, target);
    AnimSystem::Update(0.5f, 0.5f);
    target->SetPosition({0, 0, 20});  // the target moved: the tween follows it
    AnimSystem::Update(0.5f, 0.5f);
    EXPECT_NEAR(mover->Position().z, 20.0f, 1e-4);

    AnimSystem::Move(*mover, std::nullopt, Vector3{5, 0, 0}, 0.0f, 1.0f);
    // Destroying the node during its tween makes the next Update drop the tween.
    scene.DestroyImmediate(mover);
    AnimSystem::Update(0.5f, 0.5f);
    EXPECT_EQ(AnimSystem::RunningCount(), 0);
}
