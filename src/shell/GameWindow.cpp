#include "shell/GameWindow.h"

#include "config/Localization.h"
#include "engine/core/Debuger.h"
#include "engine/core/GameClock.h"
#include "engine/gfx/MessageBox.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/Window.h"
#include "engine/gfx/WindowEvents.h"
#include "engine/native/DesktopPlugin.h"
#include "engine/ui/PanelManager.h"
#include "shell/GameConsole.h"
#include "shell/GameLife.h"
#include "shell/GameRenderer.h"
#include "shell/KymSound2D.h"
#include "shell/KymUtils.h"
#include "shell/UISponsorBreakPanel.h"

#include <csignal>
#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

volatile std::sig_atomic_t g_terminate = 0;
void OnTerminate(int) { g_terminate = 1; }

// Panels that are the screen itself; Esc never closes them.
bool IsPermanent(const std::string& name) {
    return name == "UIMainPanel" || name == "UITopSubPanel" || name == "UIHudPanel" || name == "UIGameGuidePanel";
}

// Esc: the top panel closes; on the main screen the quit question comes up.
void OnEscape() {
    auto panels = PanelManager::Instance().Panels();
    // A tutorial step on screen keeps the panel it points into: closing that would leave
    // the step without its control and the game paused.
    const bool guideShown = std::any_of(panels.begin(), panels.end(),
                                        [](const PanelInfo& p) { return p.visible && p.name == "UIGameGuidePanel"; });
    for (auto it = panels.rbegin(); it != panels.rend() && !guideShown; ++it) {
        if (it->visible && !IsPermanent(it->name) && it->name != "UITipsPanel") {
            PanelManager::Instance().Close(it->name);
            return;
        }
    }
    KymUtils::ShowQuitDialog();
}

std::string ScreenshotPath(const std::string& dataDir) {
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    return dataDir + "/screenshot-" + stamp + ".png";
}

}  // namespace

int RunWindow(const Settings& settings) {
    Window window;
    if (!window.Open("Pawlor")) {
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
    life.render = [&renderer] { renderer.DrawFrame(); renderer.Output().Present(); };
    life.Plugin().SetQuitDialogHook([&window](std::function<void(bool)> confirm) {
        const bool chinese = Localization::GetCurrentLangageType() == LanguageType::Chinese;
        confirm(MessageBox::Confirm(&window, "Pawlor", chinese ? "要离开宠物店吗？" : "Leave the shop for now?",
                                    chinese ? "离开" : "Leave", chinese ? "继续" : "Stay"));
    });
    UISponsorBreakPanel::Register(PanelManager::Instance());
    life.Plugin().SetSponsorBreakHook([](const std::string&, std::function<void(bool)> finish) {
        auto data = std::make_shared<UISponsorBreakPanelData>();
        data->finish = std::move(finish);
        PanelManager::Instance().Open(UISponsorBreakPanel::kName, UILevel::AlwayTop, data);
    });
    life.Plugin().SetMessageBoxHook(
        [&window](const std::string& title, const std::string& message) { MessageBox::Show(&window, title, message); });

    std::signal(SIGTERM, OnTerminate);
    std::signal(SIGINT, OnTerminate);

    // Window points to output pixels (more than points on a high-DPI screen).
    auto toReference = [&](float x, float y) {
        const float sx = renderer.Output().Width() / static_cast<float>(std::max(1, window.Width()));
        const float sy = renderer.Output().Height() / static_cast<float>(std::max(1, window.Height()));
        return PanelManager::Instance().Scaler().WindowToReference({x * sx, y * sy});
    };

    double last = WindowEvents::Seconds();
    bool pressed = false;
    bool firstFrame = true;
    while (!life.QuitRequested() && !g_terminate) {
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
                    if (e.key == WindowEvent::KeyCode::Escape) OnEscape();
                    if (e.key == WindowEvent::KeyCode::M && KymSound2D::Instance()) {
                        KymSound2D::Instance()->SetMute(!KymSound2D::Instance()->Mute());
                    }
                    if (e.key == WindowEvent::KeyCode::F12) {
                        int w = 0, h = 0;
                        const std::string file = ScreenshotPath(settings.DataDir());
                        if (renderer.Screenshot(file, &w, &h, &error)) Debuger::Log("screenshot saved: " + file);
                        else Debuger::LogWarning("screenshot failed: " + error);
                    }
                    break;
                case WindowEvent::Kind::Resized:
                    life.SetScreenSize(static_cast<float>(renderer.Output().Width()),
                                       static_cast<float>(renderer.Output().Height()));
                    break;
                case WindowEvent::Kind::FocusGained: life.SetFocus(true); break;
                case WindowEvent::Kind::FocusLost: life.SetFocus(false); break;
            }
        }
        const double now = WindowEvents::Seconds();
        const float dt = static_cast<float>(std::clamp(now - last, 0.0, 0.25));
        last = now;
        life.RunFrame(dt);
        if (firstFrame) {
            firstFrame = false;
            Debuger::Log("first frame drawn " + std::to_string(static_cast<int>(WindowEvents::Seconds() * 1000)) +
                         " ms after the window opened");
        }
    }
    life.Quit();
    return 0;
}
