/*
 * Turns the text after a command word into words, numbers and switches, throwing ConsoleError as
 * soon as something does not fit. Expect builds on Words, while the number parsers share one
 * pattern: strip a plus sign, convert, then insist that the whole text was used. Nothing is kept
 * between calls.
 */
#include "engine/console/ConsoleArgs.h"

#include "engine/core/NumberChars.h"

#include <charconv>
#include <cmath>

namespace ConsoleArgs {

std::vector<std::string> Words(std::string_view args) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < args.size()) {
        while (i < args.size() && (args[i] == ' ' || args[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < args.size() && args[i] != ' ' && args[i] != '\t') ++i;
        // Trailing blanks leave i equal to start, so "a b " gives two words and no empty one.
        if (i > start) words.emplace_back(args.substr(start, i - start));
    }
    return words;
}

double ParseDouble(std::string_view text) {
    double value = 0;
    std::string_view t = text;
    // from_chars accepts a minus but no plus sign, so "+5" is read as "5".
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    auto [ptr, ec] = NumberChars::FromChars(t.data(), t.data() + t.size(), value);
    // The pointer check refuses leftovers such as the "x" of "1.5x"; isfinite is needed because
    // from_chars also accepts "inf" and "nan".
    if (t.empty() || ec != std::errc() || ptr != t.data() + t.size() || !std::isfinite(value)) {
        throw ConsoleError{"bad number: " + std::string(text)};
    }
    return value;
}

long long ParseInt(std::string_view text) {
    long long value = 0;
    std::string_view t = text;
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    auto [ptr, ec] = NumberChars::FromChars(t.data(), t.data() + t.size(), value);
    // "12.5" stops at the point and is refused, not cut to 12.
    if (t.empty() || ec != std::errc() || ptr != t.data() + t.size()) {
        throw ConsoleError{"bad number: " + std::string(text)};
    }
    return value;
}

bool ParseOnOff(std::string_view text) {
    if (text == "on" || text == "true" || text == "1") return true;
    if (text == "off" || text == "false" || text == "0") return false;
    throw ConsoleError{"expected on or off, got: " + std::string(text)};
}

std::vector<std::string> Expect(std::string_view args, std::size_t count, const std::string& usage) {
    auto words = Words(args);
    if (words.size() != count) throw ConsoleError{"usage: " + usage};
    return words;
}

}  // namespace ConsoleArgs
