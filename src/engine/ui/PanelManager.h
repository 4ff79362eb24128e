#pragma once
// Opens, closes, hides, shows and finds panels on their layers, and owns the canvas they
// live on. The tree: a canvas node (the reference resolution) holding one full-screen
// layer node per UILevel, back to front; each open panel is a full-screen root node under
// its layer, named after the panel and marked as path root, so paths read "PANEL/...".
//
// The engine knows no panels: the game registers each by name with a factory for its
// class and a builder of its asset. A closed panel leaves the tree at once; its object is
// freed at the next Update (or by the manager's destruction), so a panel may close itself
// from its own button handler.
#include "engine/ui/UILevel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIPanelData.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiCanvasScaler.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiNode.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct PanelInfo {
    std::string name;
    UILevel layer = UILevel::Common;
    bool visible = false;
};

class PanelManager {
public:
    using PanelFactory = std::function<std::unique_ptr<UIPanel>()>;
    using AssetBuilder = std::function<void(UiNode& root)>;

    // The game's one manager.
    static PanelManager& Instance();

    PanelManager();
    ~PanelManager();
    PanelManager(const PanelManager&) = delete;
    PanelManager& operator=(const PanelManager&) = delete;

    // A later registration of the same name replaces the earlier one.
    void Register(const std::string& name, PanelFactory factory, AssetBuilder builder);
    // T has a default constructor and `static void BuildAsset(UiNode& root)`.
    template <typename T>
    void Register(const std::string& name) {
        Register(name, [] { return std::make_unique<T>(); }, [](UiNode& root) { T::BuildAsset(root); });
    }
    bool IsRegistered(const std::string& name) const;
    // Every registered name, in name order.
    std::vector<std::string> RegisteredNames() const;

    // Creates the panel on `level` when it is not open (init hook), then runs its open
    // hook with `data`, shows it and puts it in front within its layer. An open panel
    // keeps its layer. An unregistered name logs an error and returns nullptr.
    UIPanel* Open(const std::string& name, UILevel level = UILevel::Common,
                  std::shared_ptr<UIPanelData> data = nullptr);
    template <typename T>
    T* Open(const std::string& name, UILevel level = UILevel::Common, std::shared_ptr<UIPanelData> data = nullptr) {
        return dynamic_cast<T*>(Open(name, level, std::move(data)));
    }
    // Close hook, then the panel is destroyed. Closing a panel that is not open does nothing.
    void Close(const std::string& name);
    void Hide(const std::string& name);
    void Show(const std::string& name);
    // An open panel (hidden or not), or nullptr.
    UIPanel* Get(const std::string& name) const;
    template <typename T>
    T* Get(const std::string& name) const {
        return dynamic_cast<T*>(Get(name));
    }
    bool IsOpen(const std::string& name) const { return Get(name) != nullptr; }

    // Hides every open panel except the kept ones (by default the permanent screens
    // UIMainPanel, UITopSubPanel, UIGameGuidePanel and UIHudPanel).
    void CloseAll();
    void SetKeptOnCloseAll(std::vector<std::string> names) { m_keptOnCloseAll = std::move(names); }
    // Closes (destroys) every open panel: quitting and restarting.
    void DestroyAll();

    // Open panels back to front, with layer and visibility.
    std::vector<PanelInfo> Panels() const;

    // Per frame: Update of every visible panel and of the components in its tree, then
    // the closed panels are freed.
    void Update();

    // A node by full path "PANEL" or "PANEL/child/path"; nullptr when the panel is not
    // open or the path is missing.
    UiNode* FindNode(std::string_view fullPath) const;

    void SetReferenceResolution(float width, float height);
    UiCanvasScaler& Scaler() { return m_scaler; }
    const UiCanvasScaler& Scaler() const { return m_scaler; }
    const UiCamera& UICamera() const { return m_camera; }
    UiInput& Input() { return m_input; }
    UiNode& Canvas() const { return *m_canvas; }
    UiNode& LayerNode(UILevel level) const;

private:
    struct Registration {
        PanelFactory factory;
        AssetBuilder builder;
    };

    UIPanel* Create(const std::string& name, UILevel level, const std::shared_ptr<UIPanelData>& data);
    std::unique_ptr<UIPanel>* FindOpen(const std::string& name);

    std::map<std::string, Registration> m_registry;
    std::vector<std::unique_ptr<UIPanel>> m_open;
    std::vector<std::unique_ptr<UIPanel>> m_closed;
    std::shared_ptr<UiNode> m_canvas;
    std::map<UILevel, UiNode*> m_layers;
    std::array<UiNode*, kAllUILevels.size()> m_layersInOrder{};  // back to front, for the frame's pass
    UiCanvasScaler m_scaler;
    UiCamera m_camera{m_scaler};
    UiInput m_input;
    std::vector<std::string> m_keptOnCloseAll;
};
