#pragma once
// A small procedural animation of a UI node, the UI's stand-in for an animator: the
// attention pulse of a waiting button, a flash that plays when an effect is switched on.
// It restarts whenever its node becomes active; disabling it stops it and puts the node
// back to its resting scale and alpha. Runs on game time unless told to ignore the time
// scale; advanced by UiNode::UpdateTree.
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

    Clip GetClip() const { return m_clip; }
    void SetClip(Clip clip) { m_clip = clip; }
    float Duration() const { return m_duration; }
    void SetDuration(float seconds) { m_duration = seconds; }
    float Amplitude() const { return m_amplitude; }
    void SetAmplitude(float amplitude) { m_amplitude = amplitude; }
    bool IgnoreTimeScale() const { return m_ignoreTimeScale; }
    void SetIgnoreTimeScale(bool ignore) { m_ignoreTimeScale = ignore; }
    // Playback speed; 0 freezes it where it is.
    float Speed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }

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
