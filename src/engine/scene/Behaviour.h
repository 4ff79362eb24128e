#pragma once
// A component with a life cycle, driven by its SceneManager:
//   Awake      once, when the node is (or first becomes) active in the hierarchy, even if disabled;
//   OnEnable   each time it becomes active and enabled;
//   Start      once, just before its first Update;
//   Update / LateUpdate  each frame while active and enabled;
//   OnDisable  each time it stops being active and enabled (also before destruction);
//   OnDestroy  once, when its node is destroyed, if it was ever awoken.
// Application messages (focus, pause, quit) reach every active, enabled behaviour when the
// shell passes them to SceneManager::SendApplication….
// A node waiting for end-of-frame destruction gets no further Update or LateUpdate.
#include "engine/scene/Component.h"

class Behaviour : public Component {
public:
    Behaviour() = default;

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // True while the node is active in the hierarchy and this behaviour is enabled.
    bool IsActiveAndEnabled() const;

    // A behaviour whose Update or LateUpdate has, for a while, certainly nothing to do can
    // leave that pass until it (or whoever changes what it waits for) wakes it: the pass
    // then does not even look at it. A shop has a hundred customers, most standing in a
    // line; the late step matters to one of them, in the tutorial. While Update sleeps, a
    // Start not yet run waits too.
    bool UpdateAsleep() const { return m_updateAsleep; }
    void SetUpdateAsleep(bool asleep);
    bool LateUpdateAsleep() const { return m_lateAsleep; }
    void SetLateUpdateAsleep(bool asleep);

protected:
    // A copy starts its own life cycle; only the enabled flag carries over.
    Behaviour(const Behaviour& other) : Component(other), m_enabled(other.m_enabled) {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base versions note that the behaviour has no such step, so the frame passes skip
    // it from then on (a shop holds hundreds of behaviours, most without a late step).
    virtual void Update() { m_noUpdate = true; }
    virtual void LateUpdate() { m_noLateUpdate = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class SceneManager;

    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_enableNotified = false;  // OnEnable was called and OnDisable not yet
    bool m_destroyed = false;
    bool m_buildPending = false;  // added while a tree is being built; calls wait for its end
    bool m_noUpdate = false;      // Update is the base one
    bool m_noLateUpdate = false;  // LateUpdate is the base one
    bool m_updateAsleep = false;
    bool m_lateAsleep = false;
};
