#include "shop/CameraCtrl.h"

#include "engine/core/Time.h"
#include "engine/scene/Camera.h"
#include "engine/scene/CameraRig.h"
#include "engine/scene/Node.h"
#include "engine/ui/AnimSystem.h"
#include "player/UserDataManager.h"
#include "shop/ShopLayout.h"
#include "shop/ShopTouch.h"

#include <algorithm>
#include <cmath>

namespace {

float Lerp(float from, float to, float t) { return from + (to - from) * t; }

// Any screen of the game's shape serves: the view is orthographic, so the rig's step that
// centres a point does not depend on the pixel count.
constexpr float kScreenWidth = 1536.0f;
constexpr float kScreenHeight = 2726.0f;
// The rig's y range excludes `down` itself: a focus stays just inside it.
constexpr float kInside = 0.001f;

}  // namespace

void CameraCtrl::ApplyLayout(const ShopCameraLayout& layout) {
    speed = layout.speed;
    smooth = layout.smooth;
    left = layout.left;
    right = layout.right;
    down = layout.down;
    up = layout.up;
}

Vector3 CameraCtrl::FocusPosition(const Vector3& world) {
    Node* rig = GetNode();
    const Camera* camera = CameraRig::CameraOf(rig);
    if (!rig || !camera) return rig ? rig->LocalPosition() : Vector3();
    // How the point moves on the screen per unit of the rig's x and y, measured rather than
    // derived, so a turned or tilted rig needs no special case.
    const Vector3 at = rig->LocalPosition();
    const auto seen = [&](const Vector3& rigPosition) {
        rig->SetLocalPosition(rigPosition);
        const Vector3 s = camera->WorldToScreenPoint(world, kScreenWidth, kScreenHeight);
        return Vector2(s.x, s.y);
    };
    const Vector2 s0 = seen(at);
    const Vector2 ax = seen(at + Vector3(1.0f, 0.0f, 0.0f)) - s0;
    const Vector2 ay = seen(at + Vector3(0.0f, 1.0f, 0.0f)) - s0;
    rig->SetLocalPosition(at);
    const Vector2 miss = Vector2(kScreenWidth * 0.5f, kScreenHeight * 0.5f) - s0;
    const float det = ax.x * ay.y - ax.y * ay.x;
    if (std::abs(det) < 1e-6f) return at;
    const float dx = (miss.x * ay.y - miss.y * ay.x) / det;
    const float dy = (ax.x * miss.y - ax.y * miss.x) / det;
    return {std::clamp(at.x + dx, left, right), std::clamp(at.y + dy, std::min(down + kInside, up), up), at.z};
}

void CameraCtrl::FocusOn(const Vector3& world) {
    Node* rig = GetNode();
    if (!rig) return;
    const Vector3 target = FocusPosition(world);
    AnimSystem::StopAnim(*rig);
    m_focusing = true;
    auto alive = rig->WeakRef();
    AnimSystem::Move(*rig, std::nullopt, target, 0.0f, kFocusSeconds, true, InterpType::OutQuad, true, RepeatType::Once,
                     1, nullptr, [this, alive] {
                         if (alive.lock()) m_focusing = false;
                     });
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
        if (m_focusing) {
            AnimSystem::StopAnim(rig);  // a focus glide gives way to the player's hand
            m_focusing = false;
        }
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
