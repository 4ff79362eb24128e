#include "engine/ui/UiButton.h"

void UiButton::Click() {
    if (m_interactable) m_onClick.Invoke();
}

// Press and release are reported even when not interactable, so a hold that began
// before the button was switched off still sees its release.
void UiButton::PointerDown() { m_onPointerDown.Invoke(); }

void UiButton::PointerUp() { m_onPointerUp.Invoke(); }

std::unique_ptr<UiComponent> UiButton::Clone() const {
    auto copy = std::make_unique<UiButton>();
    copy->m_interactable = m_interactable;
    return copy;
}
