#include "shop/CameraCtrl.h"

#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "player/UserDataManager.h"
#include "shop/ShopLayout.h"
#include "shop/ShopTouch.h"

#include <algorithm>

namespace {

float Lerp(float from, float to, float t) { return from + (to - from) * t; }

}  // namespace

void CameraCtrl::ApplyLayout(const ShopCameraLayout& layout) {
    speed = layout.speed;
    smooth = layout.smooth;
    left = layout.left;
    right = layout.right;
    down = layout.down;
    up = layout.up;
}

void CameraCtrl::Update() {
    TouchFrame touch;
    touch.touchCount = ShopTouch::TouchCount();
    touch.began = ShopTouch::BeganThisFrame();
    touch.moved = ShopTouch::MovedThisFrame();
    touch.released = ShopTouch::ReleasedThisFrame();
    touch.position = ShopTouch::Position();
    touch.pressPosition = ShopTouch::PressPosition();
    // A press and its release in one frame (a quick tap) leave no finger down, yet the press
    // still starts a new touch: its tap must not inherit the last drag's mark.
    if (touch.began && touch.released && touch.touchCount == 0) touch.touchCount = 1;
    Step(touch, Time::deltaTime);
}

void CameraCtrl::Step(const TouchFrame& touch, float deltaTime) {
    Node* node = GetNode();
    if (!node) return;
    Node& rig = *node;
    UserDataManager& user = UserDataManager::instance();
    if (touch.touchCount == 1 && touch.began) {
        if (isHitUI && isHitUI(touch.position)) return;
        p1 = touch.pressPosition;
        pressPos = touch.pressPosition;
        myPos = rig.LocalPosition();
        isDrag = true;
        user.IsDragCamera = false;
    }
    if (touch.touchCount == 1 && touch.moved) {
        if (!isDrag) return;
        p2 = touch.position;
        // Screen y grows downward while the rig's y moves the view up: flip the pixel y so
        // the shop follows the finger on both axes.
        const Vector3 current = rig.LocalPosition();
        const Vector3 candidate(current.x + speed * (p2.x - p1.x), current.y + speed * -(p2.y - p1.y), current.z);
        const float t = std::clamp(deltaTime * smooth, 0.0f, 1.0f);
        // Each axis has its own range: leaving one does not stop the other.
        if (left <= candidate.x && candidate.x <= right) {
            const Vector3 p = rig.LocalPosition();
            rig.SetLocalPosition({Lerp(p.x, candidate.x, t), p.y, p.z});
        }
        if (down < candidate.y && candidate.y <= up) {
            const Vector3 p = rig.LocalPosition();
            rig.SetLocalPosition({p.x, Lerp(p.y, candidate.y, t), p.z});
        }
        const float dx = p2.x - p1.x;
        const float dy = p2.y - p1.y;
        const float fx = p2.x - pressPos.x;
        const float fy = p2.y - pressPos.y;
        if (dx * dx + dy * dy > kDragStepSqr || fx * fx + fy * fy > kDragStepSqr) user.IsDragCamera = true;
        p1 = p2;
    }
    if (touch.released) isDrag = false;
}
