#pragma once
// Builders and small helpers shared by the room panels (upgrade, appearance stages, shop
// centre and its tabs): one look for cards, rows, buttons and labels, and the money texts
// these panels show.
#include "engine/ui/UGUIAtlas.h"
#include "engine/ui/UiGeometry.h"

#include <string>

class UiNode;
class UiText;
class UiImage;

class RoomPanelKit {
public:
    static constexpr UiColor kInk{0.36f, 0.22f, 0.12f, 1.0f};      // dark brown on cream cards
    static constexpr UiColor kSoftInk{0.52f, 0.40f, 0.30f, 1.0f};  // secondary lines
    static constexpr UiColor kRed{0.86f, 0.18f, 0.16f, 1.0f};      // a locked step's hint
    static constexpr UiColor kBlack{0.0f, 0.0f, 0.0f, 1.0f};
    static constexpr UiColor kWhite{1.0f, 1.0f, 1.0f, 1.0f};

    // The two pictures of every buy button.
    static constexpr const char* kGreenButton = "btn_lvse";
    static constexpr const char* kGreyButton = "btn_huise";

    static UiImage* AddImage(UiNode& node, const std::string& sprite, UiColor colour = UiColor::White());
    // An image child laid out at (x, y, w, h) in its parent's top-left space.
    static UiImage* Image(UiNode& parent, const std::string& name, const std::string& sprite, float x, float y,
                          float w, float h, UiColor colour = UiColor::White());
    // A label child at (x, y, w, h); wraps and centres unless told otherwise.
    static UiText* Text(UiNode& parent, const std::string& name, float x, float y, float w, float h, float size,
                        UiColor colour);
    // The same, showing a text-table entry that follows language switches.
    static UiText* LocalText(UiNode& parent, const std::string& name, const std::string& key, float x, float y,
                             float w, float h, float size, UiColor colour);
    // A button with its picture and click sound; `labelKey` (when given) puts a child
    // "Text" over it.
    static UiNode* Button(UiNode& parent, const std::string& name, const std::string& sprite, float x, float y,
                          float w, float h, const std::string& labelKey = {}, float labelSize = 56.0f);
    // A full-screen dim "Mask" that keeps touches from the shop below.
    static UiNode* Mask(UiNode& root, float alpha = 0.6f);

    // Green when the step can be bought, grey otherwise (the Game atlas).
    static void SetBuyPicture(UiNode* button, bool canBuy);
    static void SetSprite(UiNode* node, UGUIAtlas::AtlasType atlas, const std::string& sprite, bool nativeSize = false);
    static void SetText(UiNode* node, const std::string& text);
    static void SetTextColour(UiNode* node, UiColor colour);

    // A float amount as the plain decimal the game charges ("0." and 339 "#": no exponent).
    static std::string PlainDecimal(float value);
    // A double amount as a plain decimal with at most six decimals (display only).
    static std::string PlainDecimal(double value);
};
