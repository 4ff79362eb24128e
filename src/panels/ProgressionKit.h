#pragma once
// Small builders shared by the assets of the card, draw and task panels: one look for
// their boards, buttons and labels. Every label that is a table text comes from its key.
#include "engine/ui/UiGeometry.h"
#include "panels/MainScreenKit.h"

#include <string>

class UiNode;
class UiText;
class UiImage;

// Labels, texts and buttons come from the main screen's kit; these panels add plain
// children, image nodes and the dimming shade.
class ProgressionKit : public MainScreenKit {
public:
    // A child at (x, y, w, h) in its parent's top-left space.
    static UiNode* Child(UiNode& parent, const std::string& name, float x, float y, float w, float h);
    static UiNode* Image(UiNode& parent, const std::string& name, const std::string& sprite, float x, float y, float w,
                         float h, UiColor colour = UiColor::White());
    // A full-screen dimming layer that swallows the touches meant for what lies below.
    static UiNode* Shade(UiNode& root, const std::string& name, float alpha);
};
