#include "engine/scene/BoxCollider.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <limits>

bool BoxCollider::Intersect(const Ray& ray, float& distance) const {
    const Node* node = GetNode();
    // The node's transform is affine, so a point at parameter t on the world ray maps to the
    // point at the same t on the local ray; t stays a world distance for a unit direction.
    const Vector3 origin = node->InverseTransformPoint(ray.origin) - m_center;
    const Vector3 direction = node->InverseTransformPoint(ray.origin + ray.direction) - m_center - origin;
    const Vector3 half = Vector3{std::fabs(m_size.x), std::fabs(m_size.y), std::fabs(m_size.z)} * 0.5f;

    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    const float o[3] = {origin.x, origin.y, origin.z};
    const float d[3] = {direction.x, direction.y, direction.z};
    const float h[3] = {half.x, half.y, half.z};
    for (int axis = 0; axis < 3; ++axis) {
        if (std::fabs(d[axis]) < 1e-12f) {
            if (o[axis] < -h[axis] || o[axis] > h[axis]) return false;
            continue;
        }
        float t0 = (-h[axis] - o[axis]) / d[axis];
        float t1 = (h[axis] - o[axis]) / d[axis];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
        if (enter > exit) return false;
    }
    if (enter < 0.0f) return false;  // behind the origin, or the origin is inside
    distance = enter;
    return true;
}
