/*
 * Fits the node to its sprite, keeps the fill fraction in range and copies the drawing settings
 * for a cloned node.
 */
#include "engine/ui/UiImage.h"

#include "engine/ui/UiNode.h"

#include <algorithm>
#include <cmath>

void UiImage::SetNativeSize() {
    if (m_sprite.width <= 0.0f || m_sprite.height <= 0.0f) return;
    UiLayout& layout = Node().Layout();
    // Only the part of the size that is not given by stretching anchors changes.
    const Vector2 stretch = Node().LocalSize() - layout.sizeDelta;
    // With local size 300 and sizeDelta 100, anchors give 200; a sprite 250 wide then needs
    // sizeDelta 50.
    layout.sizeDelta = {m_sprite.width - stretch.x, m_sprite.height - stretch.y};
}

void UiImage::SetFillAmount(float amount) {
    // NaN has to go first, since clamp would return it unchanged.
    if (std::isnan(amount)) amount = 0.0f;
    m_fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

std::unique_ptr<UiComponent> UiImage::Clone() const {
    auto copy = std::make_unique<UiImage>();
    CopyGraphicTo(*copy);
    copy->m_sprite = m_sprite;
    copy->m_type = m_type;
    copy->m_fillAmount = m_fillAmount;
    copy->m_fillMethod = m_fillMethod;
    copy->m_fillOrigin = m_fillOrigin;
    copy->m_fillClockwise = m_fillClockwise;
    copy->m_preserveAspect = m_preserveAspect;
    copy->m_grayscale = m_grayscale;
    return copy;
}
