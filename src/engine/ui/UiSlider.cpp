/*
 * Keeps a number inside a range and mirrors it in a fill image. Every setter of the value, the
 * range or the rounding goes through Apply, which cleans the value with Sanitize, stores it,
 * updates the fill and then tells listeners if asked. Touches arrive as a point, which SetValueAt
 * turns into a value for SetValue.
 */
#include "engine/ui/UiSlider.h"

#include "engine/ui/UiImage.h"
#include "engine/ui/UiNode.h"

#include <algorithm>
#include <cmath>

float UiSlider::Sanitize(float value) const {
    if (!std::isfinite(value)) value = m_min;
    if (m_wholeNumbers) value = std::round(value);
    // std::clamp needs its low bound first, so the bounds are sorted; a minimum set above the
    // maximum still works.
    return std::clamp(value, std::min(m_min, m_max), std::max(m_min, m_max));
}

void UiSlider::Apply(float value, bool notify) {
    const float v = Sanitize(value);
    const bool changed = v != m_value;
    m_value = v;
    // Updated even when the value is unchanged, since a new range moves the fill: value 5 fills
    // 0.5 of 0..10 but 0.25 of 0..20.
    if (m_fill) m_fill->SetFillAmount(NormalizedValue());
    if (changed && notify) m_onValueChanged.Invoke(m_value);
}

void UiSlider::SetMinValue(float value) {
    if (std::isfinite(value)) m_min = value;
    Apply(m_value, false);
}

void UiSlider::SetMaxValue(float value) {
    if (std::isfinite(value)) m_max = value;
    Apply(m_value, false);
}

void UiSlider::SetWholeNumbers(bool whole) {
    m_wholeNumbers = whole;
    Apply(m_value, false);
}

void UiSlider::SetValue(float value) { Apply(value, true); }
void UiSlider::SetValueWithoutNotify(float value) { Apply(value, false); }

float UiSlider::NormalizedValue() const {
    const float span = m_max - m_min;
    // A reversed range works too, as both signs cancel: from 10 to 0, value 2.5 gives 0.75. An
    // empty range gives 0 instead of a division by zero.
    return span == 0.0f ? 0.0f : std::clamp((m_value - m_min) / span, 0.0f, 1.0f);
}

void UiSlider::SetValueAt(Vector2 referencePoint) {
    const UiRect r = Node().Rect();
    if (r.width <= 0.0f) return;
    // For a node at x 100 and 200 wide, a touch at 150 gives 0.25, so 2.5 in a range of 0..10, or
    // 3 with whole numbers.
    const float t = std::clamp((referencePoint.x - r.x) / r.width, 0.0f, 1.0f);
    SetValue(m_min + (m_max - m_min) * t);
}

void UiSlider::SetFillImage(UiImage* fill) {
    // The image is not owned: it must outlive its use here, or be replaced with nullptr first.
    m_fill = fill;
    if (m_fill) {
        m_fill->SetType(UiImage::ImageType::Filled);
        m_fill->SetFillMethod(UiImage::FillMethod::Horizontal);
        m_fill->SetFillAmount(NormalizedValue());
    }
}

std::unique_ptr<UiComponent> UiSlider::Clone() const {
    auto copy = std::make_unique<UiSlider>();
    copy->m_min = m_min;
    copy->m_max = m_max;
    copy->m_value = m_value;
    copy->m_wholeNumbers = m_wholeNumbers;
    copy->m_interactable = m_interactable;
    return copy;  // the fill image is a node reference the copy's owner sets again
}
