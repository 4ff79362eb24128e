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
