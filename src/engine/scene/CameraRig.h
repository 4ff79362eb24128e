#pragma once
// The shop's camera rig, three nodes deep:
//   CameraRoot   placed high above the ground and tilted down (with an optional yaw);
//   CameraRig    the node the player pans: its local x and y move the view right and up on
//                the screen, in world units, starting from (0, 0, 0);
//   Main Camera  the orthographic camera, at the rig's origin.
// With the rig and the camera at local zero, `focus` is seen at the centre of the screen.
#include "engine/scene/Vector3.h"

#include <string>

class Camera;
class Node;
class SceneManager;

struct CameraRigSettings {
    std::string rootName = "CameraRoot";
    std::string rigName = "CameraRig";
    std::string cameraName = "Main Camera";
    Vector3 focus;                  // ground point seen at the centre of the screen
    float tiltDegrees = 50.0f;      // downward angle from the horizontal
    float yawDegrees = 0.0f;        // turn about the world's up axis
    float distance = 20.0f;         // from the focus back along the view, so the camera stays above ground
    float orthographicSize = 5.0f;  // half the visible height in world units
};

class CameraRig {
public:
    // Builds the three nodes as a new root and returns the rig (the camera's parent).
    static Node* Build(SceneManager& scene, const CameraRigSettings& settings = {});
    static Camera* CameraOf(Node* rig);
};
