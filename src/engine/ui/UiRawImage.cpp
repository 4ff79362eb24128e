/*
 * Copies the shared graphic settings and the texture pointer, so a clone shows the same picture
 * rather than a duplicate of its pixels.
 */
#include "engine/ui/UiRawImage.h"

std::unique_ptr<UiComponent> UiRawImage::Clone() const {
    auto copy = std::make_unique<UiRawImage>();
    CopyGraphicTo(*copy);
    copy->m_texture = m_texture;
    return copy;
}
