#pragma once
// The load-time hook: whatever scene the application opened, the play scene "GameScene"
// ends up loaded, except in the scene "Test", which stays put.
#include "engine/scene/SceneManager.h"

struct InitializeOnLoad {
    static void Initialize(SceneManager& scene) {
        if (scene.ActiveSceneName() != "Test") scene.LoadScene("GameScene");
    }
};
