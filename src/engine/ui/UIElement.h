#pragma once
// Base of a panel's elements (sub-panels, rows): a component somewhere in a panel's tree
// that knows its panel. When the panel is created, every element in its tree (hidden ones
// too) gets OnSetUp after the asset is built and before the panel's OnInit.
#include "engine/ui/UiComponent.h"
#include "engine/ui/UiNode.h"

#include <string>
#include <string_view>

class UIPanel;

class UIElement : public UiComponent {
public:
    UIPanel* Panel() const { return m_panel; }

    // Elements report their class name ("DivClone", "UIAddRoomSubPanel", …).
    std::string ComponentName() const override = 0;

protected:
    virtual void OnSetUp() {}
    // A control by child path below this element's node, for an element to find its
    // controls once (when set up or filled); a missing one is logged as its panel's Find
    // logs it.
    UiNode* FindControl(std::string_view path) const;
    template <typename T>
    T* FindControlComponent(std::string_view path) const {
        UiNode* node = FindControl(path);
        return node ? node->GetComponent<T>() : nullptr;
    }
    // For Clone of a derived element: a copy made later (a row from its template) belongs
    // to the same panel.
    void CopyElementTo(UIElement& copy) const { copy.m_panel = m_panel; }

private:
    friend class PanelManager;
    void SetUp(UIPanel* panel) {
        m_panel = panel;
        OnSetUp();
    }

    UIPanel* m_panel = nullptr;
};
