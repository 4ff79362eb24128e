/*
 * Tracks the current font holder through one static pointer, set on Awake and cleared by that
 * holder's destructor.
 */
#include "engine/ui/UIFont.h"

namespace {

const UIFont*& CurrentHolder() {
    static const UIFont* current = nullptr;
    return current;
}

}  // namespace

UIFont::~UIFont() {
    // Destroying an older holder leaves a newer one current.
    if (CurrentHolder() == this) CurrentHolder() = nullptr;
}

void UIFont::Awake() { CurrentHolder() = this; }

std::string UIFont::CurrentFont() {
    const UIFont* holder = CurrentHolder();
    return holder ? holder->m_useFont : std::string();
}

std::unique_ptr<UiComponent> UIFont::Clone() const {
    auto copy = std::make_unique<UIFont>();
    copy->m_useFont = m_useFont;
    return copy;
}
