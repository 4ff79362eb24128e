/*
 * Assembles UI nodes from image, text and button components, with small builders feeding larger
 * ones. Text creates a placed child and hands it to AddText, LocalText adds a text key, and Button
 * and Dialog are put together from these. Each builder hands back the new component or node, so
 * callers finish details such as alignment on the result.
 */
#include "panels/MainScreenKit.h"

#include "engine/ui/ButtonSoundEffect.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiNode.h"
#include "engine/ui/UiText.h"

UiImage* MainScreenKit::AddImage(UiNode& node, const std::string& sprite, UiColor colour) {
    auto* image = node.AddComponent<UiImage>();
    image->SetSpriteName(sprite);
    image->SetColor(colour);
    return image;
}

UiText* MainScreenKit::AddText(UiNode& node, float size, UiColor colour) {
    auto* text = node.AddComponent<UiText>();
    text->SetFontSize(size);
    text->SetColor(colour);
    text->SetWrap(true);
    return text;
}

UiText* MainScreenKit::Text(UiNode& parent, const std::string& name, float x, float y, float w, float h, float size,
                            UiColor colour) {
    UiNode* node = parent.CreateChild(name);
    node->SetTopLeftRect(x, y, w, h);
    return AddText(*node, size, colour);
}

UiText* MainScreenKit::LocalText(UiNode& parent, const std::string& name, const std::string& key, float x, float y,
                                 float w, float h, float size, UiColor colour) {
    UiText* text = Text(parent, name, x, y, w, h, size, colour);
    text->SetLocalizeKey(key);
    return text;
}

UiNode* MainScreenKit::Button(UiNode& parent, const std::string& name, const std::string& sprite, float x, float y,
                              float w, float h, const std::string& labelKey, float labelSize) {
    UiNode* node = parent.CreateChild(name);
    node->SetTopLeftRect(x, y, w, h);
    AddImage(*node, sprite);
    node->AddComponent<UiButton>();
    node->AddComponent<ButtonSoundEffect>();
    if (!labelKey.empty()) {
        // The label is inset by 16 on each side, so a button 360 wide gets a label 328 wide. With
        // an empty key there is no "Text" child, and the caller can add its own under that name.
        UiText* label = LocalText(*node, "Text", labelKey, 16.0f, 0.0f, w - 32.0f, h, labelSize, kWhite);
        label->SetBold(true);
    }
    return node;
}

UiNode& MainScreenKit::Dialog(UiNode& root, float width, float height, const std::string& titleKey) {
    UiNode* mask = root.CreateChild("Mask");
    mask->StretchToParent();
    AddImage(*mask, "white", {0.05f, 0.04f, 0.08f, 0.6f});

    UiNode* card = root.CreateChild("Offset");
    card->SetSize(width, height);
    AddImage(*card, "panel_bg");

    UiNode* ribbon = card->CreateChild("TitleBg");
    // Centres the 840-wide ribbon: on a card 1200 wide it runs from x 180 to 1020. The negative y
    // lifts it 70 above the card's top edge.
    ribbon->SetTopLeftRect(width * 0.5f - 420.0f, -70.0f, 840.0f, 170.0f);
    AddImage(*ribbon, "bg_title_orange");
    UiText* title = LocalText(*ribbon, "TextTitle", titleKey, 20.0f, 0.0f, 800.0f, 170.0f, 76.0f, kWhite);
    title->SetBold(true);

    // Hangs over the card's corner by 30 to the right and 50 upwards. No click listener is
    // attached here.
    Button(*card, "BtnClose", "btn_close", width - 150.0f, -50.0f, 180.0f, 180.0f);
    return *card;
}
