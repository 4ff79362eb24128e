/*
 * Moves a content node behind a viewport along one axis. Drags, wheel steps and SetScrollProgress
 * all end in MoveContent, which clamps the move and writes it into the content's anchored
 * position. No scroll position is stored: Offset and ScrollRange measure both rectangles anew on
 * each call. The content is held weakly, so once it is gone the measures give 0 and moves do
 * nothing.
 */
#include "engine/ui/UiScrollRect.h"

#include "engine/ui/UiNode.h"

#include <algorithm>

void UiScrollRect::SetContent(UiNode* content) { m_content = content ? content->WeakRef() : std::weak_ptr<UiNode>{}; }

// Content 1000 high in a viewport 400 high gives 600; shorter content would give a negative range,
// which becomes 0.
float UiScrollRect::ScrollRange() const {
    auto content = m_content.lock();
    if (!content) return 0.0f;
    const UiRect view = Node().Rect();
    const UiRect area = content->Rect();
    const float range = m_axis == Axis::Vertical ? area.height - view.height : area.width - view.width;
    return std::max(0.0f, range);
}

float UiScrollRect::Offset() const {
    auto content = m_content.lock();
    if (!content) return 0.0f;
    const UiRect view = Node().Rect();
    const UiRect area = content->Rect();
    return m_axis == Axis::Vertical ? area.Top() - view.Top() : area.Left() - view.Left();
}

void UiScrollRect::MoveContent(float referencePixels) {
    auto content = m_content.lock();
    if (!content) return;
    const float current = Offset();
    // The offset runs from -range at the end to 0 at the start. With range 600 and offset 0, a
    // move of -700 stops at -600; with range 0 the content returns to the start.
    const float wanted = std::clamp(current + referencePixels, -ScrollRange(), 0.0f);
    const float change = wanted - current;
    if (change == 0.0f) return;
    // The change is in reference pixels but anchoredPosition is scaled by the parent, so at scale
    // 2 a change of -600 is written as -300. A zero scale is skipped to avoid dividing by it.
    const Vector2 scale = content->Parent() ? content->Parent()->WorldScale() : Vector2{1, 1};
    Vector2& position = content->Layout().anchoredPosition;
    if (m_axis == Axis::Vertical) {
        if (scale.y != 0.0f) position.y += change / scale.y;
    } else {
        if (scale.x != 0.0f) position.x += change / scale.x;
    }
}

bool UiScrollRect::IsRaycastLocationValid(Vector2 referencePoint) const {
    return !m_clipContent || Node().Rect().Contains(referencePoint);
}

void UiScrollRect::OnDrag(Vector2 delta) { MoveContent(m_axis == Axis::Vertical ? delta.y : delta.x); }

void UiScrollRect::OnScroll(float steps) { MoveContent(steps * m_scrollSensitivity); }

float UiScrollRect::ScrollProgress() const {
    const float range = ScrollRange();
    if (range <= 0.0f) return 0.0f;
    return std::clamp(-Offset() / range, 0.0f, 1.0f);
}

// MoveContent takes a relative move, so the current offset is subtracted: with range 600, progress
// 0.25 wants offset -150, and from -100 that is a move of -50.
void UiScrollRect::SetScrollProgress(float progress) {
    const float wanted = -std::clamp(progress, 0.0f, 1.0f) * ScrollRange();
    MoveContent(wanted - Offset());
}

std::unique_ptr<UiComponent> UiScrollRect::Clone() const {
    auto copy = std::make_unique<UiScrollRect>();
    copy->m_content = m_content;
    copy->m_axis = m_axis;
    copy->m_scrollSensitivity = m_scrollSensitivity;
    copy->m_clipContent = m_clipContent;
    return copy;
}

// The copy still points at the original's content until this runs. Content that is not in the map,
// being outside the cloned nodes, stays shared.
void UiScrollRect::RemapAfterClone(const UiCloneMap& map) {
    if (auto content = m_content.lock()) {
        if (auto it = map.find(content.get()); it != map.end()) m_content = it->second->WeakRef();
    }
}
