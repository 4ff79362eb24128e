/*
 * Keeps a tree of nodes with local transforms and answers world-space questions by walking the
 * parent chain. World positions, rotations and the world-frame answer are worked out on first
 * request and kept; a node that keeps one marks its ancestors, and a later change travels down
 * only below marked nodes. A change of activity or parent first refreshes the flags inherited from
 * above, then has the SceneManager sync the subtree if the effective activity changed. Changes of
 * order or parent also raise version counters, so callers can tell when earlier finds are stale.
 */
#include "engine/scene/Node.h"

#include "engine/core/Debuger.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// A zero scale has no inverse, so that axis collapses to 0 instead of becoming infinite or NaN.
float SafeDivide(float a, float b) { return b == 0.0f ? 0.0f : a / b; }

}  // namespace

Node::Node(PassKey, SceneManager& scene, std::string name) : m_scene(&scene), m_name(std::move(name)) {}

Node::~Node() {
    // Components go before the children; each leaves the scene's registries first.
    for (auto& c : m_components) m_scene->OnComponentRemoved(*c);
}

std::string Node::Path() const {
    std::string path = m_name;
    for (const Node* n = m_parent; n; n = n->m_parent) path = n->m_name + "/" + path;
    return path;
}

void Node::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    const bool was = m_activeInHierarchy;
    RefreshHierarchyFlags();
    // Under an inactive parent only the node's own flag changes and the effective state stays as
    // it was, so there is nothing to sync.
    if (was != m_activeInHierarchy) m_scene->SyncSubtree(*this);
}

void Node::SetLayer(int layer) {
    if (!LayerMask::IsValidLayer(layer)) {
        Debuger::LogError("Node " + Path() + ": layer " + std::to_string(layer) + " is outside 0 … 31");
        return;
    }
    m_layer = layer;
}

Node* Node::Root() {
    Node* n = this;
    while (n->m_parent) n = n->m_parent;
    return n;
}

// Roots have no parent to hold them, so their list lives in the scene; callers handle both cases
// alike.
std::vector<std::shared_ptr<Node>>& Node::SiblingList() { return m_parent ? m_parent->m_children : m_scene->m_roots; }

void Node::SetParent(Node* parent, bool worldPositionStays) {
    if (parent == m_parent) return;
    if (parent && &parent->Scene() != m_scene) {
        Debuger::LogError("Node " + Path() + ": cannot move under a node of another scene");
        return;
    }
    if (parent && parent->IsChildOf(this)) {
        Debuger::LogError("Node " + Path() + ": cannot move under itself or its descendant " + parent->Path());
        return;
    }
    if (m_destroying || (parent && parent->m_destroying)) return;  // the tree is being torn down

    // Read before the move, since afterwards they would be computed through the new parent.
    const Vector3 worldPosition = Position();
    const Quaternion worldRotation = Rotation();
    const Vector3 worldScale = LossyScale();
    // The sibling lists own the nodes, so this reference keeps the node alive between leaving one
    // list and entering the other.
    const std::shared_ptr<Node> self = shared_from_this();

    m_scene->DetachFromParent(*this);
    m_parent = parent;
    SiblingList().push_back(self);
    if (m_parent) ++m_parent->m_childrenVersion; else ++m_scene->m_rootsVersion;
    ++m_scene->m_treeVersion;

    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        // A world scale of 2 under a parent scaled by 4 becomes a local scale of 0.5.
        const Vector3 parentScale = m_parent ? m_parent->LossyScale() : Vector3::One();
        m_localScale = {SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                        SafeDivide(worldScale.z, parentScale.z)};
    }
    // Needed on both paths: the scale above was written directly, and kept local values mean a
    // different world place under the new parent.
    TransformChanged();

    const bool was = m_activeInHierarchy;
    RefreshHierarchyFlags();
    // The node takes over the pending state of its new parent, unless Destroy was called on the
    // node itself.
    RefreshDestroyPending();
    if (was != m_activeInHierarchy) m_scene->SyncSubtree(*this);
}

Node* Node::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return m_children[index].get();
}

int Node::GetSiblingIndex() const {
    const auto& list = const_cast<Node*>(this)->SiblingList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) return static_cast<int>(i);
    }
    return -1;
}

