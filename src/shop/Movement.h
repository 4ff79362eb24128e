#pragma once
// Moves a customer toward a destination at its current speed, each axis on its own (a
// diagonal step covers the full distance on every axis at once).
#include "engine/scene/Quaternion.h"
#include "engine/scene/Vector3.h"

class Customer;

class Movement {
public:
    explicit Movement(Customer& owner) : m_owner(&owner) {}

    Vector3 Destination;
    void Move();

private:
    // Turns the customer toward `look` unless it already faces exactly that way (walking
    // along a street or a corridor, every step faces the same way).
    void Face(const Vector3& look);

    Customer* m_owner;
    bool m_faced = false;
    Vector3 m_facing;             // the normalized direction last faced
    Quaternion m_facedRotation;   // the local rotation that facing gave
};
