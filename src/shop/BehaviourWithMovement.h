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
    // Whether a frame of Behave, off the current point, only steps toward it (not arrived,
    // already in the moving pose): then the clock may take such frames alone, with the
    // movement below. Neither changes while the customer's Update sleeps.
    bool StepsAlone() const;
    Movement& GetMovement() { return m_movement; }

protected:
    virtual AnimatorControllerType PlayMovingActionType() const { return AnimatorControllerType::Run; }
    virtual void ArriveIn() {}

    Customer* m_owner;
    Movement m_movement;
};
