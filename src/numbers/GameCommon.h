#pragma once
// Small text helpers shared by the tables, the displays and the leaflet clock.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class GameCommon {
public:
    // Larger exponents are refused: the plain text would need that many digits.
    static constexpr long long kMaxExponent = 1'000'000;

    // Writes a text in exponent notation ("1.5E+07") in plain digits ("15000000"), exactly,
    // by moving the point in the digit string. Texts without an upper-case "E" come back
    // unchanged; an "E" text that is no number (or whose exponent passes kMaxExponent) is
    // logged and comes back unchanged too.
    static std::string ScientificNotationChangeToD(std::string_view text);
    // The same, but empty for a text with "E" that cannot be converted.
    static std::optional<std::string> TryScientificNotationChangeToD(std::string_view text);

    // Splits at every ","; empty pieces stay and nothing is trimmed.
    static std::vector<std::string> StringToList_comma(std::string_view s);

    // "HH:MM:SS" of whole seconds (cut, not rounded); hours may grow past two digits.
    // Negative and NaN durations show "00:00:00".
    static std::string TransTimeSecondIntToString(float second);
};
