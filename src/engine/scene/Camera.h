#pragma once
// An orthographic camera looking along its node's forward. Half the visible height is the
// orthographic size in world units; the width follows the screen's aspect. Screen points are
// pixels, origin top-left, for a screen of the given size (the UI's reference screen is
// 1536 × 2726, portrait).
#include "engine/scene/Component.h"
#include "engine/scene/Ray.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/Vector3.h"

#include <optional>

class Camera : public Component {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Camera>(*this); }
    float OrthographicSize() const { return m_orthographicSize; }
    void SetOrthographicSize(float size) { m_orthographicSize = size > 0.0f ? size : m_orthographicSize; }
    float NearClip() const { return m_nearClip; }
    void SetNearClip(float nearClip) { m_nearClip = nearClip; }
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }

    // x, y: the screen pixel; z: the distance in front of the camera plane.
    Vector3 WorldToScreenPoint(const Vector3& world, float screenWidth, float screenHeight) const;
    // The ray through a screen pixel, starting on the near plane, along the camera's forward.
    Ray ScreenPointToRay(const Vector2& screen, float screenWidth, float screenHeight) const;
    // Where that ray meets the ground (y = 0); nothing when it runs parallel to or away from it.
    std::optional<Vector3> ScreenToGround(const Vector2& screen, float screenWidth, float screenHeight) const;

private:
    float m_orthographicSize = 5.0f;
    float m_nearClip = 0.3f;
    bool m_enabled = true;
};
