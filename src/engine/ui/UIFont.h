#pragma once
// The font holder: the font name that localised texts take. The most recently awoken
// holder is the current one.
#include "engine/ui/UiComponent.h"

#include <memory>
#include <string>

class UIFont : public UiComponent {
public:
    ~UIFont() override;

    const std::string& UseFont() const { return m_useFont; }
    void SetUseFont(std::string font) { m_useFont = std::move(font); }

    void Awake() override;
    // The current holder's font; empty without one.
    static std::string CurrentFont();

    std::unique_ptr<UiComponent> Clone() const override;

private:
    std::string m_useFont;
};
