/*
 * Keeps the UI tree and works out where each node lies, which nodes are active and which
 * components run this frame. Parents own their children through shared pointers; children point
 * back with a raw one. Positions, scales and alpha are computed on request by climbing to the
 * root, with nothing cached. The frame walk skips subtrees marked idle, and the marks live twice,
 * on the node and in its parent's m_childrenIdle, which must match m_children index by index.
 * Hooks may change the tree while it is walked, so edits of a child list first call
 * BeforeChildrenChange.
 */
#include "engine/ui/UiNode.h"

#include "engine/core/Debuger.h"

#include <algorithm>

namespace {

Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

}  // namespace

// Nodes must live in a shared_ptr: Detach, NotifyActivity and UpdateTree call shared_from_this.
std::shared_ptr<UiNode> UiNode::Create(std::string name) {
    return std::make_shared<UiNode>(PassKey{}, std::move(name));
}

UiNode::UiNode(PassKey, std::string name) : m_name(std::move(name)) {}

UiNode::~UiNode() {
    // All components hear OnDestroy while every one of them still exists; only then are they
    // freed.
    for (auto& c : m_components) c->OnDestroy();
    m_components.clear();
    // Children kept alive elsewhere must not point back at a freed parent.
    for (auto& child : m_children) child->m_parent = nullptr;
}

// --- activity ---

bool UiNode::ActiveInHierarchy() const {
    for (const UiNode* n = this; n != nullptr; n = n->m_parent) {
        if (!n->m_activeSelf) return false;
    }
    return true;
}

// --- walks over the children ---

namespace {

// Copies of child lists for walks whose list changed under them, kept from walk to walk so
// that a change during a walk allocates only the first time.
std::vector<std::unique_ptr<std::vector<std::shared_ptr<UiNode>>>>& SpareLists() {
    static std::vector<std::unique_ptr<std::vector<std::shared_ptr<UiNode>>>> spare;
    return spare;
}

}  // namespace

UiNode::ChildWalk::ChildWalk(UiNode& parent) : m_parent(parent), m_outer(parent.m_childWalks) {
    parent.m_childWalks = this;
}

UiNode::ChildWalk::~ChildWalk() {
    m_parent.m_childWalks = m_outer;  // walks end in the reverse order they began
    if (m_copy) {
        m_copy->clear();  // may free removed children; nothing of this walk is used after
        SpareLists().emplace_back(m_copy);
    }
}

// Only the first change copies the list. Later ones leave the copy alone, so m_next keeps its
// meaning, and the copy's shared pointers keep removed children alive until the walk ends.
void UiNode::ChildWalk::KeepListAsItWas() {
    if (m_copy) return;
    auto& spare = SpareLists();
    if (spare.empty()) {
        m_copy = new std::vector<std::shared_ptr<UiNode>>();
    } else {
        m_copy = spare.back().release();
        spare.pop_back();
    }
    m_copy->assign(m_parent.m_children.begin(), m_parent.m_children.end());
}

// Say the list is A, B, C and A removes itself when visited: m_next is 1, the copy still reads A,
// B, C, and B comes next. Indexing the live list would give C and skip B. Children added meanwhile
// wait for a later walk.
UiNode* UiNode::ChildWalk::Next() {
    if (!m_copy) {
        // Unchanged since the walk began: every child in the list is still under the parent.
        const auto& children = m_parent.m_children;
        return m_next < children.size() ? children[m_next++].get() : nullptr;
    }
    while (m_next < m_copy->size()) {
        UiNode* child = (*m_copy)[m_next++].get();
        if (child->m_parent == &m_parent) return child;
    }
    return nullptr;
}

UiNode* UiNode::ChildWalk::NextWithWork() {
    if (!m_copy) {
        // The flags are read from the parent's list, without touching the idle children. Once a
        // copy exists the flags no longer line up with it, so each child is asked instead.
        const auto& idle = m_parent.m_childrenIdle;
        while (m_next < idle.size() && idle[m_next]) ++m_next;
        return m_next < idle.size() ? m_parent.m_children[m_next++].get() : nullptr;
    }
    while (UiNode* child = Next()) {
        if (!child->m_walkIdle) return child;
    }
    return nullptr;
}

