#include "panels/HudNumber.h"

#include "engine/ui/UiNode.h"
#include "frame/TimerEvent.h"
#include "panels/HudPlacement.h"

void HudNumber::Init(::Node* followTrs, const Vector3& offset) {
    m_followTrs = followTrs ? followTrs->WeakRef() : std::weak_ptr<::Node>{};
    m_offset = offset;
    if (auto follow = m_followTrs.lock()) HudPlacement::PlaceOver(Node(), *follow, m_offset);
    // A second Init restarts the second rather than letting the first timer cut it short.
    StopTimer();
    std::weak_ptr<UiNode> self = Node().WeakRef();
    m_hideTimer = Timer::DelayCallBack(kLifeSeconds, [self] {
        if (auto node = self.lock()) node->SetActive(false);
    });
}

void HudNumber::Update() {
    if (auto follow = m_followTrs.lock()) HudPlacement::PlaceOver(Node(), *follow, m_offset);
}

void HudNumber::OnDestroy() { StopTimer(); }

void HudNumber::StopTimer() {
    if (m_hideTimer && m_hideTimer->IsLive()) Timer::DestroyTimer(m_hideTimer);
    m_hideTimer.reset();
}
