#pragma once
// A value between a minimum and a maximum, shown by the fill image (a horizontal Filled
// UiImage) when one is set. onValueChanged(value) runs on every change made through
// SetValue or a touch. With wholeNumbers the value is rounded to an integer. The input
// slides it while a finger presses or drags over its node (the node needs a raycast
// target graphic, like any touch).
#include "engine/scene/Vector2.h"
#include "engine/ui/UiComponent.h"
#include "engine/ui/UiEvent.h"

#include <memory>

class UiImage;

class UiSlider : public UiComponent {
public:
    float MinValue() const { return m_min; }
    float MaxValue() const { return m_max; }
    // The value is kept within the new range (without onValueChanged).
    void SetMinValue(float value);
    void SetMaxValue(float value);
    bool WholeNumbers() const { return m_wholeNumbers; }
    void SetWholeNumbers(bool whole);

    float Value() const { return m_value; }
    // Clamped (and rounded for whole numbers); onValueChanged only when it changed.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // 0 at the minimum, 1 at the maximum.
    float NormalizedValue() const;

    UiEvent<float>& onValueChanged() { return m_onValueChanged; }

    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool interactable) { m_interactable = interactable; }
    // The value at a reference point: left edge of the node minimum, right edge maximum.
    void SetValueAt(Vector2 referencePoint);

    void SetFillImage(UiImage* fill);

    std::unique_ptr<UiComponent> Clone() const override;

private:
    float Sanitize(float value) const;
    void Apply(float value, bool notify);

    float m_min = 0.0f;
    float m_max = 1.0f;
    float m_value = 0.0f;
    bool m_wholeNumbers = false;
    bool m_interactable = true;
    UiImage* m_fill = nullptr;
    UiEvent<float> m_onValueChanged;
};
