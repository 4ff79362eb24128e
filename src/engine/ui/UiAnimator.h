#pragma once
// A small procedural animation of a UI node, the UI's stand-in for an animator: the
// attention pulse of a waiting button, a flash that plays when an effect is switched on.
// It restarts whenever its node becomes active; disabling it stops it and puts the node
// back to its resting scale and alpha. Runs on game time unless told to ignore the time
// scale; advanced by UiNode::UpdateTree. A fade or pop that reached its end holds its last
// state and sleeps (Elapsed stops there) until it is played again or its clip is changed;
// a disabled one sleeps until enabled.
#include "engine/scene/Vector2.h"
#include "engine/ui/UiComponent.h"

#include <memory>

class UiAnimator : public UiComponent {
public:
    enum class Clip {
        Pulse,    // scale breathes by `amplitude` around rest, one breath per `duration`, looping
        FadeOut,  // alpha 1 -> 0 over `duration`, then holds
        PopIn,    // scale grows from 0 past rest (by `amplitude`) and settles, over `duration`
    };

    // A changed clip may have more to show: the setters wake a clip that holds its end.
    Clip GetClip() const { return m_clip; }
    void SetClip(Clip clip) {
        m_clip = clip;
        SetUpdateAsleep(false);
    }
    float Duration() const { return m_duration; }
    void SetDuration(float seconds) {
        m_duration = seconds;
        SetUpdateAsleep(false);
    }
    float Amplitude() const { return m_amplitude; }
    void SetAmplitude(float amplitude) {
        m_amplitude = amplitude;
        SetUpdateAsleep(false);
    }
    bool IgnoreTimeScale() const { return m_ignoreTimeScale; }
    void SetIgnoreTimeScale(bool ignore) { m_ignoreTimeScale = ignore; }
    // Playback speed; 0 freezes it where it is.
    float Speed() const { return m_speed; }
    void SetSpeed(float speed) {
        m_speed = speed;
        SetUpdateAsleep(false);
    }

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Plays from the start (captures the resting scale and alpha first).
    void Restart();
    float Elapsed() const { return m_elapsed; }

    void Awake() override;
    void OnEnable() override { Restart(); }
    void OnDisable() override { Rest(); }
    void Update() override;
    // For tests and callers with their own clock.
    void Advance(float seconds);

    std::unique_ptr<UiComponent> Clone() const override;

private:
    void Apply();
    void Rest();
    float ClipDuration() const;  // a duration of zero or less plays over one second

    Clip m_clip = Clip::Pulse;
    float m_duration = 1.0f;
    float m_amplitude = 0.1f;
    float m_speed = 1.0f;
    bool m_ignoreTimeScale = false;
    bool m_enabled = true;
    float m_elapsed = 0.0f;
    Vector2 m_restScale{1, 1};
    float m_restAlpha = 1.0f;
};
