#pragma once
// Runs to the customer's place at its counter; at the head it waits the payment time, pays
// once, then asks every frame for a station until one is found.
#include "shop/IBehaviour.h"
#include "shop/Movement.h"

class Customer;
class PayRoomPoint;

class LineUpToPay : public IBehaviour {
public:
    explicit LineUpToPay(Customer& owner) : m_owner(&owner), m_movement(owner) {}

    PayRoomPoint* m_target = nullptr;
    float m_loadingTime = 10.0f;
    float m_curLoadingTime = 0.0f;
    bool m_isShownCompleteEffect = false;
    // The payment has begun (progress bar shown). Kept apart from m_curLoadingTime, which
    // stays 0 through frames of a stopped game and must not start the payment again.
    bool m_isStarted = false;

    void SetTarget(PayRoomPoint& target);
    void Behave() override;

private:
    Customer* m_owner;
    Movement m_movement;
};
