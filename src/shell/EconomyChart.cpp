/*
 * Turns simulated games into the text of one SVG picture. Single and Combined bring their
 * different inputs into the same Run shape, with three values per quantity at each point, so the
 * drawing code need not know where a run came from. Svg first scans the points of all runs to
 * settle one shared Scale, then appends the pieces the helpers return. SVG paints in document
 * order, so that order decides what covers what: grid, frames, room marks, curves, legend. The
 * helpers keep no state between calls.
 */
#include "shell/EconomyChart.h"

#include "numbers/UnitConversion.h"
#include "shell/BalanceSim.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace {

using Run = EconomyChart::Run;

// SVG's y grows downward, so each panel's top is the smaller number and larger values are
// subtracted from its bottom. The space below 800 holds the tick labels at 822 and the axis
// caption at 850.
constexpr double kWidth = 1200, kHeight = 900;
constexpr double kLeft = 110, kRight = 1160;
constexpr double kTop = 80, kBottom = 560;         // the log panel
constexpr double kLowTop = 610, kLowBottom = 800;  // the customers panel
// Curves and legend take their colours from these same constants, which keeps a line and its
// legend entry alike.
constexpr const char* kCoinColour = "#1f6fb4";
constexpr const char* kEarnedColour = "#7b3fa0";
constexpr const char* kIncomeColour = "#e0561a";
constexpr const char* kCustomerColour = "#8a6d00";
constexpr const char* kRoomColour = "#2e9e48";
constexpr const char* kSecondDashes = "7,4";
constexpr double kCharWidth = 7.4;  // of the 13 px labels, to keep them inside the plot

// Handles each source character once, so the ampersand of an inserted entity is not escaped again.
// Other bytes, including those of multi-byte UTF-8 characters, pass through unchanged.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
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

// Rounds to whole seconds before splitting, so the carry reaches minutes and hours: 3599.6 becomes
// 3600 and reads 1:00:00. Hours do not wrap at a day: 90000 reads 25:00:00.
std::string Clock(double seconds) {
    const long long s = static_cast<long long>(std::llround(seconds));
    return fmt::format("{}:{:02}:{:02}", s / 3600, s / 60 % 60, s % 60);
}

