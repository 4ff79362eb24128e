#include "shop/Movement.h"

#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "shop/Customer.h"
#include "shop/ShopMath.h"

void Movement::Move() {
    Node* node = m_owner->GetNode();
    const float s = m_owner->Speed() * Time::deltaTime;
    const Vector3 p = node->Position();
    const Vector3 next{ShopMath::StepTowards(p.x, Destination.x, s), ShopMath::StepTowards(p.y, Destination.y, s),
                       ShopMath::StepTowards(p.z, Destination.z, s)};
    node->SetPosition(next);
    const Vector3 look{Destination.x, next.y, Destination.z};
    // Standing on the destination leaves the facing as it was.
    if (Vector3::SqrDistance(look, next) > ShopMath::kSamePointSqr) Face(look);
}

void Movement::Face(const Vector3& look) {
    Node* node = m_owner->GetNode();
    // The same direction LookAt would turn to; an equal one gives an equal rotation.
    const Vector3 facing = FacingOf(look - node->Position());
    if (m_faced && facing == m_facing && node->LocalRotation() == m_facedRotation) return;
    node->LookAt(look);
    m_faced = true;
    m_facing = facing;
    m_facedRotation = node->LocalRotation();
}
