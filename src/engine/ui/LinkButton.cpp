/*
 * Finds the text node on Awake and, on Start, builds its underline by measuring one "_" in the
 * text's own style and repeating it to the text's width. The target is held weakly, so each use
 * checks that it still exists.
 */
#include "engine/ui/LinkButton.h"

#include "engine/ui/UiNode.h"
#include "engine/ui/UiText.h"

#include <cmath>
#include <string>

void LinkButton::Awake() { FindLinkText(); }

void LinkButton::FindLinkText() {
    UiNode* text = Node().Find("Text");
    if (text && text->GetComponent<UiText>()) m_linkText = text->WeakRef();
}

UiText* LinkButton::LinkText() const {
    auto node = m_linkText.lock();
    return node ? node->GetComponent<UiText>() : nullptr;
}

long LinkButton::UnderscoreCount(float textWidth, float underscoreWidth) {
    // Negated so that NaN is refused along with zero and negative widths. Otherwise 25 / 10 gives
    // 2 and 35 / 10 gives 4.
    if (!(underscoreWidth > 0.0f)) return 0;
    return std::lrint(textWidth / underscoreWidth);  // the default rounding mode: half to even
}

void LinkButton::Start() {
    if (m_linkText.expired()) FindLinkText();
    auto textNode = m_linkText.lock();
    UiText* text = LinkText();
    // Keeps a second Start from adding another underline.
    if (!textNode || !text || textNode->Find("Underline")) return;

    auto copy = UiNode::Create("Underline");
    copy->StretchToParent();
    auto* underline = copy->AddComponent<UiText>();
    underline->SetColor(text->Color());
    underline->SetFontSize(text->FontSize());
    underline->SetFontName(text->FontName());
    underline->SetAlignment(text->Align());
    underline->SetBold(text->Bold());
    // Set to one character first, so that the width measured below is that of a single "_".
    underline->SetText("_");
    const long n = UnderscoreCount(text->PreferredWidth(), underline->PreferredWidth());
    if (n >= 2) underline->SetText(std::string(static_cast<std::size_t>(n), '_'));
    textNode->AddChild(std::move(copy));
}

std::unique_ptr<UiComponent> LinkButton::Clone() const { return std::make_unique<LinkButton>(); }
