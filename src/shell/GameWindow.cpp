#include "shell/GameWindow.h"

#include "engine/core/Debuger.h"
#include "engine/core/GameClock.h"
#include "engine/gfx/MessageBox.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/Window.h"
#include "engine/gfx/WindowEvents.h"
#include "engine/gfx/WindowPlacement.h"
#include "engine/native/DesktopPlugin.h"
#include "engine/ui/PanelManager.h"
#include "platform/KymSound2D.h"
#include "shell/DialogPanels.h"
#include "shell/EscapeKey.h"
#include "shell/GameConsole.h"
#include "shell/GameLife.h"
#include "shell/GameRenderer.h"

#include <chrono>
#include <csignal>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <thread>

namespace {

// Static initialisation runs right after the program is loaded: the start of the start-up
// time the log reports.
const std::chrono::steady_clock::time_point g_launched = std::chrono::steady_clock::now();

constexpr double kFrameSeconds = 1.0 / 60.0;

// A signal handler may portably do little more than write a volatile sig_atomic_t, so it only
// raises this flag and the loop does the actual shutdown.
volatile std::sig_atomic_t g_terminate = 0;
void OnTerminate(int) { g_terminate = 1; }

std::string ScreenshotPath(const std::string& dataDir) {
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    // Two shots within one second keep both pictures.
    const std::string base = dataDir + "/screenshot-" + stamp;
    std::string path = base + ".png";
    // A second shot in the same second becomes -2, a third -3; the bound at 999 keeps the search
    // from running on for ever.
    for (int n = 2; std::filesystem::exists(path) && n < 1000; ++n) path = base + "-" + std::to_string(n) + ".png";
    return path;
}

std::string PlacementPath(const std::string& dataDir) {
    return (std::filesystem::path(dataDir) / WindowPlacement::kFileName).string();
}

// The window comes back next time as the player left it.
void KeepPlacement(const Window& window, const std::string& dataDir) {
    const WindowPlacement placement = window.Placement();
    std::string error;
    if (WindowPlacement::Write(PlacementPath(dataDir), placement, &error)) {
        Debuger::Log("window: size and place kept (" + std::to_string(placement.windowed.w) + "x" +
                     std::to_string(placement.windowed.h) + (placement.fullscreen ? ", fullscreen)" : ")"));
    } else {
        Debuger::LogWarning("window: its size and place cannot be kept: " + error);
    }
}

// One run of the game in its window: what the event handlers and the frame's steps share.
struct WindowRun {
    WindowRun(const Settings& settings, Window& window, GameRenderer& renderer, GameLife& life,
              std::optional<WindowScript>& script);
    WindowRun(const WindowRun&) = delete;  // the script's hooks hold on to it
    WindowRun& operator=(const WindowRun&) = delete;

