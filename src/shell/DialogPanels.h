#pragma once
// The game's own panels for what a phone's plugin shows natively: the quit question and the
// sponsor break, opened through the desktop plugin's hooks. The window and the page share
// them; a panel of the game's own never stops the frames while it waits.
class GameLife;

class DialogPanels {
public:
    static void Register(GameLife& life);
};
