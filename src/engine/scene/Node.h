#pragma once
// A scene node: name, activity, place in the hierarchy, a layer, a local transform and
// components.
//
// Conventions of the scene layer:
// - Axes: x right, y up, z forward (away from a viewer looking along +z). The ground is the
//   plane y = 0. Units are world units (one unit is roughly one metre of the shop).
// - Angles are in degrees; Euler angles apply z, then x, then y (see Quaternion.h). Turning
//   about y (yaw) is what the shop uses most.
// - Screen points are pixels with the origin at the top left, y growing downward.
// - Nodes belong to one SceneManager, which creates them (CreateNode / CreateChild) and
//   destroys them (Destroy at the end of the frame, DestroyImmediate at once). Raw Node*
//   are valid until that destruction; hold a WeakRef() to outlive it safely. A node given to
//   Destroy stays in its parent's child list (GetChild, Find) until the end of the frame; use
//   DestroyImmediate where a replacement must take its place at once.
// - World transforms are computed on request from the parent chain. The world position and
//   rotation are kept, as computed, until the node or an ancestor moves, turns, scales or
//   changes parent: every change of a local transform goes through this class.
#include "engine/scene/Component.h"
#include "engine/scene/Quaternion.h"
#include "engine/scene/Vector3.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

class Behaviour;
class SceneManager;

enum class Space { Self, World };

class Node : public std::enable_shared_from_this<Node> {
    struct PassKey {};

public:
    Node(PassKey, SceneManager& scene, std::string name);
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    SceneManager& Scene() const { return *m_scene; }
    std::weak_ptr<Node> WeakRef() { return weak_from_this(); }

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    // Names from the root down, joined by "/".
    std::string Path() const;

    // --- activity ---
    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);
    // Destroy() was called on this node or an ancestor; it goes at the end of the frame.
    bool IsDestroyPending() const { return m_destroyPending; }

    int Layer() const { return m_layer; }
    void SetLayer(int layer);  // 0 … 31; anything else is refused with an error

    // --- hierarchy ---
    Node* Parent() const { return m_parent; }
    Node* Root();
    // Moves the node under `parent` (nullptr: to the scene's roots) as its last child.
    // worldPositionStays keeps the world position, rotation and (as far as possible) scale;
    // otherwise the local values are kept. Parenting under itself or a descendant is refused.
    void SetParent(Node* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(m_children.size()); }
    // Changes whenever a child is added, removed or reordered: lets a caller keep what it
    // found below this node until the children change.
    unsigned ChildrenVersion() const { return m_childrenVersion; }
    Node* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);  // clamped to the valid range
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // True when this node is `ancestor` or lies below it.
    bool IsChildOf(const Node* ancestor) const;
    Node* CreateChild(std::string name);

    // Child path such as "Model/People": each segment names a direct child (first match in
    // order, active or not). An empty path or an empty segment finds nothing.
    Node* Find(std::string_view path) const;
    // The first node named `name` below this one, depth first in child order.
    Node* FindDescendant(std::string_view name) const;

    // --- transform ---
    const Vector3& LocalPosition() const { return m_localPosition; }
    void SetLocalPosition(const Vector3& position) {
        m_localPosition = position;
        TransformChanged();
    }
    const Quaternion& LocalRotation() const { return m_localRotation; }
    void SetLocalRotation(const Quaternion& rotation) {
        m_localRotation = rotation.Normalized();
        TransformChanged();
    }
    // Puts back a local position and rotation read from this node before, to the bit (the
    // rotation is not normalized again): for a caller taking back a step it made.
    void RestoreLocalTransform(const Vector3& position, const Quaternion& rotation) {
        m_localPosition = position;
        m_localRotation = rotation;
        TransformChanged();
    }
    Vector3 LocalEulerAngles() const { return m_localRotation.EulerAngles(); }
    void SetLocalEulerAngles(const Vector3& degrees) {
        m_localRotation = Quaternion::Euler(degrees);
        TransformChanged();
    }
    const Vector3& LocalScale() const { return m_localScale; }
    void SetLocalScale(const Vector3& scale) {
        m_localScale = scale;
        TransformChanged();
    }

    // Kept until the node or an ancestor changes: a walker reads its own many times a frame.
    Vector3 Position() const { return m_worldPositionKept ? m_worldPosition : FindPosition(); }
    void SetPosition(const Vector3& world) {
        if (m_parent && !m_parent->IsWorldFrame()) {
            m_localPosition = m_parent->InverseTransformPoint(world);
            TransformChanged();
            return;
        }
        // Undoing +0 positions, identity rotations and unit scales changes no bit of the point.
        m_localPosition = world;
        TransformChanged();
        // What Position() would find, kept at once: a walker reads it again in the same step.
        m_worldPosition = m_parent ? world + Vector3::Zero() : world;
        m_worldPositionKept = true;
        NoteKept();
    }
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& world);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }
    Vector3 LossyScale() const;

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const { return Quaternion::Inverse(Rotation()) * world; }

    void Translate(const Vector3& delta, Space space = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
    // Turns the node so its forward points at `target`, keeping its up near `worldUp`.
    void LookAt(const Vector3& target, const Vector3& worldUp = Vector3::Up());

    // --- components ---
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args);
    template <typename T>
    T* GetComponent() const;
    // This node first, then its descendants depth first; inactive nodes only when asked.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;
    int ComponentCount() const { return static_cast<int>(m_components.size()); }
    Component* GetComponentAt(int index) const { return m_components[index].get(); }

