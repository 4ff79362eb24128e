/*
 * Keeps the list of open panels in step with the node tree under the canvas. Create hangs a
 * panel's root on its layer and enters the panel in m_open; Close undoes both and parks the object
 * in m_closed, which Update empties after its pass. Factories, builders and panel hooks run
 * through Guarded, so the bookkeeping carries on after a throw. m_open is in order of creation,
 * while the order on screen comes from the siblings within each layer.
 */
#include "engine/ui/PanelManager.h"

#include "engine/core/Debuger.h"
#include "engine/ui/AnimSystem.h"
#include "engine/ui/Info.h"
#include "engine/ui/UIElement.h"

#include <exception>

namespace {

// Panels are game code: a failing hook is logged and skipped, never thrown at the player.
template <typename F>
bool Guarded(const std::string& panel, const char* hook, F&& f) {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        Debuger::LogError("PanelManager: " + panel + " " + hook + " failed: " + e.what());
    } catch (...) {
        Debuger::LogError("PanelManager: " + panel + " " + hook + " failed");
    }
    return false;
}

void StopTweens(const UiNode& node) {
    AnimSystem::StopAnim(node, false);
    for (const auto& child : node.Children()) StopTweens(*child);
}

}  // namespace

PanelManager& PanelManager::Instance() {
    static PanelManager* instance = new PanelManager();  // never freed: panels may outlive statics
    return *instance;
}

// Members are built in declaration order, so m_canvas must stay declared ahead of m_input, which
// is handed the node.
PanelManager::PanelManager() : m_canvas(UiNode::Create("Canvas")), m_input(*m_canvas) {
    UiLayout& canvas = m_canvas->Layout();
    canvas.anchorMin = canvas.anchorMax = canvas.pivot = {0, 0};
    canvas.anchoredPosition = {0, 0};
    canvas.sizeDelta = m_scaler.ReferenceResolution();
    // Children are created back to front, so sibling order is layer order: AlwayBottom (-3) lands
    // at index 0, AlwayTop (7) at index 10.
    for (std::size_t i = 0; i < kAllUILevels.size(); ++i) {
        UiNode* layer = m_canvas->CreateChild(std::string(UILevelName(kAllUILevels[i])));
        layer->StretchToParent();
        m_layers[kAllUILevels[i]] = layer;
        m_layersInOrder[i] = layer;
    }
    m_keptOnCloseAll = {"UIMainPanel", "UITopSubPanel", "UIGameGuidePanel", "UIHudPanel"};
    Info::Install(LayerNode(UILevel::AlwayTop));
}

PanelManager::~PanelManager() {
    // No hooks here: at teardown the services they would call may be gone.
    m_closed.clear();
    // Members outlive this body, so the panels go while m_canvas still exists.
    m_open.clear();
}

void PanelManager::Register(const std::string& name, PanelFactory factory, AssetBuilder builder) {
    m_registry[name] = Registration{std::move(factory), std::move(builder)};
}

bool PanelManager::IsRegistered(const std::string& name) const { return m_registry.count(name) != 0; }

std::vector<std::string> PanelManager::RegisteredNames() const {
    std::vector<std::string> names;
    names.reserve(m_registry.size());
    for (const auto& [name, registration] : m_registry) names.push_back(name);
    return names;
}

// A value outside the enumerators falls back to Common; at() finds it because the constructor
// fills in every level.
UiNode& PanelManager::LayerNode(UILevel level) const {
    auto it = m_layers.find(level);
    return it != m_layers.end() ? *it->second : *m_layers.at(UILevel::Common);
}

// Gives the slot itself so that Close can move the panel out. The pointer is stale once m_open
// grows or shrinks.
std::unique_ptr<UIPanel>* PanelManager::FindOpen(const std::string& name) {
    for (auto& panel : m_open) {
        if (panel->m_name == name) return &panel;
    }
    return nullptr;
}

UIPanel* PanelManager::Get(const std::string& name) const {
    for (const auto& panel : m_open) {
        if (panel->m_name == name) return panel.get();
    }
    return nullptr;
}

// A failure up to and including the builder returns nullptr with nothing added to m_open or the
// layer. A throw from an element's set-up or from OnInit is only logged, and the panel stays open.
UIPanel* PanelManager::Create(const std::string& name, UILevel level, const std::shared_ptr<UIPanelData>& data) {
    auto reg = m_registry.find(name);
    if (reg == m_registry.end()) {
        Debuger::LogError("PanelManager: no panel registered as \"" + name + "\"");
        return nullptr;
    }
    std::unique_ptr<UIPanel> panel;
    if (!Guarded(name, "factory", [&] { panel = reg->second.factory ? reg->second.factory() : nullptr; }) || !panel) {
        Debuger::LogError("PanelManager: the factory of \"" + name + "\" made no panel");
        return nullptr;
    }
    auto root = UiNode::Create(name);
    root->StretchToParent();
    root->SetPathRoot(true);
    panel->m_name = name;
    panel->m_level = level;
    panel->m_root = root;
    panel->m_manager = this;
    panel->m_data = data;
    if (reg->second.builder && !Guarded(name, "asset builder", [&] { reg->second.builder(*root); })) return nullptr;
    // Attached only after the builder succeeded, so a half-built tree never reaches the canvas.
    LayerNode(level).AddChild(root);
    UIPanel* raw = panel.get();
    // Entered before the hooks run, so Get finds the panel and CloseSelf works from within OnInit.
    // `raw` stays valid, since moving the unique_ptr does not move the panel.
    m_open.push_back(std::move(panel));
    for (UIElement* element : root->GetComponentsInChildren<UIElement>(true)) {
        Guarded(name, "element set-up", [&] { element->SetUp(raw); });
    }
    Guarded(name, "OnInit", [&] { raw->OnInit(data); });
    return raw;
}

