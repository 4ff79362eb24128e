#pragma once
// Steps, at the start of each update pass, the customers whose coming frames are known,
// while their own Update sleeps: a busy shop has dozens of them, and running each one's
// Update cost more than the step itself. Two kinds:
//
// - Served at a station: frame after frame, all the customer does is add the frame's time
//   to its service time (its station plays on, it stands on the spot, the animation speeds
//   it sets come out the same). The clock makes exactly those sums, and wakes the customer
//   in time for its turn in the pass whose time ends the service, or at once when anything
//   it set could come out differently: the service's tempo (its room's speed level, the
//   speed skill, the room's efficiency card) or the scene's tree (a new station model or
//   staff figure) changed.
// - Walking a fixed route (to its station, or out of the shop): while it is not on its next
//   route point, all the customer does is step toward it, which nothing else in the pass
//   reads or changes. The clock makes that step, and wakes the customer for the frame in
//   which it stands on a point (the next point, or the arrival, are its own Update's work).
//
// Anything else that wakes a held customer (a new road, a return to the pool, being
// disabled) lets the clock go of it first: see Customer::Wake and Customer::OnDisable.
#include "engine/scene/Vector3.h"
#include "shop/Movement.h"
#include "shop/ServiceTimeCache.h"

#include <vector>

class BehaviourWithMovement;
class Customer;
class Node;
class SceneManager;

class CustomerClock {
public:
    static CustomerClock& Shared();

    static constexpr int kRooms = 5;

    // Counts on for `customer`, whose service time so far is `serviceTime` (a field that
    // lives as long as the customer), until `needTime`; the customer's Update sleeps.
    // Refused (false) outside the service rooms 1–5.
    bool Hold(Customer& customer, float& serviceTime, float needTime);
    // Steps `customer` along `walk`, its current behaviour's route; the customer's Update sleeps.
    void HoldWalk(Customer& customer, BehaviourWithMovement& walk);
    // Writes a service time counted so far back and forgets the customer; false if not held.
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
        int roomId;
        ServiceTimeCache::Tempo tempo;
        unsigned treeVersion;
    };
    // All a walker's frames read, side by side with the other walkers' instead of spread
    // over each customer and its route: a pass steps dozens of them.
    struct Walker {
        Customer* customer;
        SceneManager* scene;
        BehaviourWithMovement* walk;  // given its facing back when let go
        Node* node;
        Vector3 point;        // the route point it walks to
        Vector3 destination;  // where its movement steps (the same point)
        float speed;
        bool stepsAlone;  // its frames off the point are bare steps (BehaviourWithMovement::StepsAlone)
        Movement::Facing facing;
    };
    // Puts the customer's Update to sleep, with the clock's step in its scene's passes.
    void Sleep(Customer& customer, SceneManager& scene);
    void Step(SceneManager& scene);
    // Write back what was counted for m_served / m_walkers [index] and drop it (the last
    // entry takes its place).
    void ForgetServed(std::size_t index);
    void ForgetWalker(std::size_t index);

    std::vector<Served> m_served;
    std::vector<Walker> m_walkers;
};
