#pragma once
// Base of everything attached to a UiNode: widgets (image, text, button, …) and the
// game's own panel pieces. The owning node calls the hooks:
//   Awake      right after the component is added (its node may still lack children);
//   Start      once, before its first Update;
//   Update     every frame while its node is active in the hierarchy (UiNode::UpdateTree),
//              unless it sleeps (SetUpdateAsleep);
//   OnEnable / OnDisable  when SetActive changes whether its node is active in the hierarchy;
//   OnDestroy  before the component goes away with its node.
#include "engine/scene/Vector2.h"

#include <memory>
#include <string>
#include <unordered_map>

class UiNode;

// Original node -> its copy, for everything copied by one UiNode::Clone.
using UiCloneMap = std::unordered_map<const UiNode*, UiNode*>;

class UiComponent {
public:
    virtual ~UiComponent() = default;
    UiComponent() = default;
    UiComponent(const UiComponent&) = delete;
    UiComponent& operator=(const UiComponent&) = delete;

    UiNode& Node() const { return *m_node; }

    virtual void Awake() {}
    virtual void Start() {}
    // The base version notes that the component has no per-frame step; the tree walk then
    // skips it.
    virtual void Update() { m_noUpdate = true; }
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // A copy for UiNode::Clone; nullptr leaves the component out of the copy. Widgets copy
    // their data but not listeners added at run time.
    virtual std::unique_ptr<UiComponent> Clone() const { return nullptr; }
    // After the whole copy is made: a copied reference to a node inside the copied subtree
    // moves to that node's copy (references outside stay as they were).
    virtual void RemapAfterClone(const UiCloneMap& /*map*/) {}

    // Hit-testing asks this of the hit node's components and of all its ancestors'; one
    // refusal lets the touch pass to what lies below (the tutorial mask uses it).
    virtual bool IsRaycastLocationValid(Vector2 /*referencePoint*/) const { return true; }

    // Name the component reports of itself (panel elements report their class name).
    virtual std::string ComponentName() const { return {}; }

    bool IsStarted() const { return m_started; }
    bool UpdateAsleep() const { return m_asleep; }

protected:
    // A step with nothing to do until something this component hears of happens (a clip
    // that reached its end) sleeps: the tree walk passes it by, and a subtree of sleepers
    // costs the walk nothing. Waking it makes the walk call it again from the next visit of
    // its node (this frame's, if the walk has not reached the node yet).
    void SetUpdateAsleep(bool asleep);

private:
    friend class UiNode;
    UiNode* m_node = nullptr;
    bool m_started = false;
    bool m_noUpdate = false;
    bool m_asleep = false;
};
