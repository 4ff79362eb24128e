#pragma once
// A localised text widget, game side. The engine's UI text widget hands in a text sink
// (and, when it can change fonts, a font sink); this object decides what to show. While
// enabled with IsOpenLocalize set it is registered, and a language switch refreshes it
// to Localization::Get(KeyString). Destruction unregisters it, so a destroyed widget is
// never refreshed.
#include <cstddef>
#include <functional>
#include <string>

class LocalizationText {
public:
    using TextSink = std::function<void(const std::string&)>;
    using FontSink = std::function<void(const std::string&)>;

    explicit LocalizationText(TextSink textSink, std::string keyString = {}, FontSink fontSink = {});
    ~LocalizationText();
    // The registry holds its address.
    LocalizationText(const LocalizationText&) = delete;
    LocalizationText& operator=(const LocalizationText&) = delete;

    std::string KeyString;
    std::string CustomFont;  // font name used instead of the default, when set
    bool IsOpenLocalize = true;

    // Lifecycle as the widget's node sees it.
    void Start();      // takes CustomFont when set
    void OnEnable();   // registers (with IsOpenLocalize) and shows the current text
    void OnDisable();  // unregisters

    void Refresh();  // shows Get(KeyString)
    // The same text as shown does nothing; an empty text clears the widget.
    void SetText(const std::string& text);
    const std::string& Text() const { return m_text; }
    bool IsRegistered() const;
    bool IsEnabled() const { return m_enabled; }

    // Refreshes every registered widget, in registration order.
    static void RefreshAll();
    static std::size_t RegisteredCount();

private:
    void Register();
    void Unregister();

    TextSink m_textSink;
    FontSink m_fontSink;
    std::string m_text;
    bool m_enabled = false;
};
