// The camera rig's one-finger pan: per-axis ranges, the follow-the-finger direction, the
// drag mark that keeps a drag's release from counting as a tap on a room.
#include "ShopTestSupport.h"
#include "engine/scene/Camera.h"
#include "engine/scene/CameraRig.h"
#include "engine/scene/ParticleEffect.h"
#include "engine/ui/AnimSystem.h"
#include "frame/EventMgr.h"
#include "frame/EventUtil.h"
#include "shop/CameraCtrl.h"
#include "shop/GameMap.h"

#include <gtest/gtest.h>

namespace {

using Touch = CameraCtrl::TouchFrame;

Touch Began(Vector2 p) { return {1, true, false, false, p, p}; }
Touch Moved(Vector2 p) { return {1, false, true, false, p, {}}; }
Touch Released(Vector2 p) { return {0, false, false, true, p, {}}; }

}  // namespace

class CameraCtrlTest : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        rig = scene().Find("CameraRoot/CameraRig");
        ASSERT_NE(rig, nullptr);
        ctrl = rig->GetComponent<CameraCtrl>();
        ASSERT_NE(ctrl, nullptr);
        user().IsDragCamera = false;
    }
    // A drag from `from` by `delta` in one step, with the frame time that makes the step whole.
    void DragOnce(Vector2 from, Vector2 delta) {
        ctrl->Step(Began(from), 1.0f);
        ctrl->Step(Moved(from + delta), 1.0f);
    }
    Node* rig = nullptr;
    CameraCtrl* ctrl = nullptr;
};

TEST_F(CameraCtrlTest, TheShopSceneTakesItsValuesFromTheLayout) {
    const ShopCameraLayout& c = ShopLayout::Shipped()->camera;
    EXPECT_FLOAT_EQ(ctrl->speed, c.speed);
    EXPECT_FLOAT_EQ(ctrl->smooth, c.smooth);
    EXPECT_FLOAT_EQ(ctrl->left, c.left);
    EXPECT_FLOAT_EQ(ctrl->right, c.right);
    EXPECT_FLOAT_EQ(ctrl->down, c.down);
    EXPECT_FLOAT_EQ(ctrl->up, c.up);
    EXPECT_EQ(scene().Find("CameraRoot/CameraRig/Main Camera")->GetComponent<Camera>() != nullptr, true);
}

TEST_F(CameraCtrlTest, DefaultsAtConstruction) {
    const CameraCtrl fresh;
    EXPECT_FLOAT_EQ(fresh.speed, -0.0025f);
    EXPECT_FLOAT_EQ(fresh.smooth, 50.0f);
    EXPECT_FLOAT_EQ(fresh.up, 2.0f);
    EXPECT_FLOAT_EQ(fresh.down, -1.5f);
    EXPECT_FLOAT_EQ(fresh.left, -2.0f);
    EXPECT_FLOAT_EQ(fresh.right, 4.0f);
    EXPECT_FALSE(fresh.isDrag);
}

TEST_F(CameraCtrlTest, OneStepMovesTheRigAgainstTheFingerInXAndWithItInY) {
    // Screen y grows downward: a finger moving down the screen pulls the view down, so the
    // rig's y (which moves the view up) rises.
    struct Case { Vector2 delta; Vector3 expected; };
    const Case cases[] = {
        {{100, 0}, {-0.25f, 0, 0}},
        {{-100, 0}, {0.25f, 0, 0}},
        {{0, 100}, {0, 0.25f, 0}},
        {{0, -100}, {0, -0.25f, 0}},
        {{40, -40}, {-0.1f, -0.1f, 0}},
    };
    for (const Case& c : cases) {
        rig->SetLocalPosition(Vector3::Zero());
        DragOnce({500, 500}, c.delta);
        EXPECT_NEAR(rig->LocalPosition().x, c.expected.x, 1e-5f) << c.delta.x << "," << c.delta.y;
        EXPECT_NEAR(rig->LocalPosition().y, c.expected.y, 1e-5f) << c.delta.x << "," << c.delta.y;
        EXPECT_FLOAT_EQ(rig->LocalPosition().z, 0.0f);
        ctrl->Step(Released({0, 0}), 1.0f);
    }
}