void UiNode::BeforeChildrenChange() {
    for (ChildWalk* walk = m_childWalks; walk != nullptr; walk = walk->m_outer) walk->KeepListAsItWas();
}

void UiNode::SetActive(bool active) {
    if (m_activeSelf == active) return;
    const bool wasActive = ActiveInHierarchy();
    m_activeSelf = active;
    if (active) MarkWalkNeeded();
    const bool isActive = ActiveInHierarchy();
    // Under an inactive ancestor only the flag changes, and no hook is called.
    if (wasActive != isActive) NotifyActivity(isActive);
}

void UiNode::NotifyActivity(bool active) {
    auto keepAlive = shared_from_this();
    const std::size_t count = m_components.size();
    for (std::size_t i = 0; i < count && i < m_components.size(); ++i) {
        if (active) {
            m_components[i]->OnEnable();
        } else {
            m_components[i]->OnDisable();
        }
    }
    ChildWalk children(*this);
    while (UiNode* child = children.Next()) {
        // A child that is itself switched off was inactive before and stays so, hence no hooks
        // below it.
        if (child->m_activeSelf) child->NotifyActivity(active);
    }
}

float UiNode::AlphaInHierarchy() const {
    float alpha = 1.0f;
    for (const UiNode* n = this; n != nullptr; n = n->m_parent) alpha *= n->m_alpha;
    return alpha;
}

// --- hierarchy ---

UiNode* UiNode::Root() {
    UiNode* n = this;
    while (n->m_parent) n = n->m_parent;
    return n;
}

UiNode* UiNode::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return m_children[static_cast<std::size_t>(index)].get();
}

UiNode* UiNode::AddChild(std::shared_ptr<UiNode> child) {
    if (!child) return nullptr;
    if (IsChildOf(child.get())) {
        Debuger::LogError("UiNode: cannot put \"" + child->m_name + "\" under itself or its descendant \"" + m_name +
                          "\"");
        return nullptr;
    }
    // Re-adding a child to the same parent moves it to the end. Neither this nor Detach calls
    // OnEnable or OnDisable.
    if (child->m_parent) child->Detach();
    BeforeChildrenChange();
    child->m_parent = this;
    m_children.push_back(child);
    m_childrenIdle.push_back(child->m_walkIdle);
    MarkWalkNeeded();
    return child.get();
}

UiNode* UiNode::CreateChild(std::string name) { return AddChild(Create(std::move(name))); }

std::shared_ptr<UiNode> UiNode::Detach() {
    // Taken first, as erasing the list entry may drop the last reference. The caller gets that
    // reference; ignoring it frees the node if nobody else holds it.
    auto self = shared_from_this();
    if (m_parent) {
        m_parent->BeforeChildrenChange();
        const auto index = static_cast<std::ptrdiff_t>(GetSiblingIndex());
        m_parent->m_childrenIdle.erase(m_parent->m_childrenIdle.begin() + index);
        m_parent->m_children.erase(m_parent->m_children.begin() + index);
        m_parent = nullptr;
    }
    return self;
}

int UiNode::GetSiblingIndex() const {
    if (!m_parent) return 0;
    const auto& siblings = m_parent->m_children;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) return static_cast<int>(i);
    }
    return 0;
}

void UiNode::SetSiblingIndex(int index) {
    if (!m_parent) return;
    auto& siblings = m_parent->m_children;
    const int current = GetSiblingIndex();
    const int target = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (current == target) return;
    m_parent->BeforeChildrenChange();
    auto self = siblings[static_cast<std::size_t>(current)];
    // The target is the index after the removal: in A, B, C, D, moving A to 2 leaves B, C, D and
    // then gives B, C, A, D. The idle flags below make the same move, or the walk would skip the
    // wrong child.
    siblings.erase(siblings.begin() + current);
    siblings.insert(siblings.begin() + target, std::move(self));
    auto& idle = m_parent->m_childrenIdle;
    idle.erase(idle.begin() + current);
    idle.insert(idle.begin() + target, m_walkIdle);
}

