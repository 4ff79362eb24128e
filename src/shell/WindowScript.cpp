/*
 * Reads an input script into steps and plays them against the running window. Parse checks each
 * line with CheckArgs before storing it, and the playing code relies on this: it reads numbers and
 * key names without testing them again. Run keeps the current step, its start time and its phase
 * between frames, and calls Play until the step reports that it is done. Play queues events
 * through WindowEvents or calls a hook, and Point turns a click's target or a pair of numbers into
 * a reference position. Failures at run time are logged and counted but do not stop the script.
 */
#include "shell/WindowScript.h"

#include "engine/core/Debuger.h"
#include "engine/gfx/WindowEvents.h"
#include "engine/ui/PanelManager.h"
#include "engine/ui/UiNode.h"
#include "platform/KymSound2D.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

constexpr double kClickHold = 0.06;  // a click's press lasts a few frames, as a hand's does

// Accepts the text only if strtod uses all of it: "12" gives 12, while "12px", an empty word,
// "inf" and "nan" give nothing.
std::optional<double> Number(const std::string& text) {
    if (text.empty()) return std::nullopt;
    // strtod sets errno on a range error but does not clear it, so an old value would spoil the
    // test below.
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<WindowEvent::KeyCode> KeyNamed(const std::string& name) {
    if (name == "esc" || name == "escape") return WindowEvent::KeyCode::Escape;
    if (name == "f11") return WindowEvent::KeyCode::F11;
    if (name == "f12") return WindowEvent::KeyCode::F12;
    if (name == "m") return WindowEvent::KeyCode::M;
    return std::nullopt;
}

// Why a step's arguments cannot be played, or empty when they can.
std::string CheckArgs(const std::string& verb, const std::vector<std::string>& args, const std::string& rest) {
    // Checks the count before the values, so the callers below may read args by index once the
    // result is empty.
    auto numbers = [&](std::size_t count, const char* usage) -> std::string {
        if (args.size() != count) return std::string("usage: ") + usage;
        for (const auto& a : args) {
            if (!Number(a)) return "not a number: " + a;
        }
        return {};
    };
    if (verb == "wait") {
        std::string e = numbers(1, "wait S");
        if (e.empty() && *Number(args[0]) < 0) e = "wait takes zero or more seconds";
        return e;
    }
    if (verb == "click") {
        // Two numbers are taken as a point first; other text is tried as a control path.
        if (args.size() == 2 && Number(args[0]) && Number(args[1])) return {};
        // A path with a slash may hold spaces and so span several words. Without a slash only a
        // single word that is not a number passes, so "click 100" gets the usage text instead of a
        // search for a control named 100.
        if (rest.find('/') != std::string::npos || (args.size() == 1 && !Number(args[0]))) return {};
        return "usage: click X Y | click PANEL/PATH";
    }
    if (verb == "drag") {
        std::string e = numbers(5, "drag X1 Y1 X2 Y2 S");
        if (e.empty() && *Number(args[4]) < 0) e = "drag takes zero or more seconds";
        return e;
    }
    if (verb == "wheel") {
        std::string e = numbers(3, "wheel X Y N");
        // The bound also keeps the later rounding to int in range.
        if (e.empty() && std::fabs(*Number(args[2])) > 100) e = "wheel turns at most 100 steps at once";
        return e;
    }
    if (verb == "key") return args.size() == 1 && KeyNamed(args[0]) ? "" : "usage: key esc|f11|f12|m";
    if (verb == "resize") {
        std::string e = numbers(2, "resize W H");
        // Both ends are checked here because Play casts the values to int, which is undefined for
        // numbers that do not fit.
        if (e.empty() && (*Number(args[0]) < 1 || *Number(args[1]) < 1 || *Number(args[0]) > 16384 ||
                          *Number(args[1]) > 16384)) {
            e = "resize takes sizes from 1 to 16384 points";
        }
        return e;
    }
    if (verb == "move") {
        std::string e = numbers(2, "move X Y");
        if (e.empty() && (std::fabs(*Number(args[0])) > 100000 || std::fabs(*Number(args[1])) > 100000)) {
            e = "move takes places from -100000 to 100000 points";
        }
        return e;
    }
    if (verb == "minimise" || verb == "restore" || verb == "hide" || verb == "show") {
        return args.empty() ? "" : "usage: " + verb;
    }
    if (verb == "screenshot") return rest.empty() ? "usage: screenshot FILE" : "";
    if (verb == "expect") {
        if (args.size() == 2 && (args[0] == "open" || args[0] == "closed")) return {};
        if (args.size() == 1 && (args[0] == "muted" || args[0] == "unmuted")) return {};
        if (args.size() == 1 && (args[0] == "fullscreen" || args[0] == "windowed")) return {};
        return "usage: expect open|closed PANEL | expect muted|unmuted | expect fullscreen|windowed";
    }
    if (verb == "quit") return args.empty() ? "" : "usage: quit";
    return "unknown step '" + verb + "'";
}

// A panel that is not in the manager's list counts as not showing, so "expect closed" passes for
// it, and also for a misspelt name.
bool PanelShowing(const std::string& name) {
    for (const auto& p : PanelManager::Instance().Panels()) {
        if (p.name == name) return p.visible;
    }
    return false;
}

}  // namespace