    const Settings& settings;
    Window& window;
    GameRenderer& renderer;
    GameLife& life;
    std::optional<WindowScript>& script;
    WindowScript::Hooks scriptHooks;
    double last = 0;  // when the last frame began
    bool pressed = false;
    bool inBackground = false;
    bool firstFrame = true;
    std::optional<bool> outOfSight;  // where this frame's reports leave the window, if they tell
};

// Output pixels per window point: more than one on a high-DPI screen.
Vector2 PixelsPerPoint(const WindowRun& run) {
    return {run.renderer.Output().Width() / static_cast<float>(std::max(1, run.window.Width())),
            run.renderer.Output().Height() / static_cast<float>(std::max(1, run.window.Height()))};
}

// Window points to output pixels, then through the game's part of the window (the banner
// strip may hold a band of it).
Vector2 ToReference(const WindowRun& run, float x, float y) {
    const Vector2 scale = PixelsPerPoint(run);
    return run.life.WindowToReference({x * scale.x, y * scale.y});
}

Vector2 ToWindow(const WindowRun& run, Vector2 reference) {
    const Vector2 p = run.life.ReferenceToWindow(reference);
    const Vector2 scale = PixelsPerPoint(run);
    return Vector2{p.x / scale.x, p.y / scale.y};
}

WindowScript::Hooks ScriptHooks(WindowRun& run) {
    WindowScript::Hooks hooks;
    hooks.toWindow = [&run](Vector2 reference) { return ToWindow(run, reference); };
    hooks.resize = [&run](int w, int h) { run.window.SetSize(w, h); };
    hooks.move = [&run](int x, int y) { run.window.SetPosition(x, y); };
    hooks.setShown = [&run](bool shown) { run.window.SetShown(shown); };
    hooks.screenshot = [&run](const std::string& file, std::string* err) {
        int w = 0, h = 0;
        return run.renderer.Screenshot(file, &w, &h, err);
    };
    hooks.quit = [&run] { run.life.RequestQuit(); };
    hooks.fullscreen = [&run] { return run.window.IsFullscreen(); };
    return hooks;
}

WindowRun::WindowRun(const Settings& settings, Window& window, GameRenderer& renderer, GameLife& life,
                     std::optional<WindowScript>& script)
    : settings(settings), window(window), renderer(renderer), life(life), script(script), scriptHooks(ScriptHooks(*this)) {}

// The keys the window answers.

void PressEscape(WindowRun& run) {
    EscapeKey::Press(PanelManager::Instance(), [&run] { run.life.EscapeReleased(); });
}

void ToggleMute(WindowRun&) {
    if (KymSound2D* sound = KymSound2D::Instance()) sound->SetMute(!sound->Mute());
}

void ToggleFullscreen(WindowRun& run) { run.window.SetFullscreen(!run.window.IsFullscreen()); }

void SaveScreenshot(WindowRun& run) {
    int w = 0, h = 0;
    std::string error;
    const std::string file = ScreenshotPath(run.settings.DataDir());
    if (run.renderer.Screenshot(file, &w, &h, &error)) Debuger::Log("screenshot saved: " + file);
    else Debuger::LogWarning("screenshot failed: " + error);
}

struct KeyHandler {
    WindowEvent::KeyCode key;
    void (*press)(WindowRun& run);
};

constexpr KeyHandler kKeyHandlers[] = {
    {WindowEvent::KeyCode::Escape, PressEscape},
    {WindowEvent::KeyCode::M, ToggleMute},
    {WindowEvent::KeyCode::F11, ToggleFullscreen},
    {WindowEvent::KeyCode::F12, SaveScreenshot},
};

// The window's events.

void OnQuit(WindowRun& run, const WindowEvent&) { run.life.RequestQuit(); }

void OnPointerDown(WindowRun& run, const WindowEvent& e) {
    run.pressed = true;
    run.life.Press(ToReference(run, e.x, e.y));
}

void OnPointerMove(WindowRun& run, const WindowEvent& e) {
    if (run.pressed) run.life.Move(ToReference(run, e.x, e.y));
}

void OnPointerUp(WindowRun& run, const WindowEvent& e) {
    if (run.pressed) run.life.Release(ToReference(run, e.x, e.y));
    run.pressed = false;
}

void OnWheel(WindowRun& run, const WindowEvent& e) {
    PanelManager::Instance().Input().Wheel(ToReference(run, e.x, e.y), e.wheel);
}

void OnKey(WindowRun& run, const WindowEvent& e) {
    for (const KeyHandler& handler : kKeyHandlers) {
        if (handler.key == e.key) handler.press(run);
    }
}

void OnResized(WindowRun& run, const WindowEvent&) {
    run.renderer.Output().SyncOutputSize();
    run.life.SetScreenSize(static_cast<float>(run.renderer.Output().Width()),
                           static_cast<float>(run.renderer.Output().Height()));
}

void OnFocusGained(WindowRun& run, const WindowEvent&) { run.life.SetFocus(true); }
void OnFocusLost(WindowRun& run, const WindowEvent&) { run.life.SetFocus(false); }
void OnBackground(WindowRun& run, const WindowEvent&) { run.outOfSight = true; }
void OnForeground(WindowRun& run, const WindowEvent&) { run.outOfSight = false; }

struct EventHandler {
    WindowEvent::Kind kind;
    void (*handle)(WindowRun& run, const WindowEvent& e);
};

constexpr EventHandler kEventHandlers[] = {
    {WindowEvent::Kind::Quit, OnQuit},
    {WindowEvent::Kind::PointerDown, OnPointerDown},
    {WindowEvent::Kind::PointerMove, OnPointerMove},
    {WindowEvent::Kind::PointerUp, OnPointerUp},
    {WindowEvent::Kind::Wheel, OnWheel},
    {WindowEvent::Kind::Key, OnKey},
    {WindowEvent::Kind::Resized, OnResized},
    {WindowEvent::Kind::FocusGained, OnFocusGained},
    {WindowEvent::Kind::FocusLost, OnFocusLost},
    {WindowEvent::Kind::Background, OnBackground},
    {WindowEvent::Kind::Foreground, OnForeground},
};

// The steps of one frame.

void PlayScript(WindowRun& run) {
    if (run.script) run.script->Run(WindowEvents::Seconds(), run.scriptHooks);
}

void HandleEvents(WindowRun& run) {
    run.outOfSight.reset();
    for (const WindowEvent& e : WindowEvents::Poll()) {
        for (const EventHandler& handler : kEventHandlers) {
            if (handler.kind == e.kind) handler.handle(run, e);
        }
    }
}

// Out of sight is the application's pause, as a phone's home button is: the trackers
// close the session and open the next one on the way back. What the window system
// reports at once counts as where it ends: several reports of one change (minimised
// and hidden) make one pause change, and the shown-hidden-shown of a new window none.
void FollowSight(WindowRun& run) {
    if (run.outOfSight && *run.outOfSight != run.inBackground) {
        run.inBackground = *run.outOfSight;
        run.life.SetPause(run.inBackground);
    }
}

// Runs the game for the time since the last frame; answers when this frame began.
double RunFrame(WindowRun& run) {
    const double now = WindowEvents::Seconds();
    const float dt = static_cast<float>(std::clamp(now - run.last, 0.0, 0.25));
    run.last = now;
    run.life.RunFrame(dt);
    return now;
}

void LogFirstFrame(WindowRun& run) {
    if (!run.firstFrame) return;
    run.firstFrame = false;
    const auto sinceLaunch =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - g_launched);
    Debuger::Log("first frame drawn " + std::to_string(sinceLaunch.count()) + " ms after launch");
}

