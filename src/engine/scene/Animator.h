#pragma once
// Plays one named state at a time. normalizedTime counts cycles of the state's clip
// (0 at the start, 1 after one clip length, 2.5 halfway through the third cycle); it advances
// by frame time × speed ÷ clip length, by scaled time unless told to ignore the time scale,
// while the animator is active and enabled.
// States may be declared with their clip lengths; once any is declared, Play refuses others.
// The time is read off the game clock when asked for, not added up in a frame step: a busy
// shop has an animator on every customer and every station, and nothing in a frame reads it.
#include "engine/scene/Behaviour.h"

#include <map>
#include <string>
#include <string_view>

class Animator : public Behaviour {
public:
    // A copy starts where this one stands and counts once it is enabled itself.
    std::unique_ptr<Component> Clone() const override {
        auto copy = std::make_unique<Animator>(*this);
        copy->m_normalizedTime = NormalizedTime();
        copy->m_running = false;
        return copy;
    }
    static constexpr float kDefaultClipLength = 1.0f;  // seconds

    // Declares a state and its clip length in seconds (lengths ≤ 0 become the default).
    void AddState(std::string name, float clipLength = kDefaultClipLength);
    bool HasState(std::string_view name) const;

    // Starts the state from its beginning, also when it is the current one.
    void Play(std::string_view stateName);
    const std::string& CurrentState() const { return m_state; }
    bool IsPlaying(std::string_view stateName) const { return m_state == stateName; }
    float NormalizedTime() const { return m_normalizedTime + SinceAnchor(); }

    float Speed() const { return m_speed; }
    void SetSpeed(float speed);
    bool UsesUnscaledTime() const { return m_unscaledTime; }
    void SetUseUnscaledTime(bool unscaled);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float ClipLength() const;
    double Clock() const;
    // Cycles played since m_anchor at the current speed and clip length.
    float SinceAnchor() const;
    // Adds those cycles to m_normalizedTime and starts counting again from now; called
    // before anything the rate depends on changes.
    void Fold();

    std::map<std::string, float, std::less<>> m_states;
    std::string m_state;
    // The clip length of m_state, looked up when the state or the declarations change: a
    // shop full of customers advances every animator every frame.
    float m_clipLength = kDefaultClipLength;
    float m_normalizedTime = 0.0f;
    float m_speed = 1.0f;
    bool m_unscaledTime = false;
    bool m_running = false;  // between OnEnable and OnDisable
    double m_anchor = 0.0;   // the clock when counting last started
};
