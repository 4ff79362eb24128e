/*
 * Counts elapsed time while the effect plays and switches its node off once the duration is
 * reached; activation, by Play() or from elsewhere, restarts the count through OnEnable().
 */
#include "engine/scene/ParticleEffect.h"

#include "engine/core/Time.h"
#include "engine/scene/Node.h"

std::unique_ptr<Component> ParticleEffect::Clone() const {
    auto copy = std::make_unique<ParticleEffect>(*this);
    copy->m_onStopped = nullptr;
    return copy;
}

void ParticleEffect::Play() {
    GetNode()->SetActive(true);  // OnEnable restarts it when it was inactive
    m_elapsed = 0.0f;
    m_playing = true;
}

void ParticleEffect::Stop() {
    if (!m_playing) return;
    // Cleared first, so a nested Stop() returns early; the callback comes last and may call Play()
    // again.
    m_playing = false;
    GetNode()->SetActive(false);
    if (m_onStopped) m_onStopped();
}

void ParticleEffect::OnEnable() {
    m_elapsed = 0.0f;
    m_playing = true;
}

void ParticleEffect::OnDisable() { m_playing = false; }

void ParticleEffect::Update() {
    if (!m_playing) return;
    m_elapsed += m_unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime;
    if (m_elapsed >= m_duration) Stop();
}
