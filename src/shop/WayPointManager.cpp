/*
 * Puts routes together as lists of world positions: computed or current starting points first,
 * then the markers chosen by room id, then the end points. Both route builders skip null markers
 * and read positions at call time, so a finished route does not follow nodes that move later.
 */
#include "shop/WayPointManager.h"

#include "engine/scene/Node.h"
#include "shop/Customer.h"
#include "shop/Machine.h"
#include "shop/PayRoomPoint.h"
#include "shop/WayPointUnit.h"

void WayPointManager::GetWay_Pay2Room(const PayRoomPoint& payPoint, int roomId, const Machine* machine, bool m_isReverse,
                                      std::vector<Vector3>& route) const {
    route.clear();
    const Vector3 p = payPoint.GetNode()->Position();
    const Vector3 spacing = payPoint.m_intervalDistanceOfLine;
    const Vector3 door = m_allRoomDoor ? m_allRoomDoor->Position() : p;
    // Mirrors the first step: normally s is -1, giving z + 0.3 and 1.5 spacings forward; reversed,
    // z - 0.3 and 1.5 spacings back.
    const float s = m_isReverse ? 1.0f : -1.0f;
    route.push_back(Vector3(p.x, p.y, p.z - 0.3f * s) - spacing * (1.5f * s));
    // Takes the door's x and y but keeps the counter's shifted z, so the next leg changes z only.
    route.push_back({door.x, door.y, p.z - 0.3f * s});
    route.push_back(door);
    for (const WayPointUnit* marker : ToRoomMarkers(roomId)) {
        if (marker) route.push_back(marker->GetNode()->Position());
    }
    if (roomId == 5 || !machine) return;  // spa customers end at the last marker
    if (const Node* enter = machine->ModelChild("enterPos")) route.push_back(enter->Position());
}

void WayPointManager::GetWay_Room2End(const Customer& customer, int roomId, std::vector<Vector3>& route) const {
    route.clear();
    route.push_back(customer.GetNode()->Position());
    for (const WayPointUnit* marker : ToEndMarkers(roomId)) {
        if (marker) route.push_back(marker->GetNode()->Position());
    }
    const Node* self = GetNode();
    for (int i = 0; i < kExitPoints && i < self->ChildCount(); ++i) route.push_back(self->GetChild(i)->Position());
}

const std::vector<WayPointUnit*>& WayPointManager::ToRoomMarkers(int roomId) const {
    switch (roomId) {
        case 3: return Pay2Room2;
        case 4: return Pay2Room3;
        case 5: return Pay2Room4;
        // Room 2 and unlisted ids use the first list; otherwise the list number is the room id
        // minus one.
        default: return Pay2Room1;
    }
}

const std::vector<WayPointUnit*>& WayPointManager::ToEndMarkers(int roomId) const {
    switch (roomId) {
        case 3: return Room2ToEnd;
        case 4: return Room3ToEnd;
        case 5: return Room4ToEnd;
        default: return Room1ToEnd;
    }
}
