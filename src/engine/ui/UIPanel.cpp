#include "engine/ui/UIPanel.h"

#include "engine/core/Debuger.h"
#include "engine/ui/PanelManager.h"

UIPanel::~UIPanel() = default;

UiNode* UIPanel::Find(std::string_view path) const {
    UiNode* node = m_root ? m_root->Find(path) : nullptr;
    if (!node) Debuger::LogWarning("UIPanel " + m_name + ": no control at \"" + std::string(path) + "\"");
    return node;
}

UiNode* UIPanel::FindIn(const UiNode& node, std::string_view path) const {
    UiNode* found = node.Find(path);
    if (!found) {
        Debuger::LogWarning("UIPanel " + m_name + ": no control at \"" + node.Name() + "/" + std::string(path) + "\"");
    }
    return found;
}

void UIPanel::CloseSelf() {
    // A late callback of a panel that is already closed must not close a newer one.
    if (m_closed || !m_manager) return;
    m_manager->Close(m_name);
}
