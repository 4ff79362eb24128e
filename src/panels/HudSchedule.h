#pragma once
// A progress ring over a working station or counter: fills from 0 to 1 over the given
// time of scaled game time, following its node, then switches itself off (free for reuse).
// Expects a child "value" holding the fill image.
#include "engine/scene/Node.h"
#include "engine/ui/UiComponent.h"
#include "panels/HudPlacement.h"

#include <memory>

class UiImage;

class HudSchedule : public UiComponent {
public:
    std::string ComponentName() const override { return "HudSchedule"; }

    // Fill 0, follow the node, run for `time` seconds. A time of zero or less has nothing
    // to show: the widget ends at once instead of standing still forever.
    void Begin(float time, ::Node* followTrs);
    void End();

    bool IsRunning() const { return m_allTime > 0.0f; }
    float AllTime() const { return m_allTime; }
    float CurTime() const { return m_curTime; }
    float Fill() const;

    void Awake() override;
    void Update() override;
    // One frame of the ring: follow the node, fill, end when the time is up. Its Update
    // does it, unless whoever began it steps it instead (the HUD panel steps all its
    // rings in one go, reading how the scene is seen once) and put the Update to sleep.
    void Step(const HudPlacement::Sight* sight = nullptr);
    // Whoever steps the ring puts its Update to sleep, and wakes it when it stops.
    void SetStepped(bool stepped) { SetUpdateAsleep(stepped); }
    std::unique_ptr<UiComponent> Clone() const override { return std::make_unique<HudSchedule>(); }

    UiImage* value = nullptr;

private:
    // What a step reads first: a busy shop steps dozens of rings a frame.
    float m_allTime = 0.0f;
    float m_curTime = 0.0f;
    ::Node* m_follow = nullptr;              // valid while m_followTrs has not expired
    HudPlacement::SightMemo m_sightPlacement;  // stepped by its owner
    std::weak_ptr<::Node> m_followTrs;       // the scene may destroy it while the ring runs
    HudPlacement::Memo m_placement;          // stepping itself; a station keeps still while it works
};
