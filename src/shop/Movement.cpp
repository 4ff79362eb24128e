#include "shop/Movement.h"

#include "engine/core/Time.h"
#include "shop/Customer.h"

#include <algorithm>
#include <array>
#include <cstring>

void Movement::Move() {
    Node& node = *m_owner->GetNode();
    Step(node, node.Position(), m_owner->Speed() * Time::deltaTime, Destination, m_facing);
}

namespace {

// The local rotation LookAt turns a node to depends only on the normalized direction (which
// FacingOf gives to the bit) and on the parent's world rotation; a shop's walkers turn to a
// handful of them (along its streets and corridors, under unturned groups), so the last few
// are remembered with the exact bits they came to.
struct KeptTurn {
    Vector3 direction;
    bool hasParent;  // a parent's rotation, even the identity, is a product of its own
    Quaternion parent;
    Quaternion local;
};
constexpr std::size_t kKeptTurns = 8;
thread_local std::array<KeptTurn, kKeptTurns> t_turns{};
thread_local std::size_t t_turnsKept = 0;

bool SameBits(const KeptTurn& kept, const Vector3& direction, bool hasParent, const Quaternion& parent) {
    return kept.hasParent == hasParent && std::memcmp(&kept.direction, &direction, sizeof direction) == 0 &&
           std::memcmp(&kept.parent, &parent, sizeof parent) == 0;
}

void TurnNode(Node& node, const Vector3& look, const Vector3& direction) {
    // LookAt leaves a node standing on its target as it is.
    if ((look - node.Position()).SqrMagnitude() < 1e-12f) return;
    const bool hasParent = node.Parent() != nullptr;
    const Quaternion parent = hasParent ? node.Parent()->Rotation() : Quaternion::Identity();
    const std::size_t kept = std::min(t_turnsKept, kKeptTurns);
    for (std::size_t i = 0; i < kept; ++i) {
        if (!SameBits(t_turns[i], direction, hasParent, parent)) continue;
        node.RestoreLocalTransform(node.LocalPosition(), t_turns[i].local);
        return;
    }
    node.LookAt(look);
    t_turns[t_turnsKept++ % kKeptTurns] = {direction, hasParent, parent, node.LocalRotation()};
}

}  // namespace

void Movement::Turn(Node& node, const Vector3& look, const Vector3& direction, Facing& facing) {
    TurnNode(node, look, direction);
    facing.faced = true;
    facing.direction = direction;
    facing.rotation = node.LocalRotation();
}
