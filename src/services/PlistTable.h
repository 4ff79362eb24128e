#pragma once
// The shipped tables of the purchase and remote-configuration services are property
// lists (XML or binary) whose root is an array of dictionaries. This reads such a list
// as rows of text values by the column names the caller asks for: strings as they stand,
// numbers and booleans as their text; a column that is missing or holds another kind
// (array, dictionary, data, date) is left out of the row.
//
// A NUL byte ends a key or a string. Keys are only looked up, never read out, and strings
// are read through their pointer: the library aborts when asked for a copy of a key or
// string that holds a NUL.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class PlistTable {
public:
    using Row = std::map<std::string, std::string>;

    struct Rows {
        std::vector<Row> rows;
        std::size_t skipped = 0;  // array entries that are not dictionaries
    };

    // Tables are small; anything larger is refused unread.
    static constexpr std::size_t kMaxBytes = 1 << 20;

    // Nothing, with the reason in `error`, when the bytes are not a property list or its
    // root is not an array.
    static std::optional<Rows> Parse(std::string_view bytes, const std::vector<std::string>& columns, std::string* error);

    // A file shipped with the game ("store/productInfo.plist"), compiled into the program.
    static std::optional<std::string_view> ReadShipped(std::string_view path);

    // A file of the writable data folder; nothing with the reason when it cannot be read.
    static std::optional<std::string> ReadFile(const std::string& path, std::string* error);
};
