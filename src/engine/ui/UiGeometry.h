#pragma once
// Plain geometry of the UI: rectangles in reference pixels (origin top-left, y down) and
// colours. Points are the scene layer's Vector2.
#include "engine/scene/Vector2.h"

#include <algorithm>

struct UiRect {
    float x = 0.0f;  // left
    float y = 0.0f;  // top
    float width = 0.0f;
    float height = 0.0f;

    constexpr float Left() const { return x; }
    constexpr float Top() const { return y; }
    constexpr float Right() const { return x + width; }
    constexpr float Bottom() const { return y + height; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 Size() const { return {width, height}; }
    // Left and top edges are inside, right and bottom edges outside, so neighbouring
    // rectangles never both claim a point.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    constexpr bool operator==(const UiRect&) const = default;
};

// Colour channels 0..1, straight (not premultiplied) alpha.
struct UiColor {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    static constexpr UiColor White() { return {1, 1, 1, 1}; }
    static constexpr UiColor Black() { return {0, 0, 0, 1}; }
    static constexpr UiColor Clear() { return {0, 0, 0, 0}; }
    constexpr bool operator==(const UiColor&) const = default;
};
