/*
 * Converts between world positions and screen pixels for an orthographic view, using the node's
 * world position and rotation but not its scale. Both directions pass through coordinates that run
 * from -1 to 1 across the screen, with y flipped because pixels grow downward. The ground lookup
 * takes the ray of a pixel and cuts it with y = 0.
 */
#include "engine/scene/Camera.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace {

// A screen of zero size has no aspect; treat it as one pixel rather than divide by zero.
float Pixels(float size) { return std::max(size, 1.0f); }

}  // namespace

Vector3 Camera::WorldToScreenPoint(const Vector3& world, float screenWidth, float screenHeight) const {
    const float w = Pixels(screenWidth);
    const float h = Pixels(screenHeight);
    const Node* node = GetNode();
    const Quaternion rotation = node->Rotation();
    const Vector3 offset = world - node->Position();
    const float halfHeight = m_orthographicSize;
    // With size 5 on a 1536 × 2726 screen this is 5 * 1536 / 2726, about 2.82 world units.
    const float halfWidth = m_orthographicSize * w / h;
    const float ndcX = Vector3::Dot(offset, rotation * Vector3::Right()) / halfWidth;
    const float ndcY = Vector3::Dot(offset, rotation * Vector3::Up()) / halfHeight;
    const float depth = Vector3::Dot(offset, rotation * Vector3::Forward());
    return {(ndcX + 1.0f) * 0.5f * w, (1.0f - ndcY) * 0.5f * h, depth};
}

Ray Camera::ScreenPointToRay(const Vector2& screen, float screenWidth, float screenHeight) const {
    const float w = Pixels(screenWidth);
    const float h = Pixels(screenHeight);
    const Node* node = GetNode();
    const Quaternion rotation = node->Rotation();
    const float ndcX = screen.x / w * 2.0f - 1.0f;
    const float ndcY = 1.0f - screen.y / h * 2.0f;
    const float halfHeight = m_orthographicSize;
    const float halfWidth = m_orthographicSize * w / h;
    const Vector3 forward = rotation * Vector3::Forward();
    // In an orthographic view the pixel shifts the ray's start and leaves its direction alone.
    const Vector3 origin = node->Position() + rotation * Vector3::Right() * (ndcX * halfWidth) +
                           rotation * Vector3::Up() * (ndcY * halfHeight) + forward * m_nearClip;
    return {origin, forward};
}

std::optional<Vector3> Camera::ScreenToGround(const Vector2& screen, float screenWidth, float screenHeight) const {
    const Ray ray = ScreenPointToRay(screen, screenWidth, screenHeight);
    if (std::fabs(ray.direction.y) < 1e-6f) return std::nullopt;
    const float t = -ray.origin.y / ray.direction.y;
    // An origin at y = 10 with direction y = -0.5 gives t = 20; a negative t puts the ground
    // behind the near plane.
    if (t < 0.0f) return std::nullopt;
    Vector3 point = ray.GetPoint(t);
    point.y = 0.0f;  // exactly on the ground despite rounding
    return point;
}