// Precise enough for drawing only: a double drops the low digits of long amounts. Text that does
// not start with a number gives 0.
double Value(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// Maps game values to picture coordinates. The defaults are lower limits that Svg only raises, so
// the divisions below have a nonzero divisor even for a chart without points.
struct Scale {
    double seconds = 1;     // the x axis spans 0 … seconds
    int decades = 1;        // the log axis spans 10^0 … 10^decades
    double customers = 10;  // the customers axis spans 0 … customers

    double X(double s) const { return kLeft + (kRight - kLeft) * std::clamp(s / seconds, 0.0, 1.0); }
    // Values below 1 sit on the axis: a log scale has no place for them.
    double Y(double v) const {
        // The test also keeps zero and negative amounts away from the logarithm. With 6 decades,
        // 1000 gives l = 3, half the panel's height, so y = 560 - 480 * 0.5 = 320.
        const double l = v > 1 ? std::log10(v) : 0.0;
        return kBottom - (kBottom - kTop) * std::clamp(l / decades, 0.0, 1.0);
    }
    // Linear, unlike Y: with an axis up to 500, 250 customers land at 800 - 190 * 0.5 = 705.
    double C(double v) const { return kLowBottom - (kLowBottom - kLowTop) * std::clamp(v / customers, 0.0, 1.0); }
};

using Values = std::vector<std::array<double, 3>>;  // p10, p50, p90 per point
using Quantity = double (Run::Point::*)[3];

// The member pointer picks the quantity, so one function serves all four. Output index i stays
// point i of the run, which Curve relies on to find its time.
Values Of(const Run& run, Quantity q) {
    Values out;
    out.reserve(run.points.size());
    for (const Run::Point& p : run.points) out.push_back({(p.*q)[0], (p.*q)[1], (p.*q)[2]});
    return out;
}

// A centred moving mean over `half` points on each side.
Values Smoothed(const Values& v, int half) {
    // Results go to a separate vector, so each mean reads the raw values and not neighbours that
    // are already smoothed.
    Values out(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        // The window is cut short at the ends, and the test keeps the unsigned subtraction from
        // wrapping. With 10 points and half = 2, point 0 averages points 0 to 2, point 5 averages
        // 3 to 7 and point 9 averages 7 to 9; the divisor is the count actually summed.
        const std::size_t from = i >= static_cast<std::size_t>(half) ? i - static_cast<std::size_t>(half) : 0;
        const std::size_t to = std::min(v.size() - 1, i + static_cast<std::size_t>(half));
        // All three percentiles use the same window, so p10 ≤ p50 ≤ p90 still holds after
        // smoothing if it held before.
        for (std::size_t k = 0; k < 3; ++k) {
            double sum = 0;
            for (std::size_t j = from; j <= to; ++j) sum += v[j][k];
            out[i][k] = sum / static_cast<double>(to - from + 1);
        }
    }
    return out;
}

// The mean's half width in points: a quarter hour for a day, five minutes for short runs.
int SmoothingHalf(const Scale& scale) {
    // A day is 1440 minutes: 1440 / 192 = 7.5 rounds to 8 and is limited to 7, a window of 15
    // points. An hour gives 0.3, rounds to 0 and is raised to 2, a window of 5.
    const double minutes = scale.seconds / 60.0;
    return static_cast<int>(std::clamp(std::round(minutes / 192.0), 2.0, 7.0));
}

// The median as a line and, for many runs, the 10–90 % range as a shaded area.
std::string Curve(const Run& run, const Values& v, const Scale& scale, const std::function<double(double)>& y,
                  const char* colour, bool dashed, double width = 2, double opacity = 1) {
    // `v` must have one entry per point of `run`, in the same order, because the x position comes
    // from the run and the height from `v`. The `y` function decides which panel the curve lands
    // in.
    std::string out;
    if (run.band && !v.empty()) {
        std::string area;
        // The outline goes forward along p90 and then back along p10, so the polygon closes
        // without crossing itself. Running both loops in the same direction would twist the area.
        for (std::size_t i = 0; i < v.size(); ++i) area += fmt::format("{:.1f},{:.1f} ", scale.X(run.points[i].seconds), y(v[i][2]));
        for (std::size_t i = v.size(); i-- > 0;) area += fmt::format("{:.1f},{:.1f} ", scale.X(run.points[i].seconds), y(v[i][0]));
        out += fmt::format(R"svg(<polygon fill="{}" fill-opacity="0.16" stroke="none" points="{}"/>)svg", colour, area) + "\n";
    }
    std::string points;
    // Index 1 is the median; for a single game all three values are equal, so this is the game
    // itself.
    for (std::size_t i = 0; i < v.size(); ++i) points += fmt::format("{:.1f},{:.1f} ", scale.X(run.points[i].seconds), y(v[i][1]));
    out += fmt::format(R"svg(<polyline fill="none" stroke="{}" stroke-width="{}" stroke-opacity="{}" )svg"
                       R"svg(stroke-dasharray="{}" points="{}"/>)svg",
                       colour, width, opacity, dashed ? kSecondDashes : "none", points) + "\n";
    return out;
}

std::string TimeAxis(const Scale& scale) {
    // Ticks at a round number of minutes, at most a dozen of them.
    static constexpr std::array<double, 14> kSteps{1, 2, 5, 10, 15, 30, 60, 120, 180, 240, 360, 720, 1440, 2880};
    // The steps ascend, so the first that fits is the finest: 90 minutes is 18 steps of 5 but 9 of
    // 10, so ticks come every 10 minutes. If none fits, the largest step stays.
    const double minutes = scale.seconds / 60.0;
    double step = kSteps.back();
    for (double s : kSteps) {
        if (minutes / s <= 12) {
            step = s;
            break;
        }
    }
    std::string out;
    // The small allowance keeps the last tick when rounding leaves the length a hair under a whole
    // step.
    for (double m = 0; m <= minutes + 1e-9; m += step) {
        const double x = scale.X(m * 60);
        for (const auto& [top, bottom] : {std::pair{kTop, kBottom}, std::pair{kLowTop, kLowBottom}}) {
            out += fmt::format(R"svg(<line x1="{0:.1f}" y1="{1}" x2="{0:.1f}" y2="{2}" stroke="#e4e4e4"/>)svg", x, top, bottom);
        }
        const std::string clock = Clock(m * 60);
        // The steps are whole minutes, so the clock text ends in zero seconds and its last three
        // characters can go: 1:30:00 becomes 1:30.
        out += fmt::format(R"svg(<text x="{:.1f}" y="{}" text-anchor="middle" font-size="14">{}</text>)svg", x,
                           kLowBottom + 22, clock.substr(0, clock.size() - 3));
        out += "\n";
    }
    out += fmt::format(R"svg(<text x="{}" y="{}" text-anchor="middle" font-size="15">game time (h:mm)</text>)svg",
                       (kLeft + kRight) / 2, kLowBottom + 50) + "\n";
    return out;
}

std::string ValueAxes(const Scale& scale) {
    // Division by 12 rounded up limits the number of grid lines: up to 12 decades each get one,
    // while 30 decades give 41 / 12 = 3, so a line every third power.
    const int every = std::max(1, (scale.decades + 11) / 12);
    std::string out;
    for (int d = 0; d <= scale.decades; d += every) {
        const double y = scale.Y(std::pow(10.0, d));
        // Built as text so that the digits are exact at any size: for d = 3, four zeros with the
        // first replaced make 1000.
        std::string power(static_cast<std::size_t>(d) + 1, '0');  // 10^d
        power.front() = '1';
        const std::string label = UnitConversion::ConvertString(power);
        out += fmt::format(R"svg(<line x1="{0}" y1="{1:.1f}" x2="{2}" y2="{1:.1f}" stroke="#e4e4e4"/>)svg", kLeft, y, kRight);
        out += fmt::format(R"svg(<text x="{}" y="{:.1f}" text-anchor="end" font-size="14">{}</text>)svg", kLeft - 8, y + 5,
                           Escaped(label));
        out += "\n";
    }
    out += fmt::format(R"svg(<text x="24" y="{0}" transform="rotate(-90 24 {0})" text-anchor="middle" )svg"
                       R"svg(font-size="15">coins, coins per second (log scale)</text>)svg",
                       (kTop + kBottom) / 2) + "\n";
    // Lines at quarters of the axis: a top of 500 gives 0, 125, 250, 375 and 500.
    for (int i = 0; i <= 4; ++i) {
        const double v = scale.customers * i / 4;
        const double y = scale.C(v);
        out += fmt::format(R"svg(<line x1="{0}" y1="{1:.1f}" x2="{2}" y2="{1:.1f}" stroke="#e4e4e4"/>)svg", kLeft, y, kRight);
        out += fmt::format(R"svg(<text x="{}" y="{:.1f}" text-anchor="end" font-size="14">{}</text>)svg", kLeft - 8, y + 5,
                           Escaped(UnitConversion::ConvertString(fmt::format("{:.0f}", v))));
        out += "\n";
    }
    out += fmt::format(R"svg(<text x="24" y="{0}" transform="rotate(-90 24 {0})" text-anchor="middle" )svg"
                       R"svg(font-size="15">customers</text>)svg",
                       (kLowTop + kLowBottom) / 2) + "\n";
    return out;
}

// Rooms open close together early in a game: the labels stand one under the other, beside
// their line (left of it when the right edge is near), with a white halo over the curves.
std::string RoomMarks(const std::vector<Run>& runs, const Scale& scale) {
    std::string out;
    // Counts on across runs, so a second run's labels continue below the first's instead of
    // landing on them.
    int row = 0;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        for (const Run::Mark& m : runs[r].marks) {
            const double x = scale.X(m.mid);
            // Marks made by Single have equal low and high, so they get a line without a shaded
            // spread.
            if (m.high > m.low) {
                out += fmt::format(R"svg(<rect x="{:.1f}" y="{}" width="{:.1f}" height="{}" fill="{}" fill-opacity="0.12"/>)svg",
                                   scale.X(m.low), kTop, scale.X(m.high) - scale.X(m.low), kBottom - kTop, kRoomColour) + "\n";
            }
            // The first run's dash pattern is the one the legend shows for a room opening; change
            // both together.
            out += fmt::format(R"svg(<line x1="{0:.1f}" y1="{1}" x2="{0:.1f}" y2="{2}" stroke="{3}" stroke-width="1.5" )svg"
                               R"svg(stroke-dasharray="{4}"/>)svg",
                               x, kTop, kBottom, kRoomColour, r == 0 ? "6,4" : "2,3") + "\n";
            const std::string label = (runs.size() > 1 ? runs[r].label + ": " : "") + m.label;
            const double width = kCharWidth * static_cast<double>(label.size());
            // The width is an estimate from the label's byte count. A 30-byte label takes 222
            // units, so it flips to the left of its line once x passes 929.
            const bool left = x + 5 + width > kRight - 4;
            out += fmt::format(R"svg(<text x="{:.1f}" y="{:.1f}" font-size="13" fill="{}" stroke="white" stroke-width="4" )svg"
                               R"svg(paint-order="stroke" text-anchor="{}">{}</text>)svg",
                               left ? x - 5 : x + 5, kTop + 20 + 20.0 * row, kRoomColour, left ? "end" : "start",
                               Escaped(label)) + "\n";
            ++row;
        }
    }
    return out;
}

// `half` must be the value Svg smoothed with, since the text states the window: 7 gives a
// 15-minute mean, counting one sample a minute.
std::string Legend(const std::vector<Run>& runs, int half) {
    struct Entry {
        const char* colour;
        std::string text;
        const char* dashes;
    };
    std::vector<Entry> entries = {{kCoinColour, "coins on hand", "none"},
                                  {kEarnedColour, "coins earned so far", "none"},
                                  {kIncomeColour, fmt::format("income per second, {}-minute mean", 2 * half + 1), "none"},
                                  {kCustomerColour, "customers served (lower panel)", "none"},
                                  {kRoomColour, "a room opens", "6,4"}};
    // Runs are told apart by dashes, not colour, so their entries are grey and repeat the solid or
    // dashed pattern that Svg asks of Curve.
    if (runs.size() > 1) {
        for (std::size_t r = 0; r < runs.size(); ++r) {
            entries.push_back({"#444", runs[r].label + (runs[r].band ? fmt::format(" (median of {} runs)", runs[r].runs) : ""),
                               r == 0 ? "none" : kSecondDashes});
        }
    }
    const bool band = std::any_of(runs.begin(), runs.end(), [](const Run& r) { return r.band; });
    if (band) entries.push_back({"#999", "shaded: 10 to 90 % of the runs", "none"});

    double width = 0;
    // The box is sized from the longest text by an estimated character width. The extra 70 covers
    // the line sample, as text starts 52 units in, and a right margin.
    for (const Entry& e : entries) width = std::max(width, 7.6 * static_cast<double>(e.text.size()));
    width += 70;
    const double height = 14 + 22.0 * static_cast<double>(entries.size());
    // Anchored to the lower right corner of the log panel, so more entries grow the box upward:
    // five make it 124 high, with its top at 428.
    const double x = kRight - width - 8, y = kBottom - height - 8;
    std::string out = fmt::format(R"svg(<rect x="{:.1f}" y="{:.1f}" width="{:.1f}" height="{:.1f}" fill="white" )svg"
                                  R"svg(fill-opacity="0.88" stroke="#ccc"/>)svg",
                                  x, y, width, height) + "\n";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const double ly = y + 18 + 22.0 * static_cast<double>(i);
        out += fmt::format(R"svg(<line x1="{0:.1f}" y1="{1:.1f}" x2="{2:.1f}" y2="{1:.1f}" stroke="{3}" stroke-width="3" )svg"
                           R"svg(stroke-dasharray="{4}"/>)svg",
                           x + 10, ly, x + 44, entries[i].colour, entries[i].dashes);
        out += fmt::format(R"svg(<text x="{:.1f}" y="{:.1f}" font-size="14">{}</text>)svg", x + 52, ly + 5,
                           Escaped(entries[i].text)) + "\n";
    }
    return out;
}

// Puts one value in all three percentile slots, so code that reads the median or p90 works for a
// single game too.
Run::Point PointOf(double seconds, double coins, double earned, double income, double customers) {
    Run::Point p;
    p.seconds = seconds;
    std::fill(std::begin(p.coins), std::end(p.coins), coins);
    std::fill(std::begin(p.earned), std::end(p.earned), earned);
    std::fill(std::begin(p.income), std::end(p.income), income);
    std::fill(std::begin(p.customers), std::end(p.customers), customers);
    return p;
}

}  // namespace

EconomyChart::Run EconomyChart::Single(const std::vector<EconomySample>& samples, const std::vector<RoomOpening>& openings) {
    Run run;
    for (const EconomySample& s : samples) {
        run.points.push_back(PointOf(s.seconds, Value(s.coins), Value(s.coinsEarned), s.incomeSec,
                                     static_cast<double>(s.customersServed)));
    }
    for (const RoomOpening& o : openings) {
        // Low, mid and high are the same moment because one game has no spread.
        run.marks.push_back({o.room, fmt::format("room {} {} at {}", o.room, o.name, Clock(o.seconds)), o.seconds, o.seconds, o.seconds});
    }
    return run;
}

EconomyChart::Run EconomyChart::Combined(const std::vector<EconomyBands::Row>& rows,
                                         const std::vector<EconomyBands::Opening>& openings) {
    Run run;
    run.band = true;
    for (const EconomyBands::Row& r : rows) {
        // Later rows may cover fewer runs than earlier ones, so the largest count is kept for the
        // legend.
        run.runs = std::max(run.runs, r.runs);
        Run::Point p;
        p.seconds = r.seconds;
        // The two arrays are paired by position: a quantity added to or moved in one must change
        // in the other as well.
        const EconomyBands::Spread* spreads[4] = {&r.coins, &r.coinsEarned, &r.incomeSec, &r.customersServed};
        double* into[4] = {p.coins, p.earned, p.income, p.customers};
        for (int q = 0; q < 4; ++q) {
            into[q][0] = Value(spreads[q]->p10);
            into[q][1] = Value(spreads[q]->p50);
            into[q][2] = Value(spreads[q]->p90);
        }
        run.points.push_back(p);
    }
    for (const EconomyBands::Opening& o : openings) {
        // A room that no run opened has no opening times; its zeros would otherwise be drawn as an
        // opening at 0:00:00.
        if (o.reached == 0) continue;
        run.marks.push_back({o.room,
                             fmt::format("room {} {} at {} ({} to {}, {} of {} runs)", o.room, BalanceSim::RoomName(o.room),
                                         Clock(o.p50), Clock(o.p10), Clock(o.p90), o.reached, o.runs),
                             o.p10, o.p50, o.p90});
    }
    return run;
}

std::string EconomyChart::Svg(const std::vector<Run>& runs, const std::string& title) {
    Scale scale;
    // Starting at 10 guarantees one full decade. Index 2, the p90, is enough for the maximum
    // because the percentiles ascend.
    double top = 10;
    for (const Run& run : runs) {
        for (const Run::Point& p : run.points) {
            scale.seconds = std::max(scale.seconds, p.seconds);
            top = std::max({top, p.coins[2], p.earned[2], p.income[2]});
            scale.customers = std::max(scale.customers, p.customers[2]);
        }
    }
    // Rounds up to whole decades: 2,500,000 has a logarithm near 6.4, so the axis ends at 10^7.
    // The small subtraction stops an exact power of ten from gaining an empty decade through
    // rounding.
    scale.decades = std::max(1, static_cast<int>(std::ceil(std::log10(top) - 1e-9)));
    // A round top for the customers axis: 1, 2, 2.5 or 5 times a power of ten.
    const double magnitude = std::pow(10.0, std::floor(std::log10(scale.customers)));
    // For 340 customers the magnitude is 100; 100, 200 and 250 are too small, so the axis ends at
    // 500. The factor 10 serves values above five magnitudes, as 700 ends at 1000.
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        if (m * magnitude >= scale.customers) {
            scale.customers = m * magnitude;
            break;
        }
    }
    // Taken after the scan, since it depends on the final time span; runs in a comparison share
    // one window.
    const int half = SmoothingHalf(scale);

    std::string svg = fmt::format(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{1}" )svg"
                                  R"svg(viewBox="0 0 {0} {1}" font-family="DejaVu Sans, sans-serif">)svg",
                                  kWidth, kHeight) + "\n";
    svg += fmt::format(R"svg(<rect width="{}" height="{}" fill="white"/>)svg", kWidth, kHeight) + "\n";
    svg += fmt::format(R"svg(<text x="{}" y="36" text-anchor="middle" font-size="20">{}</text>)svg", kWidth / 2,
                       Escaped(title)) + "\n";
    svg += TimeAxis(scale);
    svg += ValueAxes(scale);
    for (const auto& [top, bottom] : {std::pair{kTop, kBottom}, std::pair{kLowTop, kLowBottom}}) {
        svg += fmt::format(R"svg(<rect x="{}" y="{}" width="{}" height="{}" fill="none" stroke="#888"/>)svg", kLeft, top,
                           kRight - kLeft, bottom - top) + "\n";
    }
    // Placed before the curves, so the spread areas do not tint them.
    svg += RoomMarks(runs, scale);
    const auto y = [&](double v) { return scale.Y(v); };
    const auto c = [&](double v) { return scale.C(v); };
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const Run& run = runs[r];
        const bool dashed = r > 0;
        const Values income = Of(run, &Run::Point::income);
        // Only a lone single game also shows its raw income, thin and faint, with the smoothed
        // line painted over it below.
        if (!run.band && runs.size() == 1) svg += Curve(run, income, scale, y, kIncomeColour, false, 1, 0.3);  // as sampled
        svg += Curve(run, Of(run, &Run::Point::coins), scale, y, kCoinColour, dashed);
        svg += Curve(run, Of(run, &Run::Point::earned), scale, y, kEarnedColour, dashed);
        svg += Curve(run, Smoothed(income, half), scale, y, kIncomeColour, dashed);
        svg += Curve(run, Of(run, &Run::Point::customers), scale, c, kCustomerColour, dashed);
    }
    // Goes last because its nearly opaque box has to cover the curves behind it.
    svg += Legend(runs, half);
    svg += "</svg>\n";
    return svg;
}
