#include "engine/ui/UiText.h"

#include <set>

namespace {

struct Localisation {
    UiText::TextResolver resolver;
    UiText::TextMeasurer measurer;
    std::set<UiText*> texts;  // living texts with a localise key
};

Localisation& State() {
    static Localisation state;
    return state;
}

// Half an em for one-byte (ASCII) characters, a full em for everything else (CJK, emoji).
float EstimateWidth(const std::string& content, float fontSize) {
    float ems = 0.0f;
    for (unsigned char c : content) {
        if (c < 0x80) {
            ems += 0.5f;
        } else if ((c & 0xC0) != 0x80) {
            ems += 1.0f;  // lead byte of a multi-byte character
        }
    }
    return ems * fontSize;
}

}  // namespace

UiText::UiText() : UiGraphic(false) {}

UiText::~UiText() { State().texts.erase(this); }

void UiText::SetText(std::string text) {
    if (text == m_text) return;
    m_text = std::move(text);
}

float UiText::PreferredWidth() const { return MeasureWidth(m_text); }

float UiText::MeasureWidth(const std::string& content) const {
    const auto& measurer = State().measurer;
    return measurer ? measurer(*this, content) : EstimateWidth(content, m_fontSize);
}

void UiText::SetLocalizeKey(std::string key) {
    m_localizeKey = std::move(key);
    if (m_localizeKey.empty()) {
        State().texts.erase(this);
        return;
    }
    State().texts.insert(this);
    RefreshLocalised();
}

void UiText::RefreshLocalised() {
    if (m_localizeKey.empty()) return;
    const auto& resolver = State().resolver;
    SetText(resolver ? resolver(m_localizeKey) : m_localizeKey);
}

void UiText::SetTextResolver(TextResolver resolver) {
    State().resolver = std::move(resolver);
    RefreshLocalisedTexts();  // texts made before the resolver show their keys until now
}

void UiText::RefreshLocalisedTexts() {
    // A copy: a resolver may create or free texts.
    const std::set<UiText*> texts = State().texts;
    for (UiText* text : texts) {
        if (State().texts.count(text)) text->RefreshLocalised();
    }
}

void UiText::SetTextMeasurer(TextMeasurer measurer) { State().measurer = std::move(measurer); }

std::unique_ptr<UiComponent> UiText::Clone() const {
    auto copy = std::make_unique<UiText>();
    CopyGraphicTo(*copy);
    copy->m_text = m_text;
    copy->m_fontSize = m_fontSize;
    copy->m_alignment = m_alignment;
    copy->m_fontName = m_fontName;
    copy->m_wrap = m_wrap;
    copy->m_bold = m_bold;
    copy->m_localizeKey = m_localizeKey;
    if (!copy->m_localizeKey.empty()) State().texts.insert(copy.get());
    return copy;
}
