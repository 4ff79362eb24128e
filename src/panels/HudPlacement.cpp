#include "panels/HudPlacement.h"

#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/PanelManager.h"
#include "engine/ui/UiNode.h"

bool HudPlacement::PlaceOver(UiNode& widget, const Node& followed, const Vector3& offset) {
    SceneManager* scene = SceneManager::Active();
    Camera* camera = scene ? scene->MainCamera() : nullptr;
    if (!camera) return false;
    PanelManager& panels = PanelManager::Instance();
    const Vector2 window = panels.Scaler().WindowSize();
    const Vector3 screen = camera->WorldToScreenPoint(followed.Position() + offset, window.x, window.y);
    widget.SetWorldPosition(panels.Scaler().WindowToReference({screen.x, screen.y}));
    return true;
}

bool HudPlacement::PlaceOver(UiNode& widget, const Node& followed, const Vector3& offset, Memo& memo) {
    SceneManager* scene = SceneManager::Active();
    Camera* camera = scene ? scene->MainCamera() : nullptr;
    if (!camera) return false;
    const UiCanvasScaler& scaler = PanelManager::Instance().Scaler();
    Memo now;
    now.valid = true;
    now.target = followed.Position() + offset;
    now.cameraAt = camera->GetNode()->Position();
    now.cameraTurn = camera->GetNode()->Rotation();
    now.cameraSize = camera->OrthographicSize();
    now.window = scaler.WindowSize();
    now.reference = scaler.ReferenceResolution();
    now.match = scaler.Match();
    if (memo.valid && widget.LocalPosition() == memo.placed && now.target == memo.target &&
        now.cameraAt == memo.cameraAt && now.cameraTurn == memo.cameraTurn && now.cameraSize == memo.cameraSize &&
        now.window == memo.window && now.reference == memo.reference && now.match == memo.match) {
        return true;
    }
    if (!PlaceOver(widget, followed, offset)) return false;
    now.placed = widget.LocalPosition();
    memo = now;
    return true;
}
