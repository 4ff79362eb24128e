#pragma once
// Puts the start-up script on its scene object: enabling the object runs the start-up
// sequence, each frame raises the per-frame event, application messages reach the gate.
#include "engine/scene/Behaviour.h"
#include "frame/GameGate.h"

class GameGateBehaviour : public Behaviour {
public:
    GameGate& Gate() { return m_gate; }

protected:
    void OnEnable() override { m_gate.OnEnable(); }
    void Update() override { m_gate.Update(); }
    void OnApplicationFocus(bool hasFocus) override { m_gate.OnApplicationFocus(hasFocus); }
    void OnApplicationPause(bool paused) override { m_gate.OnApplicationPause(paused); }
    void OnApplicationQuit() override { m_gate.OnApplicationQuit(); }

private:
    GameGate m_gate;
};
