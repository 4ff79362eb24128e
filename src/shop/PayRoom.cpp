/*
 * Keeps the list of checkout counters, shows as many as the level in the first room record allows,
 * and gives each customer a counter and a number in its line. Init must gather the counters first,
 * because the other methods loop over that list. It then registers the refreshes as event
 * listeners, which OnDestroy takes off again.
 */
#include "shop/PayRoom.h"

#include "engine/scene/Node.h"
#include "frame/EventMgr.h"
#include "frame/EventUtil.h"
#include "player/UserDataManager.h"
#include "shop/PayRoomPoint.h"

void PayRoom::CollectPoints() {
    m_points.clear();
    Node* self = GetNode();
    for (int i = 0; i < self->ChildCount(); ++i) {
        if (auto* point = self->GetChild(i)->GetComponent<PayRoomPoint>()) m_points.push_back(point);
    }
}

void PayRoom::Init() {
    CollectPoints();
    FlushPoints(false);
    // The open counters are already dressed by FlushPoints and return early here; this pass builds
    // the closed ones too.
    for (PayRoomPoint* point : m_points) point->FlushMachinePart();
    if (!m_registered) {
        EventMgr::Register(EventUtil::onRoomChange, this, &PayRoom::FlushPoints);
        EventMgr::Register(EventUtil::onFlushPeopleCard, this, &PayRoom::FlushPeoples);
        m_registered = true;
    }
}

void PayRoom::FlushPoints(bool /*bo*/) {
    const int open = UserDataManager::instance().RoomDatas()[0].main_carrierNum_lv;
    for (int i = 0; i < static_cast<int>(m_points.size()); ++i) {
        PayRoomPoint* point = m_points[i];
        const bool shown = i < open;
        point->GetNode()->SetActive(shown);
        if (shown) point->FlushMachinePart();
    }
}

void PayRoom::FlushPeoples() {
    for (PayRoomPoint* point : m_points) point->FlushPeople();
}

PayRoomPoint* PayRoom::FindMostFreePoint() const {
    PayRoomPoint* best = nullptr;
    for (PayRoomPoint* point : m_points) {
        if (!point->GetNode()->ActiveSelf()) continue;
        // Strictly fewer, so a tie goes to the earlier child: waits of 2, 1, 1 pick the second
        // counter.
        if (!best || point->WaitingCount() < best->WaitingCount()) best = point;
    }
    return best;
}

int PayRoom::CheckPayRoom_IsNotFull(PayRoomPoint*& target) {
    target = FindMostFreePoint();
    // Two waiting still admits a third. With 7 registered and 5 done, the customer gets number 7
    // and the count becomes 8.
    if (!target || target->WaitingCount() > kMaxWaiting) return -1;
    return target->m_registerCount++;
}

int PayRoom::OpenCount() const {
    int n = 0;
    for (const PayRoomPoint* point : m_points) n += point->GetNode()->ActiveSelf() ? 1 : 0;
    return n;
}

void PayRoom::OnDestroy() {
    if (!m_registered) return;
    EventMgr::Unregister(EventUtil::onRoomChange, this, &PayRoom::FlushPoints);
    EventMgr::Unregister(EventUtil::onFlushPeopleCard, this, &PayRoom::FlushPeoples);
    m_registered = false;
}
