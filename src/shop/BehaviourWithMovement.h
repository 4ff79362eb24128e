#pragma once
// A behaviour that walks a route point by point, then does its arrival step every frame.
#include "engine/scene/Vector3.h"
#include "shop/AnimatorControllerType.h"
#include "shop/IBehaviour.h"
#include "shop/Movement.h"

#include <cstddef>
#include <vector>

class Customer;

class BehaviourWithMovement : public IBehaviour {
public:
    // Longer than any route of the shop: a pooled customer never grows its route list in play.
    static constexpr std::size_t kRouteCapacity = 16;

    explicit BehaviourWithMovement(Customer& owner) : m_owner(&owner), m_movement(owner) {
        m_pathNodes.reserve(kRouteCapacity);
    }

    std::vector<Vector3> m_pathNodes;
    int m_currentNodeIndex = 0;
    Vector3 m_currentNode;
    bool m_isArrive = false;

    // Starts the route held in m_pathNodes from its first point.
    void BeginPath();
    void Behave() override;
    // A frame of Behave that only steps toward the current point, taken alone: false (and
    // nothing done) when this frame has more to do — arrived, on the point, or not yet in
    // the moving pose.
    bool StepOnly();

protected:
    virtual AnimatorControllerType PlayMovingActionType() const { return AnimatorControllerType::Run; }
    virtual void ArriveIn() {}

    Customer* m_owner;
    Movement m_movement;
};
