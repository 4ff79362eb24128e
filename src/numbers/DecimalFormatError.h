#pragma once
// Raised when an operation has to read a text that is not a decimal numeral. Values are
// kept unchecked until then, so this is the one place bad outside text surfaces.
#include <stdexcept>
#include <string>
#include <string_view>

class DecimalFormatError : public std::invalid_argument {
public:
    explicit DecimalFormatError(std::string_view text)
        : std::invalid_argument(Describe(text)), m_text(text) {}

    // The offending text, in full.
    const std::string& Text() const { return m_text; }

private:
    static std::string Describe(std::string_view text) {
        constexpr std::size_t kShown = 64;  // keep messages readable for huge inputs
        std::string shown(text.substr(0, kShown));
        if (text.size() > kShown) shown += "...";
        return "malformed decimal text \"" + shown + "\"";
    }

    std::string m_text;
};
