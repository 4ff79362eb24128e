#include "engine/scene/Behaviour.h"

#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"

bool Behaviour::IsActiveAndEnabled() const {
    return m_enabled && !m_destroyed && GetNode() && GetNode()->ActiveInHierarchy();
}

void Behaviour::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    if (GetNode()) GetNode()->Scene().SyncBehaviour(*this);
}
