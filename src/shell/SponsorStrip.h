#pragma once
// The desktop plugin's banner as the player sees it: a sponsor strip in its own band on
// the edge the banner asked for (the game has the rest of the window), with the button that
// buys the removal of ads.
class DesktopPlugin;
class WorldCanvas;

class SponsorStrip {
public:
    // Draws the strip when the plugin shows its banner; nothing otherwise.
    static void Paint(const DesktopPlugin& plugin, WorldCanvas& canvas, float width, float height);
};
