/*
 * Asks the entrance for the customer's place on every call, so a line that moved up sends a
 * standing customer walking again.
 */
#include "shop/LineUpToDoor.h"

#include "engine/scene/Node.h"
#include "shop/Customer.h"
#include "shop/Entrance.h"
#include "shop/ShopMath.h"

void LineUpToDoor::Behave() {
    Entrance* entrance = m_owner->GetEntrance();
    if (!entrance) return;
    const Vector3 target = entrance->GetTargePos(m_owner->EntranceLineId);
    const Vector3 p = m_owner->GetNode()->Position();
    if (ShopMath::IsSamePoint(p, target)) {
        m_owner->SetAnimatorController(AnimatorControllerType::Idle);
        // The head is the id equal to m_goneCount: with 7 gone, customer 7 stands at the door.
        if (m_owner->EntranceLineId == entrance->m_goneCount) entrance->EnterToPay();
        return;
    }
    // Along the street first, then up to the place.
    m_movement.Destination = target.x != p.x ? Vector3(target.x, target.y, p.z) : target;
    m_owner->SetAnimatorController(AnimatorControllerType::walk);
    m_movement.Move();
}
