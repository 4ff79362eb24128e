#pragma once
// One answer of the native plugin: "tag#$#value#$#action". Any other shape is dropped.
#include <optional>
#include <string>
#include <string_view>

struct NativeMessage {
    int tag = 0;
    std::string value;
    int action = 0;

    static constexpr std::string_view kSeparator = "#$#";

    // Exactly three fields with a decimal tag and action; nothing otherwise.
    static std::optional<NativeMessage> Parse(std::string_view text);
    std::string Format() const;
};
