/*
 * Builds the whole chart as one SVG text. Svg first walks the samples to fix a Scale, the time
 * span and the number of decades, and then the helpers turn times and amounts into pixels through
 * that same Scale, so axes, curves and room marks agree. The parts are appended in painting order,
 * since SVG draws later elements over earlier ones: grid, frame, room marks, curves and, on top,
 * the legend. Without samples the axes still come out, over one second and one decade.
 */
#include "shell/EconomyChart.h"

#include "numbers/UnitConversion.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double kWidth = 1200, kHeight = 720;
// The plot area inside the picture, 1050 wide and 560 high; the margins hold the title and the
// axis labels. In SVG y grows downwards, so kTop is the smaller number.
constexpr double kLeft = 110, kRight = 1160, kTop = 80, kBottom = 640;
constexpr const char* kCoinColour = "#1f6fb4";
constexpr const char* kIncomeColour = "#e0561a";
constexpr const char* kRoomColour = "#2e9e48";

std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        // Going character by character keeps the & of an inserted entity from being escaped again.
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string Clock(double seconds) {
    // Rounded once before the split, so 59.6 seconds becomes 0:01:00 and not 0:00:60; 3725 gives
    // 1:02:05.
    const long long s = static_cast<long long>(std::llround(seconds));
    return fmt::format("{}:{:02}:{:02}", s / 3600, s / 60 % 60, s % 60);
}

