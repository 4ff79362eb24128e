#pragma once
// Walks the exit route; at its end the customer goes back to the pool.
#include "shop/BehaviourWithMovement.h"

class LeaveTheRoom : public BehaviourWithMovement {
public:
    using BehaviourWithMovement::BehaviourWithMovement;

protected:
    AnimatorControllerType PlayMovingActionType() const override { return AnimatorControllerType::walk; }
    void ArriveIn() override;
};
