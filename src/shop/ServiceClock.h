#pragma once
// A customer being served at a station has, frame after frame, nothing to do but add the
// frame's time to its service time: its station plays on, it stands on the spot, and the
// animation speeds it sets come out the same. Such a customer's Update sleeps while the
// clock adds for it, at the start of each update pass, exactly the sums its own Update
// would have made. The clock wakes it in time for its turn in the pass whose time ends the
// service, and at once when anything it set could come out differently: the service's
// tempo (its room's speed level, the speed skill, the room's efficiency card) or the
// scene's tree (a new station model or staff figure) changed.
//
// Anything else that wakes a held customer (a new road, a return to the pool, being
// disabled) lets the clock go of it first: see Customer::Wake and Customer::OnDisable.
#include "shop/ServiceTimeCache.h"

#include <vector>

class Customer;
class SceneManager;

class ServiceClock {
public:
    static ServiceClock& Shared();

    // Counts on for `customer`, whose service time so far is `serviceTime` (a field that
    // lives as long as the customer), until `needTime`; the customer's Update sleeps.
    // Refused (false) outside the service rooms 1–5.
    bool Hold(Customer& customer, float& serviceTime, float needTime);
    // Writes the time counted so far back and forgets the customer; false if not held.
    bool Release(const Customer& customer);
    bool Holds(const Customer& customer) const;
    std::size_t HeldCount() const { return m_held.size(); }

    static constexpr int kRooms = 5;

private:
    struct Held {
        Customer* customer;
        SceneManager* scene;
        float* serviceTime;  // written back when let go
        float time;
        float need;
        int roomId;
        ServiceTimeCache::Tempo tempo;
        unsigned treeVersion;
    };
    void Step(SceneManager& scene);
    // Writes back and wakes the customer of m_held[index], and forgets it.
    void Wake(std::size_t index);

    std::vector<Held> m_held;
};
