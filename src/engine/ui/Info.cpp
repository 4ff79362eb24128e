#include "engine/ui/Info.h"

#include "engine/ui/UiNode.h"
#include "engine/ui/UiText.h"

UiNode* Info::Install(UiNode& parent) {
    UiNode* node = parent.CreateChild("Info");
    node->SetAnchors({0, 0}, {1, 0});
    node->Layout().pivot = {0.5f, 0.0f};
    node->Layout().anchoredPosition = {0, 0};
    node->Layout().sizeDelta = {0, 60};
    node->AddComponent<Info>();
    return node;
}

void Info::Awake() {
    if (Node().GetComponent<UiText>()) return;
    auto* text = Node().AddComponent<UiText>();
    text->SetFontSize(32.0f);
    text->SetAlignment(UiText::Alignment::UpperLeft);
}

void Info::Update() {
    if (auto* text = Node().GetComponent<UiText>()) text->SetText(debugStr);
}

std::unique_ptr<UiComponent> Info::Clone() const { return std::make_unique<Info>(); }