std::optional<WindowScript> WindowScript::Load(const std::string& file, std::string* error) {
    std::ifstream in(file);
    if (!in) {
        *error = "cannot read input script " + file;
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto script = Parse(text.str(), error);
    if (!script) *error = file + ": " + *error;
    return script;
}

std::optional<WindowScript> WindowScript::Parse(const std::string& text, std::string* error) {
    WindowScript script;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Skipped lines are counted too, so messages give the line number an editor shows.
        ++number;
        // getline leaves the carriage return of a Windows line ending, which would otherwise end
        // up in a path or file name.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        Step step;
        step.line = number;
        std::istringstream words(line.substr(first));
        words >> step.verb;
        for (std::string w; words >> w;) step.args.push_back(w);
        // Takes the rest from the original line, because args lose the spacing. For "  click
        // Shop/Big Button", first is 2 and the verb has 5 letters, so the search starts at 7 and
        // finds the path at 8.
        const auto afterVerb = line.find_first_not_of(" \t", first + step.verb.size());
        if (afterVerb != std::string::npos) {
            step.rest = line.substr(afterVerb);
            // The rest starts with a character that is not blank, so the search finds one and only
            // trailing blanks are cut.
            step.rest.erase(step.rest.find_last_not_of(" \t") + 1);
        }
        const std::string why = CheckArgs(step.verb, step.args, step.rest);
        if (!why.empty()) {
            *error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        }
        script.m_steps.push_back(std::move(step));
    }
    return script;
}

void WindowScript::Fail(const Step& step, const std::string& message) {
    ++m_failures;
    Debuger::LogError("input script: line " + std::to_string(step.line) + ": " + message);
}

// `first` is the index of the x value among the args; y follows it. Only a click on a control can
// come back empty, so drag and wheel use the result directly.
std::optional<Vector2> WindowScript::Point(const Step& step, std::size_t first) {
    // The same test as in CheckArgs, so a click accepted there as a point is not looked up as a
    // control here.
    if (step.verb == "click" && !(step.args.size() == 2 && Number(step.args[0]) && Number(step.args[1]))) {
        UiNode* node = PanelManager::Instance().FindNode(step.rest);
        if (!node) {
            Fail(step, "no such control: " + step.rest);
            return std::nullopt;
        }
        if (!node->ActiveInHierarchy()) {
            Fail(step, "control is not visible: " + step.rest);
            return std::nullopt;
        }
        const UiRect r = node->Rect();
        // The control is looked up when the step plays, so the click lands where the panel stands
        // at that time.
        return Vector2{r.x + r.width / 2, r.y + r.height / 2};
    }
    return Vector2{static_cast<float>(*Number(step.args[first])), static_cast<float>(*Number(step.args[first + 1]))};
}

// Goes on through steps that finish without input, so several checks can run in one frame. It
// returns once a step needs more time or has sent something. For "wait 1", "expect open X", "click
// 5 5", the frame that ends the wait also does the check and the press.
void WindowScript::Run(double now, const Hooks& hooks) {
    while (m_next < m_steps.size()) {
        const Step& step = m_steps[m_next];
        // Done once for each step: the start time and phase must not be reset while a step spans
        // frames.
        if (!m_started) {
            m_started = true;
            m_stepStart = now;
            m_phase = 0;
            Debuger::Log("input script: line " + std::to_string(step.line) + ": " + step.verb +
                         (step.rest.empty() ? "" : " " + step.rest));
        }
        bool sentInput = false;
        const bool done = Play(step, now, hooks, &sentInput);
        if (done) {
            m_started = false;
            ++m_next;
            if (m_next == m_steps.size()) {
                Debuger::Log("input script: finished, " + std::to_string(m_failures) + " failed step(s)");
            }
        }
        // A finished step that sent input also ends the frame, so the next step sees its effect.
        if (!done || sentInput) return;
    }
}

