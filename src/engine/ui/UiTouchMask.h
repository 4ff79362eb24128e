#pragma once
// A touch-filtering mask, put on a full-screen image: it swallows every touch except
// those inside its target's rectangle, which pass to the control below. Without a target
// (or once the target is gone) it swallows every touch. The renderer draws the image
// everywhere but the hole.
#include "engine/ui/UiComponent.h"
#include "engine/ui/UiGeometry.h"

#include <memory>
#include <optional>

class UiNode;

class UiTouchMask : public UiComponent {
public:
    void SetTarget(UiNode* target);
    UiNode* Target() const { return m_target.lock().get(); }

    // The hole the renderer cuts: the override when set (an animated hole), otherwise the
    // target's rectangle; nothing without either.
    std::optional<UiRect> Hole() const;
    void SetHoleOverride(std::optional<UiRect> hole) { m_holeOverride = hole; }

    bool IsRaycastLocationValid(Vector2 referencePoint) const override;

    std::unique_ptr<UiComponent> Clone() const override;
    void RemapAfterClone(const UiCloneMap& map) override;

private:
    std::weak_ptr<UiNode> m_target;
    std::optional<UiRect> m_holeOverride;
};
