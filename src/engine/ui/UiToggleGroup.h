#pragma once
// Makes its toggles exclusive: at most one is on. With allowSwitchOff false a click on
// the toggle that is on keeps it on, so once one is on one always stays on.
#include "engine/ui/UiComponent.h"

#include <vector>

class UiToggle;

class UiToggleGroup : public UiComponent {
public:
    ~UiToggleGroup() override;

    bool AllowSwitchOff() const { return m_allowSwitchOff; }
    void SetAllowSwitchOff(bool allow) { m_allowSwitchOff = allow; }

    const std::vector<UiToggle*>& Toggles() const { return m_toggles; }
    UiToggle* ActiveToggle() const;  // the first toggle that is on, or nullptr
    bool AnyTogglesOn() const { return ActiveToggle() != nullptr; }
    void SetAllTogglesOff();

private:
    friend class UiToggle;
    void Register(UiToggle* toggle);
    void Unregister(UiToggle* toggle);
    void NotifyToggleOn(UiToggle* toggle);
    bool AnyOtherOn(const UiToggle* toggle) const;

    std::vector<UiToggle*> m_toggles;
    bool m_allowSwitchOff = false;
};