TEST_F(CameraCtrlTest, EachAxisIsKeptInItsOwnRange) {
    struct Case { Vector3 start; Vector2 delta; Vector3 expected; };
    const Case cases[] = {
        {{3.9f, 0, 0}, {-80, 0}, {3.9f, 0, 0}},      // to 4.1: outside, x stays
        {{3.9f, 0, 0}, {-20, 0}, {3.95f, 0, 0}},     // to 3.95: allowed
        {{3.9f, 0, 0}, {-80, -40}, {3.9f, -0.1f, 0}},  // x blocked, y still moves
        {{0, 1.9f, 0}, {40, 80}, {-0.1f, 1.9f, 0}},    // y to 2.1 blocked, x still moves
        {{0, -1.5f, 0}, {0, -40}, {0, -1.5f, 0}},    // at `down` itself: downward is outside
        {{0, -1.5f, 0}, {0, 40}, {0, -1.4f, 0}},     // upward is allowed
        {{0, 1.9f, 0}, {0, 40}, {0, 2.0f, 0}},       // `up` itself is inside
        {{-1.9f, 0, 0}, {40, 0}, {-2.0f, 0, 0}},     // `left` itself is inside
    };
    for (const Case& c : cases) {
        rig->SetLocalPosition(c.start);
        DragOnce({500, 500}, c.delta);
        EXPECT_NEAR(rig->LocalPosition().x, c.expected.x, 1e-5f) << c.start.x << "," << c.start.y;
        EXPECT_NEAR(rig->LocalPosition().y, c.expected.y, 1e-5f) << c.start.x << "," << c.start.y;
        ctrl->Step(Released({0, 0}), 1.0f);
    }
}

TEST_F(CameraCtrlTest, TheStepTowardTheCandidateIsFrameTimeTimesSmooth) {
    ctrl->Step(Began({500, 500}), 0.01f);
    ctrl->Step(Moved({600, 500}), 0.01f);  // candidate -0.25, factor 0.5
    EXPECT_NEAR(rig->LocalPosition().x, -0.125f, 1e-5f);
    ctrl->Step(Moved({600, 500}), 0.01f);  // no movement: the candidate is where the rig is
    EXPECT_NEAR(rig->LocalPosition().x, -0.125f, 1e-5f);
}

TEST_F(CameraCtrlTest, AStepOfMoreThanTenPixelsOrAPointerTenPixelsAwayMarksADrag) {
    // A finger that wobbles on the spot is still a tap.
    ctrl->Step(Began({500, 500}), 0.016f);
    for (int i = 1; i <= 30; ++i) ctrl->Step(Moved({500.0f + (i % 2 ? 4.0f : -4.0f), 500}), 0.016f);
    EXPECT_FALSE(user().IsDragCamera);
    ctrl->Step(Released({500, 500}), 0.016f);
    // A slow pan (never more than 10 pixels a frame) is a drag once it is 10 pixels away.
    ctrl->Step(Began({500, 500}), 0.016f);
    ctrl->Step(Moved({505, 500}), 0.016f);
    ctrl->Step(Moved({510, 500}), 0.016f);
    EXPECT_FALSE(user().IsDragCamera);
    ctrl->Step(Moved({515, 500}), 0.016f);
    EXPECT_TRUE(user().IsDragCamera);
    ctrl->Step(Released({515, 500}), 0.016f);
    // One quick step is a drag at once.
    ctrl->Step(Began({500, 500}), 0.016f);
    ctrl->Step(Moved({511, 500}), 0.016f);
    EXPECT_TRUE(user().IsDragCamera);
    ctrl->Step(Released({811, 500}), 0.016f);
    EXPECT_TRUE(user().IsDragCamera);  // stays until the next touch begins
    EXPECT_FALSE(ctrl->isDrag);
    ctrl->Step(Began({100, 100}), 0.016f);
    EXPECT_FALSE(user().IsDragCamera);
}

