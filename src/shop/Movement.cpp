#include "shop/Movement.h"

#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "shop/Customer.h"
#include "shop/ShopMath.h"

void Movement::Move() { Step(*m_owner->GetNode(), m_owner->Speed() * Time::deltaTime, Destination, m_facing); }

void Movement::Step(Node& node, float maxStep, const Vector3& destination, Facing& facing) {
    const Vector3 p = node.Position();
    const Vector3 next{ShopMath::StepTowards(p.x, destination.x, maxStep),
                       ShopMath::StepTowards(p.y, destination.y, maxStep),
                       ShopMath::StepTowards(p.z, destination.z, maxStep)};
    node.SetPosition(next);
    const Vector3 look{destination.x, next.y, destination.z};
    // Standing on the destination leaves the facing as it was.
    if (Vector3::SqrDistance(look, next) > ShopMath::kSamePointSqr) Face(node, look, facing);
}

void Movement::Face(Node& node, const Vector3& look, Facing& facing) {
    // The same direction LookAt would turn to; an equal one gives an equal rotation.
    const Vector3 direction = FacingOf(look - node.Position());
    if (facing.faced && direction == facing.direction && node.LocalRotation() == facing.rotation) return;
    node.LookAt(look);
    facing.faced = true;
    facing.direction = direction;
    facing.rotation = node.LocalRotation();
}
