#pragma once
// The checkout (room 1 of the economy): its counters are the child objects, in order; the
// checkout's machine-count level decides how many are open.
#include "engine/scene/Behaviour.h"

#include <vector>

class PayRoomPoint;

class PayRoom : public Behaviour {
public:
    static constexpr int kMaxWaiting = 2;  // more than this many waiting: the counter is full

    void Init();
    void FlushPoints(bool bo);
    void FlushPeoples();
    // The chosen counter and the customer's line number there, or −1 when it is full.
    int CheckPayRoom_IsNotFull(PayRoomPoint*& target);
    PayRoomPoint* FindMostFreePoint() const;
    // The counters in child order (open or not).
    const std::vector<PayRoomPoint*>& Points() const { return m_points; }
    int OpenCount() const;

protected:
    void OnDestroy() override;

private:
    void CollectPoints();
    std::vector<PayRoomPoint*> m_points;
    bool m_registered = false;
};
