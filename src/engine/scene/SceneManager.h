#pragma once
// Owns the scene: its root nodes, the registry of behaviours, colliders and cameras, the
// per-frame passes, deferred destruction, scene loading and prefab instantiation.
//
// Frame order, driven by the frame loop: Update() → LateUpdate() → EndOfFrame().
// Passes visit active, enabled behaviours in registration order; a behaviour added during a
// pass waits for the next frame, one destroyed or disabled during a pass is skipped.
#include "engine/scene/LayerMask.h"
#include "engine/scene/Node.h"
#include "engine/scene/PrefabRegistry.h"
#include "engine/scene/Ray.h"
#include "engine/scene/RaycastHit.h"
#include "engine/scene/SlotList.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Behaviour;
class BoxCollider;
class Camera;

class SceneManager {
public:
    SceneManager();
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // The most recently created scene manager still alive (the game has exactly one).
    static SceneManager* Active();

    // --- nodes ---
    Node* CreateNode(std::string name, Node* parent = nullptr);
    int RootCount() const { return static_cast<int>(m_roots.size()); }
    Node* GetRoot(int index) const;
    // "GameMap" or "GameMap/Entrance/Door": the first segment names a root, the rest is a
    // child path. A single name that is no root is searched for through the whole scene,
    // depth first. Inactive nodes are found too.
    Node* Find(std::string_view path) const;

    // Marks the node (and its subtree) for destruction at the end of the frame.
    void Destroy(Node* node);
    // Destroys at once. Never call it on the node whose behaviour is running.
    void DestroyImmediate(Node* node);
    // Keeps the node's root across scene loads.
    void DontDestroyOnLoad(Node* node);

    // --- scenes ---
    using SceneBuilder = std::function<void(SceneManager&)>;
    void RegisterScene(std::string name, SceneBuilder builder);
    // Destroys every root not kept, then builds the scene. Inside a behaviour's callback the
    // load is deferred to the end of the frame. An unknown name is refused with an error.
    bool LoadScene(std::string_view name);
    const std::string& ActiveSceneName() const { return m_activeSceneName; }

    // --- prefabs ---
    PrefabRegistry& Prefabs() { return m_prefabs; }
    // A new instance of the prefab at `path` ("Prefabs/Customer01") under `parent`
    // (nullptr: a new root), or nullptr when no such prefab is registered.
    Node* Instantiate(std::string_view path, Node* parent = nullptr);
    // A copy of a node already in the scene (a template kept in the scene), with its subtree,
    // local transform, layers, activity and every component that can be cloned. Refused
    // (nullptr) when `parent` lies inside the original.
    Node* Instantiate(const Node& original, Node* parent = nullptr);

    // --- frame passes ---
    void Update();
    // A step run at the start of every Update pass, before any behaviour's Update: a clock
    // that counts for sleeping behaviours and wakes each in time for its turn in the pass.
    // Keyed by its owner; setting a key again replaces its step. Steps run in the order
    // their keys were first set; one may remove itself or another while they run.
    void SetUpdatePassStep(const void* owner, std::function<void()> step);
    void RemoveUpdatePassStep(const void* owner);
    bool HasUpdatePassStep(const void* owner) const;
    // Numbers the Update passes (the first is 1), so that a pass-start step can tell what it
    // did in the pass now running.
    unsigned UpdatePassNumber() const { return m_updatePassNumber; }
    // During an Update pass (its pass-start steps included), whether the turn of `behaviour`
    // in it is still to come: it was registered when the pass began and the pass has not
    // reached its slot. A step made for it at the start of the pass would be made again at
    // its turn if it woke now. False outside the pass.
    bool UpdateTurnAhead(const Behaviour& behaviour) const;
    void LateUpdate();
    // Runs deferred destructions and a deferred scene load.
    void EndOfFrame();

    // --- application messages, to every active, enabled behaviour in registration order ---
    void SendApplicationFocus(bool hasFocus);
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    // --- physics and cameras ---
    // The nearest enabled collider on an active node whose layer is in the mask, hit within
    // maxDistance of the ray's origin. Rays starting inside a box do not hit that box.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask) const;
    // The first enabled camera on an active node, in creation order.
    Camera* MainCamera() const;

    std::size_t BehaviourCount() const { return m_behaviours.LiveCount(); }

    // Changes whenever a node is created, moved, reordered or destroyed, or a component is
    // added or removed anywhere in the scene: lets a caller keep what it found by walking
    // the tree (GetComponentInChildren every frame) until the tree changes. Activity is no
    // part of it: a search that skips inactive nodes needs more than this.
    unsigned TreeVersion() const { return m_treeVersion; }

private:
    friend class Node;
    friend class Behaviour;

    struct CallbackScope {
        explicit CallbackScope(SceneManager& s) : scene(s) { ++scene.m_callbackDepth; }
        ~CallbackScope() { --scene.m_callbackDepth; }
        SceneManager& scene;
    };
    // While a scene or a prefab is being built, the life-cycle calls of the behaviours it
    // adds wait until the whole tree is complete; EndBuild delivers them in adding order.
    void BeginBuild();
    void EndBuild();

    template <typename Visit>
    static void VisitSubtree(Node& node, Visit& visit);
    void OnComponentAdded(Component& component);
    void OnComponentRemoved(Component& component);
    void SyncBehaviour(Behaviour& b);
    void SetEnableNotified(Behaviour& b, bool enabled);
    void NoteAsleep(Behaviour& b);
    void SyncSubtree(Node& node);
    void DestroyNow(Node& node);
    void DetachFromParent(Node& node);
    void RunDestroyQueue();
    Node* CloneTree(const Node& original, Node* parent);
    void LoadSceneNow(const std::string& name);
    bool IsRunnable(const Behaviour& b) const;
    void RunUpdatePassSteps();
    void Call(Behaviour& b, void (Behaviour::*hook)(), const char* hookName);
    template <typename Invoke>
    void SendToRunnable(const char* messageName, Invoke invoke);

    std::vector<std::shared_ptr<Node>> m_roots;
    SlotList<Behaviour> m_behaviours;
    SlotList<BoxCollider> m_colliders;
    SlotList<Camera> m_cameras;
    struct PassStep {
        const void* owner;
        std::function<void()> step;
    };
    std::vector<PassStep> m_passSteps;
    unsigned m_updatePassNumber = 0;
    // The running Update pass's walk and the slots it visits; nullptr outside it.
    const SlotList<Behaviour>::Cursor* m_updateCursor = nullptr;
    std::size_t m_updateCount = 0;
    std::vector<std::weak_ptr<Node>> m_destroyQueue;
    std::vector<std::weak_ptr<Node>> m_destroyBatch;
    std::map<std::string, SceneBuilder, std::less<>> m_scenes;
    std::string m_activeSceneName;
    std::string m_pendingScene;
    bool m_hasPendingScene = false;
    PrefabRegistry m_prefabs;
    int m_callbackDepth = 0;
    int m_buildDepth = 0;
    std::size_t m_buildStart = 0;  // first behaviour slot added by the outermost build
    bool m_loadingScene = false;
    unsigned m_rootsVersion = 0;
    unsigned m_treeVersion = 0;
};
