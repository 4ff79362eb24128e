/*
 * Keeps a behaviour's enabled and asleep flags and tells its scene when one changes. The flag is
 * stored before the scene is called, and repeated values stop early.
 */
#include "engine/scene/Behaviour.h"

#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"

bool Behaviour::IsActiveAndEnabled() const {
    return m_enabled && !m_destroyed && GetNode() && GetNode()->ActiveInHierarchy();
}

void Behaviour::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    // Without a node there is no scene to tell, so only the flag changes.
    if (GetNode()) GetNode()->Scene().SyncBehaviour(*this);
}

void Behaviour::SetUpdateAsleep(bool asleep) {
    if (m_updateAsleep == asleep) return;
    m_updateAsleep = asleep;
    if (GetNode()) GetNode()->Scene().NoteAsleep(*this);
}

void Behaviour::SetLateUpdateAsleep(bool asleep) {
    if (m_lateAsleep == asleep) return;
    m_lateAsleep = asleep;
    if (GetNode()) GetNode()->Scene().NoteAsleep(*this);
}
