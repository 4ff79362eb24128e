/*
 * Console commands that stand in for the player, the window and the passing of time. Each handler
 * parses its argument text and throws ConsoleError on bad input before it changes the game, so a
 * refused command leaves the game as it was. The pointer commands work out a point in reference
 * pixels, hand it to GameLife and then run a frame, so the next command meets a game that has had
 * a frame to react.
 */
#include "shell/ConsoleCommands.h"

#include "engine/console/ConsoleArgs.h"
#include "engine/core/GameClock.h"
#include "engine/core/Time.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/PanelManager.h"
#include "shell/EscapeKey.h"
#include "shell/GameLife.h"

#include <chrono>

namespace {

using Json = nlohmann::ordered_json;

double NowSeconds() {
    return std::chrono::duration<double>(GameClock::Now().time_since_epoch()).count();
}

// The centre of a visible control, in reference pixels.
Vector2 ControlCentre(const std::string& path) {
    UiNode* node = PanelManager::Instance().FindNode(path);
    if (!node) throw ConsoleError{"no such control: " + path};
    // A hidden control still has a rectangle, so without this check a tap would go to a point
    // where the control is not on screen.
    if (!node->ActiveInHierarchy()) throw ConsoleError{"control is not visible: " + path};
    const UiRect r = node->Rect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

}  // namespace

namespace ConsoleCommands {

void Advance(ConsoleSession& s, const std::string& args, Json& a) {
    const double seconds = ConsoleArgs::ParseDouble(ConsoleArgs::Expect(args, 1, "advance S")[0]);
    if (seconds < 0) throw ConsoleError{"advance takes zero or more seconds"};
    // Zero seconds is accepted; the answer's frame count comes from GameLife, and the time below
    // is read after those frames.
    const int frames = s.life.Advance(seconds);
    a["time"] = Time::unscaledTime;
    a["frames"] = frames;
}

void Tap(ConsoleSession& s, const std::string& args, Json& a) {
    if (args.empty()) throw ConsoleError{"usage: tap PANEL/PATH"};
    // The whole argument is the path, so a path may contain spaces.
    a["hit"] = s.life.Tap(ControlCentre(args));
    s.life.RunFrame(s.life.FrameDt());
}

void TapScreen(ConsoleSession& s, const std::string& args, Json& a) {
    auto w = ConsoleArgs::Expect(args, 2, "tapscreen X Y");
    a["hit"] = s.life.Tap({static_cast<float>(ConsoleArgs::ParseDouble(w[0])), static_cast<float>(ConsoleArgs::ParseDouble(w[1]))});
    s.life.RunFrame(s.life.FrameDt());
}

void TapNode(ConsoleSession& s, const std::string& args, Json& a) {
    GameLife& life = s.life;
    if (args.empty()) throw ConsoleError{"usage: tapnode SCENEPATH"};
    Node* node = life.Scene().Find(args);
    if (!node) throw ConsoleError{"no such scene node: " + args};
    Camera* camera = life.Scene().MainCamera();
    if (!camera) throw ConsoleError{"the scene has no camera"};
    // Two steps lead from the scene to a tap: the camera projects the node's world position to a
    // screen point, then the panel scaler turns that into the reference pixels Tap takes.
    const Vector3 screen = camera->WorldToScreenPoint(node->Position(), life.ScreenWidth(), life.ScreenHeight());
    const Vector2 ref = PanelManager::Instance().Scaler().WindowToReference({screen.x, screen.y});
    a["hit"] = life.Tap(ref);
    life.RunFrame(life.FrameDt());
}

void Hold(ConsoleSession& s, const std::string& args, Json& a) {
    GameLife& life = s.life;
    // Splitting at the last space keeps spaces inside the path: "Shop/Buy Button 1.5" holds
    // "Shop/Buy Button" for 1.5 seconds.
    const auto space = args.find_last_of(' ');
    if (space == std::string::npos) throw ConsoleError{"usage: hold PANEL/PATH S"};
    const double seconds = ConsoleArgs::ParseDouble(args.substr(space + 1));
    if (seconds < 0) throw ConsoleError{"hold takes zero or more seconds"};
    const Vector2 p = ControlCentre(args.substr(0, space));
    a["hit"] = life.Press(p);
    life.Advance(seconds);
    // The release uses the point found before the hold, even if the control has moved or closed
    // meanwhile.
    life.Release(p);
    life.RunFrame(life.FrameDt());
}

void Drag(ConsoleSession& s, const std::string& args, Json& a) {
    GameLife& life = s.life;
    auto w = ConsoleArgs::Expect(args, 5, "drag X1 Y1 X2 Y2 N");
    const float x1 = static_cast<float>(ConsoleArgs::ParseDouble(w[0]));
    const float y1 = static_cast<float>(ConsoleArgs::ParseDouble(w[1]));
    const float x2 = static_cast<float>(ConsoleArgs::ParseDouble(w[2]));
    const float y2 = static_cast<float>(ConsoleArgs::ParseDouble(w[3]));
    const long long n = ConsoleArgs::ParseInt(w[4]);
    // The lower bound also keeps the division by n below from dividing by zero.
    if (n < 1 || n > 100000) throw ConsoleError{"drag takes 1 to 100000 frames"};
    a["hit"] = life.Press({x1, y1});
    for (long long i = 1; i <= n; ++i) {
        // Counting from 1 makes the last move land on the end point: 0 0 to 100 50 in 4 frames
        // moves to (25, 12.5), (50, 25), (75, 37.5) and (100, 50). The release then gets one more
        // frame.
        const float t = static_cast<float>(i) / static_cast<float>(n);
        life.Move({x1 + (x2 - x1) * t, y1 + (y2 - y1) * t});
        life.RunFrame(life.FrameDt());
    }
    life.Release({x2, y2});
    life.RunFrame(life.FrameDt());
}

void Key(ConsoleSession&, const std::string& args, Json& a) {
    if (args != "esc") throw ConsoleError{"usage: key esc"};
    // The window's Esc; where it would ask to quit the headless game has no question
    // to put and goes on (`quit` quits).
    bool asked = false;
    // The callback writes to a local variable, so it must run during Press and not be kept for
    // later.
    const std::string closed = EscapeKey::Press(PanelManager::Instance(), [&asked] { asked = true; });
    // An empty name means that nothing was closed and is answered as null.
    a["closed"] = closed.empty() ? Json(nullptr) : Json(closed);
    a["askedToQuit"] = asked;
}

void Clock(ConsoleSession&, const std::string& args, Json& a) {
    auto w = ConsoleArgs::Expect(args, 1, "clock +S | clock -S");
    // The sign is required because the command shifts the clock and does not set it: "30" is
    // refused, "-30" goes back half a minute.
    if (w[0].empty() || (w[0][0] != '+' && w[0][0] != '-')) throw ConsoleError{"usage: clock +S | clock -S"};
    GameClock::MoveBy(ConsoleArgs::ParseDouble(w[0]));
    a["now"] = NowSeconds();
}

void Focus(ConsoleSession& s, const std::string& args, Json&) {
    s.life.SetFocus(ConsoleArgs::ParseOnOff(ConsoleArgs::Expect(args, 1, "focus on|off")[0]));
}

void Pause(ConsoleSession& s, const std::string& args, Json&) {
    s.life.SetPause(ConsoleArgs::ParseOnOff(ConsoleArgs::Expect(args, 1, "pause on|off")[0]));
}

void Quit(ConsoleSession& s, const std::string&, Json& a) {
    s.life.Quit();
    // Read after GameLife has quit and before the console is asked to stop.
    a["now"] = NowSeconds();
    s.console.RequestStop();
}

}  // namespace ConsoleCommands
