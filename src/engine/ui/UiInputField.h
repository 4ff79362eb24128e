#pragma once
// A one-line text entry: a tap focuses it (UiInput), typed text and backspace go to the
// focused field, and its child "Text" shows what was entered. An IntegerNumber field
// takes only digits (and a leading minus sign); the character limit (0 = none) counts
// UTF-8 characters. Typing into an unfocused or non-interactable field does nothing.
#include "engine/ui/UiComponent.h"
#include "engine/ui/UiEvent.h"

#include <memory>
#include <string>

class UiInputField : public UiComponent {
public:
    enum class ContentType { Standard, IntegerNumber };

    const std::string& Text() const { return m_text; }
    void SetText(std::string text);  // filtered like typed text

    ContentType Content() const { return m_contentType; }
    void SetContentType(ContentType type) { m_contentType = type; }
    int CharacterLimit() const { return m_characterLimit; }
    void SetCharacterLimit(int limit) { m_characterLimit = limit; }
    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool interactable) { m_interactable = interactable; }

    bool IsFocused() const { return m_focused; }
    void SetFocused(bool focused) { m_focused = focused && m_interactable; }

    void Type(const std::string& utf8);
    void Backspace();

    UiEvent<const std::string&>& onValueChanged() { return m_onValueChanged; }

    void Awake() override { ShowText(); }
    std::unique_ptr<UiComponent> Clone() const override;

private:
    std::string Filter(const std::string& current, const std::string& added) const;
    void Change(std::string text);
    void ShowText() const;

    std::string m_text;
    ContentType m_contentType = ContentType::Standard;
    int m_characterLimit = 0;
    bool m_interactable = true;
    bool m_focused = false;
    UiEvent<const std::string&> m_onValueChanged;
};
