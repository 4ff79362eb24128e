#pragma once
// Component-wise closeness of two vectors, for the scene tests.
#include "engine/scene/Vector3.h"

#include <gtest/gtest.h>

inline void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
