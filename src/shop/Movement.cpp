#include "shop/Movement.h"

#include "engine/core/Time.h"
#include "shop/Customer.h"

void Movement::Move() {
    Node& node = *m_owner->GetNode();
    Step(node, node.Position(), m_owner->Speed() * Time::deltaTime, Destination, m_facing);
}

void Movement::Turn(Node& node, const Vector3& look, const Vector3& direction, Facing& facing) {
    node.LookAt(look);
    facing.faced = true;
    facing.direction = direction;
    facing.rotation = node.LocalRotation();
}
