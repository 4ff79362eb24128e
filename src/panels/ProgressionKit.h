#pragma once
// Small builders shared by the assets of the card, draw and task panels: one look for
// their boards, buttons and labels. Every label that is a table text comes from its key.
#include "engine/ui/UiGeometry.h"

#include <string>

class UiNode;
class UiText;
class UiImage;

class ProgressionKit {
public:
    static constexpr UiColor kInk{0.36f, 0.22f, 0.12f, 1.0f};      // dark brown on cream boards
    static constexpr UiColor kSoftInk{0.52f, 0.40f, 0.30f, 1.0f};  // secondary lines
    static constexpr UiColor kWhite{1.0f, 1.0f, 1.0f, 1.0f};

    // A child at (x, y, w, h) in its parent's top-left space.
    static UiNode* Child(UiNode& parent, const std::string& name, float x, float y, float w, float h);
    static UiImage* AddImage(UiNode& node, const std::string& sprite, UiColor colour = UiColor::White());
    static UiNode* Image(UiNode& parent, const std::string& name, const std::string& sprite, float x, float y, float w,
                         float h, UiColor colour = UiColor::White());
    // A label filling its node, centred and wrapping.
    static UiText* AddText(UiNode& node, float size, UiColor colour);
    static UiText* Text(UiNode& parent, const std::string& name, float x, float y, float w, float h, float size,
                        UiColor colour);
    // A text-table entry that follows language switches.
    static UiText* LocalText(UiNode& parent, const std::string& name, const std::string& key, float x, float y,
                             float w, float h, float size, UiColor colour);
    // A button with its picture and click sound.
    static UiNode* Button(UiNode& parent, const std::string& name, const std::string& sprite, float x, float y,
                          float w, float h);
    // A full-screen dimming layer that swallows the touches meant for what lies below.
    static UiNode* Shade(UiNode& root, const std::string& name, float alpha);
};
