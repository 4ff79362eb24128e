/*
 * Edits the text of a one-line field. Typed and assigned text is cut into whole UTF-8 characters
 * by Filter, which applies the content type and the limit; Backspace only shortens the text and
 * skips that step. Each path ends in Change, which stores the text, refreshes the label and then
 * fires the event.
 */
#include "engine/ui/UiInputField.h"

#include "engine/ui/UiNode.h"
#include "engine/ui/UiText.h"

namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Counts the bytes that do not continue a character: "aé" has three bytes and gives 2.
int CountCharacters(const std::string& s) {
    int n = 0;
    for (unsigned char c : s) n += IsContinuation(c) ? 0 : 1;
    return n;
}

// The next whole UTF-8 character of `s` from `i`, or nothing at a broken sequence.
std::string NextCharacter(const std::string& s, std::size_t& i) {
    const unsigned char lead = static_cast<unsigned char>(s[i]);
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > s.size()) {
        // Moving on by a single byte lets the next call resume inside the broken sequence, and
        // keeps Filter's loop advancing.
        ++i;
        return {};
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (!IsContinuation(static_cast<unsigned char>(s[i + k]))) {
            ++i;
            return {};
        }
    }
    std::string ch = s.substr(i, length);
    i += length;
    return ch;
}

}  // namespace

std::string UiInputField::Filter(const std::string& current, const std::string& added) const {
    std::string result = current;
    int count = CountCharacters(current);
    for (std::size_t i = 0; i < added.size();) {
        const std::string ch = NextCharacter(added, i);
        if (ch.empty() || ch == "\n" || ch == "\r") continue;  // broken bytes and line breaks are dropped
        if (m_characterLimit > 0 && count >= m_characterLimit) break;
        if (m_contentType == ContentType::IntegerNumber) {
            const bool digit = ch.size() == 1 && ch[0] >= '0' && ch[0] <= '9';
            // Looks at the result so far, not at the input position, so "--5" comes out as "-5".
            const bool sign = ch == "-" && result.empty();
            if (!digit && !sign) continue;
        }
        result += ch;
        ++count;
    }
    return result;
}

void UiInputField::SetText(std::string text) { Change(Filter({}, text)); }

void UiInputField::Type(const std::string& utf8) {
    if (!m_focused || !m_interactable) return;
    Change(Filter(m_text, utf8));
}

void UiInputField::Backspace() {
    if (!m_focused || !m_interactable || m_text.empty()) return;
    std::string text = m_text;
    while (!text.empty() && IsContinuation(static_cast<unsigned char>(text.back()))) text.pop_back();
    // The loop took the continuation bytes; this takes the lead byte, so "é" goes in one press.
    if (!text.empty()) text.pop_back();
    Change(std::move(text));
}

void UiInputField::Change(std::string text) {
    // Input that was filtered away entirely ends here, without an event.
    if (text == m_text) return;
    m_text = std::move(text);
    ShowText();
    m_onValueChanged.Invoke(m_text);
}

void UiInputField::ShowText() const {
    if (UiNode* child = Node().Find("Text")) {
        if (auto* label = child->GetComponent<UiText>()) label->SetText(m_text);
    }
}

// Focus and listeners stay with the original; the copy's label is filled by its Awake.
std::unique_ptr<UiComponent> UiInputField::Clone() const {
    auto copy = std::make_unique<UiInputField>();
    copy->m_text = m_text;
    copy->m_contentType = m_contentType;
    copy->m_characterLimit = m_characterLimit;
    copy->m_interactable = m_interactable;
    return copy;
}
