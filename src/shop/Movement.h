#pragma once
// Moves a customer toward a destination at its current speed, each axis on its own (a
// diagonal step covers the full distance on every axis at once).
#include "engine/scene/Vector3.h"

class Customer;

class Movement {
public:
    explicit Movement(Customer& owner) : m_owner(&owner) {}

    Vector3 Destination;
    void Move();

private:
    Customer* m_owner;
};
