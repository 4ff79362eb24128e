#pragma once
// The game in its window: mouse as the finger, wheel scrolls, Esc closes the top panel or
// asks to quit, F11 toggles fullscreen, F12 saves a screenshot into the data dir, M mutes.
// Minimised or hidden, the window is the application paused; restored or shown, resumed.
// Quits cleanly, saving, on the window's close and on SIGTERM; the window's size, place and
// fullscreen are kept in the data dir's window.ini for the next launch.
// With a script, the script's input is played into the window as it runs (WindowScript);
// the exit status is then 3 when any of its steps failed.
#include "engine/core/Settings.h"
#include "shell/WindowScript.h"

#include <optional>

int RunWindow(const Settings& settings, std::optional<WindowScript> script = std::nullopt);
