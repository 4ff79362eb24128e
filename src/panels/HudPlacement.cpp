#include "panels/HudPlacement.h"

#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/PanelManager.h"
#include "engine/ui/UiNode.h"

#include <cstring>

namespace {
// The camera the followed point is seen through; none without an active scene.
Camera* SceneCamera() {
    SceneManager* scene = SceneManager::Active();
    return scene ? scene->MainCamera() : nullptr;
}
}  // namespace

bool HudPlacement::PlaceOver(UiNode& widget, const Node& followed, const Vector3& offset) {
    Camera* camera = SceneCamera();
    if (!camera) return false;
    PanelManager& panels = PanelManager::Instance();
    const Vector2 window = panels.Scaler().WindowSize();
    const Vector3 screen = camera->WorldToScreenPoint(followed.Position() + offset, window.x, window.y);
    widget.SetWorldPosition(panels.Scaler().WindowToReference({screen.x, screen.y}));
    return true;
}

namespace {
HudPlacement::View ViewOf(const Vector3& target, const Camera& camera, const UiCanvasScaler& scaler) {
    HudPlacement::View v;
    v.target = target;
    v.cameraAt = camera.GetNode()->Position();
    v.cameraTurn = camera.GetNode()->Rotation();
    v.cameraSize = camera.OrthographicSize();
    v.window = scaler.WindowSize();
    v.reference = scaler.ReferenceResolution();
    v.match = scaler.Match();
    return v;
}

// Whether the widget's local position still equals `placed`, without walking the parent
// chain where it need not: a widget whose anchors meet at its parent's pivot has the local
// position 0 + anchoredPosition whatever the parent's (finite) size, and 0 + a == b exactly
// when a == b. Any other widget asks its local position.
bool StillAt(const UiNode& widget, Vector2 placed) {
    const UiLayout& layout = widget.Layout();
    const UiNode* parent = widget.Parent();
    if (parent && layout.anchorMin == layout.anchorMax && layout.anchorMin == parent->Layout().pivot) {
        return layout.anchoredPosition == placed;
    }
    return widget.LocalPosition() == placed;
}
}  // namespace

bool HudPlacement::SameView(const View& a, const View& b) {
    return a.target == b.target && a.cameraAt == b.cameraAt && a.cameraTurn == b.cameraTurn &&
           a.cameraSize == b.cameraSize && a.window == b.window && a.reference == b.reference && a.match == b.match;
}

bool HudPlacement::PlaceOver(UiNode& widget, const Node& followed, const Vector3& offset, Memo& memo) {
    Camera* camera = SceneCamera();
    if (!camera) return false;
    const UiCanvasScaler& scaler = PanelManager::Instance().Scaler();
    Memo now;
    now.valid = true;
    now.view = ViewOf(followed.Position() + offset, *camera, scaler);
    if (memo.valid && SameView(now.view, memo.view) && StillAt(widget, memo.placed)) return true;
    if (!PlaceOver(widget, followed, offset)) return false;
    now.placed = widget.LocalPosition();
    memo = now;
    return true;
}

std::optional<HudPlacement::View> HudPlacement::SightNow() {
    Camera* camera = SceneCamera();
    if (!camera) return std::nullopt;
    return ViewOf({}, *camera, PanelManager::Instance().Scaler());
}

void HudPlacement::PlaceOver(UiNode& widget, const Node& followed, const Vector3& offset, SightMemo& memo, const Sight& sight) {
    const Vector3 target = followed.Position() + offset;
    if (memo.valid && memo.epoch == sight.epoch && memo.target == target && StillAt(widget, memo.placed)) return;
    if (!PlaceOver(widget, followed, offset)) return;
    memo = {true, sight.epoch, target, widget.LocalPosition()};
}

namespace {
static_assert(sizeof(UiLayout) == 12 * sizeof(float), "layouts are compared as plain floats");

// Bitwise: -0 and +0 may lead to different results, and a NaN equals itself here.
template <typename T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// The inputs of a placement of `widget` as they are now; false when the chain is too deep.
bool Read(const UiNode& widget, const Vector3& target, const Camera& camera, const UiCanvasScaler& scaler,
          HudPlacement::ExactMemo& out) {
    out.view = ViewOf(target, camera, scaler);
    out.widget = widget.Layout();
    out.ancestors = 0;
    for (const UiNode* n = widget.Parent(); n; n = n->Parent()) {
        if (out.ancestors == HudPlacement::ExactMemo::kChain) return false;
        out.chain[out.ancestors++] = n->Layout();
    }
    return true;
}

// Whether the inputs now are those `memo` holds, to the bit.
bool Unchanged(const UiNode& widget, const Vector3& target, const Camera& camera, const UiCanvasScaler& scaler,
               const HudPlacement::ExactMemo& memo) {
    static_assert(sizeof(HudPlacement::View) == 16 * sizeof(float), "views are compared as plain floats");
    if (!SameBits(ViewOf(target, camera, scaler), memo.view) || !SameBits(widget.Layout(), memo.widget)) {
        return false;
    }
    int i = 0;
    for (const UiNode* n = widget.Parent(); n; n = n->Parent(), ++i) {
        if (i == memo.ancestors || !SameBits(n->Layout(), memo.chain[i])) return false;
    }
    return i == memo.ancestors;
}
}  // namespace

bool HudPlacement::PlaceOver(UiNode& widget, const Node& followed, const Vector3& offset, ExactMemo& memo) {
    Camera* camera = SceneCamera();
    if (!camera) return false;
    const UiCanvasScaler& scaler = PanelManager::Instance().Scaler();
    const Vector3 target = followed.Position() + offset;
    if (memo.settled && Unchanged(widget, target, *camera, scaler, memo)) return true;
    // The widget's own layout is among the inputs: finding all of them unchanged next time
    // also means this placement left the widget as it found it.
    memo.settled = Read(widget, target, *camera, scaler, memo);
    return PlaceOver(widget, followed, offset);
}