void Node::SetSiblingIndex(int index) {
    auto& list = SiblingList();
    const int from = GetSiblingIndex();
    if (from < 0) return;
    const int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == to) return;
    // Rotating just the range between the two places keeps the other siblings in order: in A B C
    // D, moving 0 to 2 gives B C A D, and moving 3 to 1 gives A D B C.
    if (from < to) {
        std::rotate(list.begin() + from, list.begin() + from + 1, list.begin() + to + 1);
    } else {
        std::rotate(list.begin() + to, list.begin() + from, list.begin() + from + 1);
    }
    if (m_parent) ++m_parent->m_childrenVersion; else ++m_scene->m_rootsVersion;
    ++m_scene->m_treeVersion;
}

void Node::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingList().size()) - 1); }

bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* n = this; n; n = n->m_parent) {
        if (n == ancestor) return true;
    }
    return false;
}

Node* Node::CreateChild(std::string name) { return m_scene->CreateNode(std::move(name), this); }

Node* Node::Find(std::string_view path) const {
    if (path.empty()) return nullptr;
    const Node* current = this;
    while (true) {
        const auto slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        // This also catches a trailing slash: "Model/" leaves an empty segment after "Model".
        if (segment.empty()) return nullptr;
        const Node* next = nullptr;
        // The first match is final: if it lacks the next segment, a later sibling of the same name
        // is not tried.
        for (const auto& child : current->m_children) {
            if (child->m_name == segment) {
                next = child.get();
                break;
            }
        }
        if (!next) return nullptr;
        if (slash == std::string_view::npos) return const_cast<Node*>(next);
        current = next;
        path.remove_prefix(slash + 1);
    }
}

Node* Node::FindDescendant(std::string_view name) const {
    for (const auto& child : m_children) {
        if (child->m_name == name) return child.get();
        if (Node* found = child->FindDescendant(name)) return found;
    }
    return nullptr;
}

// Each level applies scale, then rotation, then position: (1, 0, 0) through an unturned node
// scaled by 2 at (5, 0, 0) gives (7, 0, 0).
Vector3 Node::TransformPoint(const Vector3& local) const {
    Vector3 p = local;
    for (const Node* n = this; n; n = n->m_parent) {
        // Most of the shop's nodes are neither turned nor scaled: the same result, cheaper.
        if (n->m_localScale == Vector3::One()) {
            p = (n->m_localRotation.IsIdentity() ? p : n->m_localRotation * p) + n->m_localPosition;
        } else {
            p = n->m_localRotation * Vector3::Scale(n->m_localScale, p) + n->m_localPosition;
        }
    }
    return p;
}

// Inline, so that a walk through the chain keeps its point in registers.
inline Vector3 Node::UndoOwnTransform(const Vector3& inParent) const {
    // The steps of TransformPoint in reverse order: (7, 0, 0) minus (5, 0, 0) is (2, 0, 0), and
    // dividing by the scale 2 gives (1, 0, 0) back.
    const Vector3 local = inParent - m_localPosition;
    const Vector3 p = m_localRotation.IsIdentity() ? local : m_inverseLocalRotation.Of(m_localRotation) * local;
    if (m_localScale == Vector3::One()) return p;
    return {SafeDivide(p.x, m_localScale.x), SafeDivide(p.y, m_localScale.y), SafeDivide(p.z, m_localScale.z)};
}

Vector3 Node::InverseTransformPoint(const Vector3& world) const {
    // From the root down to this node, each one undoing its own transform. The chain is
    // gathered first instead of recursing (walking customers do this every frame); a deeper
    // tree than the scene ever builds takes the recursion.
    constexpr int kMaxDepth = 32;
    const Node* chain[kMaxDepth];
    int depth = 0;
    for (const Node* n = this; n; n = n->m_parent) {
        // The gathered chain is dropped and the parent starts its own, one shorter. With 33 nodes,
        // the parent's 32 fit and this node undoes its step last.
        if (depth == kMaxDepth) return UndoOwnTransform(m_parent->InverseTransformPoint(world));
        chain[depth++] = n;
    }
    Vector3 p = world;
    while (depth > 0) p = chain[--depth]->UndoOwnTransform(p);
    return p;
}

// The returned reference points into the cache, so a later call with another rotation overwrites
// what it refers to.
const Quaternion& Node::KeptInverse::Of(const Quaternion& q) {
    if (std::memcmp(&of, &q, sizeof(Quaternion)) != 0) {
        of = q;
        inverse = Quaternion::Inverse(q);
    }
    return inverse;
}

