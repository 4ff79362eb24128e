/*
 * Connects text widgets to the current language through a shared list of the enabled ones.
 * Enabling a widget adds it to the list and shows its text; a language switch walks the list, and
 * each widget looks its key up again and passes a changed text to its sink.
 */
#include "config/LocalizationText.h"

#include "config/Localization.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Held in a function so that the list is created on first use, whichever source file asks first.
std::vector<LocalizationText*>& Registry() {
    static std::vector<LocalizationText*> registry;
    return registry;
}

}  // namespace

LocalizationText::LocalizationText(TextSink textSink, std::string keyString, FontSink fontSink)
    : KeyString(std::move(keyString)), m_textSink(std::move(textSink)), m_fontSink(std::move(fontSink)) {}

LocalizationText::~LocalizationText() { Unregister(); }

void LocalizationText::Start() {
    if (!CustomFont.empty() && m_fontSink) m_fontSink(CustomFont);
}

void LocalizationText::OnEnable() {
    m_enabled = true;
    // Without the flag the widget counts as enabled but keeps the text it was given.
    if (!IsOpenLocalize) return;
    Register();
    Refresh();
}

void LocalizationText::OnDisable() {
    m_enabled = false;
    Unregister();
}

void LocalizationText::Refresh() { SetText(Localization::Get(KeyString)); }

void LocalizationText::SetText(const std::string& text) {
    if (text == m_text) return;
    m_text = text;
    if (m_textSink) m_textSink(m_text);
}

bool LocalizationText::IsRegistered() const {
    const auto& registry = Registry();
    return std::find(registry.begin(), registry.end(), this) != registry.end();
}

void LocalizationText::RefreshAll() {
    // A sink may enable, disable or destroy widgets; walk a copy and skip any that left.
    const std::vector<LocalizationText*> snapshot = Registry();
    for (LocalizationText* text : snapshot) {
        if (text->IsRegistered()) text->Refresh();
    }
}

std::size_t LocalizationText::RegisteredCount() { return Registry().size(); }

void LocalizationText::Register() {
    // The check keeps a widget enabled twice from being listed, and refreshed, twice.
    if (!IsRegistered()) Registry().push_back(this);
}

void LocalizationText::Unregister() {
    auto& registry = Registry();
    // Removing an absent widget changes nothing, so destruction after OnDisable is harmless; the
    // others keep their order.
    registry.erase(std::remove(registry.begin(), registry.end(), this), registry.end());
}
