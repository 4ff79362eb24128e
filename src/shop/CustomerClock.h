#pragma once
// Steps, at the start of each update pass, the customers whose coming frames are known,
// while their own Update sleeps: a busy shop has dozens of them, and running each one's
// Update cost more than the step itself. Three kinds:
//
// - Served at a station: frame after frame, all the customer does is add the frame's time
//   to its service time (its station plays on, it stands on the spot, the animation speeds
//   it sets come out the same). The clock makes exactly those sums, and wakes the customer
//   in time for its turn in the pass whose time ends the service, or at once when anything
//   it set could come out differently: the service's tempo (its room's speed level, the
//   speed skill, the room's efficiency card) or the scene's tree (a new station model or
//   staff figure) changed.
// - Walking: to its station or out of the shop along a fixed route, or up the door line to
//   its place. While it is not on its route point or its place, all the customer does is
//   step toward it, which nothing else in the pass reads or changes. The clock makes that
//   step, and wakes the customer for the frame in which it stands on it (the next point,
//   the arrival, the head's turn at the door are its own Update's work).
// - Paying at the head of a counter: the same sum, up to the payment time, which nothing
//   changes once the payment has begun.
//
// The step is made at the start of the pass on behalf of the customer's turn in it. When
// anything else lets the clock go of a customer before that turn (the door line moving up
// when its head leaves, a new road, a return to the pool, being disabled: see Customer::Wake
// and Customer::OnDisable), the clock takes the step back, and the customer's own turn does
// what it does with what it finds then.
#include "engine/scene/Vector3.h"
#include "shop/Movement.h"
#include "shop/ServiceTimeCache.h"

#include <vector>

class BehaviourWithMovement;
class Customer;
class Entrance;
class Node;
class SceneManager;

class CustomerClock {
public:
    static CustomerClock& Shared();

    static constexpr int kRooms = 5;

    // Counts on for `customer`, whose service time so far is `serviceTime` (a field that
    // lives as long as the customer), until `needTime`; the customer's Update sleeps.
    // Refused (false) outside the service rooms 1–5 and when the clock is off.
    bool Hold(Customer& customer, float& serviceTime, float needTime);
    // Counts on for `customer` paying at the head of its counter, whose payment time so far
    // is `payTime`, while it stays below `needTime`; the customer's Update sleeps. False
    // when the clock is off.
    bool HoldPayment(Customer& customer, float& payTime, float needTime);
    // Steps `customer` along `walk`, its current behaviour's route; the customer's Update
    // sleeps. False (nothing held) when the clock is off.
    bool HoldWalk(Customer& customer, BehaviourWithMovement& walk);
    // Steps `customer` up the door line of `entrance` to its place there, with `movement`
    // (its behaviour's); the customer's Update sleeps. False when the clock is off.
    bool HoldLineWalk(Customer& customer, Movement& movement, const Entrance& entrance);
    // Off, the clock holds nobody (those held wake): every customer runs each frame's Update
    // itself, which is what the clock's steps must come to, frame for frame.
    void SetEnabled(bool enabled);
    bool Enabled() const { return m_enabled; }
    // Lets go of the customer: writes back what was counted for it (a service or payment
    // time, a walker's facing), taking back this pass's step when its turn in the pass is
    // still ahead; false if not held.
    bool Release(const Customer& customer);
    bool Holds(const Customer& customer) const;
    std::size_t HeldCount() const { return m_served.size() + m_walkers.size(); }

private:
    struct Served {
        Customer* customer;
        SceneManager* scene;
        float* serviceTime;  // written back when let go
        float time;
        float need;
        int roomId;              // 0 for a payment at a counter, which no tempo changes
        ServiceTimeCache::Tempo tempo;
        unsigned treeVersion;
        unsigned steppedPass;  // the update pass that last counted for it, and the time before
        float timeBefore;
    };
    // All a walker's frames read, side by side with the other walkers' instead of spread
    // over each customer and its route: a pass steps dozens of them.
    struct Walker {
        Customer* customer;
        SceneManager* scene;
        Movement* movement;      // its behaviour's, given the facing back when let go
        Node* node;
        const Entrance* line;    // up the door line of this entrance, or nullptr along a route
        Vector3 point;           // a route's point it walks to
        Vector3 destination;     // where its movement steps
        float speed;
        int lineId;              // its number in the door line
        bool stepsAlone;         // its frames off the point are bare steps
        Movement::Facing facing;
        // The update pass that last stepped it, and where the node stood before.
        unsigned steppedPass;
        Vector3 localPosition;
        Quaternion localRotation;
    };
    // Adds the entry, notes it in the customer and puts its Update to sleep; true.
    bool HoldServed(Customer& customer, const Served& served);
    bool HoldWalker(Customer& customer, const Walker& walker);
    // Puts the customer's Update to sleep, with the clock's step in its scene's passes.
    void Sleep(Customer& customer, SceneManager& scene);
    void Step(SceneManager& scene);
    // Whether a step made for `customer` at the start of `scene`'s pass `steppedPass` is to
    // be taken back as it leaves the clock: its turn in that pass, still running, is ahead.
    static bool TakesBack(const Customer& customer, SceneManager& scene, unsigned steppedPass);
    // Write back what was counted for m_served / m_walkers [index] (all of it, or, taking
    // back, what stood before this pass's step) and drop it (the last entry takes its place).
    void ForgetServed(std::size_t index, bool takeBack);
    void ForgetWalker(std::size_t index, bool takeBack);

    std::vector<Served> m_served;
    std::vector<Walker> m_walkers;
    bool m_enabled = true;
};
