/*
 * Carries a customer through its service at a station: the walk there, the timed stay, the payment
 * and the delayed departure. BeginService resets the state for a visit and starts the path; after
 * arrival PlayGame adds up frame time until the service length is reached. EndService then pays,
 * moves the customer to the way out and sets a timer to leave the room.
 */
#include "shop/PlayInRoom.h"

#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "frame/EventMgr.h"
#include "frame/EventUtil.h"
#include "frame/Timer.h"
#include "shop/Customer.h"
#include "shop/Machine.h"
#include "shop/ServiceTimeCache.h"
#include "shop/WayPointManager.h"
#include "shop/WayPointUnit.h"

void PlayInRoom::BeginService() {
    curTime = 0.0f;
    m_isStarted = false;
    m_placed = false;
    BeginPath();
}

void PlayInRoom::StandOn(const Node& spot) {
    Node* node = m_owner->GetNode();
    const Vector3 at = spot.Position();
    const Quaternion turn = spot.Rotation();
    if (m_placed && m_placement.spot == at && m_placement.spotRotation == turn && node->Position() == m_placement.position &&
        node->LocalRotation() == m_placement.localRotation) {
        return;
    }
    node->SetPosition(at);
    node->SetRotation(turn);
    // The customer's values are read back from the node, not copied from the spot: the local
    // rotation differs from the world one under a turned parent, and later calls compare against
    // what the node returns.
    m_placement = {at, turn, node->Position(), node->LocalRotation()};
    m_placed = true;
}

void PlayInRoom::PlayGame() {
    Machine* machine = m_owner->TargetMachine;
    if (!machine) return;
    m_owner->SetAnimatorController(AnimatorControllerType::Play);
    machine->PlayAnimation(true);
    if (const Node* spot = machine->CustomerSpot()) StandOn(*spot);
    // Done once per service, so the length stays fixed and the progress bar is requested a single
    // time.
    if (!m_isStarted) {
        m_isStarted = true;
        m_needPlayTime =
            ServiceTimeCache::Shared().AnimationTimeAll(m_owner->RoomId, m_owner->IdNumber(), m_owner->Id);
        EventMgr::Notify(EventUtil::onShowHudSchedule, machine->HudScheduleTrs, m_needPlayTime);
    }
    curTime += Time::deltaTime;
    // The first frame at the station counts too: a 2 second service at 0.5 seconds a frame ends on
    // the fourth call.
    if (m_needPlayTime <= curTime) EndService();
}

void PlayInRoom::EndService() {
    Customer& owner = *m_owner;
    // Taken before PlayComplete, so the door lookup does not depend on what that call does to the
    // customer's station.
    Machine* machine = owner.TargetMachine;
    owner.PlayComplete();
    const bool spa = owner.RoomId == 5;
    const WayPointManager* paths = owner.WayPointManager;
    // A spa without its enter point falls back to the station's door; with neither, the customer
    // stays where it is.
    if (spa && paths && paths->Room5EnterPoint) {
        owner.GetNode()->SetPosition(paths->Room5EnterPoint->GetNode()->Position());
    } else if (const Node* door = machine ? machine->ModelChild("enterPos") : nullptr) {
        owner.GetNode()->SetPosition(door->Position());
    }
    owner.SetAnimatorController(AnimatorControllerType::Win);
    owner.NoBehaviour();
    curTime = 0.0f;
    m_isStarted = false;
    // The customer may have been handed out again by then (a reset of the entrance): the
    // visit number tells a late callback that its visit is over.
    const int visit = owner.Visit();
    auto node = owner.GetNode()->WeakRef();
    Timer::DelayCallBack(spa ? kSpaStandSeconds : kStandSeconds, [node, visit, &owner] {
        const auto alive = node.lock();
        // The node is checked first, because owner is held by plain reference and must not be read
        // once its node is gone.
        if (!alive || alive->IsDestroyPending() || owner.Visit() != visit) return;
        owner.LeaveRoomNow();
    });
}
