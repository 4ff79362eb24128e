/*
 * Holds an on/off state, shows a checkmark to match and works with an optional group to keep one
 * toggle on. Clicks and both setters go through Apply, which asks the group whether a switch-off
 * is allowed, stores the state, has the group switch the others off and then runs the listeners.
 * Toggle and group point at each other without owning, and each destructor clears the other's
 * pointer.
 */
#include "engine/ui/UiToggle.h"

#include "engine/ui/UiNode.h"
#include "engine/ui/UiToggleGroup.h"

UiToggle::~UiToggle() {
    if (m_group) m_group->Unregister(this);
}

void UiToggle::SetIsOn(bool isOn) { Apply(isOn, true); }

void UiToggle::SetIsOnWithoutNotify(bool isOn) { Apply(isOn, false); }

// Only clicks respect m_interactable; SetIsOn works on a disabled toggle too.
void UiToggle::Click() {
    if (m_interactable) Apply(!m_isOn, true);
}

void UiToggle::Apply(bool isOn, bool notify) {
    if (m_isOn == isOn) return;
    // In a group that may not be left empty, the toggle that is on stays on.
    if (!isOn && m_group && !m_group->AllowSwitchOff() && !m_group->AnyOtherOn(this)) return;
    // Must be set before NotifyToggleOn: the others may switch off only because AnyOtherOn already
    // finds this one on. It also ends recursion, as a repeated call with the same state returns at
    // the top.
    m_isOn = isOn;
    ShowGraphic();
    if (m_isOn && m_group) m_group->NotifyToggleOn(this);
    if (notify) m_onValueChanged.Invoke(m_isOn);
}

void UiToggle::SetGroup(UiToggleGroup* group) {
    if (m_group == group) return;
    if (m_group) m_group->Unregister(this);
    m_group = group;
    if (!m_group) return;
    m_group->Register(this);
    // Joining a group that already has a toggle on keeps the group exclusive.
    if (m_isOn && m_group->AnyOtherOn(this)) {
        // Set directly instead of through Apply, so joining a group runs no listeners.
        m_isOn = false;
        ShowGraphic();
    }
}

void UiToggle::SetGraphic(UiNode* checkmark) {
    m_graphic = checkmark ? checkmark->WeakRef() : std::weak_ptr<UiNode>{};
    ShowGraphic();
}

void UiToggle::ShowGraphic() const {
    if (auto graphic = m_graphic.lock()) graphic->SetActive(m_isOn);
}

std::unique_ptr<UiComponent> UiToggle::Clone() const {
    auto copy = std::make_unique<UiToggle>();
    copy->m_isOn = m_isOn;
    copy->m_interactable = m_interactable;
    copy->m_graphic = m_graphic;
    copy->SetGroup(m_group);
    return copy;
}

void UiToggle::RemapAfterClone(const UiCloneMap& map) {
    if (auto graphic = m_graphic.lock()) {
        if (auto it = map.find(graphic.get()); it != map.end()) m_graphic = it->second->WeakRef();
    }
}
