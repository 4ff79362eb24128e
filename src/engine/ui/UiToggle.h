#pragma once
// A toggle: a click flips isOn; onValueChanged(isOn) runs on every change. In a group,
// switching one on switches the others off, and a click on the toggle that is on does
// nothing unless the group allows switching off. `graphic` (the checkmark) is shown
// only while the toggle is on.
#include "engine/ui/UiComponent.h"
#include "engine/ui/UiEvent.h"

#include <memory>

class UiNode;
class UiToggleGroup;

class UiToggle : public UiComponent {
public:
    ~UiToggle() override;

    bool IsOn() const { return m_isOn; }
    // Changes the state (with onValueChanged) as a click does, group rules applied.
    void SetIsOn(bool isOn);
    // Changes the state without running onValueChanged (initial set-up of an asset).
    void SetIsOnWithoutNotify(bool isOn);

    UiEvent<bool>& onValueChanged() { return m_onValueChanged; }

    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool interactable) { m_interactable = interactable; }

    UiToggleGroup* Group() const { return m_group; }
    void SetGroup(UiToggleGroup* group);  // nullptr leaves the group

    void SetGraphic(UiNode* checkmark);
    UiNode* Graphic() const { return m_graphic.lock().get(); }

    void Click();  // what the input calls

    std::unique_ptr<UiComponent> Clone() const override;
    void RemapAfterClone(const UiCloneMap& map) override;

private:
    friend class UiToggleGroup;
    void Apply(bool isOn, bool notify);
    void ShowGraphic() const;

    bool m_isOn = false;
    bool m_interactable = true;
    UiToggleGroup* m_group = nullptr;
    std::weak_ptr<UiNode> m_graphic;
    UiEvent<bool> m_onValueChanged;
};