private:
    friend class SceneManager;

    void AttachComponent(std::unique_ptr<Component> component);
    // The local transform or the parent changed: the kept world positions and rotations of
    // this node and of everything below it are stale.
    void TransformChanged() {
        m_worldPositionKept = false;
        m_worldRotationKept = false;
        m_worldFrame = -1;
        // A walking customer moves every frame; its figure below is seldom asked where it is.
        if (m_belowKept) ChildrenTransformChanged();
    }
    void ChildrenTransformChanged();
    // This node now keeps a world value: its ancestors learn that TransformChanged must
    // come down to it.
    void NoteKept() const {
        if (m_parent && !m_parent->m_belowKept) NoteKeptAbove();
    }
    void NoteKeptAbove() const;
    // A point in the parent's space taken into this node's own space.
    Vector3 UndoOwnTransform(const Vector3& inParent) const;
    // This node's own space is the world's: it and every ancestor sit at the origin (+0 on
    // every axis), unturned and unscaled, so that a child's world position is its local one
    // (plus +0, as the walk through the chain adds it) and back. The shop's customers walk
    // under such nodes every frame. Kept until TransformChanged.
    bool IsWorldFrame() const { return m_worldFrame < 0 ? FindWorldFrame() : m_worldFrame == 1; }
    bool FindWorldFrame() const;
    const Vector3& FindPosition() const;
    void RefreshHierarchyFlags();
    void RefreshDestroyPending();
    std::vector<std::shared_ptr<Node>>& SiblingList();

    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;

    // The fields a frame reads of every moving or running node come first, to share a
    // cache line or two: the frame passes, positions and activity checks of a hundred
    // customers a frame mostly wait on memory.
    Node* m_parent = nullptr;
    mutable Vector3 m_worldPosition;
    mutable bool m_worldPositionKept = false;
    mutable bool m_worldRotationKept = false;
    mutable signed char m_worldFrame = -1;  // IsWorldFrame: -1 not known, 0 no, 1 yes
    // Some node below may keep one of the three above: TransformChanged must go down. Set
    // on every ancestor of a node that keeps one (an ancestor with it set has its own
    // ancestors set too), cleared by TransformChanged.
    mutable bool m_belowKept = false;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_destroyRequested = false;  // Destroy() was called on this very node
    bool m_destroyPending = false;    // ... on it or on an ancestor
    bool m_destroying = false;        // being torn down right now
    bool m_keepOnLoad = false;
    Vector3 m_localPosition;
    int m_layer = 0;
    Quaternion m_localRotation;
    mutable Quaternion m_worldRotation;
    Vector3 m_localScale = Vector3::One();
    unsigned m_childrenVersion = 0;  // bumped on every change of m_children
    std::vector<std::shared_ptr<Node>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    SceneManager* m_scene;
    std::string m_name;
    // Inverses of the local and the world rotation, each kept with the exact bits of the
    // rotation it was made from, so that no change can be missed.
    struct KeptInverse {
        Quaternion of{0.0f, 0.0f, 0.0f, 0.0f};  // a true pair to begin with:
        Quaternion inverse;                      // Inverse of a zero quaternion is the identity
        const Quaternion& Of(const Quaternion& q);
    };
    mutable KeptInverse m_inverseLocalRotation;
    mutable KeptInverse m_inverseRotation;
};

template <typename T, typename... Args>
T* Node::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    AttachComponent(std::move(component));
    return raw;
}

template <typename T>
T* Node::GetComponent() const {
    for (const auto& c : m_components) {
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <typename T>
T* Node::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !m_activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : m_children) {
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <typename T>
void Node::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !m_activeInHierarchy) return;
    for (const auto& c : m_components) {
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    for (const auto& child : m_children) child->CollectInChildren(out, includeInactive);
}

template <typename T>
std::vector<T*> Node::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
}

template <typename T>
T* Node::GetComponentInParent() const {
    for (const Node* n = this; n; n = n->m_parent) {
        if (T* t = n->GetComponent<T>()) return t;
    }
    return nullptr;
}
