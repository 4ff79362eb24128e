#pragma once
// Small plain records shared by the drawing code. No SDL types appear here, so the rest of
// the game can draw without including SDL.
#include <cstdint>

struct Rgba {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    bool operator==(const Rgba&) const = default;
};

struct PointF {
    float x = 0.0f;
    float y = 0.0f;
};

// Screen rectangle in pixels, origin top left, y downwards.
struct RectF {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    bool IsEmpty() const { return w <= 0.0f || h <= 0.0f; }
    PointF Centre() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

enum class HAlign { Left, Centre, Right };
enum class VAlign { Top, Middle, Bottom };

// How a filled image shows its fill amount.
enum class FillKind { None, Horizontal, Vertical, Radial90, Radial180, Radial360 };

// Where a fill starts. Horizontal: Left/Right; Vertical: Bottom/Top; radial fills start at
// the named side (Radial90 uses the corners, Bottom = bottom-left, then clockwise).
enum class FillOrigin { Bottom, Right, Top, Left };

struct FillSpec {
    FillKind kind = FillKind::None;
    float amount = 1.0f;
    FillOrigin origin = FillOrigin::Left;
    bool clockwise = true;
};