bool Node::FindWorldFrame() const {
    // Equality takes -0 for +0, yet adding one or the other to a coordinate of -0 gives different
    // bits, so the signs are tested separately.
    const bool atOrigin = !std::signbit(m_localPosition.x) && !std::signbit(m_localPosition.y) &&
                          !std::signbit(m_localPosition.z) && m_localPosition == Vector3::Zero();
    const bool plain = atOrigin && m_localRotation.IsIdentity() && m_localScale == Vector3::One() &&
                       (!m_parent || m_parent->IsWorldFrame());
    m_worldFrame = plain ? 1 : 0;
    // A "no" is a kept answer too, and the ancestors must be marked for their next change to reset
    // it.
    NoteKept();
    return plain;
}

const Vector3& Node::FindPosition() const {
    if (!m_parent) {
        m_worldPosition = m_localPosition;
    } else if (m_parent->IsWorldFrame()) {
        // What TransformPoint gives through such a chain, to the bit (-0 becomes +0).
        m_worldPosition = m_localPosition + Vector3::Zero();
    } else {
        // The walk starts at the parent because the local position is already a point in the
        // parent's space; the node's own rotation and scale play no part.
        m_worldPosition = m_parent->TransformPoint(m_localPosition);
    }
    m_worldPositionKept = true;
    NoteKept();
    return m_worldPosition;
}

void Node::NoteKeptAbove() const {
    for (const Node* n = m_parent; n && !n->m_belowKept; n = n->m_parent) n->m_belowKept = true;
}

// Each child drops its kept values, but one without a mark stops there, so branches nobody has
// asked about cost a single step.
void Node::ChildrenTransformChanged() {
    m_belowKept = false;
    for (auto& child : m_children) child->TransformChanged();
}

Quaternion Node::Rotation() const {
    if (m_worldRotationKept) return m_worldRotation;
    Quaternion q = m_localRotation;
    for (const Node* n = m_parent; n; n = n->m_parent) {
        // Ancestors multiply from the left, nearest first, so the root's rotation is applied last.
        if (!n->m_localRotation.IsIdentity()) q = n->m_localRotation * q;
    }
    m_worldRotation = q;
    m_worldRotationKept = true;
    NoteKept();
    return q;
}

void Node::SetRotation(const Quaternion& world) {
    // World is parent * local, so local is the parent's inverse * world.
    const Quaternion local = m_parent ? m_parent->m_inverseRotation.Of(m_parent->Rotation()) * world : world;
    m_localRotation = local.Normalized();
    TransformChanged();
}

Vector3 Node::LossyScale() const {
    Vector3 s = m_localScale;
    // The product is per axis and ignores rotations: a child turned 90 degrees about z under a
    // parent scaled (2, 1, 1) still reports (2, 1, 1).
    for (const Node* n = m_parent; n; n = n->m_parent) s = Vector3::Scale(s, n->m_localScale);
    return s;
}

void Node::Translate(const Vector3& delta, Space space) {
    // TransformDirection turns the delta without scaling it, so a length of 1 stays one world unit
    // even on a scaled node.
    SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Node::Rotate(const Vector3& axis, float degrees, Space space) {
    const Quaternion turn = Quaternion::AngleAxis(degrees, axis);
    if (space == Space::Self) {
        // Multiplying on the right turns about the node's own axis; the other branch multiplies on
        // the left for a world axis.
        m_localRotation = (m_localRotation * turn).Normalized();
        TransformChanged();
    } else {
        SetRotation(turn * Rotation());
    }
}

void Node::LookAt(const Vector3& target, const Vector3& worldUp) {
    const Vector3 direction = target - Position();
    // The limit is on the squared length, so a target within a millionth of a unit gives no
    // direction and the rotation stays.
    if (direction.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Node::AttachComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    // The component knows its node and is in the list before the scene hears of it, so both are
    // already in place during that call.
    c.m_node = this;
    m_components.push_back(std::move(component));
    m_scene->OnComponentAdded(c);
}

void Node::RefreshHierarchyFlags() {
    // Works from the top down: the parent's flag must be current before a child reads it.
    m_activeInHierarchy = m_activeSelf && (!m_parent || m_parent->m_activeInHierarchy);
    for (auto& child : m_children) child->RefreshHierarchyFlags();
}

void Node::RefreshDestroyPending() {
    m_destroyPending = m_destroyRequested || (m_parent && m_parent->m_destroyPending);
    for (auto& child : m_children) child->RefreshDestroyPending();
}
