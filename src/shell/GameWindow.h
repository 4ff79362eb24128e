#pragma once
// The game in its window: mouse as the finger, wheel scrolls, Esc closes the top panel or
// asks to quit, F12 saves a screenshot into the data dir, M mutes. Quits cleanly, saving,
// on the window's close and on SIGTERM.
#include "engine/core/Settings.h"

int RunWindow(const Settings& settings);
