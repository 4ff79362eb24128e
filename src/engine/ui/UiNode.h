#pragma once
// A node of the UI tree, laid out in reference pixels (1536 x 2726 portrait canvas,
// origin top-left, y down) like a simple RectTransform:
//   anchorMin / anchorMax  fractions of the parent rectangle ((0,0) its top-left corner,
//                          (1,1) its bottom-right corner); equal values pin a point,
//                          different values stretch;
//   pivot                  fraction of this node's own rectangle that sits at its position
//                          and about which it scales;
//   anchoredPosition       offset of the pivot from the anchor reference point (the point
//                          of the anchor rectangle picked by the pivot), y down;
//   sizeDelta              size added to the anchor rectangle's size (the plain size when
//                          the anchors meet);
//   localScale             scale about the pivot, inherited by the children (tweens).
// A fresh node is 100 x 100, centred in its parent; builders stretch or place it.
// Rect() is computed on request from the parent chain; nothing is cached.
//
// Nodes are held by shared pointers: the parent owns its children; others keep
// std::weak_ptr (WeakRef) to outlive a destroyed node safely. A raw UiNode* is valid as
// long as the node stays in its tree.
#include "engine/scene/Vector2.h"
#include "engine/ui/UiComponent.h"
#include "engine/ui/UiGeometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

struct UiLayout {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0.0f, 0.0f};
    Vector2 sizeDelta{100.0f, 100.0f};
    Vector2 localScale{1.0f, 1.0f};
};

class UiNode : public std::enable_shared_from_this<UiNode> {
    struct PassKey {};

public:
    static std::shared_ptr<UiNode> Create(std::string name);
    UiNode(PassKey, std::string name);
    ~UiNode();
    UiNode(const UiNode&) = delete;
    UiNode& operator=(const UiNode&) = delete;

    std::weak_ptr<UiNode> WeakRef() { return weak_from_this(); }
    std::shared_ptr<UiNode> SharedRef() { return shared_from_this(); }

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    // --- activity ---
    bool ActiveSelf() const { return m_activeSelf; }
    // True when this node and every ancestor are active: what a player can see.
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    // Opacity of the whole node and its children (fades); multiplies down the tree.
    float Alpha() const { return m_alpha; }
    void SetAlpha(float alpha) { m_alpha = alpha; }
    float AlphaInHierarchy() const;

