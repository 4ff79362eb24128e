/*
 * Owns the scene's node tree and takes behaviours through their life cycle. Roots are held here
 * and children by their parents; components also enter slot registries, so that passes, rays and
 * the camera lookup need no walk of the tree. Adding or activating a behaviour leads to
 * SyncBehaviour(), which fires Awake, OnEnable and OnDisable. A frame runs Update(), LateUpdate()
 * and then EndOfFrame(), which carries out queued destruction, a postponed scene load and the
 * compaction of the registries. Callback and build depths tell when a load or compaction has to
 * wait.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/Debuger.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/BoxCollider.h"
#include "engine/scene/Camera.h"

#include <algorithm>
#include <exception>

namespace {

// Marks of a behaviour's registry slot, so that the passes skip it without looking at the
// behaviour. The first two say it was seen without a step of that kind (they never clear).
constexpr unsigned char kNoUpdateMark = 1;
constexpr unsigned char kNoLateUpdateMark = 2;
// Mirrors Behaviour::m_enableNotified, so that the passes pass over disabled behaviours
// (the pooled customers) without reading them.
constexpr unsigned char kEnabledMark = 4;
// Mirror Behaviour::m_updateAsleep and m_lateAsleep.
constexpr unsigned char kUpdateAsleepMark = 8;
constexpr unsigned char kLateAsleepMark = 16;
// The registry's selections: what each pass runs.
constexpr int kUpdateSelection = 0;
constexpr int kLateUpdateSelection = 1;

// Live managers in creation order; the last one is the active one.
std::vector<SceneManager*>& LiveManagers() {
    // Created at first use, inside the first manager's constructor, so even a manager with static
    // lifetime finds the list ready and is destroyed before it.
    static std::vector<SceneManager*> live;
    return live;
}

}  // namespace

// Visits node and its subtree. `visit` must be idempotent: when a callback changes a child
// list the walk of that list starts over, so no child is missed.
template <typename Visit>
void SceneManager::VisitSubtree(Node& node, Visit& visit) {
    // The node comes before its children, so hooks run from parent to child.
    visit(node);
    bool again = true;
    while (again) {
        again = false;
        // The version is bumped when a child is added or removed. With children A, B and C, if
        // visiting B removes A, C moves to index 1 and the next index, 2, would miss it; starting
        // over visits B again and then C.
        const unsigned version = node.m_childrenVersion;
        for (std::size_t i = 0; i < node.m_children.size(); ++i) {
            const std::shared_ptr<Node> child = node.m_children[i];  // a callback may destroy it
            VisitSubtree(*child, visit);
            if (node.m_childrenVersion != version) {
                again = true;
                break;
            }
        }
    }
}

SceneManager::SceneManager() {
    // A slot is selected while it carries the enabled mark and neither of the two marks that rule
    // it out.
    m_behaviours.Select(kUpdateSelection, kEnabledMark, kNoUpdateMark | kUpdateAsleepMark);
    m_behaviours.Select(kLateUpdateSelection, kEnabledMark, kNoLateUpdateMark | kLateAsleepMark);
    LiveManagers().push_back(this);
}

SceneManager::~SceneManager() {
    // With the flag up, LoadScene() only stores the name. The loop below looks at the list anew
    // each time, so roots created by an OnDestroy are destroyed too.
    m_loadingScene = true;  // a load asked for from OnDestroy has nowhere to go
    while (!m_roots.empty()) DestroyNow(*m_roots.back());
    // Removed by value, as managers need not die in reverse order of creation; Active() then falls
    // back to the newest one left.
    auto& live = LiveManagers();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

SceneManager* SceneManager::Active() { return LiveManagers().empty() ? nullptr : LiveManagers().back(); }

// ---------------------------------------------------------------- nodes

Node* SceneManager::CreateNode(std::string name, Node* parent) {
    if (parent && &parent->Scene() != this) {
        Debuger::LogError("SceneManager: the parent of " + name + " belongs to another scene; made a root instead");
        parent = nullptr;
    }
    auto node = std::make_shared<Node>(Node::PassKey{}, *this, std::move(name));
    // Taken before the shared pointer moves into the owning list. Callers get a pointer they do
    // not own.
    Node* raw = node.get();
    if (parent) {
        raw->m_parent = parent;
        parent->m_children.push_back(std::move(node));
        ++parent->m_childrenVersion;
    } else {
        m_roots.push_back(std::move(node));
        ++m_rootsVersion;
    }
    ++m_treeVersion;
    // Both refreshes come after linking, so that they can take the parent's state into account.
    raw->RefreshHierarchyFlags();
    raw->RefreshDestroyPending();
    return raw;
}

Node* SceneManager::GetRoot(int index) const {
    if (index < 0 || index >= RootCount()) return nullptr;
    return m_roots[index].get();
}

// Resolves a path from the roots: "Room/Table" looks for a root named Room and asks it for Table.
// Roots may share a name, so a miss under one goes on to the next. A single name that matches no
// root falls back to a search among the descendants. Leading slashes are dropped, and an empty
// path gives null.
Node* SceneManager::Find(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    const auto slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& root : m_roots) {
        if (root->m_name != rootName) continue;
        if (slash == std::string_view::npos) return root.get();
        if (Node* found = root->Find(path.substr(slash + 1))) return found;
    }
    if (slash != std::string_view::npos) return nullptr;
    for (const auto& root : m_roots) {
        if (Node* found = root->FindDescendant(path)) return found;
    }
    return nullptr;
}

// Only marks and queues the node; RunDestroyQueue() tears it down at the end of the frame. Until
// then the pending flag keeps it out of the passes, rays and the camera lookup. The queue holds
// weak pointers, so a node destroyed sooner by DestroyImmediate() is simply passed over. A second
// request for the same node does nothing.
void SceneManager::Destroy(Node* node) {
    if (!node) return;
    if (&node->Scene() != this) {
        Debuger::LogError("SceneManager: cannot destroy " + node->Path() + ", a node of another scene");
        return;
    }
    if (node->m_destroyRequested || node->m_destroying) return;
    node->m_destroyRequested = true;
    node->RefreshDestroyPending();
    m_destroyQueue.push_back(node->weak_from_this());
}

// Finishes the teardown before it returns, even inside a callback. A node already being torn down
// is ignored, which ends the recursion when a hook destroys its own node.
void SceneManager::DestroyImmediate(Node* node) {
    if (!node || node->m_destroying) return;
    if (&node->Scene() != this) {
        Debuger::LogError("SceneManager: cannot destroy " + node->Path() + ", a node of another scene");
        return;
    }
    DestroyNow(*node);
}

// The flag goes on the root because LoadSceneNow() looks at roots only: keeping one child keeps
// its whole tree.
void SceneManager::DontDestroyOnLoad(Node* node) {
    if (node) node->Root()->m_keepOnLoad = true;
}

// Tears a subtree down in three walks: mark the nodes, send OnDisable to enabled behaviours, then
// send OnDestroy and unregister the components. The marks come first so that SyncBehaviour() does
// not enable anything again on these nodes. Each hook's flag is changed before the call, so no
// hook runs twice when a walk starts over.
void SceneManager::DestroyNow(Node& node) {
    // Detaching drops the owner's pointer, so this one keeps the node alive to the end of the
    // function.
    const std::shared_ptr<Node> keep = node.shared_from_this();
    auto markDestroying = [](Node& n) { n.m_destroying = true; };
    VisitSubtree(node, markDestroying);
    auto disable = [this](Node& n) {
        // By index, with the size read each time, because a hook may add components and invalidate
        // iterators.
        for (std::size_t i = 0; i < n.m_components.size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(n.m_components[i].get());
            if (b && b->m_enableNotified) {
                SetEnableNotified(*b, false);
                Call(*b, &Behaviour::OnDisable, "OnDisable");
            }
        }
    };
    VisitSubtree(node, disable);
    auto destroy = [this](Node& n) {
        for (std::size_t i = 0; i < n.m_components.size(); ++i) {
            Component& c = *n.m_components[i];
            auto* b = dynamic_cast<Behaviour*>(&c);
            if (b && !b->m_destroyed) {
                b->m_destroyed = true;
                // A behaviour whose node was never active had no Awake, so it gets no OnDestroy
                // either.
                if (b->m_awoken) Call(*b, &Behaviour::OnDestroy, "OnDestroy");
            }
            // Outside the test above, since colliders and cameras have to leave their registries
            // too.
            OnComponentRemoved(c);
        }
    };
    VisitSubtree(node, destroy);
    DetachFromParent(node);
}

// Erasing the list entry may release the last owner while the node is still used below, so callers
// must hold a shared pointer to it, as DestroyNow() does.
void SceneManager::DetachFromParent(Node& node) {
    auto& list = node.SiblingList();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() != &node) continue;
        list.erase(it);
        if (node.m_parent) ++node.m_parent->m_childrenVersion; else ++m_rootsVersion;
        ++m_treeVersion;
        break;
    }
    node.m_parent = nullptr;
    node.TransformChanged();
}

void SceneManager::RunDestroyQueue() {
    while (!m_destroyQueue.empty()) {
        // The swap leaves the queue empty, so hooks can call Destroy() while the batch is walked;
        // their requests are handled by the next round of the loop.
        m_destroyBatch.swap(m_destroyQueue);
        for (const auto& weak : m_destroyBatch) {
            const std::shared_ptr<Node> node = weak.lock();
            // Already gone, for example a child whose parent came earlier in the batch.
            if (!node || node->m_destroying) continue;
            // An ancestor waiting for destruction takes this node with it.
            if (node->m_parent && node->m_parent->m_destroyPending) continue;
            DestroyNow(*node);
        }
        m_destroyBatch.clear();
    }
}

// ---------------------------------------------------------------- life cycle

void SceneManager::OnComponentAdded(Component& component) {
    ++m_treeVersion;
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        m_behaviours.Add(b);
        // The marks belong to the slot, so a behaviour that arrives already asleep needs them set
        // as soon as it has one.
        NoteAsleep(*b);
        // While a builder runs, the behaviour waits for EndBuild(), so that its Awake finds the
        // finished tree and not a half-built one.
        if (m_buildDepth > 0) {
            b->m_buildPending = true;
        } else {
            SyncBehaviour(*b);
        }
    } else if (auto* collider = dynamic_cast<BoxCollider*>(&component)) {
        m_colliders.Add(collider);
    } else if (auto* camera = dynamic_cast<Camera*>(&component)) {
        m_cameras.Add(camera);
    }
}

void SceneManager::OnComponentRemoved(Component& component) {
    ++m_treeVersion;
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        m_behaviours.Remove(b);
    } else if (auto* collider = dynamic_cast<BoxCollider*>(&component)) {
        m_colliders.Remove(collider);
    } else if (auto* camera = dynamic_cast<Camera*>(&component)) {
        m_cameras.Remove(camera);
    }
}

// Brings one behaviour's Awake / OnEnable / OnDisable in line with its node's state. Each
// call happens at most once per change, so calling this again is harmless.
void SceneManager::SyncBehaviour(Behaviour& b) {
    if (b.m_buildPending || b.m_destroyed) return;
    const Node& node = *b.GetNode();
    if (node.m_destroying) return;
    if (node.m_activeInHierarchy && !b.m_awoken) {
        // Set before the call: if Awake changes the node's active state, a nested sync must not
        // call it again.
        b.m_awoken = true;
        Call(b, &Behaviour::Awake, "Awake");
    }
    // Worked out anew at each use, because Awake and OnEnable can switch off or destroy the
    // behaviour. The last check then sends OnDisable, unless a nested sync has done so already.
    auto shouldBeEnabled = [&] { return !b.m_destroyed && !node.m_destroying && node.m_activeInHierarchy && b.m_enabled; };
    if (shouldBeEnabled() && !b.m_enableNotified) {
        SetEnableNotified(b, true);
        Call(b, &Behaviour::OnEnable, "OnEnable");
    }
    if (!shouldBeEnabled() && b.m_enableNotified) {
        SetEnableNotified(b, false);
        Call(b, &Behaviour::OnDisable, "OnDisable");
    }
}

// Field and mark must change together; otherwise the passes would miss an enabled behaviour or
// keep visiting a disabled one.
void SceneManager::SetEnableNotified(Behaviour& b, bool enabled) {
    b.m_enableNotified = enabled;
    m_behaviours.SetMarks(b, kEnabledMark, enabled);
}

void SceneManager::NoteAsleep(Behaviour& b) {
    // The first mask names the marks to replace and the second gives their new state, so waking
    // clears a mark. Asleep for Update only gives 8 out of 24.
    m_behaviours.AssignMarks(b, kUpdateAsleepMark | kLateAsleepMark,
                             (b.m_updateAsleep ? kUpdateAsleepMark : 0) | (b.m_lateAsleep ? kLateAsleepMark : 0));
}

void SceneManager::SyncSubtree(Node& node) {
    // A hook may destroy the node during the walk; this keeps it alive until the walk ends.
    const std::shared_ptr<Node> keep = node.shared_from_this();
    auto sync = [this](Node& n) {
        for (std::size_t i = 0; i < n.m_components.size(); ++i) {
            if (auto* b = dynamic_cast<Behaviour*>(n.m_components[i].get())) SyncBehaviour(*b);
        }
    };
    VisitSubtree(node, sync);
}

void SceneManager::BeginBuild() {
    // Only the outermost build notes where its slots start. An Instantiate() inside a builder
    // shares that range, and its behaviours wait for the outer build to end.
    if (m_buildDepth++ == 0) m_buildStart = m_behaviours.Size();
}

void SceneManager::EndBuild() {
    if (--m_buildDepth > 0) return;
    // Slots are not compacted while frames run their passes, so the range is still ours.
    const std::size_t end = m_behaviours.Size();
    // The end is fixed, since behaviours added by hooks from here on are synced on arrival or by
    // their own build. Such a build overwrites m_buildStart, which is why it is read only once.
    for (std::size_t i = m_buildStart; i < end && i < m_behaviours.Size(); ++i) {
        Behaviour* b = m_behaviours.At(i);
        if (!b || !b->m_buildPending) continue;
        // Must be cleared before the call, as SyncBehaviour() returns at once while it is set.
        b->m_buildPending = false;
        SyncBehaviour(*b);
    }
}

// Runs one hook and logs what it throws, so that a failing behaviour does not end the pass for the
// others. The scope marks a callback as running, which makes LoadScene() postpone and EndOfFrame()
// refuse.
void SceneManager::Call(Behaviour& b, void (Behaviour::*hook)(), const char* hookName) {
    CallbackScope scope(*this);
    try {
        (b.*hook)();
    } catch (const std::exception& e) {
        Debuger::LogError(std::string(hookName) + " of a behaviour on " + b.GetNode()->Path() + " failed: " + e.what());
    } catch (...) {
        Debuger::LogError(std::string(hookName) + " of a behaviour on " + b.GetNode()->Path() + " failed");
    }
}

// ---------------------------------------------------------------- frame passes

bool SceneManager::IsRunnable(const Behaviour& b) const {
    // The pending flag is tested on top of the enabled state, so a node queued for destruction
    // earlier in the same pass gets no further calls.
    return b.m_enableNotified && !b.m_destroyed && !b.GetNode()->m_destroyPending;
}

void SceneManager::SetUpdatePassStep(const void* owner, std::function<void()> step) {
    // There is one step per owner; setting it again replaces the step in place and keeps its
    // position in the order.
    for (PassStep& s : m_passSteps) {
        if (s.owner == owner) {
            s.step = std::move(step);
            return;
        }
    }
    m_passSteps.push_back({owner, std::move(step)});
}

void SceneManager::RemoveUpdatePassStep(const void* owner) {
    for (PassStep& s : m_passSteps) {
        // Clearing the owner makes HasUpdatePassStep() false at once; the empty entry is erased at
        // the end of RunUpdatePassSteps().
        if (s.owner == owner) s = {nullptr, nullptr};  // the list may be walked right now
    }
}

bool SceneManager::HasUpdatePassStep(const void* owner) const {
    return std::any_of(m_passSteps.begin(), m_passSteps.end(), [owner](const PassStep& s) { return s.owner == owner; });
}

void SceneManager::RunUpdatePassSteps() {
    // By index: a step may add steps (they run from the next pass) or remove them.
    const std::size_t count = m_passSteps.size();
    for (std::size_t i = 0; i < count && i < m_passSteps.size(); ++i) {
        if (!m_passSteps[i].step) continue;
        const std::function<void()> step = m_passSteps[i].step;  // may replace itself
        try {
            step();
        } catch (const std::exception& e) {
            Debuger::LogError(std::string("a step at the start of the update pass failed: ") + e.what());
        } catch (...) {
            Debuger::LogError("a step at the start of the update pass failed");
        }
    }
    std::erase_if(m_passSteps, [](const PassStep& s) { return !s.step; });
}

// Each pass walks its selection of the registry (enabled, awake, with a step of that kind)
// in slot order; a behaviour woken, put to sleep, enabled or disabled during the pass is
// seen at its turn, as a walk over every slot would see it.
void SceneManager::Update() {
    CallbackScope scope(*this);
    const std::size_t count = m_behaviours.Size();  // later additions wait for the next frame
    SlotList<Behaviour>::Cursor cursor;
    ++m_updatePassNumber;
    struct PassScope {
        SceneManager& scene;
        // The cursor is a local of Update(), so the pointer is cleared on each way out and
        // UpdateTurnAhead() does not read a dead cursor.
        ~PassScope() { scene.m_updateCursor = nullptr; }
    } pass{*this};
    m_updateCursor = &cursor;
    m_updateCount = count;
    // Steps run before the first behaviour but after the count was taken, so a behaviour they add
    // waits for the next frame.
    if (!m_passSteps.empty()) RunUpdatePassSteps();
    for (std::size_t i; (i = m_behaviours.Next(kUpdateSelection, cursor)) < count;) {
        Behaviour* b = m_behaviours.At(i);
        if (!b || !IsRunnable(*b)) continue;
        // Start waits for the first turn in an update pass, so it follows Awake and OnEnable and
        // comes just before the first Update.
        if (!b->m_started) {
            b->m_started = true;
            Call(*b, &Behaviour::Start, "Start");
            if (m_behaviours.At(i) != b || !IsRunnable(*b)) continue;  // Start may have removed it
        }
        if (!b->m_noUpdate) Call(*b, &Behaviour::Update, "Update");
        // The flag is read again because the call may have set it; the mark then keeps the slot
        // out of later update passes. Marking only after a turn means that Start still reaches a
        // behaviour without an Update. The slot is compared first, as the behaviour may be gone.
        if (m_behaviours.At(i) == b && b->m_noUpdate) m_behaviours.AddMarks(i, kNoUpdateMark);
    }
}

bool SceneManager::UpdateTurnAhead(const Behaviour& behaviour) const {
    // True while an update pass is running and has yet to reach the behaviour's slot. With a count
    // of 10 and the cursor's next at 4, slots 4 to 9 are ahead, slot 3 has been passed and slot 10
    // waits for the next frame.
    if (!m_updateCursor || behaviour.m_slot < 0) return false;
    const auto slot = static_cast<std::size_t>(behaviour.m_slot);
    return slot < m_updateCount && slot >= m_updateCursor->next && m_behaviours.At(slot) == &behaviour;
}

void SceneManager::LateUpdate() {
    CallbackScope scope(*this);
    const std::size_t count = m_behaviours.Size();
    SlotList<Behaviour>::Cursor cursor;
    for (std::size_t i; (i = m_behaviours.Next(kLateUpdateSelection, cursor)) < count;) {
        Behaviour* b = m_behaviours.At(i);
        // A behaviour enabled after the update pass went by its slot has not had Start, so its
        // LateUpdate waits until a later frame.
        if (!b || !b->m_started || b->m_noLateUpdate || !IsRunnable(*b)) continue;
        Call(*b, &Behaviour::LateUpdate, "LateUpdate");
        if (m_behaviours.At(i) == b && b->m_noLateUpdate) m_behaviours.AddMarks(i, kNoLateUpdateMark);
    }
}

void SceneManager::EndOfFrame() {
    // Compaction moves slots, which would upset a pass or build that still holds indexes.
    if (m_callbackDepth > 0 || m_buildDepth > 0) {
        Debuger::LogError("SceneManager: EndOfFrame belongs to the frame loop, not to a callback");
        return;
    }
    // Queued nodes go before a postponed load, and the queue runs once more after it, because
    // hooks called by the load can queue others.
    RunDestroyQueue();
    if (m_hasPendingScene) {
        m_hasPendingScene = false;
        LoadSceneNow(m_pendingScene);
        RunDestroyQueue();
    }
    // Removed entries leave empty slots until this point, which is why the walks test for null.
    m_behaviours.Compact();
    m_colliders.Compact();
    m_cameras.Compact();
}

template <typename Invoke>
void SceneManager::SendToRunnable(const char* messageName, Invoke invoke) {
    // Walks the slots directly instead of a selection, so behaviours that sleep or have no Update
    // get the message too, whether or not they have started.
    CallbackScope scope(*this);
    const std::size_t count = m_behaviours.Size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = m_behaviours.At(i);
        if (!b || !IsRunnable(*b)) continue;
        try {
            invoke(*b);
        } catch (const std::exception& e) {
            Debuger::LogError(std::string(messageName) + " of a behaviour on " + b->GetNode()->Path() + " failed: " + e.what());
        }
    }
}

void SceneManager::SendApplicationFocus(bool hasFocus) {
    SendToRunnable("OnApplicationFocus", [hasFocus](Behaviour& b) { b.OnApplicationFocus(hasFocus); });
}

void SceneManager::SendApplicationPause(bool paused) {
    SendToRunnable("OnApplicationPause", [paused](Behaviour& b) { b.OnApplicationPause(paused); });
}

void SceneManager::SendApplicationQuit() {
    SendToRunnable("OnApplicationQuit", [](Behaviour& b) { b.OnApplicationQuit(); });
}

// ---------------------------------------------------------------- scenes and prefabs

void SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
    if (name.empty() || !builder) {
        Debuger::LogError("SceneManager: a scene needs a name and a builder");
        return;
    }
    m_scenes[std::move(name)] = std::move(builder);
}

// An unknown name fails at once, even when the load would be postponed. Inside a callback, a build
// or another load only the name is kept, and the latest request wins. True then means accepted:
// the scene changes in EndOfFrame().
bool SceneManager::LoadScene(std::string_view name) {
    if (m_scenes.find(name) == m_scenes.end()) {
        Debuger::LogError("SceneManager: no scene named \"" + std::string(name) + "\"");
        return false;
    }
    if (m_callbackDepth > 0 || m_loadingScene || m_buildDepth > 0) {
        m_pendingScene = std::string(name);
        m_hasPendingScene = true;
        return true;
    }
    LoadSceneNow(std::string(name));
    return true;
}

void SceneManager::LoadSceneNow(const std::string& name) {
    const auto it = m_scenes.find(name);
    if (it == m_scenes.end()) return;
    const SceneBuilder builder = it->second;  // a builder may register scenes itself
    m_loadingScene = true;

    // A separate list, because DestroyNow() changes m_roots. The shared pointers keep the nodes
    // valid until their turn, and the test below skips a root that a hook has meanwhile destroyed
    // or given a parent.
    std::vector<std::shared_ptr<Node>> doomed;
    for (const auto& root : m_roots) {
        if (!root->m_keepOnLoad) doomed.push_back(root);
    }
    for (const auto& root : doomed) {
        if (!root->m_destroying && !root->m_parent) DestroyNow(*root);
    }

    m_activeSceneName = name;
    // Behaviours of the new scene wake in EndBuild(), while m_loadingScene is still set, so a
    // LoadScene() from their Awake is postponed.
    BeginBuild();
    try {
        builder(*this);
    } catch (const std::exception& e) {
        // The nodes built before the exception stay in the scene, and EndBuild() wakes their
        // behaviours.
        Debuger::LogError("SceneManager: building scene \"" + name + "\" failed: " + e.what());
    }
    EndBuild();
    m_loadingScene = false;
}

Node* SceneManager::Instantiate(std::string_view path, Node* parent) {
    const PrefabRegistry::Builder* found = m_prefabs.Find(path);
    if (!found) return nullptr;
    const PrefabRegistry::Builder builder = *found;  // the registry may change while building
    Node* root = CreateNode(std::string(PrefabRegistry::LastSegment(path)), parent);
    // Hooks run by EndBuild() may destroy the new root; this keeps it alive so that m_destroying
    // can be read for the return value.
    const std::shared_ptr<Node> keep = root->shared_from_this();
    bool failed = false;
    BeginBuild();
    try {
        builder(*root);
    } catch (const std::exception& e) {
        Debuger::LogError("SceneManager: building prefab \"" + std::string(path) + "\" failed: " + e.what());
        failed = true;
    }
    if (failed) {
        // Has to come before EndBuild(), which would otherwise wake the half-built tree; the slots
        // emptied here are skipped there.
        DestroyNow(*root);  // its behaviours were never awoken: no calls reach them
        EndBuild();
        return nullptr;
    }
    // Inside an outer build this only lowers the depth, so the caller gets a root whose behaviours
    // have not had Awake yet.
    EndBuild();
    return root->m_destroying ? nullptr : root;
}

Node* SceneManager::Instantiate(const Node& original, Node* parent) {
    if (&original.Scene() != this || (parent && &parent->Scene() != this)) {
        Debuger::LogError("SceneManager: cannot clone " + original.Path() + " across scenes");
        return nullptr;
    }
    // A copy placed inside the original would join a child list that CloneTree() is still walking.
    if (parent && parent->IsChildOf(&original)) {
        Debuger::LogError("SceneManager: cannot clone " + original.Path() + " into itself");
        return nullptr;
    }
    // The build holds back Awake until the whole copy stands, so behaviours can look for nodes
    // copied after their own.
    BeginBuild();
    Node* copy = CloneTree(original, parent);
    EndBuild();
    return copy;
}

// Copies a node, then its components, then its children under the new node. The fields are written
// directly, so TransformChanged() and RefreshHierarchyFlags() have to follow. The keep-on-load
// flag and a pending destruction are not carried over.
Node* SceneManager::CloneTree(const Node& original, Node* parent) {
    Node* copy = CreateNode(original.m_name, parent);
    copy->m_localPosition = original.m_localPosition;
    copy->m_localRotation = original.m_localRotation;
    copy->m_localScale = original.m_localScale;
    copy->TransformChanged();
    copy->m_layer = original.m_layer;
    copy->m_activeSelf = original.m_activeSelf;
    copy->RefreshHierarchyFlags();
    for (const auto& component : original.m_components) {
        std::unique_ptr<Component> clone = component->Clone();
        // A null clone means that this kind of component cannot be copied; the rest of the node
        // still is.
        if (!clone) {
            Debuger::LogWarning("SceneManager: a component of " + original.Path() + " cannot be cloned; left out");
            continue;
        }
        copy->AttachComponent(std::move(clone));
    }
    for (const auto& child : original.m_children) CloneTree(*child, copy);
    return copy;
}

// ---------------------------------------------------------------- physics and cameras

std::optional<RaycastHit> SceneManager::Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask) const {
    // Goes through the colliders and keeps the nearest hit, testing the flags and layer before the
    // intersection. A hit exactly at maxDistance counts. At equal distances the earlier slot wins,
    // because only a strictly smaller distance replaces the best.
    std::optional<RaycastHit> best;
    for (std::size_t i = 0; i < m_colliders.Size(); ++i) {
        BoxCollider* collider = m_colliders.At(i);
        if (!collider || !collider->Enabled()) continue;
        Node* node = collider->GetNode();
        if (!node->m_activeInHierarchy || node->m_destroyPending || !LayerMask::Contains(layerMask, node->m_layer)) continue;
        float distance = 0.0f;
        if (!collider->Intersect(ray, distance) || distance > maxDistance) continue;
        if (!best || distance < best->distance) best = RaycastHit{node, collider, ray.GetPoint(distance), distance};
    }
    return best;
}

Camera* SceneManager::MainCamera() const {
    // The first usable camera in slot order wins; switching it off hands the role to the next one.
    for (std::size_t i = 0; i < m_cameras.Size(); ++i) {
        Camera* camera = m_cameras.At(i);
        if (camera && camera->Enabled() && camera->GetNode()->m_activeInHierarchy && !camera->GetNode()->m_destroyPending) {
            return camera;
        }
    }
    return nullptr;
}
