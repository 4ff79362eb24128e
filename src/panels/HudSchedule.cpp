/*
 * Drives one timed ring, with m_allTime doubling as the running flag. Begin resets the fill, the
 * clock and both placement memos, Step advances the clock, and End clears the flag.
 */
#include "panels/HudSchedule.h"

#include "engine/core/Time.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiNode.h"
#include "panels/HudPlacement.h"

void HudSchedule::Awake() {
    if (UiNode* fill = Node().Find("value")) value = fill->GetComponent<UiImage>();
}

float HudSchedule::Fill() const { return value ? value->FillAmount() : 0.0f; }

void HudSchedule::Begin(float time, ::Node* followTrs) {
    if (value) value->SetFillAmount(0.0f);
    m_followTrs = followTrs ? followTrs->WeakRef() : std::weak_ptr<::Node>{};
    m_follow = followTrs;
    m_placement = {};
    m_sightPlacement = {};
    m_allTime = time;
    m_curTime = 0.0f;
    if (m_allTime <= 0.0f) End();
}

void HudSchedule::End() {
    m_allTime = 0.0f;
    // Begin does not switch the node back on, so whoever reuses the ring has to activate it.
    Node().SetActive(false);
}

void HudSchedule::Update() { Step(); }

void HudSchedule::Step(const HudPlacement::Sight* sight) {
    if (m_allTime <= 0.0f) return;
    // Single-threaded: a followed node not yet expired is alive for this call, and checking
    // spares the per-frame reference count of a lock.
    if (m_follow && !m_followTrs.expired()) {
        if (sight) HudPlacement::PlaceOver(Node(), *m_follow, {}, m_sightPlacement, *sight);
        else HudPlacement::PlaceOver(Node(), *m_follow, {}, m_placement);
    }
    m_curTime += Time::deltaTime;
    // The early return above keeps this divisor positive. The last step can pass slightly more
    // than 1: 1.9 of 2 seconds plus a 0.2 frame gives 1.05.
    if (value) value->SetFillAmount(m_curTime / m_allTime);
    if (m_allTime <= m_curTime) End();
}
