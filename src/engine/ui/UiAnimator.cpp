/*
 * Drives a node's scale or alpha from a running clock. Advance adds to m_elapsed and Apply
 * computes the pose from that time and the stored resting values, not from the previous frame, so
 * rounding errors don't build up. Rest writes the resting values back and zeroes the clock;
 * Restart goes through it when the clock has moved, and a finished or disabled clip sleeps until a
 * setter or Restart wakes it.
 */
#include "engine/ui/UiAnimator.h"

#include "engine/core/Time.h"
#include "engine/ui/UiNode.h"

#include <algorithm>
#include <cmath>
#include <numbers>

void UiAnimator::Awake() {
    m_restScale = Node().Layout().localScale;
    m_restAlpha = Node().Alpha();
}

void UiAnimator::SetEnabled(bool enabled) {
    // Setting the same value again must not restart a running clip.
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    if (m_enabled) {
        Restart();
    } else {
        Rest();
    }
}

void UiAnimator::Restart() {
    SetUpdateAsleep(false);
    if (m_elapsed == 0.0f) {
        // Not yet moved from rest: what the node shows now is its resting state.
        m_restScale = Node().Layout().localScale;
        m_restAlpha = Node().Alpha();
    } else {
        Rest();
    }
    m_elapsed = 0.0f;
    // Shows the first frame at once: a PopIn goes to scale 0 here instead of staying full size
    // until the next update.
    if (m_enabled) Apply();
}

void UiAnimator::Rest() {
    Node().Layout().localScale = m_restScale;
    Node().SetAlpha(m_restAlpha);
    m_elapsed = 0.0f;
}

void UiAnimator::Update() { Advance(m_ignoreTimeScale ? Time::unscaledDeltaTime : Time::deltaTime); }

void UiAnimator::Advance(float seconds) {
    if (!m_enabled) {
        SetUpdateAsleep(true);  // until SetEnabled(true) plays it again
        return;
    }
    // The component stays awake here, so it carries on without a wake call once steps are positive
    // again.
    if (seconds <= 0.0f || m_speed == 0.0f) return;
    m_elapsed += seconds * m_speed;
    Apply();
    // A fade or pop that reached its end holds there: nothing changes until it is played again.
    if (m_clip != Clip::Pulse && m_elapsed >= ClipDuration()) SetUpdateAsleep(true);
}

float UiAnimator::ClipDuration() const { return m_duration > 0.0f ? m_duration : 1.0f; }

void UiAnimator::Apply() {
    const float duration = ClipDuration();
    UiNode& node = Node();
    switch (m_clip) {
        case Clip::Pulse: {
            // With duration 1 and amplitude 0.1, an elapsed time of 2.25 gives phase 0.25, sine 1
            // and scale 1.1 times rest.
            const float phase = std::fmod(m_elapsed, duration) / duration;
            const float s = 1.0f + m_amplitude * std::sin(phase * 2.0f * std::numbers::pi_v<float>);
            node.Layout().localScale = m_restScale * s;
            break;
        }
        case Clip::FadeOut: {
            const float t = std::clamp(m_elapsed / duration, 0.0f, 1.0f);
            // Scales the resting alpha: a node resting at 0.8 shows 0.4 halfway.
            node.SetAlpha(m_restAlpha * (1.0f - t));
            break;
        }
        case Clip::PopIn: {
            const float t = std::clamp(m_elapsed / duration, 0.0f, 1.0f);
            // Up to 1 + amplitude at 70 % of the time, then back to rest.
            const float s = t < 0.7f ? (t / 0.7f) * (1.0f + m_amplitude)
                                     : 1.0f + m_amplitude * (1.0f - (t - 0.7f) / 0.3f);
            node.Layout().localScale = m_restScale * s;
            break;
        }
    }
}

std::unique_ptr<UiComponent> UiAnimator::Clone() const {
    // The clock and resting values are not copied, as they belong to the node being animated.
    auto copy = std::make_unique<UiAnimator>();
    copy->m_clip = m_clip;
    copy->m_duration = m_duration;
    copy->m_amplitude = m_amplitude;
    copy->m_speed = m_speed;
    copy->m_ignoreTimeScale = m_ignoreTimeScale;
    copy->m_enabled = m_enabled;
    return copy;
}