void UiNode::SetAsLastSibling() {
    if (m_parent) SetSiblingIndex(static_cast<int>(m_parent->m_children.size()) - 1);
}

bool UiNode::IsChildOf(const UiNode* ancestor) const {
    for (const UiNode* n = this; n != nullptr; n = n->m_parent) {
        if (n == ancestor) return true;
    }
    return false;
}

// Matches exact names, one level per segment, active or not. Of equal names the first sibling is
// taken with no way back: with two children A, of which only the second has B, "A/B" gives null. A
// leading, doubled or trailing slash makes an empty segment and gives null too.
UiNode* UiNode::Find(std::string_view path) const {
    if (path.empty()) return nullptr;
    const UiNode* current = this;
    while (true) {
        const std::size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        if (segment.empty()) return nullptr;
        const UiNode* next = nullptr;
        for (const auto& child : current->m_children) {
            if (child->m_name == segment) {
                next = child.get();
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) return const_cast<UiNode*>(current);
        path.remove_prefix(slash + 1);
    }
}

std::string UiNode::FullPath() const {
    std::vector<const std::string*> names;
    for (const UiNode* n = this; n != nullptr; n = n->m_parent) {
        names.push_back(&n->m_name);
        if (n->m_isPathRoot) break;
    }
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += **it;
    }
    return path;
}

// --- layout ---

void UiNode::SetAnchors(Vector2 min, Vector2 max) {
    m_layout.anchorMin = min;
    m_layout.anchorMax = max;
}

// An inset of 10 in a 200 by 100 parent sets sizeDelta to -20, which LocalSize turns into 180 by
// 80, centred by the pivot.
void UiNode::StretchToParent(float inset) {
    m_layout.anchorMin = {0, 0};
    m_layout.anchorMax = {1, 1};
    m_layout.pivot = {0.5f, 0.5f};
    m_layout.anchoredPosition = {0, 0};
    m_layout.sizeDelta = {-2.0f * inset, -2.0f * inset};
}

void UiNode::SetTopLeftRect(float x, float y, float width, float height) {
    m_layout.anchorMin = {0, 0};
    m_layout.anchorMax = {0, 0};
    m_layout.pivot = {0, 0};
    m_layout.anchoredPosition = {x, y};
    m_layout.sizeDelta = {width, height};
}

Vector2 UiNode::ParentLocalSize() const { return m_parent ? m_parent->LocalSize() : Vector2{0, 0}; }

Vector2 UiNode::ParentPivotFraction() const { return m_parent ? m_parent->m_layout.pivot : Vector2{0, 0}; }

Vector2 UiNode::LocalSize() const {
    const Vector2 parentSize = ParentLocalSize();
    return Mul(m_layout.anchorMax - m_layout.anchorMin, parentSize) + m_layout.sizeDelta;
}

// Measured from the parent's pivot. A 200 by 100 parent with pivot 0.5 spans -100..100 and
// -50..50; both anchors at (1, 1) put the reference at (100, 50), and an anchoredPosition of (-10,
// -10) gives (90, 40).
Vector2 UiNode::PivotInParent() const {
    const Vector2 parentSize = ParentLocalSize();
    // The parent's rectangle in its own units, with its pivot at the origin.
    const Vector2 parentMin = -Mul(ParentPivotFraction(), parentSize);
    const Vector2 anchorMinPoint = parentMin + Mul(m_layout.anchorMin, parentSize);
    const Vector2 anchorMaxPoint = parentMin + Mul(m_layout.anchorMax, parentSize);
    const Vector2 reference = anchorMinPoint + Mul(anchorMaxPoint - anchorMinPoint, m_layout.pivot);
    return reference + m_layout.anchoredPosition;
}

