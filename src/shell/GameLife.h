#pragma once
// One life of the game process: from launch (settings, store, sound, plugin, the scene
// "GameScene" whose start-up script brings the shop up) to quit (saving). The window and
// the headless console both drive a life frame by frame; a restart is a new process.
#include "engine/core/Settings.h"
#include "engine/scene/Vector2.h"
#include "engine/ui/UiGeometry.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class DesktopPlugin;
class KymSound2D;
class PanelManager;
class SceneManager;

class GameLife {
public:
    struct Options {
        Settings settings;
        bool headless = true;
        float frameDt = 1.0f / 60.0f;
        std::optional<double> clockAt;  // virtual wall clock start, seconds since the epoch
        float screenWidth = 1080;       // the window or the headless screen, in pixels
        float screenHeight = 1920;
    };

    explicit GameLife(Options options);
    ~GameLife();
    GameLife(const GameLife&) = delete;
    GameLife& operator=(const GameLife&) = delete;

    // A setting the game must not start with, found before the data dir is touched: a
    // save key or vector of the wrong length would make every save unreadable or refused.
    static std::optional<std::string> SettingsProblem(const Settings& settings);

    // Opens the store on the data dir and starts every service. false with `error` when
    // a setting is wrong (nothing in the data dir is touched then) or the data dir cannot
    // be used (another process holds it, no permission, ...).
    bool Start(std::string* error);

    void RunFrame(float unscaledDt);
    // Frames of the configured length until `seconds` of unscaled time have passed.
    int Advance(double seconds);
    float FrameDt() const { return m_options.frameDt; }

    // A touch at a reference pixel goes to the UI first and, when the UI does not take it,
    // to the scene. Answers the path of what received it ("none" when nothing did).
    std::string Press(Vector2 point);
    std::string Move(Vector2 point);
    std::string Release(Vector2 point);
    std::string Tap(Vector2 point);

    // The back key was released with nothing left to close: the scene's PBase asks whether
    // to leave.
    void EscapeReleased();

    void SetFocus(bool focus);
    void SetPause(bool pause);
    // A crowd at the door: the promotion horn's customers keep coming every frame, so lines
    // and stations stay full (the busy shop of a benchmark). Off again ends the horn.
    void SetCrowd(bool crowd);
    bool Crowd() const { return m_crowd; }
    // Quits as the application would (saving). Safe to call twice.
    void Quit();
    bool QuitRequested() const { return m_quitRequested; }
    void RequestQuit() { m_quitRequested = true; }

    // The window's size in pixels (the headless screen's without one).
    void SetScreenSize(float width, float height);
    float WindowWidth() const { return m_options.screenWidth; }
    float WindowHeight() const { return m_options.screenHeight; }
    // The game's screen: the part of the window the scene, its camera and the UI canvas live
    // in. All of the window, or all but the band the plugin's banner strip holds on its edge
    // while it shows; in window pixels.
    UiRect GameArea() const { return m_gameArea; }
    float ScreenWidth() const { return m_gameArea.width; }
    float ScreenHeight() const { return m_gameArea.height; }
    // The game's part of a window of that size now (whole pixels, never reaching into the strip).
    UiRect GameAreaIn(float windowWidth, float windowHeight) const;
    // Reference pixels of the UI to window pixels and back, through the game's part.
    Vector2 ReferenceToWindow(Vector2 reference) const;
    Vector2 WindowToReference(Vector2 window) const;

    SceneManager& Scene() { return *m_scene; }
    PanelManager& Panels();
    DesktopPlugin& Plugin() { return *m_plugin; }
    const Settings& GetSettings() const { return m_options.settings; }

    // The scene's part of a touch that the UI did not take: the shop sets it.
    using SceneTouch = std::function<std::string(Vector2 referencePoint, int phase)>;  // 0 press, 1 move, 2 release
    static void SetSceneTouchHandler(SceneTouch handler);

    // Renders the current frame (window or off-screen); set by the renderer owner.
    std::function<void()> render;

    static GameLife* Current() { return s_current; }

private:
    void BuildGameScene(SceneManager& scene);
    void InstallGateHooks();
    void WireShop();
    void AddFrameHooks();
    void KeepCrowd();
    std::string SceneTouchAt(Vector2 point, int phase);
    // Whether the plugin's banner takes a touch at a reference point; on release it acts.
    bool BannerTakes(Vector2 point, bool release);
    // Gives the canvas scaler (and so the UI, the camera and touches) the game's part of the
    // window as it is now.
    void ApplyGameArea();

    Options m_options;
    UiRect m_gameArea;
    std::unique_ptr<SceneManager> m_scene;
    std::shared_ptr<DesktopPlugin> m_plugin;
    std::unique_ptr<KymSound2D> m_sound;
    bool m_started = false;
    bool m_quit = false;
    bool m_crowd = false;
    bool m_quitRequested = false;
    bool m_uiTookPress = false;
    bool m_bannerTookPress = false;
    std::vector<int> m_frameHooks;
    static inline GameLife* s_current = nullptr;
};
