#pragma once
// A scroll container: its node is the viewport; `content` (a node below it) moves along
// one axis by drags and by the mouse wheel, clamped so the content never leaves a gap at
// either end (content shorter than the viewport stays at the start). While it clips (the
// default) the content shows and takes touches only inside the viewport; the renderer
// clips the node's children to its rectangle.
#include "engine/scene/Vector2.h"
#include "engine/ui/UiComponent.h"

#include <memory>

class UiNode;

class UiScrollRect : public UiComponent {
public:
    enum class Axis { Vertical, Horizontal };

    void SetContent(UiNode* content);
    UiNode* Content() const { return m_content.lock().get(); }
    Axis ScrollAxis() const { return m_axis; }
    void SetAxis(Axis axis) { m_axis = axis; }
    // Reference pixels per wheel step.
    float ScrollSensitivity() const { return m_scrollSensitivity; }
    void SetScrollSensitivity(float pixels) { m_scrollSensitivity = pixels; }

    bool ClipsContent() const { return m_clipContent; }
    void SetClipContent(bool clip) { m_clipContent = clip; }
    bool IsRaycastLocationValid(Vector2 referencePoint) const override;

    // A drag moved the finger by `delta` reference pixels.
    void OnDrag(Vector2 delta);
    // Wheel steps: positive scrolls toward the start (content moves down/right).
    void OnScroll(float steps);

    // 0 at the start (top or left) .. 1 at the end; 0 when nothing can scroll.
    float ScrollProgress() const;
    void SetScrollProgress(float progress);
    // How far the content can move, in reference pixels (0 when it fits).
    float ScrollRange() const;

    std::unique_ptr<UiComponent> Clone() const override;
    void RemapAfterClone(const UiCloneMap& map) override;

private:
    // Offset of the content's leading edge past the viewport's, in reference pixels (<= 0).
    float Offset() const;
    void MoveContent(float referencePixels);

    std::weak_ptr<UiNode> m_content;
    Axis m_axis = Axis::Vertical;
    float m_scrollSensitivity = 100.0f;
    bool m_clipContent = true;
};