UIPanel* PanelManager::Open(const std::string& name, UILevel level, std::shared_ptr<UIPanelData> data) {
    UIPanel* panel = Get(name);
    if (!panel) panel = Create(name, level, data);
    // m_closed is set here when OnInit closed the new panel; the object can still be read because
    // Close only parks it.
    if (!panel || panel->m_closed) return nullptr;
    panel->m_data = data;
    Guarded(name, "OnOpen", [&] { panel->OnOpen(data); });
    if (panel->m_closed) return nullptr;  // it closed itself while opening
    // A hidden panel becomes active here without OnShow, which only Show calls.
    panel->m_root->SetActive(true);
    panel->m_root->SetAsLastSibling();
    return panel;
}

void PanelManager::Close(const std::string& name) {
    std::unique_ptr<UIPanel>* slot = FindOpen(name);
    if (!slot) return;
    std::unique_ptr<UIPanel> panel = std::move(*slot);
    // The moved-from slot is null and must go before any hook runs, as the other loops dereference
    // every entry of m_open.
    std::erase_if(m_open, [](const std::unique_ptr<UIPanel>& p) { return !p; });
    UIPanel* raw = panel.get();
    raw->m_closed = true;
    // Parking also keeps `name` valid: CloseSelf passes the panel's own m_name by reference.
    m_closed.push_back(std::move(panel));  // freed at the next Update: it may be running now
    Guarded(name, "OnClose", [&] { raw->OnClose(); });
    // After OnClose, so that tweens started by the hook are stopped too.
    StopTweens(*raw->m_root);
    raw->m_root->Detach();
}

void PanelManager::Hide(const std::string& name) {
    UIPanel* panel = Get(name);
    if (!panel || !panel->m_root->ActiveSelf()) return;
    panel->m_root->SetActive(false);
    Guarded(name, "OnHide", [&] { panel->OnHide(); });
}

void PanelManager::Show(const std::string& name) {
    UIPanel* panel = Get(name);
    if (!panel || panel->m_root->ActiveSelf()) return;
    panel->m_root->SetActive(true);
    Guarded(name, "OnShow", [&] { panel->OnShow(); });
}

void PanelManager::CloseAll() {
    // Names are copied first because OnHide may open or close panels and so change m_open; Hide
    // skips those that are gone.
    std::vector<std::string> names;
    for (const auto& panel : m_open) names.push_back(panel->m_name);
    for (const std::string& name : names) {
        if (std::find(m_keptOnCloseAll.begin(), m_keptOnCloseAll.end(), name) == m_keptOnCloseAll.end()) Hide(name);
    }
}

void PanelManager::DestroyAll() {
    // A few passes, front to back: a close hook may open another panel, but never for ever.
    for (int pass = 0; pass < 4 && !m_open.empty(); ++pass) {
        std::vector<std::string> names;
        for (auto it = m_open.rbegin(); it != m_open.rend(); ++it) names.push_back((*it)->m_name);
        // If closing A opens B, this pass closes A and the next one closes B.
        for (const std::string& name : names) Close(name);
    }
    if (!m_open.empty()) Debuger::LogError("PanelManager: panels kept opening while everything was closed");
}

std::vector<PanelInfo> PanelManager::Panels() const {
    std::vector<PanelInfo> list;
    // Walks the layers' children because Open reorders siblings but not m_open: open A, then B,
    // then A again on one layer, and the list reads B, A. Children that are no panel's root, such
    // as the Info label, are left out.
    for (UILevel level : kAllUILevels) {
        for (const auto& child : LayerNode(level).Children()) {
            for (const auto& panel : m_open) {
                if (panel->m_root.get() == child.get()) {
                    list.push_back({panel->m_name, panel->m_level, panel->m_root->ActiveSelf()});
                    break;
                }
            }
        }
    }
    return list;
}

void PanelManager::Update() {
    // Each layer's panels as they were when its pass began (see UiNode::ChildWalk).
    for (UiNode* layer : m_layersInOrder) {
        if (layer->ChildCount() == 0) continue;  // most layers hold no panel
        UiNode::ChildWalk panels(*layer);
        while (UiNode* child = panels.Next()) {
            UIPanel* panel = nullptr;
            for (const auto& open : m_open) {
                if (open->m_root.get() == child) panel = open.get();
            }
            panels.UpdateTreeOf(*child);
            // Checked after the tree's update, since a component in it may have closed or hidden
            // the panel. The pointer still holds, as closed panels are freed only below.
            if (panel && !panel->m_closed && panel->m_root->ActiveSelf()) {
                Guarded(panel->m_name, "Update", [&] { panel->Update(); });
            }
        }
    }
    m_closed.clear();
}

// "UITipsPanel/Tips/Content" splits at index 11 into the panel "UITipsPanel" and the child path
// "Tips/Content". Without a slash the whole string is the panel name.
UiNode* PanelManager::FindNode(std::string_view fullPath) const {
    const std::size_t slash = fullPath.find('/');
    UIPanel* panel = Get(std::string(fullPath.substr(0, slash)));
    if (!panel) return nullptr;
    if (slash == std::string_view::npos) return &panel->Root();
    return panel->Root().Find(fullPath.substr(slash + 1));
}

void PanelManager::SetReferenceResolution(float width, float height) {
    m_scaler.SetReferenceResolution(width, height);
    // Read back from the scaler, not from the arguments, so canvas size and scale rest on the same
    // resolution.
    m_canvas->Layout().sizeDelta = m_scaler.ReferenceResolution();
}
