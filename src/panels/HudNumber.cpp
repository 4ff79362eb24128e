#include "panels/HudNumber.h"

#include "engine/ui/UiNode.h"
#include "frame/TimerEvent.h"
#include "panels/HudPlacement.h"

void HudNumber::Init(::Node* followTrs, const Vector3& offset) {
    m_followTrs = followTrs ? followTrs->WeakRef() : std::weak_ptr<::Node>{};
    m_follow = followTrs;
    m_offset = offset;
    m_placement = {};
    if (auto follow = m_followTrs.lock()) HudPlacement::PlaceOver(Node(), *follow, m_offset);
    // A second Init restarts the second rather than letting the first timer cut it short.
    StopTimer();
    std::weak_ptr<UiNode> self = Node().WeakRef();
    m_hideTimer = Timer::DelayCallBack(kLifeSeconds, [self] {
        if (auto node = self.lock()) node->SetActive(false);
    });
}

void HudNumber::Update() {
    // Single-threaded: a followed node not yet expired is alive for this call.
    if (m_follow && !m_followTrs.expired()) HudPlacement::PlaceOver(Node(), *m_follow, m_offset, m_placement);
}

void HudNumber::OnDestroy() { StopTimer(); }

void HudNumber::StopTimer() {
    if (m_hideTimer && m_hideTimer->IsLive()) Timer::DestroyTimer(m_hideTimer);
    m_hideTimer.reset();
}