// Vsync paces the loop where the display has it; elsewhere (Xvfb, some drivers) the loop
// would spin, so it waits out the rest of the frame itself.
void WaitOutFrame(double began) {
    const double spare = kFrameSeconds - (WindowEvents::Seconds() - began);
    if (spare > 0.001) std::this_thread::sleep_for(std::chrono::duration<double>(spare));
}

void RunFrames(WindowRun& run) {
    run.last = WindowEvents::Seconds();
    while (!run.life.QuitRequested() && !g_terminate) {
        PlayScript(run);
        HandleEvents(run);
        FollowSight(run);
        const double began = RunFrame(run);
        LogFirstFrame(run);
        WaitOutFrame(began);
    }
}

// The steps before the first frame and after the last.

bool OpenWindow(Window& window, const Settings& settings, std::string* placementWarning) {
    if (window.Open("Pawlor", WindowPlacement::Read(PlacementPath(settings.DataDir()), placementWarning))) return true;
    std::fprintf(stderr, "pawlor: no display to open a window on (%s); run `pawlor --headless` instead\n",
                 window.Error().c_str());
    return false;
}

std::unique_ptr<Renderer> DrawInto(Window& window) {
    std::string error;
    std::unique_ptr<Renderer> output = Renderer::CreateForWindow(window, error);
    if (!output) std::fprintf(stderr, "pawlor: cannot draw into the window: %s\n", error.c_str());
    return output;
}

GameLife::Options WindowedOptions(const Settings& settings, GameRenderer& renderer) {
    GameLife::Options options;
    options.settings = settings;
    options.headless = false;
    options.screenWidth = static_cast<float>(renderer.Output().Width());
    options.screenHeight = static_cast<float>(renderer.Output().Height());
    return options;
}

bool StartLife(GameLife& life, Window& window) {
    std::string error;
    if (life.Start(&error)) return true;
    std::fprintf(stderr, "pawlor: %s\n", error.c_str());
    MessageBox::Show(&window, "Pawlor", error);
    return false;
}

// The life draws into the window and asks its questions there.
void ConnectLife(GameLife& life, Window& window, GameRenderer& renderer) {
    life.render = [&renderer] { renderer.DrawFrame(); renderer.Output().Present(); };
    // The quit question is a panel of the game's own: a system message box may be missing
    // (then Esc would silently do nothing) and would stop the game while it waits.
    DialogPanels::Register(life);
    life.Plugin().SetMessageBoxHook(
        [&window](const std::string& title, const std::string& message) { MessageBox::Show(&window, title, message); });
}

// Saves the window's placement and quits the life; answers the exit status.
int Finish(WindowRun& run) {
    KeepPlacement(run.window, run.settings.DataDir());
    run.life.Quit();
    std::optional<WindowScript>& script = run.script;
    if (script && !script->Finished()) Debuger::LogWarning("input script: the window closed before the script's end");
    if (script && script->Failures() > 0) {
        std::fprintf(stderr, "pawlor: %d step(s) of the input script failed (see the log)\n", script->Failures());
        return 3;
    }
    return 0;
}

}  // namespace

int RunWindow(const Settings& settings, std::optional<WindowScript> script) {
    Window window;
    std::string placementWarning;
    if (!OpenWindow(window, settings, &placementWarning)) return 1;
    std::unique_ptr<Renderer> output = DrawInto(window);
    if (!output) return 1;
    GameRenderer renderer(std::move(output));
    GameLife life(WindowedOptions(settings, renderer));
    if (!StartLife(life, window)) return 1;
    // Now that the log has its file.
    if (!placementWarning.empty()) Debuger::LogWarning(placementWarning);
    Debuger::Log(window.Opening());
    ConnectLife(life, window, renderer);

    std::signal(SIGTERM, OnTerminate);
    std::signal(SIGINT, OnTerminate);

    WindowRun run(settings, window, renderer, life, script);
    if (script) Debuger::Log("input script: " + std::to_string(script->StepCount()) + " steps");
    RunFrames(run);
    return Finish(run);
}
