/*
 * Paints the sponsor clip by calculation, each frame depending only on its number, so frames can
 * be drawn in any order and nothing is kept between them. Within a pixel the layers go sky,
 * diamond, progress bar, each overwriting the one before. One shared clip object wraps the painter
 * and is registered under its URL.
 */
#include "shell/GeneratedVideo.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Adding 0.5 before the cast rounds to nearest; clamping first keeps 255.5, which truncates to
// 255, as the largest value.
std::uint8_t Byte(double v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0) + 0.5); }

void PaintSponsorFrame(long frame, UiTexture& target) {
    const int w = target.Width(), h = target.Height();
    const double t = static_cast<double>(frame) / static_cast<double>(GeneratedVideo::kFrames);  // 0..1
    const double phase = t * 2.0 * kPi;
    std::uint8_t* px = target.MutableData();

    // A diamond that bounces twice across the picture.
    const double cx = w * (0.15 + 0.7 * t);
    const double cy = h * (0.62 - 0.38 * std::abs(std::sin(phase * 2.0)));
    const double r = h * 0.16;
    const int barTop = h - h / 12;
    const double glow = 20.0 * std::sin(phase);

    // The drifting bands are sin(9u + 4v - 3·phase), split into a column and a row part.
    std::vector<double> colSin(static_cast<std::size_t>(w)), colCos(static_cast<std::size_t>(w));
    for (int x = 0; x < w; ++x) {
        const double a = 9.0 * x / w;
        colSin[static_cast<std::size_t>(x)] = std::sin(a);
        colCos[static_cast<std::size_t>(x)] = std::cos(a);
    }
    for (int y = 0; y < h; ++y) {
        const double v = static_cast<double>(y) / h;
        const double rowPart = v * 4.0 - phase * 3.0;
        const double rowSin = std::sin(rowPart), rowCos = std::cos(rowPart);
        for (int x = 0; x < w; ++x) {
            const double u = static_cast<double>(x) / w;
            // Sunset: orange to rose down the picture, with soft bands drifting sideways.
            const auto c = static_cast<std::size_t>(x);
            // sin(a + b) = sin a * cos b + cos a * sin b, so a pixel needs no sine of its own. At
            // 320 x 180 that is sine and cosine for 320 columns and 180 rows rather than for 57600
            // pixels.
            const double band = 0.5 + 0.5 * (colSin[c] * rowCos + colCos[c] * rowSin);
            double red = 250.0 - 30.0 * v + 5.0 * band;
            double green = 170.0 - 90.0 * v + 25.0 * band + glow;
            double blue = 90.0 + 80.0 * v + 20.0 * band;

            // Half-width r and half-height 1.2 r: at h = 180 that is 28.8 and 34.56 pixels.
            const double dx = std::abs(x - cx) / r, dy = std::abs(y - cy) / (r * 1.2);
            const double d = dx + dy;  // the rhombus of a cut gem
            if (d <= 1.0) {
                const double shine = (x < cx ? 0.25 : 0.0) + (y < cy ? 0.2 : 0.0);
                red = 70.0 + 120.0 * shine;
                green = 190.0 + 50.0 * shine;
                blue = 250.0;
                if (d > 0.86) red = green = blue = 245.0;  // a bright rim
            }
            if (y >= barTop) {
                // The extra 1/90 lets the bar finish: frame 0 already fills columns 0 to 3 of 320,
                // and in frame 89 the limit reaches 1, so the whole bar is filled.
                const bool filled = u <= t + 1.0 / GeneratedVideo::kFrames;
                red = filled ? 255.0 : 90.0;
                green = filled ? 215.0 : 60.0;
                blue = filled ? 80.0 : 70.0;
            }
            std::uint8_t* p = px + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
            p[0] = Byte(red);
            p[1] = Byte(green);
            p[2] = Byte(blue);
            p[3] = 255;
        }
    }
}

}  // namespace

std::shared_ptr<const VideoClip> GeneratedVideo::SponsorBreak() {
    static const auto clip =
        std::make_shared<const VideoClip>("sponsor_break", kWidth, kHeight, kFrames, kFrameRate, &PaintSponsorFrame);
    return clip;
}

void GeneratedVideo::RegisterAll() { VideoClip::Register(kSponsorUrl, SponsorBreak()); }
