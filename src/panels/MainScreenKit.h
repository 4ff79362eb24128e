#pragma once
// Small builders shared by the main-screen panels' assets (main panel, skills, settings,
// offline reward, shop manager): one look for dialog cards, buttons and labels, so the
// panels read alike and every label comes from the text table.
#include "engine/ui/UiGeometry.h"

#include <string>

class UiNode;
class UiText;
class UiImage;

class MainScreenKit {
public:
    static constexpr UiColor kInk{0.36f, 0.22f, 0.12f, 1.0f};      // dark brown on cream cards
    static constexpr UiColor kSoftInk{0.52f, 0.40f, 0.30f, 1.0f};  // secondary lines
    static constexpr UiColor kWhite{1.0f, 1.0f, 1.0f, 1.0f};

    static UiImage* AddImage(UiNode& node, const std::string& sprite, UiColor colour = UiColor::White());
    // A label filling its node; wraps and centres unless told otherwise.
    static UiText* AddText(UiNode& node, float size, UiColor colour);
    // A text child laid out at (x, y, w, h) in its parent's top-left space.
    static UiText* Text(UiNode& parent, const std::string& name, float x, float y, float w, float h, float size,
                        UiColor colour);
    // The same, showing a text-table entry that follows language switches.
    static UiText* LocalText(UiNode& parent, const std::string& name, const std::string& key, float x, float y,
                             float w, float h, float size, UiColor colour);

    // A button with its picture and click sound; `labelKey` (when given) puts a centred
    // child "Text" over it.
    static UiNode* Button(UiNode& parent, const std::string& name, const std::string& sprite, float x, float y,
                          float w, float h, const std::string& labelKey = {}, float labelSize = 60.0f);

    // The frame of a dialog: a full-screen "Mask" that dims the shop and swallows its
    // touches, and a centred card "Offset" of the given size holding a title and a close
    // button "Offset/BtnClose". Returns the card.
    static UiNode& Dialog(UiNode& root, float width, float height, const std::string& titleKey);
};
