#pragma once
// Spins a decoration about the world's downward axis by a fixed angle each frame (not per
// second: the frame rate sets the pace, as the decorations were tuned).
#include "engine/scene/Behaviour.h"

class GameObjectRotate : public Behaviour {
public:
    float RotateSpeed = 0.02f;  // degrees per frame

protected:
    void Update() override;
};
