#include "panels/ProgressionKit.h"

#include "engine/ui/ButtonSoundEffect.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiNode.h"
#include "engine/ui/UiText.h"

UiNode* ProgressionKit::Child(UiNode& parent, const std::string& name, float x, float y, float w, float h) {
    UiNode* node = parent.CreateChild(name);
    node->SetTopLeftRect(x, y, w, h);
    return node;
}

UiImage* ProgressionKit::AddImage(UiNode& node, const std::string& sprite, UiColor colour) {
    auto* image = node.AddComponent<UiImage>();
    image->SetSpriteName(sprite);
    image->SetColor(colour);
    return image;
}

UiNode* ProgressionKit::Image(UiNode& parent, const std::string& name, const std::string& sprite, float x, float y,
                              float w, float h, UiColor colour) {
    UiNode* node = Child(parent, name, x, y, w, h);
    AddImage(*node, sprite, colour);
    return node;
}

UiText* ProgressionKit::AddText(UiNode& node, float size, UiColor colour) {
    auto* text = node.AddComponent<UiText>();
    text->SetFontSize(size);
    text->SetColor(colour);
    text->SetWrap(true);
    return text;
}

UiText* ProgressionKit::Text(UiNode& parent, const std::string& name, float x, float y, float w, float h, float size,
                             UiColor colour) {
    return AddText(*Child(parent, name, x, y, w, h), size, colour);
}

UiText* ProgressionKit::LocalText(UiNode& parent, const std::string& name, const std::string& key, float x, float y,
                                  float w, float h, float size, UiColor colour) {
    UiText* text = Text(parent, name, x, y, w, h, size, colour);
    text->SetLocalizeKey(key);
    return text;
}

UiNode* ProgressionKit::Button(UiNode& parent, const std::string& name, const std::string& sprite, float x, float y,
                               float w, float h) {
    UiNode* node = Image(parent, name, sprite, x, y, w, h);
    node->AddComponent<UiButton>();
    node->AddComponent<ButtonSoundEffect>();
    return node;
}

UiNode* ProgressionKit::Shade(UiNode& root, const std::string& name, float alpha) {
    UiNode* shade = root.CreateChild(name);
    shade->StretchToParent();
    AddImage(*shade, "white", {0.05f, 0.04f, 0.08f, alpha});
    return shade;
}
