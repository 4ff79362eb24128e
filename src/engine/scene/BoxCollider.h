#pragma once
// An axis-aligned box in its node's local space (so it turns and scales with the node),
// picked by SceneManager::Raycast on the node's layer.
#include "engine/scene/Component.h"
#include "engine/scene/Ray.h"
#include "engine/scene/Vector3.h"

class BoxCollider : public Component {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<BoxCollider>(*this); }
    BoxCollider() = default;
    BoxCollider(const Vector3& center, const Vector3& size) : m_center(center), m_size(size) {}

    const Vector3& Center() const { return m_center; }
    void SetCenter(const Vector3& center) { m_center = center; }
    const Vector3& Size() const { return m_size; }
    void SetSize(const Vector3& size) { m_size = size; }
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }

    // Distance along the ray to where it enters the box; nothing when it misses or starts inside.
    bool Intersect(const Ray& ray, float& distance) const;

private:
    Vector3 m_center;
    Vector3 m_size = Vector3::One();
    bool m_enabled = true;
};
