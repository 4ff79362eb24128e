#pragma once
// Keeps its object across scene loads from the moment it is created.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"

class DontDestroyObj : public Behaviour {
protected:
    void Awake() override {
        if (SceneManager* scene = SceneManager::Active()) scene->DontDestroyOnLoad(GetNode());
    }
};
