#pragma once
// One grooming station of a service room. Its root holds "Model" (one model instance with
// "vfx", "People", "customPos", "enterPos", "part01" … "part05") and "HudScheduleTrs".
#include "engine/scene/Behaviour.h"
#include "engine/scene/Vector3.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

class Animator;
class Customer;
class MachineRoom;
class SceneManager;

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
    // ModelChild("customPos"), where a served customer stands: asked every frame of a service.
    Node* CustomerSpot() const { return KeptChild(m_found.customerSpot, "customPos"); }

    void FlushPeople();
    void PlayAnimation(bool isOn);
    // Replaces the model instance under "Model" by `model`, at the given local place.
    void ChangeModel(Node* model, const Vector3& position, const Vector3& rotation);

private:
    Animator* StaffAnimator() const;
    float WorkingCycleSeconds() const;

    // A part the station reads every frame, kept with the scene tree's version it was found at.
    struct KeptPart {
        unsigned treeVersion = ~0u;
        Node* node = nullptr;
    };
    Node* KeptChild(KeptPart& kept, std::string_view name) const;
    // The version of the scene's tree, read through the kept scene: the station's own node
    // is not loaded for it every frame.
    unsigned TreeVersion() const;

    // What the lookups above found, kept while the children of the nodes on the way stay
    // the same (a serving station asks for its parts every frame). A copy starts empty.
    struct Found {
        static constexpr unsigned kNone = ~0u;
        unsigned rootVersion = kNone;
        Node* model = nullptr;
        unsigned modelVersion = kNone;
        Node* instance = nullptr;
        unsigned instanceVersion = kNone;
        std::vector<std::pair<std::string, Node*>> children;
        unsigned treeVersion = kNone;  // the scene's, when `instance` and `children` were last checked
        // The staff figure's animator, found while the scene's tree had this version.
        unsigned staffTreeVersion = kNone;
        Animator* staffAnimator = nullptr;
        KeptPart vfx;
        KeptPart customerSpot;
        SceneManager* scene = nullptr;  // the scene of the station's node, which never changes

        Found() = default;
        Found(const Found&) {}
        Found& operator=(const Found&) {
            *this = Found();
            return *this;
        }
        Found(Found&&) = default;
        Found& operator=(Found&&) = default;
    };
    mutable Found m_found;
};
