#pragma once
// A customer's state machine: one instance of each behaviour, made once per pooled object,
// and the one that runs this frame.
#include "shop/IBehaviour.h"
#include "shop/LeaveTheRoom.h"
#include "shop/LineUpToDoor.h"
#include "shop/LineUpToPay.h"
#include "shop/PlayInRoom.h"

class Customer;

class CustomerBehaviour {
public:
    explicit CustomerBehaviour(Customer& owner)
        : m_owner(&owner), m_lineUpToDoor(owner), m_lineUpToPay(owner), m_playInRoom(owner), m_leaveTheRoom(owner) {}

    Customer* Owner() const { return m_owner; }
    LineUpToDoor& GetLineUpToDoor() { return m_lineUpToDoor; }
    LineUpToPay& GetLineUpToPay() { return m_lineUpToPay; }
    PlayInRoom& GetPlayInRoom() { return m_playInRoom; }
    LeaveTheRoom& GetLeaveTheRoom() { return m_leaveTheRoom; }
    const LineUpToDoor& GetLineUpToDoor() const { return m_lineUpToDoor; }
    const LineUpToPay& GetLineUpToPay() const { return m_lineUpToPay; }
    const PlayInRoom& GetPlayInRoom() const { return m_playInRoom; }
    const LeaveTheRoom& GetLeaveTheRoom() const { return m_leaveTheRoom; }

    IBehaviour* Current() const { return m_current; }
    void SetCurrent(IBehaviour& behaviour) { m_current = &behaviour; }
    void Behave() {
        if (m_current) m_current->Behave();
    }

private:
    Customer* m_owner;
    IBehaviour* m_current = nullptr;  // read every frame: kept before the four behaviours
    LineUpToDoor m_lineUpToDoor;
    LineUpToPay m_lineUpToPay;
    PlayInRoom m_playInRoom;
    LeaveTheRoom m_leaveTheRoom;
};
