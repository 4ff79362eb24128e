#pragma once
// A UTF-8 text label. Not a raycast target by default, so labels on buttons and HUD
// numbers over the scene do not swallow touches.
//
// Localisation: the engine knows no text table. A text with a localise key is kept up to
// date by the game's resolver:
//   UiText::SetTextResolver(fn)       fn(key) -> text in the current language (refreshes
//                                     every localised text at once);
//   text->SetLocalizeKey("1001")      shows fn("1001") at once and on every refresh;
//   UiText::RefreshLocalisedTexts()   re-resolves every living localised text (language
//                                     switch), hidden ones included so none shows stale.
// Without a resolver the key text itself is shown.
//
// Measuring: PreferredWidth uses the measurer the renderer installs (real font metrics);
// the built-in estimate counts half an em per ASCII character and one em per other one.
#include "engine/ui/UiGraphic.h"

#include <functional>
#include <memory>
#include <string>

class UiText : public UiGraphic {
public:
    enum class Alignment {
        UpperLeft, UpperCenter, UpperRight,
        MiddleLeft, MiddleCenter, MiddleRight,
        LowerLeft, LowerCenter, LowerRight
    };

    using TextResolver = std::function<std::string(const std::string& key)>;
    using TextMeasurer = std::function<float(const UiText& text, const std::string& content)>;

    UiText();
    ~UiText() override;

    const std::string& Text() const { return m_text; }
    // Setting the text it already shows does nothing; an empty text clears it.
    void SetText(std::string text);

    float FontSize() const { return m_fontSize; }
    void SetFontSize(float size) { m_fontSize = size; }
    Alignment Align() const { return m_alignment; }
    void SetAlignment(Alignment alignment) { m_alignment = alignment; }
    // Empty: the renderer's default font.
    const std::string& FontName() const { return m_fontName; }
    void SetFontName(std::string font) { m_fontName = std::move(font); }
    bool Wrap() const { return m_wrap; }
    void SetWrap(bool wrap) { m_wrap = wrap; }
    bool Bold() const { return m_bold; }
    void SetBold(bool bold) { m_bold = bold; }

    // Width of the text on one line at its font size, in reference pixels.
    float PreferredWidth() const;
    float MeasureWidth(const std::string& content) const;

    // --- localisation ---
    const std::string& LocalizeKey() const { return m_localizeKey; }
    // An empty key stops localising (the text stays as it is).
    void SetLocalizeKey(std::string key);
    void RefreshLocalised();
    static void SetTextResolver(TextResolver resolver);
    static void RefreshLocalisedTexts();
    static void SetTextMeasurer(TextMeasurer measurer);

    std::unique_ptr<UiComponent> Clone() const override;

private:
    std::string m_text;
    float m_fontSize = 40.0f;
    Alignment m_alignment = Alignment::MiddleCenter;
    std::string m_fontName;
    bool m_wrap = false;
    bool m_bold = false;
    std::string m_localizeKey;
};
