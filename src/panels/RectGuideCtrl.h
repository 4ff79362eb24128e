#pragma once
// The tutorial's rectangular mask: a dark picture over the whole screen with a clear
// rectangle over the target control. The hole can shrink from the screen's size down to the
// target with critically damped smoothing; the tutorial plays it without the shrink, so the
// hole shows at once at its final size.
#include "panels/GuideCtrl.h"

#include <memory>

class RectGuideCtrl : public GuideCtrl {
public:
    static constexpr const char* kShaderName = "UI/Guide/RectGuide";

    void Awake() override;
    void Update() override;

    void SetMatShader() override;
    void InitData() override;
    void PlayShrinkAnim() override;
    void Play() override;

    Vector2 Center() const { return mCenter; }
    float TargetOffsetX() const { return mTargetOffsetX; }
    float TargetOffsetY() const { return mTargetOffsetY; }
    float CurrentOffsetX() const { return mCurrentOffsetX; }
    float CurrentOffsetY() const { return mCurrentOffsetY; }

    std::unique_ptr<UiComponent> Clone() const override;
    std::string ComponentName() const override { return "RectGuideCtrl"; }

private:
    void WriteSliders(float x, float y);
    // Critically damped move of `current` toward `target` over `smoothTime`.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

    Vector2 mCenter;
    float mTargetOffsetX = 0.0f;
    float mTargetOffsetY = 0.0f;
    float mCurrentOffsetX = 0.0f;
    float mCurrentOffsetY = 0.0f;
    float shrinkVelocityX = 0.0f;
    float shrinkVelocityY = 0.0f;
};
