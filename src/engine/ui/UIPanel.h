#pragma once
// Base of every panel. A panel is a class (derived from this) plus an asset builder that
// fills its root node with the controls other code finds by name and path; both are
// registered with the PanelManager under the panel's name. The manager calls the hooks:
//   OnInit(data)   once, right after the panel and its tree are created;
//   OnOpen(data)   on every Open (also when it is already open), before it is shown;
//   OnHide/OnShow  when hidden and shown again (the panel and its tree are kept);
//   OnClose        before the panel is destroyed;
//   Update         every frame while it is open and visible.
#include "engine/ui/UILevel.h"
#include "engine/ui/UIPanelData.h"
#include "engine/ui/UiNode.h"

#include <memory>
#include <string>
#include <string_view>

class PanelManager;

class UIPanel {
public:
    virtual ~UIPanel();
    UIPanel() = default;
    UIPanel(const UIPanel&) = delete;
    UIPanel& operator=(const UIPanel&) = delete;

    const std::string& Name() const { return m_name; }
    UILevel Level() const { return m_level; }
    UiNode& Root() const { return *m_root; }
    std::weak_ptr<UiNode> RootRef() const { return m_root; }
    bool IsVisible() const { return m_root && m_root->ActiveSelf(); }
    bool IsClosed() const { return m_closed; }
    PanelManager& Manager() const { return *m_manager; }
    const std::shared_ptr<UIPanelData>& Data() const { return m_data; }

    // A control of this panel by child path below the root; nullptr (with a warning in
    // the log naming the panel and path) when missing.
    UiNode* Find(std::string_view path) const;
    template <typename T>
    T* FindComponent(std::string_view path) const {
        UiNode* node = Find(path);
        return node ? node->GetComponent<T>() : nullptr;
    }
    // The same below `node`, a part of this panel's tree (a list row made at run time, a
    // sub-panel's tab); the warning names the path from `node`'s name on.
    UiNode* FindIn(const UiNode& node, std::string_view path) const;
    template <typename T>
    T* FindComponentIn(const UiNode& node, std::string_view path) const {
        UiNode* found = FindIn(node, path);
        return found ? found->GetComponent<T>() : nullptr;
    }

    // The panel closes itself (through its manager).
    void CloseSelf();

protected:
    virtual void OnInit(const std::shared_ptr<UIPanelData>& /*data*/) {}
    virtual void OnOpen(const std::shared_ptr<UIPanelData>& /*data*/) {}
    virtual void OnClose() {}
    virtual void OnHide() {}
    virtual void OnShow() {}
    virtual void Update() {}

    // The record as the panel's own type; a missing record or one of another type gives a
    // fresh default record of that type.
    template <typename TData>
    static std::shared_ptr<TData> DataOrDefault(const std::shared_ptr<UIPanelData>& data) {
        if (auto typed = std::dynamic_pointer_cast<TData>(data)) return typed;
        return std::make_shared<TData>();
    }

    void SetData(std::shared_ptr<UIPanelData> data) { m_data = std::move(data); }

private:
    friend class PanelManager;

    std::string m_name;
    UILevel m_level = UILevel::Common;
    std::shared_ptr<UiNode> m_root;
    std::shared_ptr<UIPanelData> m_data;
    PanelManager* m_manager = nullptr;
    bool m_closed = false;
};
