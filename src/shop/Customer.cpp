/*
 * Takes one pooled customer through a visit. LineUp, EnterToPay, EnterRoom and LevelRoom each wake
 * it, store the target of the next stage and make that stage's behaviour current; Update then runs
 * the current behaviour once per frame. After that run, Update hands a predictable wait or walk to
 * CustomerClock, or puts itself to sleep when nothing would change. A change of stage or pose
 * therefore has to go through Wake, or the clock would go on with the old one. PlayComplete and
 * PayComplete only book income and send notices; they do not move the customer on.
 */
#include "shop/Customer.h"

#include "engine/core/Debuger.h"
#include "engine/scene/Animator.h"
#include "engine/scene/Camera.h"
#include "engine/scene/SceneManager.h"
#include "frame/EventMgr.h"
#include "frame/EventUtil.h"
#include "player/CardManager.h"
#include "player/CoinManager.h"
#include "player/UserDataManager.h"
#include "shop/CustomerBehaviour.h"
#include "shop/CustomerClock.h"
#include "shop/Entrance.h"
#include "shop/Machine.h"
#include "shop/PayRoomPoint.h"
#include "shop/ServiceTimeCache.h"
#include "shop/ShopMath.h"
#include "shop/WayPointManager.h"

#include <cstdlib>

Customer::Customer() = default;
// The clock keeps raw pointers to this object and into its behaviours. Release writes the held
// time or facing back through them, which works here because members still exist while the
// destructor body runs.
Customer::~Customer() { CustomerClock::Shared().Release(*this); }

std::unique_ptr<Component> Customer::Clone() const {
    // A copy of the settings only; the copy's state machine starts afresh.
    auto copy = std::make_unique<Customer>();
    copy->WalkSpeed = WalkSpeed;
    copy->RunSpeed = RunSpeed;
    return copy;
}

void Customer::LineUp(const std::string& id, Entrance& entrance, int entranceLineId, ::WayPointManager* wayPointManager) {
    Id = id;
    // An id that does not start with a number gives 0. PlaySpeed passes this number to the time
    // cache together with the full id.
    m_idNumber = std::atoi(id.c_str());
    WayPointManager = wayPointManager;
    m_hasVisited = true;
    m_entrance = &entrance;
    GetNode()->SetActive(true);
    EntranceLineId = entranceLineId;
    Wake();
    // The late step only ever turns the camera toward the first customer of the line.
    SetLateUpdateAsleep(EntranceLineId != 0);
    // LevelRoom leaves TargetMachine set, so the station of the last visit is dropped here;
    // otherwise a later LevelRoom could call LeaveCustomer on a station this visit never entered.
    TargetMachine = nullptr;
    m_payRoomPoint = nullptr;
    RoomId = 0;
    ++m_visit;
    m_customerBehaviour.SetCurrent(m_customerBehaviour.GetLineUpToDoor());
    // Update skips the behaviour while this is set, so a stop left over from NoBehaviour would
    // freeze the new visit at the door.
    m_behaviourStop = false;
}

void Customer::EnterToPay(PayRoomPoint& target, int payPointLineId) {
    Wake();
    m_payRoomPoint = &target;
    // Stored before Register, so the customer handed to the counter already carries its place in
    // the line.
    PayPointLineId = payPointLineId;
    target.Register(*this);
    LineUpToPay& pay = m_customerBehaviour.GetLineUpToPay();
    pay.SetTarget(target);
    m_customerBehaviour.SetCurrent(pay);
}

void Customer::EnterRoom(int roomId, Machine& targetMachine, bool m_isReverse) {
    Wake();
    RoomId = roomId;
    TargetMachine = &targetMachine;
    targetMachine.EnterCustomer(*this);
    PlayInRoom& play = m_customerBehaviour.GetPlayInRoom();
    if (WayPointManager && m_payRoomPoint) {
        WayPointManager->GetWay_Pay2Room(*m_payRoomPoint, roomId, &targetMachine, m_isReverse, play.m_pathNodes);
    } else {
        // With no way to find a route the list must still be emptied, or the customer would walk
        // the points of an earlier visit.
        play.m_pathNodes.clear();
    }
    play.BeginService();
    m_customerBehaviour.SetCurrent(play);
    m_behaviourStop = false;
}

