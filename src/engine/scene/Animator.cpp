#include "engine/scene/Animator.h"

#include "engine/core/Debuger.h"
#include "engine/core/Time.h"
#include "engine/scene/Node.h"

void Animator::AddState(std::string name, float clipLength) {
    Fold();  // the time played so far counts at the old length
    m_states[std::move(name)] = clipLength > 0.0f ? clipLength : kDefaultClipLength;
    m_clipLength = ClipLength();
}

bool Animator::HasState(std::string_view name) const { return m_states.find(name) != m_states.end(); }

void Animator::Play(std::string_view stateName) {
    // One lookup serves the check and the clip length: a line of customers starts and stops
    // walking many times a second.
    const auto it = m_states.find(stateName);
    if (!m_states.empty() && it == m_states.end()) {
        Debuger::LogWarning("Animator on " + GetNode()->Path() + ": no state named \"" + std::string(stateName) + "\"");
        return;
    }
    m_state.assign(stateName);
    m_clipLength = it == m_states.end() ? kDefaultClipLength : it->second;
    m_normalizedTime = 0.0f;
    m_anchor = Clock();
}

float Animator::ClipLength() const {
    const auto it = m_states.find(m_state);
    return it == m_states.end() ? kDefaultClipLength : it->second;
}

void Animator::SetSpeed(float speed) {
    if (speed == m_speed) return;  // customers set theirs every frame
    Fold();
    m_speed = speed;
}

void Animator::SetUseUnscaledTime(bool unscaled) {
    if (unscaled == m_unscaledTime) return;
    Fold();
    m_unscaledTime = unscaled;
    m_anchor = Clock();
}

void Animator::OnEnable() {
    m_running = true;
    m_anchor = Clock();
}

void Animator::OnDisable() {
    Fold();
    m_running = false;
}

double Animator::Clock() const { return m_unscaledTime ? Time::unscaledTime : Time::time; }

float Animator::SinceAnchor() const {
    if (!m_running || m_state.empty()) return 0.0f;
    return static_cast<float>((Clock() - m_anchor) * m_speed / m_clipLength);
}

void Animator::Fold() {
    m_normalizedTime += SinceAnchor();
    m_anchor = Clock();
}
