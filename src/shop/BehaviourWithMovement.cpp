/*
 * Leads a customer along m_pathNodes: BeginPath aims at the first point, and each Behave call
 * either moves, picks the next point or, once the route is done, runs ArriveIn.
 */
#include "shop/BehaviourWithMovement.h"

#include "engine/scene/Node.h"
#include "shop/Customer.h"
#include "shop/ShopMath.h"

void BehaviourWithMovement::BeginPath() {
    m_currentNodeIndex = 0;
    m_isArrive = false;
    // An empty route aims at the customer's own position, so there is nothing to walk.
    m_currentNode = m_pathNodes.empty() ? m_owner->GetNode()->Position() : m_pathNodes.front();
    m_movement.Destination = m_currentNode;
}

bool BehaviourWithMovement::StepsAlone() const {
    return !m_isArrive && m_owner->m_curAnimatorControllerType == PlayMovingActionType();
}

void BehaviourWithMovement::Behave() {
    if (m_isArrive) {
        ArriveIn();
        return;
    }
    m_owner->SetAnimatorController(PlayMovingActionType());
    if (!ShopMath::IsSamePoint(m_owner->GetNode()->Position(), m_currentNode)) {
        m_movement.Move();
        return;
    }
    if (m_currentNodeIndex + 1 < static_cast<int>(m_pathNodes.size())) {
        ++m_currentNodeIndex;
        m_currentNode = m_pathNodes[m_currentNodeIndex];
        m_movement.Destination = m_currentNode;
    } else {
        // ArriveIn first runs on the next call, not in this one.
        m_isArrive = true;
    }
}
