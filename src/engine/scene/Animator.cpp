#include "engine/scene/Animator.h"

#include "engine/core/Debuger.h"
#include "engine/core/Time.h"
#include "engine/scene/Node.h"

void Animator::AddState(std::string name, float clipLength) {
    m_states[std::move(name)] = clipLength > 0.0f ? clipLength : kDefaultClipLength;
    m_clipLength = ClipLength();
}

bool Animator::HasState(std::string_view name) const { return m_states.find(name) != m_states.end(); }

void Animator::Play(std::string_view stateName) {
    if (!m_states.empty() && !HasState(stateName)) {
        Debuger::LogWarning("Animator on " + GetNode()->Path() + ": no state named \"" + std::string(stateName) + "\"");
        return;
    }
    m_state = std::string(stateName);
    m_clipLength = ClipLength();
    m_normalizedTime = 0.0f;
}

float Animator::ClipLength() const {
    const auto it = m_states.find(m_state);
    return it == m_states.end() ? kDefaultClipLength : it->second;
}

void Animator::Update() {
    if (m_state.empty()) return;
    const float dt = m_unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime;
    m_normalizedTime += dt * m_speed / m_clipLength;
}
