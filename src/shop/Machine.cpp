#include "shop/Machine.h"

#include "config/FluidTemplate.h"
#include "engine/core/Debuger.h"
#include "engine/scene/Animator.h"
#include "engine/scene/SceneManager.h"
#include "player/CardManager.h"
#include "shop/Customer.h"
#include "shop/MachineRoom.h"
#include "shop/ServiceTimeCache.h"

void Machine::Init(MachineRoom& room) {
    m_isBusy = false;
    m_curCustomer = nullptr;
    m_machineRoom = &room;
    HudScheduleTrs = GetNode()->Find("HudScheduleTrs");
    if (Node* vfx = ModelChild("vfx")) vfx->SetActive(false);
}

void Machine::EnterCustomer(Customer& customer) {
    m_isBusy = true;
    m_curCustomer = &customer;
}

void Machine::LeaveCustomer() {
    m_isBusy = false;
    m_curCustomer = nullptr;
}

// A version is checked before a kept node is used: a removed child changes its parent's
// version, so a kept pointer is never one to a node that is gone.
Node* Machine::Model() const {
    const Node* root = GetNode();
    if (m_found.rootVersion != root->ChildrenVersion()) {
        m_found.model = root->Find("Model");
        m_found.rootVersion = root->ChildrenVersion();
        m_found.modelVersion = Found::kNone;
    }
    return m_found.model;
}

Node* Machine::ModelInstance() const {
    Node* model = Model();
    if (!model) return nullptr;
    if (m_found.modelVersion != model->ChildrenVersion()) {
        m_found.instance = model->ChildCount() > 0 ? model->GetChild(0) : nullptr;
        m_found.modelVersion = model->ChildrenVersion();
        m_found.instanceVersion = Found::kNone;
    }
    return m_found.instance;
}

unsigned Machine::TreeVersion() const {
    if (!m_found.scene) m_found.scene = &GetNode()->Scene();
    return m_found.scene->TreeVersion();
}

Node* Machine::ModelChild(std::string_view name) const {
    // While the scene's tree is as it was at the last lookup, no version on the way can have
    // moved: what was found stands without walking down to the instance again.
    const unsigned tree = TreeVersion();
    if (m_found.treeVersion != tree) {
        Node* instance = ModelInstance();
        if (!instance) return nullptr;
        if (m_found.instanceVersion != instance->ChildrenVersion()) {
            m_found.children.clear();
            m_found.instanceVersion = instance->ChildrenVersion();
        }
        m_found.treeVersion = tree;
        m_found.instance = instance;
    }
    if (!m_found.instance) return nullptr;
    // The part names differ in length: most mismatches are told apart by their sizes.
    for (const auto& [childName, child] : m_found.children) {
        if (childName.size() == name.size() && childName == name) return child;
    }
    Node* child = m_found.instance->Find(name);
    m_found.children.emplace_back(std::string(name), child);
    return child;
}

// While the scene's tree keeps its version, ModelChild gives the same node for a name: the
// last answer stands without comparing the part names again.
Node* Machine::KeptChild(KeptPart& kept, std::string_view name) const {
    const unsigned tree = TreeVersion();
    if (kept.treeVersion != tree) {
        kept.node = ModelChild(name);
        kept.treeVersion = tree;
    }
    return kept.node;
}

void Machine::FlushPeople() {
    Node* people = ModelChild("People");
    if (!people) {
        Debuger::Log("木有");
        return;
    }
    if (!m_machineRoom) return;
    CardManager& cards = CardManager::instance();
    const int card = cards.GetCardId_people_byRoomID(m_machineRoom->RoomId);
    if (card == 0 || !cards.IsGetCard(std::to_string(card))) return;
    const FluidTemplate* row = FluidTemplate::Tem(card);
    if (!row) return;
    SceneManager& scene = GetNode()->Scene();
    if (!scene.Prefabs().Contains("Prefabs/" + row->model_name)) return;  // keep the old figure
    if (people->ChildCount() > 0) scene.DestroyImmediate(people->GetChild(0));
    Node* figure = scene.Instantiate("Prefabs/" + row->model_name, people);
    if (!figure) return;
    figure->SetLocalPosition(Vector3::Zero());
    figure->SetLocalEulerAngles(Vector3::Zero());
    figure->SetLocalScale(Vector3::One());
    PlayAnimation(m_lastAnimName != "idle");
}

// A serving station asks for it every frame; any change of the tree (a new figure, a node
// or component added or gone anywhere) looks it up again.
Animator* Machine::StaffAnimator() const {
    const unsigned version = TreeVersion();
    if (m_found.staffTreeVersion == version) return m_found.staffAnimator;
    Node* people = ModelChild("People");
    m_found.staffAnimator = people && people->ChildCount() > 0 ? people->GetChild(0)->GetComponentInChildren<Animator>(true) : nullptr;
    m_found.staffTreeVersion = version;
    return m_found.staffAnimator;
}

float Machine::WorkingCycleSeconds() const {
    if (!m_curCustomer || !m_machineRoom) return 2.0f;
    return ServiceTimeCache::Shared().AnimationTimeOnce(m_curCustomer->RoomId, m_curCustomer->IdNumber(), m_curCustomer->Id);
}

void Machine::PlayAnimation(bool isOn) {
    if (Node* vfx = KeptChild(m_found.vfx, "vfx"); vfx && vfx->ActiveSelf() != isOn) vfx->SetActive(isOn);
    static const std::string kIdle = "idle";
    const std::string& state = isOn ? AnimName : kIdle;
    if (Animator* animator = StaffAnimator()) {
        const float t = isOn ? WorkingCycleSeconds() : 2.0f;
        animator->SetSpeed(t > 0.0f ? 2.0f / t : 1.0f);
        // Called every frame of a service: the state keeps running rather than restarting.
        if (animator->CurrentState() != state) animator->Play(state);
    }
    if (m_lastAnimName != state) m_lastAnimName = state;
}

void Machine::ChangeModel(Node* model, const Vector3& position, const Vector3& rotation) {
    Node* modelNode = Model();
    if (!modelNode || !model) return;
    SceneManager& scene = GetNode()->Scene();
    while (modelNode->ChildCount() > 0) scene.DestroyImmediate(modelNode->GetChild(0));
    model->SetParent(modelNode, false);
    model->SetLocalPosition(position);
    model->SetLocalEulerAngles(rotation);
}
