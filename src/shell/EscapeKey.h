#pragma once
// Esc in the window (the phone's back key): the top panel the player may dismiss closes;
// when there is none, the quit question comes up.
#include <functional>
#include <string>

class PanelManager;

class EscapeKey {
public:
    // The name of the panel closed, or empty when none was and `askToQuit` ran (by default
    // the plugin's confirm-quit dialog).
    static std::string Press(PanelManager& panels, const std::function<void()>& askToQuit = {});
    // Whether Esc may close the panel of this name.
    static bool Closes(const std::string& panelName);
};
