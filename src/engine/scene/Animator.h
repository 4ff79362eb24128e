#pragma once
// Plays one named state at a time. normalizedTime counts cycles of the state's clip
// (0 at the start, 1 after one clip length, 2.5 halfway through the third cycle); it advances
// by frame time × speed ÷ clip length, by scaled time unless told to ignore the time scale.
// States may be declared with their clip lengths; once any is declared, Play refuses others.
#include "engine/scene/Behaviour.h"

#include <map>
#include <string>
#include <string_view>

class Animator : public Behaviour {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Animator>(*this); }
    static constexpr float kDefaultClipLength = 1.0f;  // seconds

    // Declares a state and its clip length in seconds (lengths ≤ 0 become the default).
    void AddState(std::string name, float clipLength = kDefaultClipLength);
    bool HasState(std::string_view name) const;

    // Starts the state from its beginning, also when it is the current one.
    void Play(std::string_view stateName);
    const std::string& CurrentState() const { return m_state; }
    bool IsPlaying(std::string_view stateName) const { return m_state == stateName; }
    float NormalizedTime() const { return m_normalizedTime; }

    float Speed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }
    bool UsesUnscaledTime() const { return m_unscaledTime; }
    void SetUseUnscaledTime(bool unscaled) { m_unscaledTime = unscaled; }

protected:
    void Update() override;

private:
    float ClipLength() const;

    std::map<std::string, float, std::less<>> m_states;
    std::string m_state;
    // The clip length of m_state, looked up when the state or the declarations change: a
    // shop full of customers advances every animator every frame.
    float m_clipLength = kDefaultClipLength;
    float m_normalizedTime = 0.0f;
    float m_speed = 1.0f;
    bool m_unscaledTime = false;
};
