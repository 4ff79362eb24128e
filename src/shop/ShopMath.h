#pragma once
// Vector helpers of the simulation. Two points are the same when their squared distance is
// below 1e-10 (the single-precision value below), the rule every arrival test uses.
#include "engine/scene/Vector3.h"

class ShopMath {
public:
    static constexpr float kSamePointSqr = 9.9999994e-11f;

    static bool IsSamePoint(const Vector3& a, const Vector3& b) { return Vector3::SqrDistance(a, b) < kSamePointSqr; }
    static Vector3 Math_Vector3toVector3(const Vector3& v) { return v; }
    static float GetVectorSqrMagnitude(const Vector3& a, const Vector3& b) { return Vector3::SqrDistance(a, b); }
    // Moves a value toward a target by at most maxDelta, landing on it when within reach.
    // Written as selections of values all worked out: walkers going all ways in a row keep
    // the branch predictor guessing otherwise.
    static float StepTowards(float current, float target, float maxDelta) {
        const float up = current + maxDelta, down = current - maxDelta;
        const float toward = current - target > maxDelta ? down : target;
        return target - current > maxDelta ? up : toward;
    }
};
