/*
 * Turns an answer text into its three fields and back, refusing the whole text when one field is
 * malformed. For example "7#$#ok#$#64" gives tag 7, value "ok" and action 64.
 */
#include "engine/native/NativeMessage.h"

#include <charconv>
#include <vector>

namespace {

std::optional<int> ParseDecimal(std::string_view s) {
    int v = 0;
    if (s.empty()) return std::nullopt;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The number must fill the whole field: "12x" stops early and fails, as does a value too large
    // for int. A leading minus is accepted, a plus or a space is not.
    if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

}  // namespace

std::optional<NativeMessage> NativeMessage::Parse(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t at = text.find(kSeparator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            break;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + kSeparator.size();
        if (parts.size() > 3) return std::nullopt;
    }
    if (parts.size() != 3) return std::nullopt;
    auto tag = ParseDecimal(parts[0]);
    auto action = ParseDecimal(parts[2]);
    if (!tag || !action) return std::nullopt;
    return NativeMessage{*tag, std::string(parts[1]), *action};
}

std::string NativeMessage::Format() const {
    return std::to_string(tag) + std::string(kSeparator) + value + std::string(kSeparator) + std::to_string(action);
}
