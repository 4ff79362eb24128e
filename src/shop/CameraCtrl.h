#pragma once
// The script on the camera rig: one finger drags the rig across the shop, each axis kept
// inside its own range, and a touch that moved far enough is marked as a drag
// (UserDataManager::IsDragCamera) so that its release is not taken for a tap on a room.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/Vector3.h"

#include <functional>

struct ShopCameraLayout;

class CameraCtrl : public Behaviour {
public:
    // What the scene's touch did since the last frame, pointer in screen pixels (y down).
    struct TouchFrame {
        int touchCount = 0;
        bool began = false;
        bool moved = false;
        bool released = false;
        Vector2 position;
        Vector2 pressPosition;  // where a touch that began this frame was pressed
    };

    // A step of more than this many pixels (squared) turns the touch into a drag; so does
    // a pointer that has wandered as far from where it was pressed, however slowly (a slow
    // pan must not end in a tap on the room under it).
    static constexpr float kDragStepSqr = 100.0f;

    Vector2 pressPos;  // where the current touch was pressed
    Vector2 p1;
    Vector2 p2;
    Vector3 myPos;  // where the drag began; kept for inspection
    float speed = -0.0025f;
    float smooth = 50.0f;
    float up = 2.0f;
    float down = -1.5f;
    float left = -2.0f;
    float right = 4.0f;
    bool isDrag = false;
    // Whether the pointer is over the interface. Unset: the shell already hands the scene
    // only the touches the interface did not take, so a scene touch is never over a panel.
    std::function<bool(Vector2 position)> isHitUI;

    static constexpr float kFocusSeconds = 0.6f;

    void ApplyLayout(const ShopCameraLayout& layout);
    // Where the rig stands to show `world` at the centre of the screen, or as near to it as
    // the rig's ranges allow.
    Vector3 FocusPosition(const Vector3& world);
    // Glides the rig there in real time (the game may stand still); the next touch on the
    // shop stops the glide where it is and the player takes over.
    void FocusOn(const Vector3& world);
    // One frame of drag handling; Update runs it with the shop's touch and the frame time.
    void Step(const TouchFrame& touch, float deltaTime);

protected:
    void Update() override;

private:
    bool m_focusing = false;  // FocusOn's glide is running
};
