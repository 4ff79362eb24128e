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
    m_text = Node().GetComponent<UiText>();
    if (m_text) return;
    m_text = Node().AddComponent<UiText>();
    m_text->SetFontSize(32.0f);
    m_text->SetAlignment(UiText::Alignment::UpperLeft);
}

void Info::Update() {
    // Compared first: the label is set every frame, and copying the text each time is waste.
    if (m_text && m_text->Text() != debugStr) m_text->SetText(debugStr);
}

std::unique_ptr<UiComponent> Info::Clone() const { return std::make_unique<Info>(); }
