#pragma once
// Builds a customer's route from a checkout counter to a station and from the station to the
// street out of the marker lists laid out in the scene. Routes are written into the caller's
// list (cleared first) so a customer reuses its own storage from one visit to the next.
//
// The node's own children are the shared last points of every exit route (children 0, 1, 2)
// and, all of them, the thief's hiding places; nothing else may be parented under it.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Vector3.h"

#include <vector>

class Customer;
class Machine;
class PayRoomPoint;
class WayPointUnit;

class WayPointManager : public Behaviour {
public:
    static constexpr int kExitPoints = 3;

    Node* m_allRoomDoor = nullptr;
    WayPointUnit* Room5EnterPoint = nullptr;
    std::vector<WayPointUnit*> Pay2Room1, Pay2Room2, Pay2Room3, Pay2Room4;
    std::vector<WayPointUnit*> Room1ToEnd, Room2ToEnd, Room3ToEnd, Room4ToEnd;

    void GetWay_Pay2Room(const PayRoomPoint& payPoint, int roomId, const Machine* machine, bool m_isReverse,
                         std::vector<Vector3>& route) const;
    void GetWay_Room2End(const Customer& customer, int roomId, std::vector<Vector3>& route) const;

private:
    const std::vector<WayPointUnit*>& ToRoomMarkers(int roomId) const;
    const std::vector<WayPointUnit*>& ToEndMarkers(int roomId) const;
};
