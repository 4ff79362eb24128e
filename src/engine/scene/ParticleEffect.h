#pragma once
// A one-shot effect: it plays for its duration whenever its node becomes active (or Play() is
// called), then deactivates its own node so a pool can reuse it. Time is scaled unless the
// effect is told to ignore the time scale.
#include "engine/scene/Behaviour.h"

#include <functional>

class ParticleEffect : public Behaviour {
public:
    // The copy keeps duration and time mode; the stop callback stays with the original.
    std::unique_ptr<Component> Clone() const override;
    float Duration() const { return m_duration; }
    void SetDuration(float seconds) { m_duration = seconds > 0.0f ? seconds : 0.0f; }
    bool UsesUnscaledTime() const { return m_unscaledTime; }
    void SetUseUnscaledTime(bool unscaled) { m_unscaledTime = unscaled; }
    // Called once each time the effect finishes (after its node was deactivated).
    void SetOnStopped(std::function<void()> onStopped) { m_onStopped = std::move(onStopped); }

    // Activates the node and starts from the beginning.
    void Play();
    void Stop();
    bool IsPlaying() const { return m_playing; }
    float Elapsed() const { return m_elapsed; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float m_duration = 1.0f;
    float m_elapsed = 0.0f;
    bool m_unscaledTime = false;
    bool m_playing = false;
    std::function<void()> m_onStopped;
};
