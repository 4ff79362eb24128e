#pragma once
// The shared part of the tutorial's mask controllers: a touch mask over the whole screen
// whose hole follows `Target` (touches inside it reach the control below, all others are
// swallowed) and the steps every mask runs, in order: SetMatShader, InitData,
// PlayShrinkAnim, Play.
#include "engine/ui/UiTouchMask.h"

#include <string>

class GuideCtrl : public UiTouchMask {
public:
    // The mask picture's parameters, as a shader would read them.
    struct Material {
        std::string shaderName;
        Vector2 center;       // "_Center"
        float sliderX = 0.0f; // "_SliderX": half width of the hole
        float sliderY = 0.0f; // "_SliderY": half height of the hole
    };

    bool ShowAnim = false;    // shrink the hole from the whole screen down to the target
    float ShrinkTime = 0.3f;  // seconds of that shrink

    const Material& Mat() const { return m_material; }

    virtual void SetMatShader() = 0;
    virtual void InitData() = 0;
    virtual void PlayShrinkAnim() = 0;
    virtual void Play() = 0;

protected:
    Material m_material;
};
