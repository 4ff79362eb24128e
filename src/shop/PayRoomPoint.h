#pragma once
// One checkout counter: a queue of at most three customers, its look from the checkout's
// price level and the checkout's staff figure. Children: "HudPos" and "ModelPos" (holding
// one model instance with "People" and "part01" … "part05").
#include "engine/scene/Behaviour.h"
#include "engine/scene/Vector3.h"

#include <deque>
#include <string>

class Animator;
class Customer;
class Machine;

class PayRoomPoint : public Behaviour {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<PayRoomPoint>(*this); }

    bool m_isReverse = true;
    int m_registerCount = 0;
    int m_doneCount = 0;
    Vector3 m_intervalDistanceOfLine{-0.5f, 0.0f, 0.0f};
    std::deque<Customer*> m_customerQueue;
    int m_lastModelData = 0;
    std::string m_lastAnimName = "idle";
    std::string m_collectAnimName = "shouqian";

    Node* HudPos() const;
    int WaitingCount() const { return m_registerCount - m_doneCount; }
    void Register(Customer& customer);
    Vector3 GetTargetPos(int lineId) const;
    bool IsQueneTop(int lineId) const { return lineId == m_doneCount; }
    void EnterRoom(int roomId, Machine& targetMachine);
    void FlushMachinePart();
    void FlushPeople();
    void PlayAnimation(bool isOn, const std::string& customerId);

protected:
    void OnEnable() override;

private:
    Node* ModelInstance() const;
    Animator* StaffAnimator() const;
};
