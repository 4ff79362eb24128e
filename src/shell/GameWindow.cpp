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

volatile std::sig_atomic_t g_terminate = 0;
void OnTerminate(int) { g_terminate = 1; }

std::string ScreenshotPath(const std::string& dataDir) {
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    // Two shots within one second keep both pictures.
    const std::string base = dataDir + "/screenshot-" + stamp;
    std::string path = base + ".png";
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

}  // namespace

int RunWindow(const Settings& settings, std::optional<WindowScript> script) {
    Window window;
    std::string placementWarning;
    if (!window.Open("Pawlor", WindowPlacement::Read(PlacementPath(settings.DataDir()), &placementWarning))) {
        std::fprintf(stderr, "pawlor: no display to open a window on (%s); run `pawlor --headless` instead\n",
                     window.Error().c_str());
        return 1;
    }
    std::string error;
    std::unique_ptr<Renderer> output = Renderer::CreateForWindow(window, error);
    if (!output) {
        std::fprintf(stderr, "pawlor: cannot draw into the window: %s\n", error.c_str());
        return 1;
    }
    GameRenderer renderer(std::move(output));

    GameLife::Options options;
    options.settings = settings;
    options.headless = false;
    options.screenWidth = static_cast<float>(renderer.Output().Width());
    options.screenHeight = static_cast<float>(renderer.Output().Height());
    GameLife life(options);
    if (!life.Start(&error)) {
        std::fprintf(stderr, "pawlor: %s\n", error.c_str());
        MessageBox::Show(&window, "Pawlor", error);
        return 1;
    }
    // Now that the log has its file.
    if (!placementWarning.empty()) Debuger::LogWarning(placementWarning);
    Debuger::Log(window.Opening());
    life.render = [&renderer] { renderer.DrawFrame(); renderer.Output().Present(); };
    // The quit question is a panel of the game's own: a system message box may be missing
    // (then Esc would silently do nothing) and would stop the game while it waits.
    DialogPanels::Register(life);
    life.Plugin().SetMessageBoxHook(
        [&window](const std::string& title, const std::string& message) { MessageBox::Show(&window, title, message); });

    std::signal(SIGTERM, OnTerminate);
    std::signal(SIGINT, OnTerminate);

    // Window points to output pixels (more than points on a high-DPI screen), then through
    // the game's part of the window (the banner strip may hold a band of it).
    auto toReference = [&](float x, float y) {
        const float sx = renderer.Output().Width() / static_cast<float>(std::max(1, window.Width()));
        const float sy = renderer.Output().Height() / static_cast<float>(std::max(1, window.Height()));
        return life.WindowToReference({x * sx, y * sy});
    };

    auto toWindow = [&](Vector2 reference) {
        const Vector2 p = life.ReferenceToWindow(reference);
        const float sx = renderer.Output().Width() / static_cast<float>(std::max(1, window.Width()));
        const float sy = renderer.Output().Height() / static_cast<float>(std::max(1, window.Height()));
        return Vector2{p.x / sx, p.y / sy};
    };
    WindowScript::Hooks scriptHooks;
    scriptHooks.toWindow = toWindow;
    scriptHooks.resize = [&window](int w, int h) { window.SetSize(w, h); };
    scriptHooks.move = [&window](int x, int y) { window.SetPosition(x, y); };
    scriptHooks.setShown = [&window](bool shown) { window.SetShown(shown); };
    scriptHooks.screenshot = [&renderer](const std::string& file, std::string* err) {
        int w = 0, h = 0;
        return renderer.Screenshot(file, &w, &h, err);
    };
    scriptHooks.quit = [&life] { life.RequestQuit(); };
    scriptHooks.fullscreen = [&window] { return window.IsFullscreen(); };
    if (script) Debuger::Log("input script: " + std::to_string(script->StepCount()) + " steps");

    double last = WindowEvents::Seconds();
    bool pressed = false;
    bool inBackground = false;
    bool firstFrame = true;
    while (!life.QuitRequested() && !g_terminate) {
        if (script) script->Run(WindowEvents::Seconds(), scriptHooks);
        std::optional<bool> outOfSight;
        for (const WindowEvent& e : WindowEvents::Poll()) {
            switch (e.kind) {
                case WindowEvent::Kind::Quit: life.RequestQuit(); break;
                case WindowEvent::Kind::PointerDown:
                    pressed = true;
                    life.Press(toReference(e.x, e.y));
                    break;
                case WindowEvent::Kind::PointerMove:
                    if (pressed) life.Move(toReference(e.x, e.y));
                    break;
                case WindowEvent::Kind::PointerUp:
                    if (pressed) life.Release(toReference(e.x, e.y));
                    pressed = false;
                    break;
                case WindowEvent::Kind::Wheel:
                    PanelManager::Instance().Input().Wheel(toReference(e.x, e.y), e.wheel);
                    break;
                case WindowEvent::Kind::Key:
                    if (e.key == WindowEvent::KeyCode::Escape) {
                        EscapeKey::Press(PanelManager::Instance(), [&life] { life.EscapeReleased(); });
                    }
                    if (e.key == WindowEvent::KeyCode::M && KymSound2D::Instance()) {
                        KymSound2D::Instance()->SetMute(!KymSound2D::Instance()->Mute());
                    }
                    if (e.key == WindowEvent::KeyCode::F11) window.SetFullscreen(!window.IsFullscreen());
                    if (e.key == WindowEvent::KeyCode::F12) {
                        int w = 0, h = 0;
                        const std::string file = ScreenshotPath(settings.DataDir());
                        if (renderer.Screenshot(file, &w, &h, &error)) Debuger::Log("screenshot saved: " + file);
                        else Debuger::LogWarning("screenshot failed: " + error);
                    }
                    break;
                case WindowEvent::Kind::Resized:
                    renderer.Output().SyncOutputSize();
                    life.SetScreenSize(static_cast<float>(renderer.Output().Width()),
                                       static_cast<float>(renderer.Output().Height()));
                    break;
                case WindowEvent::Kind::FocusGained: life.SetFocus(true); break;
                case WindowEvent::Kind::FocusLost: life.SetFocus(false); break;
                case WindowEvent::Kind::Background: outOfSight = true; break;
                case WindowEvent::Kind::Foreground: outOfSight = false; break;
            }
        }
        // Out of sight is the application's pause, as a phone's home button is: the trackers
        // close the session and open the next one on the way back. What the window system
        // reports at once counts as where it ends: several reports of one change (minimised
        // and hidden) make one pause change, and the shown-hidden-shown of a new window none.
        if (outOfSight && *outOfSight != inBackground) {
            inBackground = *outOfSight;
            life.SetPause(inBackground);
        }
        const double now = WindowEvents::Seconds();
        const float dt = static_cast<float>(std::clamp(now - last, 0.0, 0.25));
        last = now;
        life.RunFrame(dt);
        if (firstFrame) {
            firstFrame = false;
            const auto sinceLaunch = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - g_launched);
            Debuger::Log("first frame drawn " + std::to_string(sinceLaunch.count()) + " ms after launch");
        }
        // Vsync paces the loop where the display has it; elsewhere (Xvfb, some drivers) the
        // loop would spin, so it waits out the rest of the frame itself.
        const double spare = kFrameSeconds - (WindowEvents::Seconds() - now);
        if (spare > 0.001) std::this_thread::sleep_for(std::chrono::duration<double>(spare));
    }
    KeepPlacement(window, settings.DataDir());
    life.Quit();
    if (script && !script->Finished()) Debuger::LogWarning("input script: the window closed before the script's end");
    if (script && script->Failures() > 0) {
        std::fprintf(stderr, "pawlor: %d step(s) of the input script failed (see the log)\n", script->Failures());
        return 3;
    }
    return 0;
}
