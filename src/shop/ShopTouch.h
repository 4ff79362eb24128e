#pragma once
// The touch of the shop scene. The shell hands it the touches the interface did not take,
// between frames; the scene scripts read what happened since the last frame (began, moved,
// released) and the pointer in screen pixels; GameMap clears the frame's flags late in the
// frame.
#include "engine/scene/Vector2.h"

#include <string>

class SceneManager;

class ShopTouch {
public:
    enum Phase { Press = 0, Move = 1, Release = 2 };
    static constexpr int kHitLayers[] = {12, 10, 13};

    // A touch at a screen pixel of a screen of the given size; answers what the scene shows
    // there ("scene:" + node path of the nearest tap target, or "none").
    static std::string OnTouch(SceneManager& scene, Vector2 screenPoint, Vector2 screenSize, int phase);
    // The shell's handler: a touch at a reference pixel of the panel manager's canvas, on the
    // shell's scene and screen. The shell installs it as its scene touch handler.
    static std::string HandleSceneTouch(SceneManager& scene, Vector2 screenSize, Vector2 referencePoint, int phase);

    static bool BeganThisFrame() { return S().began; }
    static bool MovedThisFrame() { return S().moved; }
    static bool ReleasedThisFrame() { return S().released; }
    static int TouchCount() { return S().down ? 1 : 0; }
    static Vector2 Position() { return S().position; }
    // Where the current (or last) touch began: a press and the first move can arrive in one
    // frame, and a drag must count from the press.
    static Vector2 PressPosition() { return S().pressPosition; }
    static Vector2 ScreenSize() { return S().screenSize; }
    static void EndFrame();
    static void Reset();

private:
    struct State {
        bool began = false;
        bool moved = false;
        bool released = false;
        bool down = false;
        Vector2 position;
        Vector2 pressPosition;
        Vector2 screenSize{1080.0f, 1920.0f};
    };
    static State& S();
};