Vector2 UiNode::WorldScale() const {
    const Vector2 own = m_layout.localScale;
    return m_parent ? Mul(m_parent->WorldScale(), own) : own;
}

Vector2 UiNode::WorldPivot() const {
    if (!m_parent) return PivotInParent();
    // The node's own scale is left out, since a node scales about its pivot and so the pivot does
    // not move.
    return m_parent->WorldPivot() + Mul(m_parent->WorldScale(), PivotInParent());
}

UiRect UiNode::Rect() const {
    const Vector2 size = Mul(LocalSize(), WorldScale());
    const Vector2 topLeft = WorldPivot() - Mul(m_layout.pivot, size);
    UiRect rect{topLeft.x, topLeft.y, size.x, size.y};
    // A negative scale mirrors; the rectangle itself stays well-formed.
    if (rect.width < 0) {
        // With the pivot in the middle at 100, size 40 and scale -1, the width is -40 and x starts
        // at 120; this gives x 80 and width 40.
        rect.x += rect.width;
        rect.width = -rect.width;
    }
    if (rect.height < 0) {
        rect.y += rect.height;
        rect.height = -rect.height;
    }
    return rect;
}

bool UiNode::FillsRoot() const {
    for (const UiNode* n = this; n->m_parent != nullptr; n = n->m_parent) {
        // The pivot is not compared: with these values it cancels out of Rect. The root passes
        // without a check of its own layout.
        const UiLayout& l = n->m_layout;
        if (l.anchorMin != Vector2{0, 0} || l.anchorMax != Vector2{1, 1} || l.anchoredPosition != Vector2{0, 0} ||
            l.sizeDelta != Vector2{0, 0} || l.localScale != Vector2{1, 1}) {
            return false;
        }
    }
    return true;
}

Vector2 UiNode::LocalPosition() const { return PivotInParent(); }

// PivotInParent is a reference point plus anchoredPosition, so shifting the latter by the missing
// distance lands on the point and keeps the anchors.
void UiNode::SetLocalPosition(Vector2 local) { m_layout.anchoredPosition = m_layout.anchoredPosition + (local - PivotInParent()); }

void UiNode::SetWorldPosition(Vector2 referencePoint) {
    if (!m_parent) {
        SetLocalPosition(referencePoint);
        return;
    }
    const Vector2 scale = m_parent->WorldScale();
    if (scale.x == 0.0f || scale.y == 0.0f) return;  // a collapsed parent has no place to put it
    const Vector2 offset = referencePoint - m_parent->WorldPivot();
    SetLocalPosition({offset.x / scale.x, offset.y / scale.y});
}

// --- components ---

void UiNode::AttachComponent(std::unique_ptr<UiComponent> component) {
    component->m_node = this;
    // Awake may attach more components and make the vector reallocate; the pointer stays good, as
    // the component itself does not move.
    UiComponent* raw = component.get();
    m_components.push_back(std::move(component));
    MarkWalkNeeded();
    raw->Awake();
}

namespace {

// Bumped whenever a subtree gets work for the walk; a walk that saw it change meanwhile
// does not trust its own finding of "nothing to run".
unsigned& WalkChanges() {
    static unsigned changes = 0;
    return changes;
}

}  // namespace

void UiComponent::SetUpdateAsleep(bool asleep) {
    if (m_asleep == asleep) return;
    m_asleep = asleep;
    if (!asleep && m_node) m_node->ComponentWoke(*this);
}

void UiNode::ComponentWoke(const UiComponent& component) {
    // Bit i stands for component i. Only the first 64 have one, and shifting by 64 or more would
    // be undefined.
    for (std::size_t i = 0; i < m_components.size() && i < 64; ++i) {
        if (m_components[i].get() == &component) m_quietComponents &= ~(std::uint64_t{1} << i);
    }
    MarkWalkNeeded();
}

void UiNode::MarkWalkNeeded() {
    ++WalkChanges();
    // All ancestors must be marked, since the walk does not enter a node marked idle.
    for (UiNode* n = this; n != nullptr; n = n->m_parent) n->SetWalkIdle(false);
}