TEST_F(CameraCtrlTest, ATouchThatBeginsOnThePanelsNeverPans) {
    ctrl->isHitUI = [](Vector2) { return true; };
    ctrl->Step(Began({500, 500}), 1.0f);
    for (int i = 1; i <= 5; ++i) ctrl->Step(Moved({500.0f + 50.0f * static_cast<float>(i), 700}), 1.0f);
    EXPECT_EQ(rig->LocalPosition(), Vector3::Zero());
    EXPECT_FALSE(user().IsDragCamera);
    ctrl->Step(Released({750, 700}), 1.0f);
    // Moves after a release, without a new touch, do not pan either.
    ctrl->isHitUI = nullptr;
    ctrl->Step(Moved({900, 900}), 1.0f);
    EXPECT_EQ(rig->LocalPosition(), Vector3::Zero());
}

TEST_F(CameraCtrlTest, ADragOverARoomOpensNoPanelButATapStillDoes) {
    std::vector<std::string> opened;
    GameMap::Hooks hooks;
    hooks.openGrowUpPanel = [&](const std::string& id) { opened.push_back(id); };
    GameMap::SetHooks(hooks);
    Camera* camera = scene().MainCamera();
    ASSERT_NE(camera, nullptr);
    const Vector2 screen{1080.0f, 1920.0f};
    const auto roomPoint = [&] {
        const Vector3 p = camera->WorldToScreenPoint(scene().Find("GameMap/TapAreas/2")->Position(), screen.x, screen.y);
        return Vector2{p.x, p.y};
    };
    Vector2 p = roomPoint();
    ShopTouch::OnTouch(scene(), p, screen, ShopTouch::Press);
    for (int i = 0; i < 10; ++i) {
        p = p + Vector2{-15.0f, -15.0f};
        ShopTouch::OnTouch(scene(), p, screen, ShopTouch::Move);
        Frame(1.0f / 60.0f);
    }
    ShopTouch::OnTouch(scene(), p, screen, ShopTouch::Release);
    Frame(1.0f / 60.0f);
    EXPECT_TRUE(opened.empty());
    EXPECT_GT(rig->LocalPosition().x, 0.0f);
    EXPECT_LT(rig->LocalPosition().y, 0.0f);
    // A quick tap (press and release in one frame) right after the drag is a tap again.
    p = roomPoint();
    ShopTouch::OnTouch(scene(), p, screen, ShopTouch::Press);
    ShopTouch::OnTouch(scene(), p, screen, ShopTouch::Release);
    Frame(1.0f / 60.0f);
    EXPECT_EQ(opened, std::vector<std::string>{"2"});
}

TEST_F(CameraCtrlTest, APressAndItsFirstMoveInOneFrameCountFromThePress) {
    ctrl->Step({1, true, true, false, {600, 500}, {500, 500}}, 1.0f);
    EXPECT_NEAR(rig->LocalPosition().x, -0.25f, 1e-5f);
    EXPECT_TRUE(user().IsDragCamera);
}

// The ground point the camera shows at the screen's centre with the rig at `at`.
static Vector3 SeenAtCentre(Node& rig, Vector3 at) {
    const Vector3 was = rig.LocalPosition();
    rig.SetLocalPosition(at);
    const Camera* camera = CameraRig::CameraOf(&rig);
    const auto ground = camera->ScreenToGround({768.0f, 1363.0f}, 1536.0f, 2726.0f);
    rig.SetLocalPosition(was);
    return ground.value_or(Vector3());
}

