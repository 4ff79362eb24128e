#pragma once
// Clips the drawing of its node's children to the node's rectangle (a window onto a
// longer strip, such as the digit reels of a slot machine). Touches are not affected.
#include "engine/ui/UiComponent.h"

#include <memory>

class UiRectMask : public UiComponent {
public:
    std::unique_ptr<UiComponent> Clone() const override { return std::make_unique<UiRectMask>(); }
};
