/*
 * Keeps the list of toggles that joined and makes them exclusive. A toggle that goes on calls
 * NotifyToggleOn, which switches the others off through their own SetIsOn, so their checkmarks and
 * listeners follow.
 */
#include "engine/ui/UiToggleGroup.h"

#include "engine/ui/UiToggle.h"

#include <algorithm>

UiToggleGroup::~UiToggleGroup() {
    for (UiToggle* toggle : m_toggles) toggle->m_group = nullptr;
}

UiToggle* UiToggleGroup::ActiveToggle() const {
    for (UiToggle* toggle : m_toggles) {
        if (toggle->IsOn()) return toggle;
    }
    return nullptr;
}

void UiToggleGroup::SetAllTogglesOff() {
    const bool allow = m_allowSwitchOff;
    // Without this the last toggle still on would refuse to go off. The group's own setting comes
    // back after the loop.
    m_allowSwitchOff = true;
    const auto toggles = m_toggles;
    for (UiToggle* toggle : toggles) toggle->SetIsOn(false);
    m_allowSwitchOff = allow;
}

void UiToggleGroup::Register(UiToggle* toggle) {
    if (std::find(m_toggles.begin(), m_toggles.end(), toggle) == m_toggles.end()) m_toggles.push_back(toggle);
}

void UiToggleGroup::Unregister(UiToggle* toggle) { std::erase(m_toggles, toggle); }

void UiToggleGroup::NotifyToggleOn(UiToggle* toggle) {
    // Walks a copy, because listeners run inside SetIsOn and may make toggles join or leave, which
    // would upset a loop over m_toggles.
    const auto toggles = m_toggles;
    for (UiToggle* other : toggles) {
        if (other != toggle && other->IsOn()) other->SetIsOn(false);
    }
}

bool UiToggleGroup::AnyOtherOn(const UiToggle* toggle) const {
    return std::any_of(m_toggles.begin(), m_toggles.end(),
                       [toggle](const UiToggle* other) { return other != toggle && other->IsOn(); });
}
