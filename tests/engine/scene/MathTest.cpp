#include "engine/scene/Quaternion.h"

#include "VectorExpect.h"

#include <gtest/gtest.h>

namespace {

TEST(QuaternionTest, AxesFollowTheSceneConventions) {
    // Yaw turns forward toward right; a positive tilt turns forward toward the ground.
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right());
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::Forward(), Vector3::Down());
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::Right(), Vector3::Up());
    // Yaw applies after tilt: a tilted camera turned by 90° looks down toward +x.
    const Vector3 f = Quaternion::Euler(50, 90, 0) * Vector3::Forward();
    EXPECT_NEAR(f.y, -std::sin(50.0f * 3.14159265f / 180.0f), 1e-5f);
    EXPECT_GT(f.x, 0.0f);
    EXPECT_NEAR(f.z, 0.0f, 1e-5f);
}

TEST(QuaternionTest, EulerAnglesRoundTrip) {
    const Vector3 cases[] = {{0, 0, 0},    {50, 0, 0},   {0, 135, 0},  {30, 200, 10},
                             {350, 45, 0}, {10, 20, 30}, {89.5f, 0, 0}, {0, 359, 0}};
    for (const Vector3& e : cases) {
        SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
        const Quaternion q = Quaternion::Euler(e);
        ExpectNear(q.EulerAngles(), e, 2e-3f);
        EXPECT_LT(Quaternion::Angle(Quaternion::Euler(q.EulerAngles()), q), 0.05f);
    }
    // Straight down: yaw and roll share an axis, yet the rotation is kept.
    const Quaternion down = Quaternion::Euler(90, 30, 20);
    EXPECT_LT(Quaternion::Angle(Quaternion::Euler(down.EulerAngles()), down), 0.1f);
    // Negative input comes back in [0, 360).
    ExpectNear(Quaternion::Euler(0, -90, 0).EulerAngles(), {0, 270, 0}, 2e-3f);
}

TEST(QuaternionTest, LookRotationAndInverse) {
    const Vector3 dir = Vector3{1, -2, 3}.Normalized();
    const Quaternion q = Quaternion::LookRotation(dir);
    ExpectNear(q * Vector3::Forward(), dir);
    EXPECT_NEAR(Vector3::Dot(q * Vector3::Right(), Vector3::Up()), 0.0f, 1e-5f);  // no roll
    ExpectNear(Quaternion::Inverse(q) * (q * Vector3{4, 5, 6}), {4, 5, 6});
    // Looking straight up still gives a valid rotation.
    ExpectNear(Quaternion::LookRotation(Vector3::Up()) * Vector3::Forward(), Vector3::Up());
    // Zero direction changes nothing.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
}

TEST(Vector3Test, MoveTowardsLandsExactly) {
    // A walk of 1 unit per step from (0,0,0) to (3,0,1) never overshoots and ends on the target.
    Vector3 p;
    const Vector3 target{3, 0, 1};
    for (int i = 0; i < 10; ++i) p = Vector3::MoveTowards(p, target, 1.0f);
    EXPECT_EQ(p, target);
    EXPECT_EQ(Vector3::Zero().Normalized(), Vector3::Zero());
}

}  // namespace
