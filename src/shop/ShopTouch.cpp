/*
 * Keeps one shared touch state that OnTouch writes between frames, the scene scripts read during a
 * frame and EndFrame partly clears. The flags add up, so a press and a release arriving between
 * two frames are both seen.
 */
#include "shop/ShopTouch.h"

#include "engine/scene/Camera.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/PanelManager.h"

ShopTouch::State& ShopTouch::S() {
    static State state;
    return state;
}

std::string ShopTouch::OnTouch(SceneManager& scene, Vector2 screenPoint, Vector2 screenSize, int phase) {
    State& s = S();
    s.position = screenPoint;
    s.screenSize = screenSize;
    switch (phase) {
        case Press:
            s.began = true;
            s.pressPosition = screenPoint;
            s.down = true;
            break;
        case Move: s.moved = true; break;
        case Release:
            s.released = true;
            s.down = false;
            break;
        default: return "none";
    }
    const Camera* camera = scene.MainCamera();
    if (!camera) return "none";
    const Ray ray = camera->ScreenPointToRay(screenPoint, screenSize.x, screenSize.y);
    // Layers are tried in the order of kHitLayers and the first with a hit answers, even if a
    // later layer has something nearer.
    for (int layer : kHitLayers) {
        if (const auto hit = scene.Raycast(ray, 100.0f, LayerMask::Of(layer))) return "scene:" + hit->node->Path();
    }
    return "none";
}

std::string ShopTouch::HandleSceneTouch(SceneManager& scene, Vector2 screenSize, Vector2 referencePoint, int phase) {
    const Vector2 window = PanelManager::Instance().Scaler().ReferenceToWindow(referencePoint);
    return OnTouch(scene, window, screenSize, phase);
}

void ShopTouch::EndFrame() {
    State& s = S();
    // Position and down survive, as a held finger lasts over many frames.
    s.began = s.moved = s.released = false;
}

void ShopTouch::Reset() { S() = State{}; }
