#include "panels/UIHudPanel.h"

#include "engine/scene/Node.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiNode.h"
#include "engine/ui/UiText.h"
#include "frame/EventMgr.h"
#include "frame/EventUtil.h"
#include "numbers/FloatText.h"
#include "numbers/UnitConversion.h"
#include "panels/HudHp.h"
#include "panels/HudNumber.h"
#include "panels/HudPlacement.h"
#include "panels/HudSchedule.h"
#include "panels/MainScreenKit.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace {

UiNode* Container(UiNode& root, const std::string& name) {
    UiNode* node = root.CreateChild(name);
    node->StretchToParent();
    return node;
}

UiImage* Picture(UiNode& node, const std::string& sprite) {
    UiImage* image = MainScreenKit::AddImage(node, sprite);
    image->SetRaycastTarget(false);  // the shop under the widgets keeps its touches
    return image;
}

void BuildSchedule(UiNode& templates) {
    UiNode* ring = templates.CreateChild("Hud_schedule");
    ring->SetSize(130.0f, 130.0f);
    Picture(*ring, "ring_schedule_bg");
    UiNode* value = ring->CreateChild("value");
    value->StretchToParent();
    UiImage* fill = Picture(*value, "ring_schedule_lvse");
    fill->SetType(UiImage::ImageType::Filled);
    fill->SetFillMethod(UiImage::FillMethod::Radial360);
    fill->SetFillOriginIndex(2);
    fill->SetFillAmount(0.0f);
    ring->AddComponent<HudSchedule>();
}

void BuildNumber(UiNode& templates) {
    UiNode* number = templates.CreateChild("Hud_number");
    number->SetSize(420.0f, 100.0f);
    UiText* text = MainScreenKit::AddText(*number, 68.0f, {1.0f, 0.86f, 0.25f, 1.0f});
    text->SetWrap(false);
    text->SetBold(true);
    number->AddComponent<HudNumber>();
}

void BuildHp(UiNode& templates) {
    UiNode* bar = templates.CreateChild("Hud_hp");
    bar->SetSize(280.0f, 56.0f);
    Picture(*bar, "hp_bar_bg");
    UiNode* slider = bar->CreateChild("Slider");
    slider->StretchToParent(6.0f);
    UiImage* fill = Picture(*slider, "hp_bar_hongse");
    fill->SetType(UiImage::ImageType::Filled);
    fill->SetFillMethod(UiImage::FillMethod::Horizontal);
    UiNode* text = bar->CreateChild("TextNum");
    text->StretchToParent();
    MainScreenKit::AddText(*text, 40.0f, MainScreenKit::kWhite)->SetBold(true);
    bar->AddComponent<HudHp>();
}

template <typename T>
void DropFinished(std::vector<T*>& list) {
    std::erase_if(list, [](T* widget) { return !widget->Node().ActiveSelf(); });
}
}  // namespace

void UIHudPanel::BuildAsset(UiNode& root) {
    Container(root, "ParentSchedule");
    Container(root, "ParentNumber");
    Container(root, "ParentHP");
    UiNode* templates = Container(root, "Templates");
    BuildSchedule(*templates);
    BuildNumber(*templates);
    BuildHp(*templates);
    templates->SetActive(false);
}

void UIHudPanel::OnInit(const std::shared_ptr<UIPanelData>& data) {
    SetData(DataOrDefault<UIHudPanelData>(data));
    Hud_number = Find("Templates/Hud_number");
    ParentNumber = Find("ParentNumber");
    Hud_schedule = Find("Templates/Hud_schedule");
    ParentSchedule = Find("ParentSchedule");
    Hud_hp = Find("Templates/Hud_hp");
    ParentHP = Find("ParentHP");
    EventMgr::Register(EventUtil::onShowHudSchedule, this, &UIHudPanel::ShowHudSchedule);
    EventMgr::Register(EventUtil::onShowHudNumber, this, &UIHudPanel::ShowHudNumber);
    EventMgr::Register(EventUtil::onClearMachineHud_HP, this, &UIHudPanel::OnClearMachineHud);
    EventMgr::Register(EventUtil::onShowHudHP, this, &UIHudPanel::ShowHudHP);
    EventMgr::Register(EventUtil::onHitHudHpOwner, this, &UIHudPanel::OnHitHudHpOwner);
}

void UIHudPanel::OnClose() {
    EventMgr::Unregister(EventUtil::onShowHudSchedule, this, &UIHudPanel::ShowHudSchedule);
    EventMgr::Unregister(EventUtil::onShowHudNumber, this, &UIHudPanel::ShowHudNumber);
    EventMgr::Unregister(EventUtil::onClearMachineHud_HP, this, &UIHudPanel::OnClearMachineHud);
    EventMgr::Unregister(EventUtil::onShowHudHP, this, &UIHudPanel::ShowHudHP);
    EventMgr::Unregister(EventUtil::onHitHudHpOwner, this, &UIHudPanel::OnHitHudHpOwner);
    for (HudSchedule* ring : m_scheduleHuds) ring->SetStepped(false);  // on their own again
    m_scheduleHuds.clear();
    m_scheduleHps.clear();
}

