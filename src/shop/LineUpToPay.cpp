/*
 * Takes one customer through a counter visit. SetTarget must name the counter first; each Behave
 * then reads the place in its line again, so a customer walks on when the place moves.
 */
#include "shop/LineUpToPay.h"

#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "frame/EventMgr.h"
#include "frame/EventUtil.h"
#include "shop/Customer.h"
#include "shop/Entrance.h"
#include "shop/PayRoomPoint.h"
#include "shop/ServiceTimeCache.h"
#include "shop/ShopMath.h"

// Clears the progress of an earlier visit. m_loadingTime needs no reset, since it is set when the
// payment begins.
void LineUpToPay::SetTarget(PayRoomPoint& target) {
    m_target = &target;
    m_curLoadingTime = 0.0f;
    m_isShownCompleteEffect = false;
    m_isStarted = false;
}

void LineUpToPay::Behave() {
    if (!m_target) return;
    const Vector3 target = m_target->GetTargetPos(m_owner->PayPointLineId);
    const Vector3 p = m_owner->GetNode()->Position();
    if (!ShopMath::IsSamePoint(p, target)) {
        // Into the counter's row first, then along it.
        m_movement.Destination = target.z != p.z ? Vector3(p.x, target.y, target.z) : target;
        m_owner->SetAnimatorController(AnimatorControllerType::Run);
        m_movement.Move();
        return;
    }
    m_owner->SetAnimatorController(AnimatorControllerType::Idle);
    if (!m_target->IsQueneTop(m_owner->PayPointLineId)) return;
    if (!m_isStarted) {
        m_isStarted = true;
        m_loadingTime = ServiceTimeCache::Shared().AnimationTimeAll(1, m_owner->IdNumber(), m_owner->Id);
        EventMgr::Notify(EventUtil::onShowHudSchedule, m_target->HudPos(), m_loadingTime);
        m_target->PlayAnimation(true, m_owner->Id);
    }
    m_curLoadingTime += Time::deltaTime;
    // With a time of 2.0 the customer still waits at 1.99 and goes on at 2.0.
    if (m_loadingTime > m_curLoadingTime) return;
    // While no station is free this point is reached every frame; the flag keeps the payment to
    // one.
    if (!m_isShownCompleteEffect) {
        m_isShownCompleteEffect = true;
        m_owner->PayComplete(*m_target);
        m_target->PlayAnimation(false, "1");
    }
    if (Entrance* entrance = m_owner->GetEntrance()) entrance->EnterRoom(*m_target);
}
