/*
 * Turns the node toward the main camera's position on each update; without one it keeps its
 * rotation.
 */
#include "shop/LookAtMainCamera.h"

#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"

void LookAtMainCamera::Update() {
    const Camera* camera = GetNode()->Scene().MainCamera();
    if (!camera) return;
    GetNode()->LookAt(camera->GetNode()->Position());
}
