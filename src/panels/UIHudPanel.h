#pragma once
// The screen-space layer over the shop (AnimationUnderPage layer): progress rings over
// working machines, floating "+amount" labels over paying customers and hit-point bars
// over random-event targets, each created from its template under its container and
// recycled once it has switched itself off.
// Controls: ParentSchedule, ParentNumber, ParentHP (the containers) and the inactive
// templates Templates/Hud_schedule, Templates/Hud_number, Templates/Hud_hp.
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIPanelData.h"
#include "panels/HudPlacement.h"

#include <optional>
#include <vector>

class Node;
class UiNode;
class HudSchedule;
class HudHp;

struct UIHudPanelData : UIPanelData {};

class UIHudPanel : public UIPanel {
public:
    static constexpr const char* kName = "UIHudPanel";
    static constexpr float kScheduleScale = 0.8f;

    static void BuildAsset(UiNode& root);

    void ShowHudSchedule(Node* obj, float time);
    void ShowHudNumber(Node* obj, float amount);
    void ShowHudHP(Node* obj, int hp);
    void OnHitHudHpOwner(Node* hit);
    void OnClearMachineHud();

    // Rings still running, and bars still attached to a target.
    const std::vector<HudSchedule*>& ScheduleHuds() const { return m_scheduleHuds; }
    const std::vector<HudHp*>& ScheduleHps() const { return m_scheduleHps; }

protected:
    void OnInit(const std::shared_ptr<UIPanelData>& data) override;
    void OnClose() override;
    void Update() override;

private:
    // A widget under `parent` for a new use: the least recently used one that has
    // switched itself off, else a new copy of `templ`; made the last child, active, at
    // `scale`, over `obj`. Any finished widget is taken before a copy is made, so a
    // container holds no more widgets than were ever shown at once.
    UiNode* Place(UiNode* parent, UiNode* templ, Node* obj, float scale);

    // Only widgets still in use are kept: a list of every use would grow all session.
    std::vector<HudSchedule*> m_scheduleHuds;
    // How the scene was seen when the rings were last stepped, numbered by its changes.
    std::optional<HudPlacement::Sight> m_sight;
    std::vector<HudHp*> m_scheduleHps;
    UiNode* Hud_number = nullptr;
    UiNode* ParentNumber = nullptr;
    UiNode* Hud_schedule = nullptr;
    UiNode* ParentSchedule = nullptr;
    UiNode* Hud_hp = nullptr;
    UiNode* ParentHP = nullptr;
};
