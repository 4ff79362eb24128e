#pragma once
// Moves a customer toward a destination at its current speed, each axis on its own (a
// diagonal step covers the full distance on every axis at once).
#include "engine/scene/Node.h"
#include "engine/scene/Quaternion.h"
#include "engine/scene/Vector3.h"
#include "shop/ShopMath.h"

class Customer;

class Movement {
public:
    // How a walker last turned, so that a step facing the same way skips the turn (walking
    // along a street or a corridor, every step faces the same way).
    struct Facing {
        bool faced = false;
        Vector3 direction;    // the normalized direction last faced
        Quaternion rotation;  // the local rotation that facing gave
    };

    explicit Movement(Customer& owner) : m_owner(&owner) {}

    Vector3 Destination;
    void Move();

    // One step of `node`, standing at `p` (its Position()), toward `destination` by at most
    // `maxStep` on each axis, turning it toward the destination: what Move does for a
    // customer, for a caller that keeps the customer's speed and facing itself (the clock,
    // stepping walkers in a row). Inline: the clock makes dozens of these steps each frame.
    static void Step(Node& node, const Vector3& p, float maxStep, const Vector3& destination, Facing& facing) {
        const Vector3 next{ShopMath::StepTowards(p.x, destination.x, maxStep),
                           ShopMath::StepTowards(p.y, destination.y, maxStep),
                           ShopMath::StepTowards(p.z, destination.z, maxStep)};
        node.SetPosition(next);
        const Vector3 look{destination.x, next.y, destination.z};
        // Standing on the destination leaves the facing as it was.
        if (Vector3::SqrDistance(look, next) > ShopMath::kSamePointSqr) Face(node, look, facing);
    }

    const Facing& GetFacing() const { return m_facing; }
    void SetFacing(const Facing& facing) { m_facing = facing; }

    // offset.Normalized(), to the bit. Along one ground axis (streets, corridors: most
    // steps) it is the unit axis itself: sqrt(dx·dx) is exactly |dx| and dx / |dx| exactly
    // ±1, while the zero axes keep their signs; only other offsets take the square root.
    static Vector3 FacingOf(const Vector3& offset) {
        // Far from underflow and overflow, where the square of |dx| rounds back to |dx|.
        const float sqr = offset.SqrMagnitude();
        if (offset.y == 0.0f && sqr > 1e-20f && sqr < 1e30f) {
            if (offset.z == 0.0f) return {offset.x > 0.0f ? 1.0f : -1.0f, offset.y, offset.z};
            if (offset.x == 0.0f) return {offset.x, offset.y, offset.z > 0.0f ? 1.0f : -1.0f};
        }
        return offset.Normalized();
    }

private:
    // Turns `node` toward `look` unless it already faces exactly that way.
    static void Face(Node& node, const Vector3& look, Facing& facing) {
        // The same direction LookAt would turn to; an equal one gives an equal rotation.
        const Vector3 direction = FacingOf(look - node.Position());
        if (facing.faced && direction == facing.direction && node.LocalRotation() == facing.rotation) return;
        Turn(node, look, direction, facing);
    }
    static void Turn(Node& node, const Vector3& look, const Vector3& direction, Facing& facing);

    Customer* m_owner;
    Facing m_facing;
};