// The running rings are stepped here, in the order they began (their order under
// ParentSchedule too), and sleep in the tree walk: a busy shop has a ring over every
// working station, and the walk over them cost more than their steps. As when the walk
// stepped them, this comes after the walk of the panel's tree, and a ring that ended in its
// step leaves the list in the same frame.
void UIHudPanel::Update() {
    if (!m_scheduleHuds.empty()) {
        const std::optional<HudPlacement::View> view = HudPlacement::SightNow();
        if (view && !(m_sight && HudPlacement::SameView(m_sight->view, *view))) {
            m_sight = HudPlacement::Sight{*view, m_sight ? m_sight->epoch + 1 : 0};
        }
        const HudPlacement::Sight* sight = view ? &*m_sight : nullptr;
        // The walk of this panel's tree reaches a ring in the container when both are
        // active: that is checked without climbing the tree for every ring.
        const bool containerShown = ParentSchedule && ParentSchedule->ActiveSelf() && ParentSchedule->Parent() == &Root();
        const std::size_t count = m_scheduleHuds.size();
        for (std::size_t i = 0; i < count && i < m_scheduleHuds.size(); ++i) {
            HudSchedule* ring = m_scheduleHuds[i];
            const UiNode& node = ring->Node();
            const bool shown = node.Parent() == ParentSchedule && containerShown ? node.ActiveSelf() : node.ActiveInHierarchy();
            if (shown) ring->Step(sight);
        }
    }
    DropFinished(m_scheduleHuds);
}

UiNode* UIHudPanel::Place(UiNode* parent, UiNode* templ, Node* obj, float scale) {
    if (!parent || !templ) return nullptr;
    UiNode* widget = nullptr;
    for (const auto& child : parent->Children()) {
        if (!child->ActiveSelf()) {
            widget = child.get();
            break;
        }
    }
    if (!widget) {
        auto copy = templ->Clone();
        copy->SetName(templ->Name());
        widget = parent->AddChild(std::move(copy));
        if (!widget) return nullptr;
    }
    widget->SetAsLastSibling();
    widget->SetActive(true);
    widget->Layout().localScale = {scale, scale};
    if (obj) HudPlacement::PlaceOver(*widget, *obj);
    return widget;
}

void UIHudPanel::ShowHudSchedule(Node* obj, float time) {
    DropFinished(m_scheduleHuds);
    UiNode* widget = Place(ParentSchedule, Hud_schedule, obj, kScheduleScale);
    auto* ring = widget ? widget->GetComponent<HudSchedule>() : nullptr;
    if (!ring) return;
    ring->Begin(time, obj);
    ring->SetStepped(ring->IsRunning());  // stepped by Update above
    if (ring->IsRunning()) m_scheduleHuds.push_back(ring);
}

void UIHudPanel::ShowHudNumber(Node* obj, float amount) {
    UiNode* widget = Place(ParentNumber, Hud_number, obj, 1.0f);
    if (!widget) return;
    if (auto* text = widget->GetComponent<UiText>()) {
        text->SetText("+" + UnitConversion::StringDisplay(FloatText::Short(amount)));
    }
    if (auto* number = widget->GetComponent<HudNumber>()) number->Init(obj, {});
}

void UIHudPanel::ShowHudHP(Node* obj, int hp) {
    if (!obj) return;
    DropFinished(m_scheduleHps);
    UiNode* widget = Place(ParentHP, Hud_hp, obj, 1.0f);
    auto* bar = widget ? widget->GetComponent<HudHp>() : nullptr;
    if (!bar) return;
    bar->Init(obj->Find("HudPos"), {}, hp, obj->Name());
    m_scheduleHps.push_back(bar);
}

void UIHudPanel::OnHitHudHpOwner(Node* hit) {
    if (!hit) return;
    const std::string key = hit->Name();
    // A bar at zero reports it, and the event that ends on it clears every bar
    // (OnClearMachineHud) before LostHp returns: walk a copy, and drop a finished bar
    // only if the list still holds it.
    const std::vector<HudHp*> bars = m_scheduleHps;
    for (auto i = bars.rbegin(); i != bars.rend(); ++i) {
        HudHp* bar = *i;
        if (std::find(m_scheduleHps.begin(), m_scheduleHps.end(), bar) == m_scheduleHps.end()) continue;
        if (bar->FollowKey != key) continue;
        if (bar->LostHp(1)) std::erase(m_scheduleHps, bar);
    }
}

void UIHudPanel::OnClearMachineHud() {
    // End may raise nothing, but copy first so the walk never sees the list change.
    const std::vector<HudHp*> bars = std::move(m_scheduleHps);
    m_scheduleHps.clear();
    for (HudHp* bar : bars) bar->End();
}
