/*
 * Ends a customer's exit: idle animation first, then the pool.
 */
#include "shop/LeaveTheRoom.h"

#include "shop/Customer.h"

void LeaveTheRoom::ArriveIn() {
    m_owner->SetAnimatorController(AnimatorControllerType::Idle);
    m_owner->ReturnToPool();
}