void Customer::LevelRoom(const std::vector<Vector3>& route) {
    Wake();
    if (TargetMachine) TargetMachine->LeaveCustomer();
    LeaveTheRoom& leave = m_customerBehaviour.GetLeaveTheRoom();
    // Copied into the behaviour's own list, so the caller keeps its route and the reserved
    // capacity is reused. BeginPath has to follow, since it starts from the first point of what
    // the list then holds.
    leave.m_pathNodes.assign(route.begin(), route.end());
    leave.BeginPath();
    m_customerBehaviour.SetCurrent(leave);
    m_behaviourStop = false;
}

void Customer::LeaveRoomNow() {
    if (WayPointManager) {
        WayPointManager->GetWay_Room2End(*this, RoomId, m_routeScratch);
    } else {
        // A route of one point, where the customer already stands: the walk out ends where it
        // begins.
        m_routeScratch.assign(1, GetNode()->Position());
    }
    LevelRoom(m_routeScratch);
    // Must come after LevelRoom: its Wake may make the clock write the held service time back into
    // curTime, which would undo an earlier reset.
    m_customerBehaviour.GetPlayInRoom().curTime = 0.0f;
}

void Customer::ReturnToPool() {
    // Wakes first, so that the clock has no entry left for a pooled object. Without an entrance
    // there is no pool to go to, and the object is just switched off.
    Wake();
    if (m_entrance) m_entrance->GiveBack(*this);
    else GetNode()->SetActive(false);
}

void Customer::PlayComplete() {
    const float amount = CardManager::instance().GetTotalIncome(RoomId, Id);
    Node* anchor = TargetMachine ? TargetMachine->HudScheduleTrs : nullptr;
    EventMgr::Notify(EventUtil::onShowHudNumber, anchor, amount);
    CoinManager::instance().AddCoin(amount, false);
    UserDataManager& user = UserDataManager::instance();
    user.SetGoneCustomerCount(user.GoneCustomerCount() + 1);
    if (TargetMachine) TargetMachine->PlayAnimation(false);
    if (m_entrance) m_entrance->ShowMoneyEffect(*this);
    // The step is marked on the first completed service even if the guide is closed, so opening
    // the guide later does not bring this notice.
    if (!user.IsOkGuideStep4()) {
        user.SetIsOkGuideStep4(true);
        if (user.IsOpenGuide()) EventMgr::Notify(EventUtil::onGuideTriggered, 4);
    }
    Debuger::Log("PlayComplete");
}

void Customer::PayComplete(PayRoomPoint& prp) {
    // The payment is booked under room 1, not under RoomId, which is still 0 until EnterRoom sets
    // it.
    const float amount = CardManager::instance().GetTotalIncome(1, Id);
    EventMgr::Notify(EventUtil::onShowHudNumber, prp.HudPos(), amount);
    CoinManager::instance().AddCoin(amount, false);
    if (m_entrance) m_entrance->ShowMoneyEffect(*this);
    UserDataManager& user = UserDataManager::instance();
    if (!user.IsOkGuideStep3() && user.IsOpenGuide()) EventMgr::Notify(EventUtil::onGuideTriggered, 3);
    Debuger::Log("PayComplete");
}

// The flag lets the first call through even for 1.0, the value m_animatorSpeed starts with.
void Customer::SetAnimatorSpeed(float speed) {
    // Only the customer sets its animator's speed: what it set last is what the animator has.
    if (m_animatorSpeedSet && speed == m_animatorSpeed) return;
    Animator* animator = FindAnimator();
    // Nothing is recorded without an animator, so the next call tries again instead of taking the
    // speed as set.
    if (!animator) return;
    animator->SetSpeed(speed);
    m_animatorSpeed = speed;
    m_animatorSpeedSet = true;
}

Animator* Customer::FindAnimator() {
    // A found animator is kept for good; a failed search is not, and runs again on the next call.
    if (!m_animator) m_animator = GetNode()->GetComponentInChildren<Animator>(true);
    return m_animator;
}

const std::string& Customer::AnimName() const {
    // The method returns a reference, so the empty fallback has to outlive the call.
    static const std::string kNone;
    return TargetMachine ? TargetMachine->AnimName : kNone;
}

