#pragma once
// The start-up script of the play scene. Enabling it runs the start-up sequence once per
// process, in a fixed order; every frame it raises onApplicationUpdate; it saves the
// player record when the application loses focus or quits.
//
// The frame layer knows none of the services it starts, so each step is a hook the shell
// fills in. A step without a hook is skipped (its service has not been built into this
// program); the order of the others never changes.
#include <functional>

class GameGate {
public:
    struct Hooks {
        std::function<void(int matchFactor)> setCanvasScaler;       // step 2 (1536 x 2726)
        std::function<void()> startUserData;                        // step 3
        std::function<void()> registerGuide;                        // step 5
        std::function<void()> disableMultiTouch;                    // step 7
        std::function<void()> initGameMap;                          // step 8
        std::function<void()> openPermanentPanels;                  // step 9
        std::function<void()> guideKickoff;                         // step 10
        std::function<void()> settleFirstRunOrReturn;               // step 11
        std::function<void()> openSceneParts;                       // step 12
        std::function<void()> startSound;                           // step 13
        std::function<void()> recordCameraRig;                      // step 15
        std::function<void()> saveUserData;                         // focus lost, quit
        std::function<void(float* width, float* height)> getScreenSize;
    };

    static inline bool isLoad = false;
    static inline bool isDebug = false;

    static void SetHooks(Hooks hooks);
    static Hooks& GetHooks();

    // The canvas matches the width (0) up to the reference aspect 1536/2726, else the height (1).
    static int MatchFactorFor(float width, float height);

    void OnEnable();
    void Update();
    void OnApplicationFocus(bool focus);
    void OnApplicationPause(bool pause);
    void OnApplicationQuit();

    // Back to the state of a new process (tests).
    static void Reset();
};
