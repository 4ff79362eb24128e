/*
 * Decides which touches a covering image takes and where its hole is drawn. The target is held
 * weakly and its rectangle is read on each call, so the hole follows a moving target.
 */
#include "engine/ui/UiTouchMask.h"

#include "engine/ui/UiNode.h"

void UiTouchMask::SetTarget(UiNode* target) { m_target = target ? target->WeakRef() : std::weak_ptr<UiNode>{}; }

std::optional<UiRect> UiTouchMask::Hole() const {
    if (m_holeOverride) return m_holeOverride;
    if (auto target = m_target.lock()) return target->Rect();
    return std::nullopt;
}

bool UiTouchMask::IsRaycastLocationValid(Vector2 referencePoint) const {
    // Returning true means the mask takes the touch. Only the target's rectangle counts here:
    // m_holeOverride changes the drawn hole, not where touches pass.
    auto target = m_target.lock();
    if (!target) return true;
    return !target->Rect().Contains(referencePoint);
}

std::unique_ptr<UiComponent> UiTouchMask::Clone() const {
    auto copy = std::make_unique<UiTouchMask>();
    copy->m_target = m_target;
    copy->m_holeOverride = m_holeOverride;
    return copy;
}

void UiTouchMask::RemapAfterClone(const UiCloneMap& map) {
    if (auto target = m_target.lock()) {
        if (auto it = map.find(target.get()); it != map.end()) m_target = it->second->WeakRef();
    }
}
