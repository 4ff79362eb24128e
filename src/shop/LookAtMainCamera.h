#pragma once
// Keeps a flat figure of the shop turned to the camera (a billboard), wherever the camera
// has been dragged to.
#include "engine/scene/Behaviour.h"

class LookAtMainCamera : public Behaviour {
protected:
    void Update() override;
};
