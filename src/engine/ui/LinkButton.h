#pragma once
// Underlines the child text "Text" of its node: on start it adds, under that text, a copy
// named "Underline" stretched over it and filled with as many "_" as span the text's
// width (rounded half to even; a single "_" when fewer than two fit).
#include "engine/ui/UiComponent.h"

#include <memory>

class UiNode;
class UiText;

class LinkButton : public UiComponent {
public:
    void Awake() override;
    void Start() override;

    UiText* LinkText() const;

    // Number of "_" that span `textWidth` (before the minimum of two applies).
    static long UnderscoreCount(float textWidth, float underscoreWidth);

    std::unique_ptr<UiComponent> Clone() const override;

private:
    void FindLinkText();
    std::weak_ptr<UiNode> m_linkText;
};