TEST_F(CameraCtrlTest, FocusCentresAPointAsFarAsTheRangesAllow) {
    struct Case { Vector3 rigShowingIt; Vector3 expected; };
    const Case cases[] = {
        {{1.0f, 0.5f, 0}, {1.0f, 0.5f, 0}},            // inside: centred exactly
        {{-3.0f, 0.5f, 0}, {-2.0f, 0.5f, 0}},          // beyond `left`: x stops there
        {{5.0f, 3.0f, 0}, {4.0f, 2.0f, 0}},            // beyond `right` and `up`
        {{0.0f, -2.5f, 0}, {0.0f, -1.5f + 0.001f, 0}}, // below `down`: just inside it
    };
    for (const Case& c : cases) {
        rig->SetLocalPosition(Vector3::Zero());
        const Vector3 target = ctrl->FocusPosition(SeenAtCentre(*rig, c.rigShowingIt));
        EXPECT_NEAR(target.x, c.expected.x, 1e-3f) << c.rigShowingIt.x << "," << c.rigShowingIt.y;
        EXPECT_NEAR(target.y, c.expected.y, 1e-3f) << c.rigShowingIt.x << "," << c.rigShowingIt.y;
        EXPECT_EQ(rig->LocalPosition(), Vector3::Zero()) << "measuring leaves the rig where it was";
    }
}

TEST_F(CameraCtrlTest, FocusGlidesInRealTimeAndGivesWayToATouch) {
    AnimSystem::Clear();
    Time::timeScale = 0.0f;  // a tutorial step may hold the game
    const Vector3 point = SeenAtCentre(*rig, {1.0f, 0.5f, 0});
    ctrl->FocusOn(point);
    for (int i = 0; i < 10; ++i) AnimSystem::Update(0.0f, 0.1f);
    EXPECT_NEAR(rig->LocalPosition().x, 1.0f, 1e-3f);
    EXPECT_NEAR(rig->LocalPosition().y, 0.5f, 1e-3f);

    rig->SetLocalPosition(Vector3::Zero());
    ctrl->FocusOn(point);
    AnimSystem::Update(0.0f, 0.1f);
    const Vector3 halfway = rig->LocalPosition();
    ctrl->Step(Began({500, 500}), 0.016f);
    for (int i = 0; i < 10; ++i) AnimSystem::Update(0.0f, 0.1f);
    EXPECT_EQ(rig->LocalPosition(), halfway) << "the player's touch stops the glide where it is";
    Time::timeScale = 1.0f;
    AnimSystem::Clear();
}

TEST_F(CameraCtrlTest, ABuiltRoomIsShownWithABurstUnlessATutorialStepHoldsTheCamera) {
    AnimSystem::Clear();
    map->Init();
    for (bool held : {false, true}) {
        rig->SetLocalPosition(Vector3::Zero());
        GameMap::Hooks hooks;
        hooks.cameraHeld = [held] { return held; };
        GameMap::SetHooks(hooks);
        EventMgr::Notify(EventUtil::onRoomBuilt, 4);
        for (int i = 0; i < 10; ++i) AnimSystem::Update(0.0f, 0.1f);
        const Vector3 expected = held ? Vector3::Zero() : ctrl->FocusPosition(room(4).GetNode()->Position());
        EXPECT_NEAR(rig->LocalPosition().x, expected.x, 1e-3f) << held;
        EXPECT_NEAR(rig->LocalPosition().y, expected.y, 1e-3f) << held;
        Node* burst = scene().Find("GameMap/Celebrations/Burst4");
        ASSERT_NE(burst, nullptr);
        EXPECT_TRUE(burst->GetComponent<ParticleEffect>()->IsPlaying()) << "the burst plays either way";
        EXPECT_EQ(burst->Position(), room(4).GetNode()->Position());
        Run(GameMap::kCelebrationSeconds + 0.1f);
        EXPECT_FALSE(burst->ActiveSelf());
    }
    AnimSystem::Clear();
}
