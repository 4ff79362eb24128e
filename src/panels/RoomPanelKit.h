#pragma once
// Builders and small helpers shared by the room panels (upgrade, appearance stages, shop
// centre and its tabs): one look for cards, rows, buttons and labels, and the money texts
// these panels show.
#include "engine/ui/UGUIAtlas.h"
#include "engine/ui/UiGeometry.h"
#include "panels/MainScreenKit.h"

#include <string>

class UiNode;
class UiText;
class UiImage;

// Cards, labels and buttons look as on the main screen; these panels add buy buttons,
// masks and money texts.
class RoomPanelKit : public MainScreenKit {
public:
    static constexpr UiColor kRed{0.86f, 0.18f, 0.16f, 1.0f};      // a locked step's hint
    static constexpr UiColor kBlack{0.0f, 0.0f, 0.0f, 1.0f};

    // The two pictures of every buy button.
    static constexpr const char* kGreenButton = "btn_lvse";
    static constexpr const char* kGreyButton = "btn_huise";

    // An image child laid out at (x, y, w, h) in its parent's top-left space.
    static UiImage* Image(UiNode& parent, const std::string& name, const std::string& sprite, float x, float y,
                          float w, float h, UiColor colour = UiColor::White());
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
