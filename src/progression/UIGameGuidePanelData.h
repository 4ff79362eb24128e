#pragma once
// What the tutorial panel is opened with: the step to show and where its bubble sits.
#include "engine/ui/UIPanelData.h"

struct UIGameGuidePanelData : UIPanelData {
    static constexpr float kDefaultFrameY = -164.0f;

    int guideKey = 0;
    float frameY = kDefaultFrameY;  // local y of the bubble, upward from the panel's centre
};
