#pragma once
// A floating "+amount" over the place where coins were earned. It follows its node and
// switches itself off one second of scaled time after Init (free for reuse).
#include "engine/scene/Node.h"
#include "engine/scene/Vector3.h"
#include "engine/ui/UiComponent.h"
#include "frame/Timer.h"
#include "panels/HudPlacement.h"

#include <memory>

class HudNumber : public UiComponent {
public:
    static constexpr float kLifeSeconds = 1.0f;

    std::string ComponentName() const override { return "HudNumber"; }

    void Init(::Node* followTrs, const Vector3& offset);

    void Update() override;
    void OnDestroy() override;
    std::unique_ptr<UiComponent> Clone() const override { return std::make_unique<HudNumber>(); }

private:
    void StopTimer();

    std::weak_ptr<::Node> m_followTrs;  // the scene may destroy it while the label shows
    ::Node* m_follow = nullptr;          // valid while m_followTrs has not expired
    Vector3 m_offset{};
    HudPlacement::ExactMemo m_placement;  // a paying customer mostly stands still
    TimerEventPtr m_hideTimer;
};
