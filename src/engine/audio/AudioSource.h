#pragma once
// A voice that plays one clip, looping or once, after an optional delay. Its state is kept
// on the unscaled game clock (engine/core/Time.h), so a silent device and a real one agree
// on what is playing; the mixer only renders it.
#include "engine/audio/AudioClip.h"

#include <memory>

class AudioSystem;

class AudioSource {
public:
    void SetClip(std::shared_ptr<AudioClip> clip) { m_clip = std::move(clip); }
    const std::shared_ptr<AudioClip>& Clip() const { return m_clip; }
    bool loop = false;
    float volume = 1.0f;

    void SetMute(bool mute);
    bool Mute() const { return m_mute; }

    void Play(double delay = 0.0);
    void Stop();
    void Pause();
    void UnPause();
    // True from the end of the delay until the clip ends (forever when looping); false while
    // paused or stopped.
    bool IsPlaying() const;
    bool IsPaused() const { return m_paused; }

    // Plays `clip` once over this source without changing what it plays itself.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale);

private:
    friend class AudioSystem;
    double Elapsed() const;

    std::shared_ptr<AudioClip> m_clip;
    bool m_mute = false;
    bool m_started = false;  // Play() called and not stopped
    bool m_paused = false;
    double m_startAt = 0;        // unscaled time at which the clip begins
    double m_pausedElapsed = 0;  // position when paused
    int m_channel = -1;          // mixer channel while rendered
    bool m_onMixer = false;
};
