#pragma once
// The camera of the panel canvas: it turns screen (window) pixels into canvas positions
// in reference pixels and back. HUD widgets are placed by projecting a scene object to the
// screen with the scene camera and taking that screen point back to the canvas here.
#include "engine/scene/Vector2.h"

class UiCanvasScaler;

class UiCamera {
public:
    explicit UiCamera(const UiCanvasScaler& scaler) : m_scaler(&scaler) {}

    Vector2 ScreenToWorldPoint(Vector2 screen) const;
    Vector2 WorldToScreenPoint(Vector2 canvas) const;

private:
    const UiCanvasScaler* m_scaler;
};
