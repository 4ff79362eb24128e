/*
 * Looks up a control below an element's node, logging a miss under the panel's name when it has
 * one.
 */
#include "engine/ui/UIElement.h"

#include "engine/core/Debuger.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UiNode.h"

UiNode* UIElement::FindControl(std::string_view path) const {
    if (m_panel) return m_panel->FindIn(Node(), path);
    UiNode* node = Node().Find(path);
    if (!node) Debuger::LogWarning(ComponentName() + ": no control at \"" + std::string(path) + "\"");
    return node;
}