bool WindowScript::Play(const Step& step, double now, const Hooks& hooks, bool* sentInput) {
    const double elapsed = now - m_stepStart;
    const std::string& verb = step.verb;
    // "wait 0" is done in the frame it starts.
    if (verb == "wait") return elapsed >= *Number(step.args[0]);
    if (verb == "click") {
        if (m_phase == 0) {
            const auto p = Point(step, 0);
            // Point has already logged the failure, so the step counts as done and the script
            // moves on.
            if (!p) return true;
            // Kept for the release, which must land on the same place even if the control moves
            // while pressed.
            m_at = hooks.toWindow(*p);
            WindowEvents::PushPointer(WindowEvent::Kind::PointerMove, m_at.x, m_at.y);
            WindowEvents::PushPointer(WindowEvent::Kind::PointerDown, m_at.x, m_at.y);
            m_phase = 1;
            *sentInput = true;
            return false;
        }
        // The step start is also the time of the press, so the release comes in the first frame at
        // least 0.06 s later.
        if (elapsed < kClickHold) return false;
        WindowEvents::PushPointer(WindowEvent::Kind::PointerUp, m_at.x, m_at.y);
        *sentInput = true;
        return true;
    }
    if (verb == "drag") {
        // Both ends are converted again in each frame, so the path follows a change in the
        // window's mapping during the drag.
        const Vector2 from = hooks.toWindow(*Point(step, 0));
        const Vector2 to = hooks.toWindow(*Point(step, 2));
        const double seconds = *Number(step.args[4]);
        if (m_phase == 0) {
            WindowEvents::PushPointer(WindowEvent::Kind::PointerMove, from.x, from.y);
            WindowEvents::PushPointer(WindowEvent::Kind::PointerDown, from.x, from.y);
            m_phase = 1;
            *sentInput = true;
            return false;
        }
        // With "drag 0 0 100 0 2", a frame 0.5 s after the press gives t = 0.25 and x = 25 before
        // conversion to window points. A drag of 0 seconds skips the division and reaches its end
        // in the frame after the press.
        const float t = seconds > 0 ? static_cast<float>(std::min(1.0, elapsed / seconds)) : 1.0f;
        const Vector2 at{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
        WindowEvents::PushPointer(WindowEvent::Kind::PointerMove, at.x, at.y);
        *sentInput = true;
        if (t < 1.0f) return false;
        // Follows the move to the end point in the same frame, so the release happens where the
        // pointer already is.
        WindowEvents::PushPointer(WindowEvent::Kind::PointerUp, to.x, to.y);
        return true;
    }
    if (verb == "wheel") {
        const Vector2 at = hooks.toWindow(*Point(step, 0));
        WindowEvents::PushPointer(WindowEvent::Kind::PointerMove, at.x, at.y);
        // Rounds to the nearest whole step, halves away from zero: 2.5 turns 3 steps and -2.5
        // turns -3.
        WindowEvents::PushWheel(at.x, at.y, static_cast<int>(std::lround(*Number(step.args[2]))));
        *sentInput = true;
        return true;
    }
    if (verb == "key") {
        WindowEvents::PushKey(*KeyNamed(step.args[0]));
        *sentInput = true;
        return true;
    }
    if (verb == "minimise" || verb == "restore") {
        if (verb == "minimise") WindowEvents::PushMinimised();
        else WindowEvents::PushRestored();
        *sentInput = true;
        return true;
    }
    if (verb == "hide" || verb == "show") {
        // Marked as sent input although no event is queued here, so the next step waits for
        // another frame.
        hooks.setShown(verb == "show");
        *sentInput = true;
        return true;
    }
    if (verb == "resize") {
        // The cast drops a fraction, so 800.9 becomes 800.
        hooks.resize(static_cast<int>(*Number(step.args[0])), static_cast<int>(*Number(step.args[1])));
        return true;
    }
    if (verb == "move") {
        hooks.move(static_cast<int>(*Number(step.args[0])), static_cast<int>(*Number(step.args[1])));
        return true;
    }
    if (verb == "screenshot") {
        std::string error;
        if (hooks.screenshot(step.rest, &error)) Debuger::Log("input script: screenshot saved: " + step.rest);
        else Fail(step, "screenshot failed: " + error);
        return true;
    }
    if (verb == "expect") {
        const std::string& what = step.args[0];
        if (what == "open" || what == "closed") {
            const bool showing = PanelShowing(step.args[1]);
            if (showing != (what == "open")) Fail(step, step.args[1] + (showing ? " is showing" : " is not showing"));
        } else if (what == "fullscreen" || what == "windowed") {
            // Without this hook the window counts as not fullscreen.
            const bool full = hooks.fullscreen && hooks.fullscreen();
            if (full != (what == "fullscreen")) Fail(step, full ? "the window is fullscreen" : "the window is not fullscreen");
        } else {
            // Before the sound object exists the sound counts as not muted.
            const bool muted = KymSound2D::Instance() && KymSound2D::Instance()->Mute();
            if (muted != (what == "muted")) Fail(step, muted ? "the sound is muted" : "the sound is not muted");
        }
        return true;
    }
    if (verb == "quit") {
        hooks.quit();
        return true;
    }
    return true;
}
