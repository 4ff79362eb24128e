#pragma once
// Where a scene object is seen on the panel canvas: its world position projected to the
// screen by the scene's main camera, then taken back to reference pixels. Shared by the
// widgets the HUD panel lays over the shop.
#include "engine/scene/Vector3.h"

class Node;
class UiNode;

class HudPlacement {
public:
    // Puts the widget's pivot over `followed` + `offset`; false (the widget stays where it
    // is) when there is no scene camera.
    static bool PlaceOver(UiNode& widget, const Node& followed, const Vector3& offset = {});
};