// A decimal text as a double; the chart needs only its size.
double Value(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// Maps data to pixels, clamped to the plot area. Both fields must stay above zero because they are
// divisors. With 3600 seconds, 1800 falls at x 635; with 4 decades, 100 has logarithm 2 and falls
// at y 360.
struct Scale {
    double seconds = 1;  // the x axis spans 0 … seconds
    int decades = 1;     // the y axis spans 10^0 … 10^decades

    double X(double s) const { return kLeft + (kRight - kLeft) * std::clamp(s / seconds, 0.0, 1.0); }
    // Values below 1 sit on the axis: a log scale has no place for them.
    double Y(double v) const {
        const double l = v > 1 ? std::log10(v) : 0.0;
        return kBottom - (kBottom - kTop) * std::clamp(l / decades, 0.0, 1.0);
    }
};

std::string Line(const std::vector<EconomySample>& samples, const Scale& scale, bool coins, const char* colour) {
    std::string points;
    for (const EconomySample& s : samples) {
        points += fmt::format("{:.1f},{:.1f} ", scale.X(s.seconds), scale.Y(coins ? Value(s.coins) : s.incomeSec));
    }
    return fmt::format(R"svg(<polyline fill="none" stroke="{}" stroke-width="2" points="{}"/>)svg", colour, points) + "\n";
}

std::string TimeAxis(const Scale& scale) {
    // Ticks at a round number of minutes, at most a dozen of them.
    static constexpr std::array<double, 14> kSteps{1, 2, 5, 10, 15, 30, 60, 120, 180, 240, 360, 720, 1440, 2880};
    const double minutes = scale.seconds / 60.0;
    // The first step that gives 12 intervals or fewer wins: 90 minutes make 18 intervals of 5 but
    // 9 of 10, so the ticks stand 10 minutes apart. Beyond 34560 minutes the widest step stays and
    // the ticks grow in number.
    double step = kSteps.back();
    for (double s : kSteps) {
        if (minutes / s <= 12) {
            step = s;
            break;
        }
    }
    std::string out;
    for (double m = 0; m <= minutes + 1e-9; m += step) {
        const double x = scale.X(m * 60);
        out += fmt::format(R"svg(<line x1="{0:.1f}" y1="{1}" x2="{0:.1f}" y2="{2}" stroke="#e4e4e4"/>)svg", x, kTop, kBottom);
        // The last three characters are the seconds, so 1:30:00 is shown as 1:30.
        out += fmt::format(R"svg(<text x="{:.1f}" y="{}" text-anchor="middle" font-size="14">{}</text>)svg", x, kBottom + 22,
                           Clock(m * 60).substr(0, Clock(m * 60).size() - 3));
        out += "\n";
    }
    out += fmt::format(R"svg(<text x="{}" y="{}" text-anchor="middle" font-size="15">game time (h:mm)</text>)svg",
                       (kLeft + kRight) / 2, kBottom + 50) + "\n";
    return out;
}

std::string ValueAxis(const Scale& scale) {
    // Decades divided by 12 and rounded up, so at most 13 lines are drawn: 12 decades get a line
    // each, 13 get one at every second decade.
    const int every = std::max(1, (scale.decades + 11) / 12);
    std::string out;
    for (int d = 0; d <= scale.decades; d += every) {
        const double y = scale.Y(std::pow(10.0, d));
        // The label starts as text, a 1 with d zeros, so 6 gives 1000000 before it is put into the
        // game's unit form.
        const std::string label = UnitConversion::ConvertString("1" + std::string(static_cast<std::size_t>(d), '0'));
        out += fmt::format(R"svg(<line x1="{0}" y1="{1:.1f}" x2="{2}" y2="{1:.1f}" stroke="#e4e4e4"/>)svg", kLeft, y, kRight);
        out += fmt::format(R"svg(<text x="{}" y="{:.1f}" text-anchor="end" font-size="14">{}</text>)svg", kLeft - 8, y + 5,
                           Escaped(label));
        out += "\n";
    }
    out += fmt::format(R"svg(<text x="24" y="{0}" transform="rotate(-90 24 {0})" text-anchor="middle" )svg"
                       R"svg(font-size="15">coins, coins per second (log scale)</text>)svg",
                       (kTop + kBottom) / 2) + "\n";
    return out;
}

std::string RoomMarks(const std::vector<EconomyChart::RoomOpening>& openings, const Scale& scale) {
    // Rooms open close together early in a game: the labels stand one under the other,
    // each to the right of its line, with a white halo over the curves.
    std::string out;
    for (std::size_t i = 0; i < openings.size(); ++i) {
        const auto& o = openings[i];
        const double x = scale.X(o.seconds);
        out += fmt::format(R"svg(<line x1="{0:.1f}" y1="{1}" x2="{0:.1f}" y2="{2}" stroke="{3}" stroke-width="1.5" )svg"
                           R"svg(stroke-dasharray="6,4"/>)svg",
                           x, kTop, kBottom, kRoomColour);
        const std::string label = fmt::format("room {} {} at {}", o.room, o.name, Clock(o.seconds));
        // The first label stands at y 100 and each later one 20 lower, by its order in the list
        // and not by its time.
        out += fmt::format(R"svg(<text x="{:.1f}" y="{:.1f}" font-size="13" fill="{}" stroke="white" )svg"
                           R"svg(stroke-width="4" paint-order="stroke">{}</text>)svg",
                           x + 5, kTop + 20 + 20.0 * static_cast<double>(i), kRoomColour, Escaped(label));
        out += "\n";
    }
    return out;
}

}  // namespace

std::string EconomyChart::Svg(const std::vector<EconomySample>& samples, const std::vector<RoomOpening>& openings,
                              const std::string& title) {
    Scale scale;
    // Starting at 10 keeps the logarithm at 1 or more, even while there are no coins.
    double top = 10;
    for (const EconomySample& s : samples) {
        scale.seconds = std::max(scale.seconds, s.seconds);
        top = std::max({top, Value(s.coins), s.incomeSec});
    }
    // Rounds up to whole decades: a top of 2500 has logarithm 3.4 and gets 4. The small
    // subtraction keeps an exact power such as 1000 at 3 should its logarithm come out a hair too
    // high.
    scale.decades = std::max(1, static_cast<int>(std::ceil(std::log10(top) - 1e-9)));

    std::string svg = fmt::format(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{1}" )svg"
                                  R"svg(viewBox="0 0 {0} {1}" font-family="DejaVu Sans, sans-serif">)svg",
                                  kWidth, kHeight) + "\n";
    svg += fmt::format(R"svg(<rect width="{}" height="{}" fill="white"/>)svg", kWidth, kHeight) + "\n";
    svg += fmt::format(R"svg(<text x="{}" y="36" text-anchor="middle" font-size="20">{}</text>)svg", kWidth / 2,
                       Escaped(title)) + "\n";
    svg += TimeAxis(scale);
    svg += ValueAxis(scale);
    svg += fmt::format(R"svg(<rect x="{}" y="{}" width="{}" height="{}" fill="none" stroke="#888"/>)svg", kLeft, kTop,
                       kRight - kLeft, kBottom - kTop) + "\n";
    svg += RoomMarks(openings, scale);
    svg += Line(samples, scale, true, kCoinColour);
    svg += Line(samples, scale, false, kIncomeColour);
    // Legend, in the bottom right corner of the plot, below the grown curves.
    constexpr double kLegendX = kRight - 262, kLegendY = kBottom - 90;
    // Rows are 22 pixels apart, at y 570, 592 and 614, inside the box that spans 556 to 634.
    const auto legend = [&](int row, const char* colour, const char* text, const char* dashes = "none") {
        const double y = kLegendY + 20 + row * 22;
        return fmt::format(R"svg(<line x1="{0}" y1="{1}" x2="{2}" y2="{1}" stroke="{3}" stroke-width="3" )svg"
                           R"svg(stroke-dasharray="{4}"/>)svg",
                           kLegendX + 14, y, kLegendX + 44, colour, dashes) +
               fmt::format(R"svg(<text x="{}" y="{}" font-size="14">{}</text>)svg", kLegendX + 52, y + 5, text) + "\n";
    };
    svg += fmt::format(R"svg(<rect x="{}" y="{}" width="250" height="78" fill="white" fill-opacity="0.85" stroke="#ccc"/>)svg",
                       kLegendX + 6, kLegendY + 6) + "\n";
    svg += legend(0, kCoinColour, "coins");
    svg += legend(1, kIncomeColour, "income per second");
    svg += legend(2, kRoomColour, "a room opens", "6,4");
    svg += "</svg>\n";
    return svg;
}
