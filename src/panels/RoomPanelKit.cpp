/*
 * Builds image nodes for the room panels, updates their sprites, texts and colours, and turns
 * prices into plain decimal strings. The setters do nothing when the node is null or lacks the
 * component, so callers can pass the result of a control lookup unchecked.
 */
#include "panels/RoomPanelKit.h"

#include "engine/core/NumberChars.h"
#include "engine/ui/ButtonSoundEffect.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiNode.h"
#include "engine/ui/UiText.h"
#include "numbers/FloatText.h"

#include <charconv>
#include <cmath>

UiImage* RoomPanelKit::Image(UiNode& parent, const std::string& name, const std::string& sprite, float x, float y,
                             float w, float h, UiColor colour) {
    UiNode* node = parent.CreateChild(name);
    node->SetTopLeftRect(x, y, w, h);
    return AddImage(*node, sprite, colour);
}

UiNode* RoomPanelKit::Mask(UiNode& root, float alpha) {
    UiNode* mask = root.CreateChild("Mask");
    mask->StretchToParent();
    AddImage(*mask, "white", {0.05f, 0.04f, 0.08f, alpha});
    return mask;
}

// Changes the picture only: a grey button can still be pressed, so its handler has to check the
// purchase itself.
void RoomPanelKit::SetBuyPicture(UiNode* button, bool canBuy) {
    SetSprite(button, UGUIAtlas::AtlasType::Game, canBuy ? kGreenButton : kGreyButton);
}

void RoomPanelKit::SetSprite(UiNode* node, UGUIAtlas::AtlasType atlas, const std::string& sprite, bool nativeSize) {
    if (!node) return;
    auto* image = node->GetComponent<UiImage>();
    if (!image) return;
    image->SetSprite(UGUIAtlas::GetSprite(atlas, sprite));
    if (nativeSize) image->SetNativeSize();
}

void RoomPanelKit::SetText(UiNode* node, const std::string& text) {
    if (!node) return;
    if (auto* label = node->GetComponent<UiText>()) label->SetText(text);
}

void RoomPanelKit::SetTextColour(UiNode* node, UiColor colour) {
    if (!node) return;
    if (auto* label = node->GetComponent<UiText>()) label->SetColor(colour);
}

std::string RoomPanelKit::PlainDecimal(float value) { return FloatText::Fixed(value); }

std::string RoomPanelKit::PlainDecimal(double value) {
    if (!std::isfinite(value)) return "0";
    // to_chars: "." whatever the C locale says.
    char buffer[400];
    // The largest double has 309 integer digits; sign, point and six decimals bring that to 317
    // characters, which fits the buffer.
    const auto result = NumberChars::ToChars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    if (result.ec != std::errc{}) return "0";
    std::string text(buffer, result.ptr);
    // Trailing zeros of the fraction and a bare point go.
    const std::size_t last = text.find_last_not_of('0');
    // The six decimals guarantee a point, so zeros of the integer part survive: "1500.000000"
    // becomes "1500" and "2.500000" becomes "2.5".
    text.resize(text[last] == '.' ? last : last + 1);
    // A tiny negative such as -0.0000001 rounds to "-0.000000" and is trimmed to "-0".
    if (text == "-0") return "0";
    return text;
}
