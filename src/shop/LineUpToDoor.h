#pragma once
// Walks to the customer's place in the entrance line; at the head it asks for a counter.
#include "shop/IBehaviour.h"
#include "shop/Movement.h"

class Customer;

class LineUpToDoor : public IBehaviour {
public:
    explicit LineUpToDoor(Customer& owner) : m_owner(&owner), m_movement(owner) {}
    void Behave() override;
    Movement& GetMovement() { return m_movement; }

private:
    Customer* m_owner;
    Movement m_movement;
};
