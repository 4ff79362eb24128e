/*
 * Tracks playback as a start time on the unscaled clock and derives the position from it, so
 * nothing has to be counted per frame. Each change of state also tells AudioSystem to render or
 * silence the voice. A delayed voice is not rendered here; AudioSystem::Update starts it once
 * IsPlaying turns true.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"

double AudioSource::Elapsed() const {
    if (m_paused) return m_pausedElapsed;
    return Time::unscaledTime - m_startAt;
}

void AudioSource::SetMute(bool mute) {
    m_mute = mute;
    if (m_onMixer) AudioSystem::Instance().Render(*this);
}

void AudioSource::Play(double delay) {
    AudioSystem::Instance().Silence(*this);
    m_started = m_clip != nullptr;
    m_paused = false;
    m_startAt = Time::unscaledTime + (delay > 0 ? delay : 0.0);
    if (m_started && delay <= 0) AudioSystem::Instance().Render(*this);
}

void AudioSource::Stop() {
    AudioSystem::Instance().Silence(*this);
    m_started = false;
    m_paused = false;
}

void AudioSource::Pause() {
    if (!m_started || m_paused) return;
    // Negative when paused during the delay: Play(2) paused after 0.5 s stores -1.5, so UnPause
    // sets the start 1.5 s ahead and leaves rendering to Update.
    m_pausedElapsed = Time::unscaledTime - m_startAt;
    m_paused = true;
    AudioSystem::Instance().Silence(*this);
}

void AudioSource::UnPause() {
    if (!m_paused) return;
    m_paused = false;
    m_startAt = Time::unscaledTime - m_pausedElapsed;
    if (m_pausedElapsed >= 0) AudioSystem::Instance().Render(*this);
}

bool AudioSource::IsPlaying() const {
    if (!m_started || m_paused || !m_clip) return false;
    const double t = Elapsed();
    if (t < 0) return false;
    return loop || t < m_clip->LengthSeconds();
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (clip) AudioSystem::Instance().RenderOneShot(*clip, volume * volumeScale, m_mute);
}