void Customer::SetAnimatorController(AnimatorControllerType type) {
    // Asking for the current pose again neither restarts its animation nor wakes a sleeping
    // customer, so behaviours may ask every frame.
    if (type == m_curAnimatorControllerType) return;
    m_curAnimatorControllerType = type;
    Wake();
    Animator* animator = FindAnimator();
    static const std::string kIdle = "idle", kRun = "run", kSidle = "sidle";
    const std::string* state = &kIdle;
    switch (type) {
        case AnimatorControllerType::Idle: break;
        // walk and Run play the same state; they differ in the flag by which Speed() picks
        // WalkSpeed or RunSpeed. The other poses leave that flag as it was.
        case AnimatorControllerType::walk:
            m_isWalkNotRun = true;
            state = &kRun;
            break;
        case AnimatorControllerType::Run:
            m_isWalkNotRun = false;
            state = &kRun;
            break;
        case AnimatorControllerType::Play:
            // Without a station the pose falls back to the idle state.
            if (TargetMachine) state = &TargetMachine->customer_AnimName;
            break;
        case AnimatorControllerType::Win: state = &kSidle; break;
    }
    if (animator) {
        // Clears the rate a service may have left. When the new pose is Play, Update sets the
        // service's own rate after the behaviour has run.
        SetAnimatorSpeed(1.0f);
        animator->Play(*state);
    }
}

float Customer::PlaySpeed() const {
    const float t = ServiceTimeCache::Shared().AnimationTimeAll(RoomId, m_idNumber, Id);
    // This is 20 / t: a time of 20 plays at normal speed, 10 at double and 40 at half. A time of
    // zero or less gives normal speed and avoids the division.
    return t > 0.0f ? 2.0f / (t / 10.0f) : 1.0f;
}

void Customer::Wake() {
    // Puts the clock's count or step back into the customer. If the clock stepped it in this pass
    // and its own turn is still ahead, that step is undone, so the frame is not counted twice.
    // Does nothing for a customer the clock does not hold.
    CustomerClock::Shared().Release(*this);
    SetUpdateAsleep(false);
}

// The clock's Step does not check whether a node is active, so an entry left behind would go on
// moving or counting a disabled customer.
void Customer::OnDisable() { Wake(); }

void Customer::Update() {
    if (!m_behaviourStop && m_hasVisited) m_customerBehaviour.Behave();
    if (!GetNode()->ActiveInHierarchy()) return;  // went back to the pool this frame
    // Read after the behaviour has run, since that may have changed the pose in this frame.
    const bool play = m_curAnimatorControllerType == AnimatorControllerType::Play;
    SetAnimatorSpeed(play ? PlaySpeed() : 1.0f);
    // Frames that would come again and again until something changes sleep: standing in
    // line until it moves up, the head of the door line while every counter is full, the
    // stand after a service. Being served, paying at a counter, walking between two points
    // of a route or up the door line, is left to the clock, which does what such a frame
    // does.
    CustomerClock& clock = CustomerClock::Shared();
    if (play && IsBeingServed()) {
        PlayInRoom& service = m_customerBehaviour.GetPlayInRoom();
        // A successful hold has already put Update to sleep, so it must return here. The last line
        // would wake the customer while the clock still had its entry, and its frames would be
        // done twice. A refused hold falls through and the customer keeps its own Update.
        if (clock.Hold(*this, service.curTime, service.m_needPlayTime)) return;
    }
    if (BehaviourWithMovement* walk = RouteWalk(); walk && clock.HoldWalk(*this, *walk)) return;
    if (WalksUpTheDoorLine() && clock.HoldLineWalk(*this, m_customerBehaviour.GetLineUpToDoor().GetMovement(), *m_entrance)) {
        return;
    }
    if (IsPaying()) {
        LineUpToPay& pay = m_customerBehaviour.GetLineUpToPay();
        if (clock.HoldPayment(*this, pay.m_curLoadingTime, pay.m_loadingTime)) return;
    }
    // A stopped customer still in the Play pose stays awake, because its animator speed is worked
    // out anew each frame.
    SetUpdateAsleep(StandsInLine() || WaitsForACounter() || (m_behaviourStop && !play));
}

BehaviourWithMovement* Customer::RouteWalk() {
    if (m_behaviourStop || !m_hasVisited) return nullptr;
    const IBehaviour* current = m_customerBehaviour.Current();
    BehaviourWithMovement* walk = nullptr;
    if (current == &m_customerBehaviour.GetPlayInRoom()) walk = &m_customerBehaviour.GetPlayInRoom();
    else if (current == &m_customerBehaviour.GetLeaveTheRoom()) walk = &m_customerBehaviour.GetLeaveTheRoom();
    // After arrival the behaviour has its own step to do every frame, which the clock's walking
    // step does not cover.
    return walk && !walk->m_isArrive ? walk : nullptr;
}

