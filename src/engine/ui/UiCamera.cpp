/*
 * Both conversions forward to the scaler, so they follow its current scale and centring.
 */
#include "engine/ui/UiCamera.h"

#include "engine/ui/UiCanvasScaler.h"

Vector2 UiCamera::ScreenToWorldPoint(Vector2 screen) const { return m_scaler->WindowToReference(screen); }

Vector2 UiCamera::WorldToScreenPoint(Vector2 canvas) const { return m_scaler->ReferenceToWindow(canvas); }
