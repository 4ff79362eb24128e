#include "engine/gfx/WindowPlacement.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// Room left on each side for the title bar and the window's frame, which the usable area
// does not count.
int Margin(const ScreenRect& usable) { return std::max(32, usable.h / 24); }

long long Overlap(const ScreenRect& a, const ScreenRect& b) {
    const long long w = std::min<long long>(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const long long h = std::min<long long>(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r") + 1 - first);
}

std::optional<int> Integer(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

struct Field {
    const char* key;
    int min;
    int max;
};

constexpr Field kFields[] = {
    {"x", -WindowPlacement::kMaxOffset, WindowPlacement::kMaxOffset},
    {"y", -WindowPlacement::kMaxOffset, WindowPlacement::kMaxOffset},
    {"width", WindowPlacement::kMinWidth, WindowPlacement::kMaxSize},
    {"height", WindowPlacement::kMinHeight, WindowPlacement::kMaxSize},
    {"fullscreen", 0, 1},
};

}  // namespace

ScreenRect WindowPlacement::Opening(const ScreenRect& usable) {
    const int margin = Margin(usable);
    const int roomW = std::max(0, usable.w - 2 * margin);
    const int roomH = std::max(0, usable.h - 2 * margin);
    int h = std::min(roomH, static_cast<int>(static_cast<long long>(roomW) * 16 / 9));
    h -= h % 16;  // 9:16 exactly in whole points
    h = std::max(h, kMinHeight);
    const int w = h * 9 / 16;
    // The window's place is its frame's: centred with a margin's worth of title bar on top. On
    // a display smaller than the smallest window its top left stays on the display.
    return {usable.x + std::max(0, (usable.w - w) / 2), usable.y + std::max(0, (usable.h - h - margin) / 2), w, h};
}

ScreenRect WindowPlacement::OnScreen(const ScreenRect& kept, const std::vector<ScreenRect>& displays) {
    if (displays.empty()) return kept;
    const ScreenRect* home = &displays.front();
    long long best = 0;
    for (const ScreenRect& d : displays) {
        if (const long long o = Overlap(kept, d); o > best) {
            best = o;
            home = &d;
        }
    }
    const ScreenRect& u = *home;
    ScreenRect r = kept;
    r.w = std::max(r.w, kMinWidth);
    r.h = std::max(r.h, kMinHeight);
    if (r.w > u.w || r.h > u.h) {
        // Too large for this display now: the same shape, as large as a first opening may be.
        const int margin = Margin(u);
        const long long roomW = std::max(1, u.w - 2 * margin), roomH = std::max(1, u.h - 2 * margin);
        if (r.w * roomH < r.h * roomW) {  // the height runs out first
            r.w = static_cast<int>(r.w * roomH / r.h);
            r.h = static_cast<int>(roomH);
        } else {
            r.h = static_cast<int>(r.h * roomW / r.w);
            r.w = static_cast<int>(roomW);
        }
        r.w = std::max(r.w, kMinWidth);
        r.h = std::max(r.h, kMinHeight);
    }
    // Moved only as far as it takes to lie wholly on the display.
    r.x = std::clamp(r.x, u.x, std::max(u.x, u.x + u.w - r.w));
    r.y = std::clamp(r.y, u.y, std::max(u.y, u.y + u.h - r.h));
    return r;
}

std::string WindowPlacement::Format(const WindowPlacement& p) {
    std::ostringstream out;
    out << "# The game window's size and place, kept by Pawlor between launches.\n"
        << "x = " << p.windowed.x << "\n"
        << "y = " << p.windowed.y << "\n"
        << "width = " << p.windowed.w << "\n"
        << "height = " << p.windowed.h << "\n"
        << "fullscreen = " << (p.fullscreen ? 1 : 0) << "\n";
    return out.str();
}

std::optional<WindowPlacement> WindowPlacement::Parse(const std::string& text, std::string* error) {
    std::map<std::string, int> values;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        const std::string t = Trim(line);
        if (t.empty() || t[0] == '#') continue;
        const auto eq = t.find('=');
        const std::string where = "line " + std::to_string(number);
        if (eq == std::string::npos) {
            *error = where + " is not a key = value line";
            return std::nullopt;
        }
        const std::string key = Trim(t.substr(0, eq));
        const Field* field = nullptr;
        for (const Field& f : kFields) {
            if (key == f.key) field = &f;
        }
        if (!field) {
            *error = where + ": unknown key \"" + key + "\"";
            return std::nullopt;
        }
        if (values.count(key)) {
            *error = where + ": \"" + key + "\" a second time";
            return std::nullopt;
        }
        const auto value = Integer(Trim(t.substr(eq + 1)));
        if (!value || *value < field->min || *value > field->max) {
            *error = where + ": " + key + " must be a whole number from " + std::to_string(field->min) + " to " +
                     std::to_string(field->max);
            return std::nullopt;
        }
        values[key] = *value;
    }
    for (const Field& f : kFields) {
        if (!values.count(f.key)) {
            *error = std::string("\"") + f.key + "\" is missing";
            return std::nullopt;
        }
    }
    WindowPlacement p;
    p.windowed = {values["x"], values["y"], values["width"], values["height"]};
    p.fullscreen = values["fullscreen"] == 1;
    return p;
}

std::optional<WindowPlacement> WindowPlacement::Read(const std::string& path, std::string* warning) {
    warning->clear();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return std::nullopt;
    // A file of this size is no file of ours; nothing of it is read.
    constexpr std::uintmax_t kMaxBytes = 4096;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    std::ifstream in(path, std::ios::binary);
    std::string error;
    std::optional<WindowPlacement> placement;
    if (ec || !in) {
        error = "it cannot be read";
    } else if (size > kMaxBytes) {
        error = "too large";
    } else {
        std::ostringstream text;
        text << in.rdbuf();
        placement = Parse(text.str(), &error);
    }
    if (!placement) *warning = "window: " + path + " is ignored (" + error + "); the window opens at its first-launch size";
    return placement;
}

bool WindowPlacement::Write(const std::string& path, const WindowPlacement& placement, std::string* error) {
    const std::string part = path + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << Format(placement);
        out.flush();
        if (!out) {
            *error = "cannot write " + part;
            out.close();
            std::remove(part.c_str());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(part, path, ec);
    if (ec) {
        *error = "cannot replace " + path + " (" + ec.message() + ")";
        std::remove(part.c_str());
        return false;
    }
    return true;
}
