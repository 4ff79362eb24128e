#pragma once
// A half-line in world space. The direction is kept at unit length so hit distances are
// in world units.
#include "engine/scene/Vector3.h"

struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::Forward();

    Ray() = default;
    Ray(const Vector3& origin_, const Vector3& direction_) : origin(origin_), direction(direction_.Normalized()) {}

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};
