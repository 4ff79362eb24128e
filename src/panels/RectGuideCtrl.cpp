#include "panels/RectGuideCtrl.h"

#include "engine/core/Debuger.h"
#include "engine/core/Time.h"
#include "engine/ui/UiNode.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

float Distance(Vector2 a, Vector2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Corners in the order the hole is measured by: bottom-left, top-left, top-right, bottom-right.
std::array<Vector2, 4> Corners(const UiRect& r) {
    return {Vector2{r.Left(), r.Bottom()}, Vector2{r.Left(), r.Top()}, Vector2{r.Right(), r.Top()},
            Vector2{r.Right(), r.Bottom()}};
}

}  // namespace

void RectGuideCtrl::Awake() {
    SetMatShader();
    InitData();
}

void RectGuideCtrl::SetMatShader() { m_material.shaderName = kShaderName; }

void RectGuideCtrl::InitData() {
    UiNode* target = Target();
    if (!target) {
        SetHoleOverride(std::nullopt);
        return;
    }
    const std::array<Vector2, 4> t = Corners(target->Rect());
    mTargetOffsetX = Distance(t[0], t[3]) / 2.0f;
    mTargetOffsetY = Distance(t[0], t[1]) / 2.0f;
    mCenter = {(t[0].x + t[2].x) / 2.0f, (t[0].y + t[2].y) / 2.0f};
    m_material.center = mCenter;

    // The hole starts as large as the whole canvas seen from the target's centre.
    const UiNode* canvas = Node().Root();
    if (!canvas) {
        Debuger::LogError("There is not a Canvas!");
    } else {
        const std::array<Vector2, 4> c = Corners(canvas->Rect());
        mCurrentOffsetX = std::max({mCurrentOffsetX, std::fabs(c[0].x - mCenter.x), std::fabs(c[2].x - mCenter.x)});
        mCurrentOffsetY = std::max({mCurrentOffsetY, std::fabs(c[1].y - mCenter.y), std::fabs(c[3].y - mCenter.y)});
    }
    if (ShowAnim) WriteSliders(mCurrentOffsetX, mCurrentOffsetY);
    else WriteSliders(mTargetOffsetX, mTargetOffsetY);
}

void RectGuideCtrl::PlayShrinkAnim() {
    ShowAnim = true;
    shrinkVelocityX = shrinkVelocityY = 0.0f;
    InitData();
}

void RectGuideCtrl::Play() {
    ShowAnim = false;
    InitData();
}

void RectGuideCtrl::Update() {
    if (!ShowAnim) {
        // The target may still be settling into place (a panel that slides in): the hole
        // keeps to where it is now.
        if (Target()) InitData();
        return;
    }
    const float dt = Time::unscaledDeltaTime;
    const float x = SmoothDamp(mCurrentOffsetX, mTargetOffsetX, shrinkVelocityX, ShrinkTime, dt);
    const float y = SmoothDamp(mCurrentOffsetY, mTargetOffsetY, shrinkVelocityY, ShrinkTime, dt);
    if (x != mCurrentOffsetX || y != mCurrentOffsetY) {
        mCurrentOffsetX = x;
        mCurrentOffsetY = y;
        WriteSliders(x, y);
    }
}

void RectGuideCtrl::WriteSliders(float x, float y) {
    m_material.sliderX = x;
    m_material.sliderY = y;
    // The drawn hole is the material's rectangle; at its final size it is the target itself.
    if (ShowAnim) SetHoleOverride(UiRect{mCenter.x - x, mCenter.y - y, 2.0f * x, 2.0f * y});
    else SetHoleOverride(std::nullopt);
}

float RectGuideCtrl::SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // Never past the target.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = 0.0f;
    }
    return result;
}

std::unique_ptr<UiComponent> RectGuideCtrl::Clone() const {
    auto copy = std::make_unique<RectGuideCtrl>();
    copy->SetTarget(Target());
    copy->ShowAnim = ShowAnim;
    copy->ShrinkTime = ShrinkTime;
    copy->m_material = m_material;
    return copy;
}