void UiNode::SetWalkIdle(bool idle) {
    if (m_walkIdle == idle) return;
    m_walkIdle = idle;
    if (m_parent) m_parent->m_childrenIdle[static_cast<std::size_t>(GetSiblingIndex())] = idle;
}


void UiNode::UpdateTree() {
    if (m_walkIdle) return;
    const auto keepAlive = shared_from_this();  // a component may drop the caller's node
    WalkHeld();
}

// The walk of a node that someone holds for its duration (its parent's list, or the copy a
// ChildWalk keeps of it once it changed).
void UiNode::WalkHeld() {
    if (m_walkIdle) return;
    if (!m_activeSelf) {
        SetWalkIdle(true);  // SetActive(true) marks it again
        return;
    }
    // Covers work that appears behind the walk: if a later child wakes a component in an earlier
    // one, MarkWalkNeeded clears the marks up to the root, and without the comparison at the end
    // this node would be set to idle again.
    const unsigned changesBefore = WalkChanges();
    bool idle = true;
    const std::size_t count = m_components.size();
    for (std::size_t i = 0; i < count && i < m_components.size(); ++i) {
        const std::uint64_t quietBit = i < 64 ? std::uint64_t{1} << i : 0;
        if (m_quietComponents & quietBit) continue;
        UiComponent* c = m_components[i].get();
        if (!c->m_started) {
            // Set before the call, so Start is not run twice even if it throws.
            c->m_started = true;
            c->Start();
        }
        // Leaves the node unsettled; if it is still inactive, the next walk marks it idle.
        if (!m_activeSelf) return;
        if (c->m_noUpdate || c->m_asleep) {
            m_quietComponents |= quietBit;
            continue;
        }
        c->Update();
        if (!m_activeSelf) return;
        // The base Update has to run once to set m_noUpdate; from then on the bit skips the
        // component.
        if (c->m_noUpdate || c->m_asleep) {
            m_quietComponents |= quietBit;
        } else {
            idle = false;
        }
    }
    // Components attached during the loop have not run yet, so the node must be visited again.
    if (count != m_components.size()) idle = false;
    if (!m_children.empty()) {
        ChildWalk children(*this);
        while (UiNode* child = children.NextWithWork()) {
            child->WalkHeld();
            if (!child->m_walkIdle) idle = false;
            if (!m_activeSelf) return;
        }
    }
    SetWalkIdle(idle && WalkChanges() == changesBefore);
}

// Three passes: the tree is copied, then references are remapped, then Awake runs, so no Awake
// sees a reference that still has to be moved. The copy has no parent, and its components begin
// unstarted, so Start runs for them anew.
std::shared_ptr<UiNode> UiNode::Clone() const {
    UiCloneMap map;
    std::vector<std::pair<UiNode*, UiComponent*>> copied;
    struct Copier {
        UiCloneMap& map;
        std::vector<std::pair<UiNode*, UiComponent*>>& copied;
        std::shared_ptr<UiNode> Copy(const UiNode& from) {
            auto to = UiNode::Create(from.m_name);
            map[&from] = to.get();
            to->m_layout = from.m_layout;
            to->m_alpha = from.m_alpha;
            to->m_activeSelf = from.m_activeSelf;
            for (const auto& c : from.m_components) {
                if (auto copy = c->Clone()) {
                    // Awake waits until the whole copy exists (it may look at children).
                    UiComponent* raw = copy.get();
                    copy->m_node = to.get();
                    to->m_components.push_back(std::move(copy));
                    copied.emplace_back(to.get(), raw);
                }
            }
            for (const auto& child : from.m_children) to->AddChild(Copy(*child));
            return to;
        }
    };
    Copier copier{map, copied};
    auto copy = copier.Copy(*this);
    for (auto& entry : copied) entry.second->RemapAfterClone(map);
    for (auto& entry : copied) entry.second->Awake();
    return copy;
}
