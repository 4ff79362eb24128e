#pragma once
// One visitor with a pet: a pooled scene object driven by CustomerBehaviour. It lines up at
// the door, pays at a counter, is served at a station, pays again and walks out.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Vector3.h"
#include "shop/AnimatorControllerType.h"
#include "shop/CustomerBehaviour.h"

#include <memory>
#include <string>
#include <vector>

class Animator;
class BehaviourWithMovement;
class Entrance;
class Machine;
class PayRoomPoint;
class WayPointManager;

class Customer : public Behaviour {
    // Read every frame, with the public fields below.
    float m_animatorSpeed = 1.0f;
    bool m_animatorSpeedSet = false;
    bool m_hasVisited = false;  // lined up at least once: its state machine is in use
    // Where the clock holds it (CustomerClock's entries), so that waking one it does not
    // hold, or letting go of one it does, costs no search.
    bool m_clockWalker = false;
    int m_clockIndex = -1;
    friend class CustomerClock;

public:
    Customer();
    ~Customer() override;
    std::unique_ptr<Component> Clone() const override;

    // The fields a frame reads of a walking customer come first: a busy shop's frame mostly
    // waits on memory.
    bool m_behaviourStop = false;
    bool m_isWalkNotRun = true;
    AnimatorControllerType m_curAnimatorControllerType = AnimatorControllerType::Idle;
    float WalkSpeed = 2.0f;
    float RunSpeed = 2.0f;
    int EntranceLineId = 0;
    int PayPointLineId = 0;
    int RoomId = 0;
    Entrance* m_entrance = nullptr;
    Machine* TargetMachine = nullptr;
    PayRoomPoint* m_payRoomPoint = nullptr;
    Animator* m_animator = nullptr;
    // Its state machine, right behind what a frame reads first; in use from its first visit.
    CustomerBehaviour m_customerBehaviour{*this};

    Entrance* GetEntrance() const { return m_entrance; }
    int IdNumber() const { return m_idNumber; }
    // Counts the object's visits (line-ups); a timer of an earlier visit checks it.
    int Visit() const { return m_visit; }

    void LineUp(const std::string& id, Entrance& entrance, int entranceLineId, ::WayPointManager* wayPointManager);
    void EnterToPay(PayRoomPoint& target, int payPointLineId);
    void EnterRoom(int roomId, Machine& targetMachine, bool m_isReverse);
    void LevelRoom(const std::vector<Vector3>& route);
    void NoBehaviour() { m_behaviourStop = true; }
    // Runs Update again from the next turn (a new road, a line moving up), taking the
    // customer back from the clock if it stepped it.
    void Wake();
    void PlayComplete();
    void PayComplete(PayRoomPoint& prp);
    void SetAnimatorController(AnimatorControllerType type);
    float Speed() const { return m_isWalkNotRun ? WalkSpeed : RunSpeed; }
    const std::string& AnimName() const;

    // End of the stand after service: the exit route from here, then LevelRoom.
    void LeaveRoomNow();
    // Back into the entrance's pool (deactivated).
    void ReturnToPool();
    const char* BehaviourName() const;

protected:
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    Animator* FindAnimator();
    // The animator's speed, set only when it changes (a walking customer asks every frame).
    void SetAnimatorSpeed(float speed);
    // At its place behind the head of the door line or of a counter's line, in the idle
    // pose: its Update sleeps until the line wakes it (its head moved on, the door line was
    // reset) or its own road changes.
    bool StandsInLine() const;
    // At the head of the door line, on its place, in the idle pose: this frame it asked for a
    // counter and every one was full. Its Update sleeps until a counter may have room
    // (Entrance::WakeHead) or the line is reset.
    bool WaitsForACounter() const;
    // At the head of its counter, paying: the clock may count for it.
    bool IsPaying() const;
    // At its station, the service begun and not yet over: the clock may count for it.
    bool IsBeingServed() const;
    // The route it walks, to its station or out of the shop, while it has not arrived: the
    // clock may step it along.
    BehaviourWithMovement* RouteWalk();
    // Walking up the door line to its place: the clock may step it there.
    bool WalksUpTheDoorLine() const;
    float PlaySpeed() const;

    int m_idNumber = 0;
    int m_visit = 0;
    std::vector<Vector3> m_routeScratch;

public:
    std::string Id;
    ::WayPointManager* WayPointManager = nullptr;
};