// Position is not tested: if the customer already stands on its place, the clock notices in its
// next step and gives that frame back to Update. The entrance must be set, as Update dereferences
// it for the hold.
bool Customer::WalksUpTheDoorLine() const {
    if (m_behaviourStop || !m_hasVisited || !m_entrance) return false;
    return m_customerBehaviour.Current() == &m_customerBehaviour.GetLineUpToDoor() &&
           m_curAnimatorControllerType == AnimatorControllerType::walk;
}

// The time test is strict, like the clock's: with 1.5 of 2 counted the customer is paying, at 2 of
// 2 it is not, and its own Update finishes the payment.
bool Customer::IsPaying() const {
    if (m_behaviourStop || !m_hasVisited || m_curAnimatorControllerType != AnimatorControllerType::Idle) return false;
    const LineUpToPay& pay = m_customerBehaviour.GetLineUpToPay();
    if (m_customerBehaviour.Current() != &pay || !pay.m_target || !pay.m_isStarted || pay.m_isShownCompleteEffect) {
        return false;
    }
    // At the head of its counter, on its place, the payment begun and not yet over.
    return pay.m_target->IsQueneTop(PayPointLineId) && pay.m_loadingTime > pay.m_curLoadingTime &&
           ShopMath::IsSamePoint(GetNode()->Position(), pay.m_target->GetTargetPos(PayPointLineId));
}

bool Customer::IsBeingServed() const {
    if (m_behaviourStop || !m_hasVisited || !TargetMachine) return false;
    const PlayInRoom& service = m_customerBehaviour.GetPlayInRoom();
    return m_customerBehaviour.Current() == &service && service.IsServing();
}

bool Customer::WaitsForACounter() const {
    if (m_behaviourStop || !m_hasVisited || !m_entrance) return false;
    if (m_curAnimatorControllerType != AnimatorControllerType::Idle) return false;
    if (m_customerBehaviour.Current() != &m_customerBehaviour.GetLineUpToDoor()) return false;
    // The head is the customer whose line id equals m_goneCount: at a count of 3, id 3 is the head
    // and id 4 stands behind it.
    return EntranceLineId == m_entrance->m_goneCount &&
           ShopMath::IsSamePoint(GetNode()->Position(), m_entrance->GetTargePos(EntranceLineId));
}

bool Customer::StandsInLine() const {
    if (m_behaviourStop || !m_hasVisited) return false;
    if (m_curAnimatorControllerType != AnimatorControllerType::Idle) return false;
    const IBehaviour* current = m_customerBehaviour.Current();
    if (current == &m_customerBehaviour.GetLineUpToDoor()) {
        if (!m_entrance || EntranceLineId == m_entrance->m_goneCount) return false;  // the head waits for a counter
        // When the line moves up its place shifts, this turns false, and the customer stays awake
        // to walk there.
        return ShopMath::IsSamePoint(GetNode()->Position(), m_entrance->GetTargePos(EntranceLineId));
    }
    if (current == &m_customerBehaviour.GetLineUpToPay()) {
        const PayRoomPoint* counter = m_customerBehaviour.GetLineUpToPay().m_target;
        if (!counter || counter->IsQueneTop(PayPointLineId)) return false;  // the head pays
        return ShopMath::IsSamePoint(GetNode()->Position(), counter->GetTargetPos(PayPointLineId));
    }
    return false;
}

void Customer::LateUpdate() {
    if (!UserDataManager::instance().IsFollowCameraInGuide || EntranceLineId != 0) return;
    if (Camera* camera = GetNode()->Scene().MainCamera()) camera->GetNode()->LookAt(GetNode()->Position());
}

const char* Customer::BehaviourName() const {
    // Tested first because ReturnToPool does not itself clear the current behaviour; a pooled
    // customer would otherwise be named after the stage it ended in.
    if (!m_hasVisited || !GetNode()->ActiveInHierarchy()) return "pooled";
    const IBehaviour* current = m_customerBehaviour.Current();
    if (current == &m_customerBehaviour.GetLineUpToDoor()) return "LineUpToDoor";
    if (current == &m_customerBehaviour.GetLineUpToPay()) return "LineUpToPay";
    if (current == &m_customerBehaviour.GetPlayInRoom()) return "PlayInRoom";
    if (current == &m_customerBehaviour.GetLeaveTheRoom()) return "LeaveTheRoom";
    return "none";
}