    // --- hierarchy ---
    UiNode* Parent() const { return m_parent; }
    UiNode* Root();
    const std::vector<std::shared_ptr<UiNode>>& Children() const { return m_children; }
    int ChildCount() const { return static_cast<int>(m_children.size()); }
    UiNode* GetChild(int index) const;  // nullptr out of range
    // Takes the node (detaching it from a former parent) as the last child. Adding a node
    // under itself or a descendant is refused with an error and returns nullptr.
    UiNode* AddChild(std::shared_ptr<UiNode> child);
    UiNode* CreateChild(std::string name);
    // Removes the node from its parent; the returned pointer is then its only owner
    // (destroying it unless kept). Components get OnDestroy when the node is freed.
    std::shared_ptr<UiNode> Detach();
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);  // clamped to the valid range
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const UiNode* ancestor) const;  // true for the node itself too

    // Child path such as "Bottom/Div (1)/Carrier_BtnUp": each segment names a direct child
    // (first match in order, active or not). Names may hold spaces and parentheses; an
    // empty path or segment finds nothing.
    UiNode* Find(std::string_view path) const;
    // Names from the panel root (a node marked as path root, its name included) down,
    // joined by "/"; without such an ancestor, from the tree's root.
    std::string FullPath() const;
    bool IsPathRoot() const { return m_isPathRoot; }
    void SetPathRoot(bool isRoot) { m_isPathRoot = isRoot; }

    // --- layout ---
    UiLayout& Layout() { return m_layout; }
    const UiLayout& Layout() const { return m_layout; }
    // Shorthands for the common cases.
    void SetAnchors(Vector2 min, Vector2 max);
    void StretchToParent(float inset = 0.0f);  // anchors 0..1, pivot centre, margin `inset`
    // Anchored and pivoted at the parent's top-left: a plain rectangle in parent space.
    void SetTopLeftRect(float x, float y, float width, float height);
    void SetSize(float width, float height) { m_layout.sizeDelta = {width, height}; }

    // The node's rectangle in reference pixels, scales of its ancestors and itself applied.
    UiRect Rect() const;
    // Laid out as its parent's whole rectangle, and the parent so on up to the tree's root
    // (no offset, margin or scale on the way): a screen cover, like the dim mask behind a
    // panel. The canvas sits letterboxed in the window; a cover reaches the window's edges
    // beyond it, for drawing and for touches, so a wide window shows no bright shop beside it.
    bool FillsRoot() const;
    // Drawn beyond the canvas too, over the letterbox margin (a band that must reach the
    // screen's edge); the node lays itself out there. Touches stay on the canvas.
    void SetDrawsBeyondCanvas(bool value) { m_drawsBeyondCanvas = value; }
    bool DrawsBeyondCanvas() const { return m_drawsBeyondCanvas; }
    // Size in the node's own (unscaled) units.
    Vector2 LocalSize() const;
    // The pivot point in reference pixels, and the product of all scales down to this node.
    Vector2 WorldPivot() const;
    Vector2 WorldScale() const;
    // Position of the pivot relative to the parent's pivot, in the parent's units (the
    // "local position" that UI tweens move).
    Vector2 LocalPosition() const;
    void SetLocalPosition(Vector2 local);
    // Puts the pivot at a point in reference pixels (HUD widgets over scene objects).
    void SetWorldPosition(Vector2 referencePoint);

    // --- components ---
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args);
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInParent() const;  // this node first, then its ancestors
    // This node first, then its descendants depth first; inactive nodes only when asked.
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<UiComponent>>& Components() const { return m_components; }

    // Runs Start (once) and Update of the components of this node and its active
    // descendants, in tree order. Nodes added during the walk wait for the next frame.
    // A subtree in which the walk found nothing to run (every component started and without
    // a per-frame step or asleep, inactive nodes) is skipped until a node is activated, added
    // or given a component inside it, or a component in it wakes.
    void UpdateTree();

    // Deep copy with layout, activity, alpha and the components that can copy themselves
    // (see UiComponent::Clone). The copy has no parent.
    std::shared_ptr<UiNode> Clone() const;

    // A walk over a node's children as they stood when it began, for passes that run game
    // code on each child: children added meanwhile are left out, removed ones are skipped
    // (and kept alive until the walk ends), a child moved elsewhere in the list keeps its
    // old turn. While the list stays unchanged the walk reads it in place; the first change
    // made during the walk copies the list as it was, so a quiet frame copies nothing.
    // Walks live on the stack; the node must outlive its walks (hold it while walking).
    class ChildWalk {
    public:
        explicit ChildWalk(UiNode& parent);
        ~ChildWalk();
        ChildWalk(const ChildWalk&) = delete;
        ChildWalk& operator=(const ChildWalk&) = delete;
        // The next child still under the parent, or nullptr when the walk is done.
        UiNode* Next();
        // UpdateTree of a child this walk gave: the walk keeps it alive through it (see
        // above), so no reference to it is taken, which costs two atomic counts.
        void UpdateTreeOf(UiNode& child) const { child.WalkHeld(); }

    private:
        friend class UiNode;
        void KeepListAsItWas();
        UiNode* NextWithWork();  // as Next, passing over children whose subtree is idle

        UiNode& m_parent;
        ChildWalk* m_outer;  // the walk over the same list that began before this one
        std::size_t m_next = 0;
        std::vector<std::shared_ptr<UiNode>>* m_copy = nullptr;  // the list as it began, once changed
    };

private:
    friend class UiComponent;  // a waking component marks its node for the walk
    void AttachComponent(std::unique_ptr<UiComponent> component);
    void NotifyActivity(bool active);
    // Called before every change of m_children: walks in progress keep the list they began with.
    void BeforeChildrenChange();
    // Something in this subtree may have work for the tree walk again.
    void MarkWalkNeeded();
    void SetWalkIdle(bool idle);
    void ComponentWoke(const UiComponent& component);
    void WalkHeld();
    Vector2 PivotInParent() const;
    Vector2 ParentLocalSize() const;
    Vector2 ParentPivotFraction() const;

    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;

    // What the tree walk and the placement of widgets read every frame comes first, in
    // one cache line with the start of the layout.
    UiNode* m_parent = nullptr;
    bool m_activeSelf = true;
    bool m_drawsBeyondCanvas = false;
    bool m_walkIdle = false;  // the last walk of this subtree found nothing to run
    bool m_isPathRoot = false;
    float m_alpha = 1.0f;
    UiLayout m_layout;
    // Bit i: component i (of the first 64) is started and has no step to run (none of its
    // own, or asleep); the walk passes it by without loading it. A waking component clears it.
    std::uint64_t m_quietComponents = 0;
    std::vector<std::unique_ptr<UiComponent>> m_components;
    std::vector<std::shared_ptr<UiNode>> m_children;
    // m_children[i]->m_walkIdle beside the list, so that the walk passes quiet children by
    // without loading them.
    std::vector<unsigned char> m_childrenIdle;
    ChildWalk* m_childWalks = nullptr;  // the innermost walk over m_children in progress
    std::string m_name;
};

template <typename T, typename... Args>
T* UiNode::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<UiComponent, T>, "UI components derive from UiComponent");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    AttachComponent(std::move(component));
    return raw;
}

template <typename T>
T* UiNode::GetComponent() const {
    for (const auto& c : m_components) {
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <typename T>
T* UiNode::GetComponentInParent() const {
    for (const UiNode* n = this; n != nullptr; n = n->m_parent) {
        if (T* t = n->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> UiNode::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
}

template <typename T>
void UiNode::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !m_activeSelf) return;
    for (const auto& c : m_components) {
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    for (const auto& child : m_children) child->CollectInChildren(out, includeInactive);
}
