#pragma once
// What can be drawn and hit: a colour and whether touches stop on it (raycast target).
// Only graphics are hit-tested; buttons, toggles and scroll rects receive the touches that
// land on a graphic of their node or of a node below them.
#include "engine/ui/UiComponent.h"
#include "engine/ui/UiGeometry.h"

class UiGraphic : public UiComponent {
public:
    const UiColor& Color() const { return m_color; }
    void SetColor(const UiColor& color) { m_color = color; }
    bool RaycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool target) { m_raycastTarget = target; }

protected:
    explicit UiGraphic(bool raycastTarget) : m_raycastTarget(raycastTarget) {}
    void CopyGraphicTo(UiGraphic& other) const {
        other.m_color = m_color;
        other.m_raycastTarget = m_raycastTarget;
    }

private:
    UiColor m_color = UiColor::White();
    bool m_raycastTarget;
};
