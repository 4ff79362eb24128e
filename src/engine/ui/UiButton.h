#pragma once
// A button: onClick runs when a touch is released over the button it pressed without
// dragging beyond the input's threshold. onPointerDown / onPointerUp report every press
// and its release (wherever the finger is then), e.g. for hold-to-repeat, interactable or
// not. A button that is not interactable still takes the touch but clicks nothing.
#include "engine/ui/UiComponent.h"
#include "engine/ui/UiEvent.h"

#include <memory>

class UiButton : public UiComponent {
public:
    UiEvent<>& onClick() { return m_onClick; }
    UiEvent<>& onPointerDown() { return m_onPointerDown; }
    UiEvent<>& onPointerUp() { return m_onPointerUp; }

    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool interactable) { m_interactable = interactable; }

    // What the input calls; also what code calls to "press" a button programmatically.
    void Click();
    void PointerDown();
    void PointerUp();

    std::unique_ptr<UiComponent> Clone() const override;

private:
    UiEvent<> m_onClick;
    UiEvent<> m_onPointerDown;
    UiEvent<> m_onPointerUp;
    bool m_interactable = true;
};
