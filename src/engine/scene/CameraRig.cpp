/*
 * Builds a three-node chain whose root holds the tilt, yaw and distance, so that the rig below it
 * moves along the view's own axes.
 */
#include "engine/scene/CameraRig.h"

#include "engine/scene/Camera.h"
#include "engine/scene/SceneManager.h"

Node* CameraRig::Build(SceneManager& scene, const CameraRigSettings& settings) {
    Node* root = scene.CreateNode(settings.rootName);
    const Quaternion rotation = Quaternion::Euler(settings.tiltDegrees, settings.yawDegrees, 0.0f);
    root->SetLocalRotation(rotation);
    root->SetLocalPosition(settings.focus - rotation * Vector3::Forward() * settings.distance);
    Node* rig = root->CreateChild(settings.rigName);
    Node* cameraNode = rig->CreateChild(settings.cameraName);
    cameraNode->AddComponent<Camera>()->SetOrthographicSize(settings.orthographicSize);
    return rig;
}

// Inactive nodes are searched too, so a switched-off rig still yields its camera.
Camera* CameraRig::CameraOf(Node* rig) { return rig ? rig->GetComponentInChildren<Camera>(true) : nullptr; }
