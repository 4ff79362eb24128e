#pragma once
// One grooming station of a service room. Its root holds "Model" (one model instance with
// "vfx", "People", "customPos", "enterPos", "part01" … "part05") and "HudScheduleTrs".
#include "engine/scene/Behaviour.h"
#include "engine/scene/Vector3.h"

#include <string>
#include <string_view>

class Animator;
class Customer;
class MachineRoom;

class Machine : public Behaviour {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Machine>(*this); }

    std::string AnimName;           // staff state while serving
    std::string customer_AnimName;  // customer state while served
    bool m_isBusy = false;
    Customer* m_curCustomer = nullptr;
    MachineRoom* m_machineRoom = nullptr;
    Node* HudScheduleTrs = nullptr;
    std::string m_lastAnimName = "idle";

    void Init(MachineRoom& room);
    void EnterCustomer(Customer& customer);
    void LeaveCustomer();
    bool IsBusy() const { return m_isBusy; }

    Node* Model() const;
    // The model instance under "Model", or nullptr.
    Node* ModelInstance() const;
    // A direct child of the model instance ("customPos", "enterPos", "People", "vfx").
    Node* ModelChild(std::string_view name) const;

    void FlushPeople();
    void PlayAnimation(bool isOn);
    // Replaces the model instance under "Model" by `model`, at the given local place.
    void ChangeModel(Node* model, const Vector3& position, const Vector3& rotation);

private:
    Animator* StaffAnimator() const;
    float WorkingCycleSeconds() const;
};
