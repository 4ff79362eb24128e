#pragma once
// A route marker: only its world position matters. `order` is scene data nobody reads.
#include "engine/scene/Behaviour.h"

class WayPointUnit : public Behaviour {
public:
    int order = 0;
};
